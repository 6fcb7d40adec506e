// The engine core's own component types, named once so that every declaration links in. Types
// written elsewhere in the core with plain editor fields are declared here.
#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/locale/LocalizationParams.hpp"
#include "engine/locale/LocalizedText.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/ui/UiComponents.hpp"

YUT_COMPONENT(engine::SkeletonAnimation, skeletonDataAsset, initialSkinName, animationName, loop, timeScale);

namespace engine {
// The core's types outside the render and UI folders, which keep lists of their own.
void RegisterCoreComponents(ComponentRegistry& registry);
}  // namespace engine

YUT_COMPONENT_LIBRARY(engine::RegisterCoreComponents, engine::AudioSource, engine::LocalizedText, engine::LocalizationParams,
                      engine::SkeletonAnimation);

void engine::RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterCoreComponents(registry);
    RegisterRenderComponents(registry);
    RegisterUiComponents(registry);
}
