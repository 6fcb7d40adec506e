/*
 * Hands the mesh request to the input field that owns these marks; without a field nothing is
 * drawn.
 */
#include "engine/ui/InputFieldCaret.hpp"

#include "engine/ui/InputField.hpp"

namespace engine {

void InputFieldCaret::PopulateMesh(UiDrawList& list, const UiDrawContext& context) {
    if (const InputField* owner = field.get()) owner->PopulateCaret(list, context, *this);
}

}  // namespace engine
