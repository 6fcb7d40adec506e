// The engine core's own component types, named once so that every declaration links in. Types
// written elsewhere in the core with plain editor fields are declared here.
#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/locale/LocalizationParams.hpp"
#include "engine/locale/LocalizedText.hpp"
#include "engine/scene/ComponentRegistry.hpp"

YUT_COMPONENT(engine::SkeletonAnimation, skeletonDataAsset, initialSkinName, animationName, loop, timeScale);

YUT_COMPONENT_LIBRARY(engine::RegisterEngineComponents, engine::AudioSource, engine::LocalizedText, engine::LocalizationParams,
                      engine::SkeletonAnimation);
