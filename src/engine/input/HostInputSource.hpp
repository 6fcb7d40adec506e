#pragma once
// Feeds an embedding host's input into the engine's input model, as SdlInputSource does for the
// module's own window: pointers (a mouse or fingers, told apart by the host's id) become touches
// and so, for the first one down, mouse button 0; keys, committed text and the input method's
// composition go to the keyboard. The host measures in its window coordinates (top-left origin);
// the drawable has `pixelScale` pixels per coordinate and `screenHeight` pixels from top to bottom,
// and touches use screen pixels with the origin at the bottom-left.
//
//   engine::HostInputSource source(runtime.input());
//   source.SetDrawable(render.screenHeight(), 2.0f);     // a high-density display
//   source.Pointer(0, PointerPhase::Down, {120, 40});
//   source.FocusLost();                                  // lifts whatever the host will not lift
#include <map>
#include <set>
#include <string>

#include <glm/glm.hpp>

#include "engine/input/InputSystem.hpp"

namespace engine {

enum class PointerPhase { Down, Move, Up, Cancel };

class HostInputSource {
public:
    explicit HostInputSource(InputSystem& input) : input_(&input) {}

    void SetDrawable(int screenHeight, float pixelScale) {
        screenHeight_ = screenHeight;
        pixelScale_ = pixelScale;
    }
    // A pointer event of the host's pointer `id`. A down of a pointer already down, or a move or
    // lift of one that is not, is ignored (false).
    bool Pointer(int id, PointerPhase phase, glm::vec2 window);
    void Key(engine::Key key, bool down, bool repeat);
    void Text(const std::string& utf8);
    void Composition(const std::string& utf8, int cursor);
    // The window lost the focus: pointers down are cancelled and keys held are released, as the
    // host will not report their end.
    void FocusLost();

    glm::vec2 ToScreen(glm::vec2 window) const;
    int pointersDown() const { return static_cast<int>(pointers_.size()); }

private:
    int FreeTouchId() const;

    InputSystem* input_;
    int screenHeight_ = 720;
    float pixelScale_ = 1.0f;
    std::map<int, int> pointers_;  // host pointer id -> touch id
    std::set<engine::Key> held_;
};

}  // namespace engine
