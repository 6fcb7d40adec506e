#pragma once
// A text that shows the translation of a term. It translates when enabled, whenever its term or
// a parameter changes, and when the language changes while it is enabled; the result goes to the
// UI texts on its object (through their SetText) and is readable as `text()`.
//
//   auto* label = obj.AddComponent<engine::LocalizedText>();
//   label->SetTerm("윷놀이/job_skill_witch_text");
//   label->SetParameter("param1", member.userName);       // re-translates at once
//
// Parameters come from the component's own list first, then from the nearest LocalizationParams
// on its object or a parent. While the language reads right to left, the translation is handed
// on in display form (unless `rightToLeftFix` is off, for a text that converts what it is given
// itself).
#include <string>

#include "engine/core/Component.hpp"
#include "engine/locale/LocalizationParameter.hpp"

namespace engine {

class LocalizedText : public Component {
public:
    std::string term;
    LocalizationParameters parameters;
    bool rightToLeftFix = true;

    void SetTerm(std::string newTerm);
    void SetParameter(const std::string& name, const std::string& value);
    // Translates now and hands the text on.
    void OnLocalize();
    // The text as last handed on ("" before the first translation or without a term).
    const std::string& text() const { return text_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string text_;
    bool subscribed_ = false;
};

}  // namespace engine
