#pragma once
// A backend that keeps what the last frame drew, in drawing order: who drew it, which sprite or
// texture, where (its pixel box) and in which colour. Tests read it; the headless mode runs it.
//
//   auto recording = std::make_shared<engine::RecordingRenderBackend>();
//   runtime.services().Get<engine::RenderSystem>().AddBackend(recording);
//   runtime.Step(0.02);
//   EXPECT_EQ(recording->Sources(), (std::vector<std::string>{"Main Camera", "Board", "Piece"}));
#include <string>
#include <vector>

#include "engine/render/RenderBackend.hpp"

namespace engine {

struct DrawRecord {
    DrawKind kind;
    std::string source;
    std::string picture;
    std::string texture;  // the texture's name, empty for flat colour
    PixelRect bounds;
    Color32 color;  // the clear colour, or the first vertex's colour
    int triangles = 0;
};

class RecordingRenderBackend : public RenderBackend {
public:
    void Present(const RenderFrame& frame) override;

    const std::vector<DrawRecord>& LastFrame() const { return last_; }
    long framesPresented() const { return frames_; }
    // The sources of the last frame's commands, in drawing order.
    std::vector<std::string> Sources() const;
    // The last frame's records drawn by `source`.
    std::vector<DrawRecord> DrawnBy(const std::string& source) const;

private:
    std::vector<DrawRecord> last_;
    long frames_ = 0;
};

}  // namespace engine
