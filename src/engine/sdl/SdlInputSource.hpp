#pragma once
// Feeds SDL's events into the engine's input model. The mouse is touch 0 (and so, through the
// input system, the primary pointer button 0); its right and middle buttons are buttons 1 and 2.
// Real touches take the lowest free finger ids. Keys, committed text and the input method's
// composition go to the keyboard. Positions are mapped from window coordinates into the
// letterboxed game area (screen pixels, bottom-left origin); a press on a bar is ignored.
//
//   engine::SdlInputSource source(runtime.input());
//   source.SetLetterbox(box);
//   while (SDL_PollEvent(&event)) source.Handle(event);
//   source.SyncTextInput();      // the platform's text input follows the keyboard's wish
#include <map>

#include <SDL_events.h>

#include "engine/input/InputSystem.hpp"
#include "engine/render/Letterbox.hpp"

namespace engine {

class SdlInputSource {
public:
    explicit SdlInputSource(InputSystem& input) : input_(&input) {}

    void SetLetterbox(const Letterbox& box) { box_ = box; }
    // True when the event was input and has been fed.
    bool Handle(const SDL_Event& event);
    // Starts or stops SDL's text input (and the input method) as `keyboard().textInputActive` asks.
    void SyncTextInput();

    static Key KeyOf(SDL_Keycode key);

private:
    int FreeFingerId() const;

    InputSystem* input_;
    Letterbox box_;
    bool mouseTouching_ = false;
    std::map<SDL_FingerID, int> fingers_;
    bool textInputOn_ = false;
    bool textInputKnown_ = false;
};

}  // namespace engine
