/*
 * Looks up the RenderSystem service on each call and returns its size or dpi, caching nothing
 * here.
 */
#include "engine/render/Screen.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/render/RenderSystem.hpp"

namespace engine {

int Screen::width() { return Service<RenderSystem>().screenWidth(); }
int Screen::height() { return Service<RenderSystem>().screenHeight(); }
float Screen::dpi() { return Service<RenderSystem>().dpi(); }

}  // namespace engine
