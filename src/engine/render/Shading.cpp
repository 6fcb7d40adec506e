/*
 * Turns a material's shader name into one of three draw recipes and applies it to a batch of
 * triangles. SubmitShaded bakes the material's colours into the vertices and hands them to the
 * frame; for the fill recipe it then recolours the same vertices and adds them again over the
 * texture's silhouette. Unknown names pass through a mutex-guarded set that lives as long as the
 * process, so a repeated name is logged once.
 */
#include "engine/render/Shading.hpp"

#include <algorithm>
#include <mutex>
#include <set>
#include <string>

#include "engine/log/Log.hpp"

namespace engine {

namespace {

constexpr std::string_view kFillPhase = "_FillPhase";
constexpr std::string_view kFillColor = "_FillColor";

void ReportUnknown(std::string_view name) {
    static std::mutex mutex;
    // The transparent comparator lets the set be searched with a string_view; a string is built
    // only for a new name.
    static std::set<std::string, std::less<>> reported;
    std::lock_guard lock(mutex);
    if (reported.contains(name)) return;
    reported.emplace(name);
    Log::Warning("Shader \"{}\" is not one of Default, Skeleton, Tint; drawing it as Default", name);
}

Color32 Multiply(Color32 c, const glm::vec4& by) { return Color32::From(c.ToVec4() * by); }

}  // namespace

ShaderRecipe RecipeOf(std::string_view name) {
    if (name.empty() || name == "Default") return ShaderRecipe::Default;
    if (name == "Skeleton" || name == "Skeleton/Fill") return ShaderRecipe::Fill;
    if (name == "Tint" || name == "Skeleton/Tint") return ShaderRecipe::Tint;
    ReportUnknown(name);
    return ShaderRecipe::Default;
}

void SubmitShaded(RenderFrame& frame, const Material* material, const TexturePtr& texture,
                  std::span<DrawVertex> vertices, std::span<const int> indices, std::optional<PixelRect> clip,
                  std::string_view source, std::string_view picture) {
    const ShaderRecipe recipe = material ? RecipeOf(material->shader) : ShaderRecipe::Default;
    glm::vec4 multiply = material ? material->GetColor() : glm::vec4(1.0f);
    if (recipe == ShaderRecipe::Tint) multiply *= material->GetColor(kFillColor);
    if (multiply != glm::vec4(1.0f)) {
        for (DrawVertex& v : vertices) v.color = Multiply(v.color, multiply);
    }
    frame.AddTriangles(texture, vertices, indices, clip, source, picture);

    // Below this line material is not null, because a null material was given the Default recipe.
    if (recipe != ShaderRecipe::Fill) return;
    const float phase = std::clamp(material->GetFloat(kFillPhase, 0.0f), 0.0f, 1.0f);
    if (phase <= 0) return;
    const Color32 fill = Color32::From(glm::vec4(glm::vec3(material->GetColor(kFillColor)), 1.0f));
    for (DrawVertex& v : vertices) {
        // v.color.a already includes the material's alpha, so the fill fades with the picture:
        // alpha 128 at phase 0.5 gives 64.
        const auto alpha = static_cast<std::uint8_t>(std::lround(v.color.a * phase));
        v.color = {fill.r, fill.g, fill.b, alpha};
    }
    frame.AddTriangles(texture ? texture->Silhouette() : nullptr, vertices, indices, clip, source, picture);
}

}  // namespace engine
