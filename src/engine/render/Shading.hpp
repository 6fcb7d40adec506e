#pragma once
// The draw recipes that material shaders name, applied where a drawer hands its triangles to the
// frame. A recipe is ours, not GPU code:
//
//   "Default"                     the picture × vertex colour × "_Color"
//   "Skeleton" ("Skeleton/Fill")  the default picture, then its white silhouette (alpha kept)
//                                 tinted with "_FillColor" at the strength "_FillPhase" (0 none,
//                                 1 the flat colour only): a second command over the first
//   "Tint" ("Skeleton/Tint")      the default picture × "_FillColor", whose alpha fades it
//
// An unknown shader name draws as "Default" and is reported once.
//
//   engine::SubmitShaded(frame, material.get(), texture, vertices, indices, clip, "Piece", "body");
#include <optional>
#include <span>
#include <string_view>

#include "engine/render/Material.hpp"
#include "engine/render/RenderFrame.hpp"

namespace engine {

enum class ShaderRecipe { Default, Fill, Tint };

ShaderRecipe RecipeOf(std::string_view shaderName);

// Adds the triangles to the frame as the material's recipe draws them (no material: "Default",
// white). The vertices' colours are multiplied here; `vertices` is used as scratch space.
void SubmitShaded(RenderFrame& frame, const Material* material, const TexturePtr& texture,
                  std::span<DrawVertex> vertices, std::span<const int> indices, std::optional<PixelRect> clip,
                  std::string_view source, std::string_view picture);

}  // namespace engine
