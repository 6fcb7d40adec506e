#pragma once
// Draws an input field's caret, selection and composition underline over its text: the field
// adds one to its text component's object, so the marks move, scale and fade with the text.
#include "engine/core/Ref.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

class InputField;

class InputFieldCaret : public Graphic {
public:
    InputFieldCaret() { raycastTarget = false; }

    Ref<InputField> field;

    void PopulateMesh(UiDrawList& list, const UiDrawContext& context) override;
};

}  // namespace engine
