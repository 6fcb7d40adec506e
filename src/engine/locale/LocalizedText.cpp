/*
 * Funnels its triggers into OnLocalize, which gathers parameters, asks Localization for the
 * translation and passes the result to the Text components. Assigning the public fields directly
 * triggers nothing; call OnLocalize afterwards.
 */
#include "engine/locale/LocalizedText.hpp"

#include "engine/core/Object.hpp"
#include "engine/locale/Localization.hpp"
#include "engine/locale/LocalizationParams.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

void LocalizedText::SetTerm(std::string newTerm) {
    term = std::move(newTerm);
    OnLocalize();
}

void LocalizedText::SetParameter(const std::string& name, const std::string& value) {
    bool found = false;
    for (auto& p : parameters) {
        if (p.name == name) {
            p.value = value;
            found = true;
        }
    }
    if (!found) parameters.push_back({name, value});
    OnLocalize();
}

void LocalizedText::OnLocalize() {
    // An empty term returns early, leaving the last text and its targets as they were.
    if (term.empty()) return;
    LocalizationParameters all = parameters;
    for (const Object* o = &gameObject(); o; o = o->parent()) {
        if (const auto* holder = o->GetComponent<LocalizationParams>()) {
            all.insert(all.end(), holder->parameters.begin(), holder->parameters.end());
            // Only the nearest holder counts, even when its list is empty; holders further up are
            // not merged in.
            break;
        }
    }
    std::string translated = Localization::GetTranslation(term, all);
    text_ = rightToLeftFix ? Localization::FixRightToLeft(translated) : std::move(translated);
    for (auto* target : gameObject().GetComponents<Text>()) target->SetText(text_);
}

void LocalizedText::OnEnable() {
    // The flag keeps Add and Remove paired, one subscription at a time.
    if (!subscribed_) {
        Localization::OnLanguageChanged().Add(this, &LocalizedText::OnLocalize);
        subscribed_ = true;
    }
    // Catches up with a language change that happened while unsubscribed.
    OnLocalize();
}

void LocalizedText::OnDisable() {
    if (subscribed_) {
        Localization::OnLanguageChanged().Remove(this, &LocalizedText::OnLocalize);
        subscribed_ = false;
    }
}

}  // namespace engine

YUT_COMPONENT(engine::LocalizedText, term, parameters, rightToLeftFix);
