/*
 * Returns the size held by the running runtime's ScreenSize service.
 */
#include "engine/ui/ScreenSize.hpp"

#include "engine/core/Runtime.hpp"

namespace engine {

glm::vec2 ScreenSize::Current() { return Service<ScreenSize>().size(); }

}  // namespace engine
