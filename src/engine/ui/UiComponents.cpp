// The editor fields of the UI components, declared with the folder's list. Most are plain
// members; a text's and an input field's text go through their setters (a text stored with the
// scene is written through the base Text::SetText, so a derived text keeps it as authored).
#include "engine/ui/UiComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/EventTrigger.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/Text.hpp"

YUT_ENUM_NAMES(engine::RenderMode, ScreenSpaceOverlay);
YUT_ENUM_NAMES(engine::ScaleMode, ConstantPixelSize, ScaleWithScreenSize);
YUT_ENUM_NAMES(engine::ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink);
YUT_ENUM_NAMES(engine::ImageType, Simple, Filled);
YUT_ENUM_NAMES(engine::FillMethod, Horizontal, Vertical, Radial360);
// The anchor's numeric value carries meaning: HorizontalOf takes it modulo 3 and VerticalOf
// divides it by 3, so MiddleRight, value 5, gives Right and Middle. An anchor inserted into the
// enum would shift those after it.
YUT_ENUM_NAMES(engine::TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
               LowerCenter, LowerRight);
YUT_ENUM_NAMES(engine::HorizontalWrapMode, Wrap, Overflow);
YUT_ENUM_NAMES(engine::Transition, None, ColorTint);

YUT_STRUCT_DECLARE(engine::ColorBlock);
// Selectable's colors field, listed further down, has this type, so the struct is described ahead
// of it.
YUT_STRUCT(engine::ColorBlock, normalColor, highlightedColor, pressedColor, selectedColor, disabledColor,
           colorMultiplier, fadeDuration);

YUT_COMPONENT(engine::Canvas, renderMode, sortingOrder);
YUT_COMPONENT(engine::CanvasScaler, uiScaleMode, referenceResolution, screenMatchMode, matchWidthOrHeight,
              referencePixelsPerUnit);
YUT_COMPONENT(engine::CanvasGroup, alpha, interactable, blocksRaycasts, ignoreParentGroups);
// Graphic's fields are listed once here, and Image, RawImage and Text take them over instead of
// repeating them.
YUT_COMPONENT(engine::Graphic, color, raycastTarget);
YUT_COMPONENT_EXTENDS(engine::Image, engine::Graphic, sprite, type, fillMethod, fillOrigin, fillClockwise, fillAmount,
                      preserveAspect);
YUT_COMPONENT_EXTENDS(engine::RawImage, engine::Graphic, texture, uvRect);
// Only the authored settings are listed. The pointer, selection and fade members are state of the
// running control and stay out.
YUT_COMPONENT(engine::Selectable, interactable, transition, colors, targetGraphic);
YUT_COMPONENT_EXTENDS(engine::Button, engine::Selectable);
YUT_COMPONENT(engine::EventTrigger);

// Written out by hand because text_ is protected and can't be listed as a plain member like the
// others; it needs a getter and setter pair.
template <>
void engine::DescribeFields<engine::Text>(engine::FieldList<engine::Text>& fields) {
    fields.Inherit<engine::Graphic>();
    // The qualified call bypasses virtual dispatch. Without it an override that converts text
    // would run, and the getter would then hand back the converted form in place of the authored
    // one.
    fields.Property(
        "text", [](const engine::Text& t) { return t.text(); },
        [](engine::Text& t, std::string v) { t.Text::SetText(std::move(v)); });
    YUT_FOR_EACH(YUT_SCENE_ADD_FIELD, engine::Text, font, fontSize, alignment, horizontalOverflow, lineSpacing)
}

template <>
void engine::DescribeFields<engine::InputField>(engine::FieldList<engine::InputField>& fields) {
    fields.Inherit<engine::Selectable>();
    // The setter is called by its plain name here, without the base qualifier used for Text above.
    fields.Property(
        "text", [](const engine::InputField& f) { return f.text(); },
        [](engine::InputField& f, std::string v) { f.SetText(std::move(v)); });
    YUT_FOR_EACH(YUT_SCENE_ADD_FIELD, engine::InputField, textComponent, placeholder, characterLimit, readOnly,
                 caretColor, selectionColor)
}

// Graphic and Selectable are described above but not listed here, where they serve only as bases
// for other types' fields. A new component needs both its field description and an entry in this
// list.
YUT_COMPONENT_LIBRARY(engine::RegisterUiComponents, engine::Canvas, engine::CanvasScaler, engine::CanvasGroup,
                      engine::Image, engine::RawImage, engine::Text, engine::Button, engine::InputField,
                      engine::EventTrigger);
