/*
 * Translates SDL events into the engine's touches, mouse buttons, keys and text. Handle returns
 * whether it took the event; box_ converts window positions to screen ones and tells whether a
 * press lies inside the game area. The left mouse button acts as touch 0, and fingers_ maps SDL's
 * finger ids to small engine ids from press to release. SyncTextInput runs the other way, passing
 * the keyboard's wish for text input on to SDL.
 */
#include "engine/sdl/SdlInputSource.hpp"

#include <SDL.h>

namespace engine {

Key SdlInputSource::KeyOf(SDL_Keycode key) {
    // Printable keys are their lower-case ASCII codes in both models.
    if (key >= SDLK_SPACE && key < SDLK_DELETE) return static_cast<Key>(key);
    switch (key) {
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_RETURN: return Key::Return;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_KP_ENTER: return Key::KeypadEnter;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return Key::Unknown;
    }
}

// Gives the lowest id not in use: with the left button held and one finger on 1, the next gets 2.
// The loop ends because fingers_ is finite.
int SdlInputSource::FreeFingerId() const {
    for (int id = 0;; ++id) {
        if (id == 0 && mouseTouching_) continue;
        bool used = false;
        for (const auto& [finger, engineId] : fingers_) used = used || engineId == id;
        if (!used) return id;
    }
}

bool SdlInputSource::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;  // the touch itself is fed
            const glm::vec2 window(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            const glm::vec2 at = box_.WindowToScreen(window);
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) {
                // Only presses are tested against the box. A release outside it still has to end
                // the touch, or it would stay down.
                if (down && !box_.Contains(window)) return false;
                if (down && !mouseTouching_) {
                    mouseTouching_ = true;
                    input_->FeedTouchDown(0, at);
                } else if (!down && mouseTouching_) {
                    mouseTouching_ = false;
                    input_->FeedTouchUp(0, at);
                }
                return true;
            }
            const int button = e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            if (button < 0) return false;
            if (down) {
                if (!box_.Contains(window)) return false;
                input_->FeedMouseDown(button, at);
            } else {
                input_->FeedMouseUp(button, at);
            }
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            const glm::vec2 at = box_.WindowToScreen({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            // With the left button held, motion belongs to touch 0; otherwise it is plain
            // hovering.
            if (mouseTouching_) {
                input_->FeedTouchMove(0, at);
            } else {
                input_->FeedMouseMove(at);
            }
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window: (0.5, 0.25) in 1280 by 720 is
            // (640, 180).
            const glm::vec2 window = glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(box_.windowSize());
            const glm::vec2 at = box_.WindowToScreen(window);
            auto it = fingers_.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (it != fingers_.end() || !box_.Contains(window)) return false;
                const int id = FreeFingerId();
                fingers_[e.tfinger.fingerId] = id;
                input_->FeedTouchDown(id, at);
            } else if (it == fingers_.end()) {
                // This finger's press was refused or never seen, so its motion and release are
                // ignored as well.
                return false;
            } else if (e.type == SDL_FINGERMOTION) {
                input_->FeedTouchMove(it->second, at);
            } else {
                input_->FeedTouchUp(it->second, at);
                // Frees the id for the next finger; it must come after the feed, which reads it
                // through the iterator.
                fingers_.erase(it);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key key = KeyOf(e.key.keysym.sym);
            if (key == Key::Unknown) return false;
            // SDL repeats key-down events while a key is held; these are fed as repeats, apart
            // from new presses.
            if (e.key.repeat != 0) {
                if (e.type == SDL_KEYDOWN) input_->keyboard().FeedKeyRepeat(key);
            } else if (e.type == SDL_KEYDOWN) {
                input_->keyboard().FeedKeyDown(key);
            } else {
                input_->keyboard().FeedKeyUp(key);
            }
            return true;
        }
        case SDL_TEXTINPUT:
            input_->keyboard().FeedText(e.text.text);
            // Committed text ends the composition, so the unfinished text is cleared.
            input_->keyboard().FeedComposition({});
            return true;
        case SDL_TEXTEDITING: input_->keyboard().FeedComposition({e.edit.text, e.edit.start}); return true;
        default: return false;
    }
}

void SdlInputSource::SyncTextInput() {
    const bool wanted = input_->keyboard().textInputActive;
    // SDL is called only on a change. The first call goes through regardless, since until then
    // textInputOn_ says nothing of SDL's real state.
    if (textInputKnown_ && wanted == textInputOn_) return;
    if (wanted) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
    textInputOn_ = wanted;
    textInputKnown_ = true;
}

}  // namespace engine
