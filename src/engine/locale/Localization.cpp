/*
 * Keeps the current language of a runtime and looks up terms in its tables. The first query
 * restores the remembered choice; SetLanguage() replaces it, saves it and then tells the
 * listeners. A translation goes from the current code to its table, loaded on demand, then to the
 * term's text, and last to parameter filling. State() holds the language, the loaded tables and
 * the record of problems already logged.
 */
#include "engine/locale/Localization.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "engine/core/Runtime.hpp"
#include "engine/core/Settings.hpp"
#include "engine/locale/RightToLeftText.hpp"
#include "engine/locale/TermTable.hpp"
#include "engine/log/Log.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/scene/FieldList.hpp"

YUT_STRUCT(engine::LocalizationParameter, name, value);

namespace engine {

namespace {

// The current language of one runtime (a service of it), with the terms it has loaded.
struct Current {
    bool loaded = false;
    // Points into the fixed list of Languages(), so comparing addresses is enough to compare
    // languages.
    const Language* language = nullptr;
    Event<> languageChanged;
    // Shared ownership here keeps the tables alive behind the plain pointers that Terms() returns.
    std::map<std::string, std::shared_ptr<const TermTable>, std::less<>> terms;
    std::set<std::string, std::less<>> reported;  // missing tables and terms already warned about
};

Current& State() { return Service<Current>(); }

// The remembered choice, or the default language, on first use.
const Language& CurrentLanguageObject() {
    auto& state = State();
    if (!state.loaded) {
        state.loaded = true;
        state.language = Localization::FindByCode(Settings::GetString(Localization::kSettingsKey));
        // No stored choice, or one that is no longer known, falls back to the first entry, "ko".
        if (state.language == nullptr) state.language = &Localization::Languages().front();
    }
    return *state.language;
}

}  // namespace

const std::vector<Language>& Localization::Languages() {
    static const std::vector<Language> languages{
        {"ko", "Korean", false},
        {"en", "English", false},
        {"ar", "Arabic", true},
        {"ja", "Japanese", false},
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
    // Must come before the assignment: it compares with the old language, and it also triggers the
    // first load, which would otherwise run later and overwrite the new choice with the stored
    // one.
    const bool changed = &CurrentLanguageObject() != language;
    State().language = language;
    Settings::SetString(kSettingsKey, language->code);
    Settings::Save();
    // Raised last, so listeners that ask for the language already get the new one. Choosing the
    // current language again saves it but raises nothing.
    if (changed) OnLanguageChanged().Invoke();
    return true;
}

Event<>& Localization::OnLanguageChanged() { return State().languageChanged; }

const TermTable* Localization::Terms(std::string_view code) {
    auto& state = State();
    if (const auto it = state.terms.find(code); it != state.terms.end()) return it->second.get();
    // Only the known languages have tables: the code never becomes a path unchecked.
    if (FindByCode(code) == nullptr) return nullptr;
    std::string error;
    auto table = Resources::TryLoad<TermTable>("locale/" + std::string(code), error);
    // A failed load is logged once per code but not cached, so the next call tries again.
    if (!table && state.reported.insert("table:" + std::string(code)).second) Log::Error(error);
    if (table) state.terms.emplace(std::string(code), table);
    return table.get();
}

std::optional<std::string> Localization::TryGetTranslation(std::string_view term) {
    const TermTable* table = Terms(CurrentLanguageCode());
    if (!table) return std::nullopt;
    const std::string* text = table->Find(term);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

std::string Localization::GetTranslation(std::string_view term, const LocalizationParameters& parameters) {
    if (auto text = TryGetTranslation(term)) return ApplyParameters(*text, parameters);
    // The language is part of the key, so a term missing in both "en" and "ja" is reported once
    // for each.
    const std::string key = CurrentLanguageCode() + ":" + std::string(term);
    if (State().reported.insert(key).second) {
        Log::Warning("Localization: language \"{}\" has no term \"{}\"", CurrentLanguageCode(), term);
    }
    return std::string(term);
}

std::string Localization::ApplyParameters(std::string_view text, const LocalizationParameters& parameters) {
    if (parameters.empty() || text.find('{') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('{', i);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos) break;
        out.append(text.substr(i, open - i));
        // For "Hi {param1}" the braces are at 3 and 10, so the name is the 6 characters from 4.
        // With param1 as "Kim" the result is "Hi Kim".
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const LocalizationParameter* found = nullptr;
        for (const auto& p : parameters) {
            if (p.name == name) {
                // With duplicate names the first parameter wins.
                found = &p;
                break;
            }
        }
        if (found) {
            // The value goes straight to the output and is not scanned again, so braces inside it
            // stay as they are.
            out += found->value;
            i = close + 1;
        } else {
            // Only the brace is copied and the scan resumes right after it, so a placeholder
            // nested behind it is still found: "{{param1}" becomes "{Kim".
            out += '{';
            i = open + 1;
        }
    }
    // Copies what follows the last handled brace, including an opening brace that is never closed.
    out.append(text.substr(std::min(i, text.size())));
    return out;
}

bool Localization::IsRightToLeft(std::string_view code) {
    const Language* language = FindByCode(code);
    // An unknown code counts as left-to-right.
    return language != nullptr && language->rightToLeft;
}

std::string Localization::FixRightToLeft(std::string_view text) {
    // The current language decides, not the text: Arabic text is left unchanged while the language
    // is English.
    return IsCurrentRightToLeft() ? RightToLeftText::DisplayForm(text) : std::string(text);
}

}  // namespace engine
