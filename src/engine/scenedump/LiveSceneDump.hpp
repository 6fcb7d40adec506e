#pragma once
// The live scene as a file, for testers and scripts that need to find what to click: four times
// a second of frame time (after the frame is rendered) the scene dump writes every object of the
// loaded scenes, depth first in sibling order, as JSON:
//
//   {"frame": 120, "time": 2.0, "screen": {"w": 1280, "h": 720},
//    "objects": [{"path": "Canvas/Panel/Unit0", "name": "Unit0", "active": true, "activeInHierarchy": true,
//                 "rect": [x, y, w, h], "components": [{"type": "UnitUI", "fields": {...}}]}]}
//
// `rect` is where the object shows (ScreenRect.hpp) in window pixels, top-left origin, or null when
// it does not show; `screen` is the window's size in the same pixels. Headless, window and screen
// pixels are the same; a window maps them with SetWindowMapping (the letterbox's bars, the
// display's density). The file is replaced whole (written beside it, then renamed over it), so a
// reader never sees half a scene.
//
//   engine::LiveSceneDump sceneDump(runtime, "/tmp/scene.json");
//   for (;;) runtime.Step(dt);                                  // the file follows the scene
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/HookHandle.hpp"

namespace engine {

class Object;
class Runtime;

class LiveSceneDump {
public:
    static constexpr double kPeriod = 0.25;  // seconds of frame time between writes
    // After the render system's hook in the Render phase.
    static constexpr int kHookPriority = 1000;

    LiveSceneDump(Runtime& runtime, std::string path);
    LiveSceneDump(const LiveSceneDump&) = delete;
    LiveSceneDump& operator=(const LiveSceneDump&) = delete;

    // window = offset + screen × scale, for a game area of `screenSize` pixels inside a window of
    // `windowSize`.
    void SetWindowMapping(glm::vec2 offset, glm::vec2 scale, glm::ivec2 windowSize);

    // The scene as the file would hold it now.
    std::string Snapshot();
    // Writes the file now; false with `error` naming it.
    bool WriteNow(std::string& error);
    long writes() const { return writes_; }
    const std::string& path() const { return path_; }

private:
    void OnFrame();

    Runtime& runtime_;
    std::string path_;
    HookHandle hook_;
    double nextDue_ = 0;
    long writes_ = 0;
    std::string lastError_;
    bool mapped_ = false;
    glm::vec2 offset_{0.0f};
    glm::vec2 scale_{1.0f};
    glm::ivec2 windowSize_{0};
    std::vector<glm::vec3> scratch_;
};

}  // namespace engine
