#pragma once
// Keys and typed text, as one frame sees them. Like buttons, a key pressed and released within one
// frame is seen over two frames (down, then up). Text arrives as UTF-8 already composed by the
// platform's text input (an input method included): `inputString()` holds what was committed since
// the last frame, `composition()` the text still being composed, shown under the caret.
//
//   if (Input::GetKeyDown(Key::Return)) Send();
//   if (keyboard.GetKeyPressed(Key::Backspace)) EraseOne();   // again and again while held
//   field.Insert(Input::inputString());
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Printable keys use their lower-case ASCII code; the others sit above the ASCII range.
enum class Key : int {
    Unknown = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = ' ',
    Digit0 = '0',
    Digit9 = '9',
    A = 'a',
    C = 'c',
    V = 'v',
    X = 'x',
    Z = 'z',
    Delete = 127,
    Left = 0x100,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    KeypadEnter,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
};

struct Composition {
    std::string text;  // empty when nothing is being composed
    int cursor = 0;    // in code points from the start of the text
};

class Keyboard {
public:
    void FeedKeyDown(Key key) { raw_.push_back({key, true}); }
    void FeedKeyUp(Key key) { raw_.push_back({key, false}); }
    // The platform's key repeat of a held key.
    void FeedKeyRepeat(Key key) { pendingRepeats_.push_back(key); }
    void FeedText(std::string utf8) { pendingText_ += utf8; }
    void FeedComposition(Composition composition) { pendingComposition_ = std::move(composition); }

    void Update();

    bool GetKey(Key key) const { return Find(key).held; }
    bool GetKeyDown(Key key) const { return Find(key).down; }
    bool GetKeyUp(Key key) const { return Find(key).up; }
    // Down this frame, or repeated by the platform while held: what editing keys act on.
    bool GetKeyPressed(Key key) const { return Find(key).down || Find(key).repeated; }
    const std::string& inputString() const { return inputString_; }
    const Composition& composition() const { return composition_; }

    // Whether a text field wants typed text: the platform shows its input method (or the
    // on-screen keyboard) only while this is on.
    bool textInputActive = false;

private:
    struct RawKey {
        Key key;
        bool down;
    };
    struct State {
        bool held = false;
        bool down = false;
        bool up = false;
        bool repeated = false;
    };
    const State& Find(Key key) const;

    std::deque<RawKey> raw_;
    std::deque<RawKey> waiting_;
    std::unordered_map<Key, State> keys_;
    std::vector<Key> pendingRepeats_;
    std::string pendingText_;
    std::string inputString_;
    Composition pendingComposition_;
    Composition composition_;
};

}  // namespace engine
