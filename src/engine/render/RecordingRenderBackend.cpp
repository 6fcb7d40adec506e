/*
 * Copies each presented frame's commands into records that own their strings, so they stay
 * readable after the frame is rebuilt. Present overwrites the previous records, and both queries
 * filter or copy what the latest call left.
 */
#include "engine/render/RecordingRenderBackend.hpp"

namespace engine {

void RecordingRenderBackend::Present(const RenderFrame& frame) {
    ++frames_;
    last_.resize(frame.commands().size());
    std::size_t i = 0;
    for (const DrawCommand& c : frame.commands()) {
        DrawRecord& r = last_[i++];
        r.kind = c.kind;
        r.source = c.source;
        r.picture = c.picture;
        r.texture = c.texture ? c.texture->name() : std::string();
        r.bounds = frame.BoundsOf(c);
        const auto vertices = frame.VerticesOf(c);
        // A clear carries its colour in the command and has no vertices; a triangle command
        // without vertices records the default opaque white.
        r.color = c.kind == DrawKind::Clear ? c.clearColor : vertices.empty() ? Color32{} : vertices.front().color;
        r.triangles = c.indexCount / 3;
    }
}

std::vector<std::string> RecordingRenderBackend::Sources() const {
    std::vector<std::string> sources;
    for (const DrawRecord& r : last_) sources.push_back(r.source);
    return sources;
}

std::vector<DrawRecord> RecordingRenderBackend::DrawnBy(const std::string& source) const {
    std::vector<DrawRecord> found;
    for (const DrawRecord& r : last_) {
        if (r.source == source) found.push_back(r);
    }
    return found;
}

}  // namespace engine
