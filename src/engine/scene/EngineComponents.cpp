// The engine's own component types, named once so that every declaration links in.
#include "engine/audio/AudioSource.hpp"
#include "engine/locale/LocalizationParams.hpp"
#include "engine/locale/LocalizedText.hpp"
#include "engine/scene/ComponentRegistry.hpp"

YUT_COMPONENT_LIBRARY(engine::RegisterEngineComponents, engine::AudioSource, engine::LocalizedText, engine::LocalizationParams);
