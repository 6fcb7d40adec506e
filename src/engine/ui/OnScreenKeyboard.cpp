/*
 * Reads the keyboard area from the current runtime's services, falling back to an empty rectangle
 * without a runtime.
 */
#include "engine/ui/OnScreenKeyboard.hpp"

#include "engine/core/Runtime.hpp"

namespace engine {

Rect OnScreenKeyboard::Area() {
    Runtime* runtime = Runtime::Current();
    return runtime ? runtime->services().Get<OnScreenKeyboard>().area : Rect{};
}

}  // namespace engine
