#pragma once
// The module's languages, the current one, and the translation of terms. The texts and images
// know four languages, by code: "ko" (Korean, the default), "en", "ar" and "ja". The user's choice
// is remembered in the settings store and restored the next time the module starts.
//
//   engine::Localization::SetLanguage("en");          // remembered as the user's choice
//   std::string file = engine::Localization::GetTranslation("윷놀이/dice_result_do_image");
//   std::string line = engine::Localization::GetTranslation("윷놀이/start_player_text", {{"param1", "Kim"}});
//   label = engine::Localization::FixRightToLeft(typed);   // display form while the language is Arabic
//
// Each language's terms live in assets/locale/<code>.json (TermTable), loaded on first use.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/locale/LocalizationParameter.hpp"

namespace engine {

struct Language {
    std::string code;
    std::string name;
    bool rightToLeft = false;
};

class TermTable;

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

    // The current language's text for the term, or nullopt when it has none.
    static std::optional<std::string> TryGetTranslation(std::string_view term);
    // The text for the term with the parameters filled in; a term the language lacks gives the
    // term itself, with one warning per term and language.
    static std::string GetTranslation(std::string_view term, const LocalizationParameters& parameters = {});
    // Replaces each "{name}" of a listed parameter by its value; other braces stay as written.
    static std::string ApplyParameters(std::string_view text, const LocalizationParameters& parameters);
    // The terms of a language (loaded on first use), or nullptr with the error logged.
    static const TermTable* Terms(std::string_view code);

    static bool IsRightToLeft(std::string_view code);
    static bool IsCurrentRightToLeft() { return IsRightToLeft(CurrentLanguageCode()); }
    // The right-to-left fix: the display form while the current language is a right-to-left one,
    // the text unchanged otherwise.
    static std::string FixRightToLeft(std::string_view text);

    static constexpr const char* kSettingsKey = "Language";
};

}  // namespace engine
