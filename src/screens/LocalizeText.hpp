#pragma once
// A UI text that, while the language is Arabic, stores every text assigned to it in display form
// (letters joined, order turned for the left-to-right renderer). Each assignment is converted
// from the value assigned, never from what is already shown; other languages keep the text as it
// is, and the text stored with the scene is not converted.
//
// Fed by a localized text, that one must hand its translation on unconverted, or the order would
// be turned twice.
#include <string>

#include "engine/ui/Text.hpp"

namespace yut {

class LocalizeText : public engine::Text {
public:
    void SetText(std::string value) override;
    void OnValueChanged();
};

}  // namespace yut
