// The SDL tests run without a display or a sound card: SDL's dummy drivers, unless the environment
// already names others (a window test under Xvfb picks the real one itself).
#include <cstdlib>

namespace {

const bool driversChosen = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

}  // namespace
