#pragma once
// The module's two scenes, built from their files in assets/scenes:
//
//   0 boot (boot.json)  the host bridge, which survives every load and starts the game scene, and
//                       the web API client beside it
//   1 game (game.json)  the socket client and session link, the sound manager, and the main
//                       camera with the music's audio source
//
// The game scene is rebuilt on every load, so everything that registers as an observer lives
// there. A host adds its own objects to the game scene through `extendGameScene` (the headless
// transcript, for example).
//
//   engine::Runtime runtime;
//   yut::GameScenes::Register(runtime);
//   runtime.LoadScene(yut::GameScenes::kBootScene);
#include <functional>

namespace engine {
class Runtime;
class Scene;
}  // namespace engine

namespace yut {

class GameScenes {
public:
    static constexpr int kBootScene = 0;
    static constexpr int kGameScene = 1;
    static constexpr const char* kBootFile = "scenes/boot";
    static constexpr const char* kGameFile = "scenes/game";

    struct Options {
        std::function<void(engine::Scene&)> extendGameScene;
    };

    // Registers the module's component types and both scene files.
    static void Register(engine::Runtime& runtime, Options options = {});
};

}  // namespace yut
