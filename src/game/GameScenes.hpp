#pragma once
// The module's two scenes, built from their layouts in assets/scenes:
//
//   0 boot (boot.json)  the host bridge, which starts the game scene, and the web API client;
//                       both survive every load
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

    struct Options {
        std::function<void(engine::Scene&)> extendGameScene;
    };

    static void Register(engine::Runtime& runtime, Options options = {});

    static void BuildBoot(engine::Scene& scene);
    static void BuildGame(engine::Scene& scene);
};

}  // namespace yut
