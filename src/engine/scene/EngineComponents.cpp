// The engine core's own component types, named once so that every declaration links in. Types
// written elsewhere in the core with plain editor fields are declared here.
#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/animator/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/locale/LocalizationParams.hpp"
#include "engine/locale/LocalizedText.hpp"
#include "engine/locale/RightToLeftLayout.hpp"
#include "engine/pool/PooledEffects.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneTemplate.hpp"
#include "engine/tween/TweenAnimation.hpp"
#include "engine/ui/UiComponents.hpp"

YUT_COMPONENT(engine::SkeletonAnimation, skeletonDataAsset, initialSkinName, animationName, loop, timeScale);

// A pooled effect names its template by path; the template is loaded as the path is read, and an
// effect whose template did not load is reported by the pool when the component wakes.
YUT_STRUCT_DECLARE(engine::PooledEffects::Effect);
template <>
void engine::DescribeFields<engine::PooledEffects::Effect>(engine::FieldList<engine::PooledEffects::Effect>& fields) {
    using Effect = engine::PooledEffects::Effect;
    fields.Add(
        "name", [](Effect & e) -> auto& { return e.name; });
    fields.Property(
        "template", [](const Effect& e) { return e.templatePath; },
        [](Effect& e, std::string path) {
            e.templatePath = std::move(path);
            std::string error;
            auto loaded = engine::Resources::TryLoad<engine::SceneTemplate>(e.templatePath, error);
            e.effect = loaded ? loaded->AsTemplate() : engine::Template();
        });
    fields.Add(
        "lifetime", [](Effect & e) -> auto& { return e.lifetime; });
    fields.Add(
        "preload", [](Effect & e) -> auto& { return e.preload; });
}
YUT_COMPONENT(engine::PooledEffects, effects);

YUT_ENUM_NAMES(engine::TweenAnimation::TweenType, Move, LocalMove, Scale, Color, Fade, AnchorPosition);
YUT_ENUM_NAMES(engine::LoopType, Restart, Yoyo);
YUT_ENUM_NAMES(engine::Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic,
               InOutCubic, InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo,
               InCirc, OutCirc, InOutCirc, InBack, OutBack, InOutBack, InElastic, OutElastic, InOutElastic, InBounce,
               OutBounce, InOutBounce);

// A tween's start value is optional: without "from" it starts from wherever its target is.
YUT_STRUCT_DECLARE(engine::TweenAnimation::Track);
template <>
void engine::DescribeFields<engine::TweenAnimation::Track>(engine::FieldList<engine::TweenAnimation::Track>& fields) {
    using Track = engine::TweenAnimation::Track;
    fields.Add(
        "type", [](Track & t) -> auto& { return t.type; });
    fields.Add(
        "target", [](Track & t) -> auto& { return t.target; });
    fields.Add(
        "targetPath", [](Track & t) -> auto& { return t.targetPath; });
    fields.Property(
        "from", [](const Track& t) { return t.hasFrom ? std::optional<glm::vec4>(t.from) : std::nullopt; },
        [](Track& t, std::optional<glm::vec4> from) {
            t.hasFrom = from.has_value();
            if (from) t.from = *from;
        });
    YUT_FOR_EACH(YUT_SCENE_ADD_FIELD, Track, to, duration, delay, ease, loops, loopType, relative)
}
YUT_COMPONENT(engine::TweenAnimation, tweens, autoPlay);
YUT_COMPONENT(engine::Animator, controller, speed);

namespace engine {
// The core's types outside the render and UI folders, which keep lists of their own.
void RegisterCoreComponents(ComponentRegistry& registry);
}  // namespace engine

YUT_COMPONENT_LIBRARY(engine::RegisterCoreComponents, engine::AudioSource, engine::LocalizedText,
                      engine::LocalizationParams, engine::RightToLeftLayout, engine::SkeletonAnimation,
                      engine::PooledEffects, engine::TweenAnimation, engine::Animator);

void engine::RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterCoreComponents(registry);
    RegisterRenderComponents(registry);
    RegisterUiComponents(registry);
}
