#pragma once
// The skeleton runtime's shaders, by the names a Material gives them, and their parameters.
//
//   kSkeletonFillShader  the pictures as they are, with the flat colour "_FillColor" laid over
//                        their silhouette at the strength "_FillPhase" (0 none … 1 all colour;
//                        the pieces' selection glow)
//   kSkeletonTintShader  the pictures multiplied by "_FillColor", whose alpha fades them out
#include <string_view>

namespace engine {

inline constexpr std::string_view kSkeletonFillShader = "Skeleton/Fill";
inline constexpr std::string_view kSkeletonTintShader = "Skeleton/Tint";
inline constexpr std::string_view kFillPhase = "_FillPhase";
inline constexpr std::string_view kFillColor = "_FillColor";

}  // namespace engine
