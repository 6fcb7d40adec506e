#pragma once
// The module's languages and the current one. The texts and images know four languages, by code:
// "ko" (Korean, the default), "en", "ar" and "ja". The user's choice is remembered in the settings
// store and restored the next time the module starts.
//
//   engine::Localization::SetLanguage("en");          // remembered as the user's choice
//   if (engine::Localization::CurrentLanguageCode() == "ar") ... // right-to-left texts
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.hpp"

namespace engine {

struct Language {
    std::string code;
    std::string name;
};

class Localization {
public:
    static const std::vector<Language>& Languages();
    // The language with exactly this code, or nullptr.
    static const Language* FindByCode(std::string_view code);

    static const std::string& CurrentLanguageCode();
    static const std::string& CurrentLanguage();

    // Makes the language with exactly this code current and remembers it as the user's choice.
    // An unknown code changes nothing and returns false (with a warning naming the code).
    static bool SetLanguage(std::string_view code);

    // Raised after the current language changed (texts and images refresh themselves).
    static Event<>& OnLanguageChanged();

    static constexpr const char* kSettingsKey = "Language";
};

}  // namespace engine
