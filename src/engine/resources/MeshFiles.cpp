/*
 * Turns a JSON mesh description into a Mesh in three steps: ParseJson reads the text, Table fills
 * a MeshFile and lists problems, and Build checks how the fields combine and calls Mesh::Box or
 * Mesh::Prism. A step that fails puts its reason in the error string and ends the load with null.
 */
#include "engine/resources/MeshFiles.hpp"

#include <algorithm>
#include <array>
#include <filesystem>

#include <fmt/format.h>

#include "engine/render/Mesh.hpp"
#include "engine/resources/Table.hpp"
#include "engine/scene/ValueJson.hpp"

namespace engine {
namespace {

struct PrismFile {
    std::vector<glm::vec2> profile;
    // When given, this replaces profile in Build.
    std::optional<glm::vec3> halfRound;  // width, thickness, arc segments
    float length = 1.0f;
    std::vector<glm::vec4> sideColors{glm::vec4(1.0f)};
    glm::vec4 endColor{1.0f};
};

// Build wants exactly one of box and prism. It uses color and faceColors for a box alone, and
// ignores comment.
struct MeshFile {
    std::optional<glm::vec3> box;
    glm::vec4 color{1.0f};
    std::vector<glm::vec4> faceColors;
    std::optional<PrismFile> prism;
    std::string comment;
};

}  // namespace
}  // namespace engine

// These macros stand at global scope, so the namespaces are closed before them and reopened after.
// The lists below name every field of both structs and have to be kept in step with them.
YUT_STRUCT_DECLARE(engine::PrismFile);
YUT_STRUCT_DECLARE(engine::MeshFile);
YUT_STRUCT(engine::PrismFile, profile, halfRound, length, sideColors, endColor);
YUT_STRUCT(engine::MeshFile, box, color, faceColors, prism, comment);

namespace engine {

namespace {

std::shared_ptr<const Mesh> Build(const MeshFile& file, std::string& error) {
    // Equal flags mean both shapes or neither, and both cases are refused.
    if (file.box.has_value() == file.prism.has_value()) {
        error = "a mesh file gives either \"box\" or \"prism\"";
        return nullptr;
    }
    if (file.box) {
        if (file.faceColors.empty()) return Mesh::Box(*file.box, file.color);
        // The copy below fills a fixed array of six, so any other count must be turned away first.
        if (file.faceColors.size() != 6) {
            error = fmt::format("\"faceColors\" lists the six faces (+x, -x, +y, -y, +z, -z), not {}",
                                file.faceColors.size());
            return nullptr;
        }
        std::array<glm::vec4, 6> colors;
        std::copy(file.faceColors.begin(), file.faceColors.end(), colors.begin());
        return Mesh::Box(*file.box, colors);
    }
    const PrismFile& prism = *file.prism;
    std::vector<glm::vec2> profile = prism.profile;
    if (prism.halfRound) {
        const auto& h = *prism.halfRound;
        // The cast drops a fraction: 6.9 segments become 6.
        profile = Mesh::HalfRoundProfile(h.x, h.y, static_cast<int>(h.z));
    }
    if (profile.size() < 3) {
        error = "a prism needs a \"profile\" of three points or more, or \"halfRound\"";
        return nullptr;
    }
    // The outline is closed, so it has as many edges as points: a triangle takes one side colour
    // or three.
    if (prism.sideColors.size() != 1 && prism.sideColors.size() != profile.size()) {
        error = fmt::format("\"sideColors\" gives one colour or one per edge ({}), not {}", profile.size(),
                            prism.sideColors.size());
        return nullptr;
    }
    return Mesh::Prism(profile, prism.length, prism.sideColors, prism.endColor);
}

}  // namespace

ResourceType MeshResourceType() {
    return {
        "mesh", "meshes", {".json"}, [](const ResourceFile& file, std::string& error) -> std::shared_ptr<const void> {
            const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
            auto root = ParseJson(text, &error);
            if (!root) return nullptr;
            MeshFile mesh;
            const auto problems = Table(std::move(*root), file.relative).ReadInto(mesh);
            if (!problems.empty()) {
                // Only the first problem is reported, even when Table found several.
                error = problems.front().field + ": " + problems.front().message;
                return nullptr;
            }
            auto built = Build(mesh, error);
            if (!built) return nullptr;
            // Build returns a const mesh, so the name is set on a copy.
            auto named = std::make_shared<Mesh>(*built);
            named->name = std::filesystem::path(file.path).stem().string();
            return std::shared_ptr<const Mesh>(std::move(named));
        }};
}

}  // namespace engine
