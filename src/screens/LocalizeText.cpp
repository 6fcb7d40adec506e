/*
 * Stores each assigned text through the base class, then reads it back and converts it for Arabic.
 */
#include "screens/LocalizeText.hpp"

#include "engine/locale/Localization.hpp"
#include "screens/UiPlatform.hpp"

namespace yut {

void LocalizeText::SetText(std::string value) {
    Text::SetText(std::move(value));
    OnValueChanged();
}

void LocalizeText::OnValueChanged() {
    // The base setter is named explicitly, since the override would call this method again without
    // end.
    if (engine::Localization::CurrentLanguageCode() == "ar") Text::SetText(UiPlatform::DisplayForm(text()));
}

}  // namespace yut
