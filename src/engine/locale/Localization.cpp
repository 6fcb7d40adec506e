#include "engine/locale/Localization.hpp"


#include "engine/core/Runtime.hpp"
#include "engine/core/Settings.hpp"
#include "engine/log/Log.hpp"

namespace engine {

namespace {

// The current language of one runtime (a service of it).
struct Current {
    bool loaded = false;
    const Language* language = nullptr;
    Event<> languageChanged;
};

Current& State() { return Service<Current>(); }

// The remembered choice, or the default language, on first use.
const Language& CurrentLanguageObject() {
    auto& state = State();
    if (!state.loaded) {
        state.loaded = true;
        state.language = Localization::FindByCode(Settings::GetString(Localization::kSettingsKey));
        if (state.language == nullptr) state.language = &Localization::Languages().front();
    }
    return *state.language;
}

}  // namespace

const std::vector<Language>& Localization::Languages() {
    static const std::vector<Language> languages{
        {"ko", "Korean"},
        {"en", "English"},
        {"ar", "Arabic"},
        {"ja", "Japanese"},
    };
    return languages;
}

const Language* Localization::FindByCode(std::string_view code) {
    for (const auto& language : Languages()) {
        if (language.code == code) return &language;
    }
    return nullptr;
}

const std::string& Localization::CurrentLanguageCode() { return CurrentLanguageObject().code; }

const std::string& Localization::CurrentLanguage() { return CurrentLanguageObject().name; }

bool Localization::SetLanguage(std::string_view code) {
    const Language* language = FindByCode(code);
    if (language == nullptr) {
        Log::Warning("Unknown language code \"{}\"; the language stays {}", code, CurrentLanguageCode());
        return false;
    }
    const bool changed = &CurrentLanguageObject() != language;
    State().language = language;
    Settings::SetString(kSettingsKey, language->code);
    Settings::Save();
    if (changed) OnLanguageChanged().Invoke();
    return true;
}

Event<>& Localization::OnLanguageChanged() { return State().languageChanged; }

}  // namespace engine
