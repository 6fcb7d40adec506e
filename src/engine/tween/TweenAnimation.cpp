/*
 * Turns a JSON list of tracks into tweens on scene objects and controls them as a group. FromJson
 * fills the tracks and gathers problems as text, keeping defaults for bad fields. EnsureCreated
 * then makes one handle for each track whose object and component can be found; the control
 * methods call it first, directly or through Rewind, so they work before OnEnable has run. The
 * tweens have auto kill off, so they can be rewound and replayed until OnDestroy kills them.
 */
#include "engine/tween/TweenAnimation.hpp"

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/ColorTarget.hpp"
#include "engine/core/JsonVector.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/RectTransform.hpp"
#include "engine/log/Log.hpp"
#include "engine/tween/Tweens.hpp"

namespace engine {

namespace {

// Read both ways: ReadTrack goes from name to type, TypeName from type to name. A new type needs a
// row here and a case in Shape, Expected and Create.
constexpr std::array<std::pair<TweenAnimation::TweenType, const char*>, 6> kTypes{{
    {TweenAnimation::TweenType::Move, "Move"},
    {TweenAnimation::TweenType::LocalMove, "LocalMove"},
    {TweenAnimation::TweenType::Scale, "Scale"},
    {TweenAnimation::TweenType::Color, "Color"},
    {TweenAnimation::TweenType::Fade, "Fade"},
    {TweenAnimation::TweenType::AnchorPosition, "AnchorPosition"},
}};

// The first live component that is also an IColorTarget wins, in component order; null when there
// is none.
IColorTarget* FindColorTarget(const Object& object) {
    for (const auto& component : object.components()) {
        if (component->IsDestroyed()) continue;
        if (auto* target = dynamic_cast<IColorTarget*>(component.get())) return target;
    }
    return nullptr;
}

// Widens what the editor wrote to the value the tween type takes; false when it does not fit.
bool Shape(TweenAnimation::TweenType type, glm::vec4& v, int count) {
    using T = TweenAnimation::TweenType;
    switch (type) {
        case T::Move:
        case T::LocalMove:
            // The missing z becomes 0, not the object's own z. With `relative` set, that means no
            // movement in z.
            if (count == 2) v.z = 0;
            return count == 2 || count == 3;
        case T::Scale:
            // One number scales evenly: 2 becomes (2, 2, 2).
            if (count == 1) v = glm::vec4(v.x, v.x, v.x, 0);
            return count == 1 || count == 3;
        case T::Color:
            // Three numbers mean an opaque colour.
            if (count == 3) v.a = 1;
            return count == 3 || count == 4;
        case T::Fade: return count == 1;
        case T::AnchorPosition: return count == 2;
    }
    return false;
}

// The wording has to follow the counts that Shape accepts, as it is what the author of the JSON
// sees when Shape refuses a value.
const char* Expected(TweenAnimation::TweenType type) {
    using T = TweenAnimation::TweenType;
    switch (type) {
        case T::Move:
        case T::LocalMove: return "[x, y] or [x, y, z]";
        case T::Scale: return "a number or [x, y, z]";
        case T::Color: return "[r, g, b], [r, g, b, a] or \"#RRGGBB(AA)\"";
        case T::Fade: return "a number";
        case T::AnchorPosition: return "[x, y]";
    }
    return "a value";
}

void ReadTrack(const nlohmann::json& in, const std::string& at, TweenAnimation::Track& track,
               std::vector<std::string>& problems) {
    if (!in.is_object()) {
        problems.push_back(at + ": expected an object");
        return;
    }
    // Read ahead of the other fields, because the type decides which shapes `from` and `to` may
    // have, and the loop below would meet both before `type` in the sorted keys.
    if (auto it = in.find("type"); it != in.end()) {
        bool known = false;
        if (it->is_string()) {
            for (const auto& [type, name] : kTypes) {
                if (*it == name) {
                    track.type = type;
                    known = true;
                }
            }
        }
        // The track keeps its default type, and its values are then checked against that one.
        if (!known) problems.push_back(at + ".type: unknown tween type " + it->dump());
    }
    for (const auto& [key, value] : in.items()) {
        const std::string field = at + "." + key;
        // `type` is done already; `target` is let through without being read, so it is not
        // reported as unknown.
        if (key == "type" || key == "target") continue;
        if (key == "targetPath") {
            if (value.is_string()) {
                track.targetPath = value.get<std::string>();
            } else {
                problems.push_back(field + ": expected an object path");
            }
        } else if (key == "from" || key == "to") {
            int count = 0;
            auto v = ReadJsonVector(value, &count);
            // ReadJsonVector reports how many numbers it found and Shape judges that count, so [1,
            // 2] passes for a Move but not for a Scale.
            if (!v || !Shape(track.type, *v, count)) {
                problems.push_back(field + ": expected " + Expected(track.type) + " for a " +
                                   TweenAnimation::TypeName(track.type) + " tween, got " + value.dump());
                continue;
            }
            if (key == "from") {
                track.from = *v;
                track.hasFrom = true;
            } else {
                track.to = *v;
            }
        } else if (key == "duration" || key == "delay") {
            // The type check has to come first, since get<double> throws on a value that is not a
            // number. Zero is allowed.
            if (!value.is_number() || value.get<double>() < 0) {
                problems.push_back(field + ": expected seconds (a number, 0 or more), got " + value.dump());
            } else {
                (key == "duration" ? track.duration : track.delay) = value.get<double>();
            }
        } else if (key == "ease") {
            // A value that is not a string ends up as no ease, and so in the same message as an
            // unknown name.
            auto ease = value.is_string() ? EaseFromName(value.get<std::string>()) : std::nullopt;
            if (ease) {
                track.ease = *ease;
            } else {
                problems.push_back(field + ": unknown ease " + value.dump());
            }
        } else if (key == "loops") {
            // Whole numbers only: 2.0 is refused, and so are 0 and anything below -1.
            if (!value.is_number_integer() || value.get<int>() == 0 || value.get<int>() < -1) {
                problems.push_back(field + ": expected a count of 1 or more, or -1 for ever, got " + value.dump());
            } else {
                track.loops = value.get<int>();
            }
        } else if (key == "loopType") {
            // Comparing JSON with a string is simply false for other kinds of value, so no type
            // check is needed.
            if (value == "Restart") {
                track.loopType = LoopType::Restart;
            } else if (value == "Yoyo") {
                track.loopType = LoopType::Yoyo;
            } else {
                problems.push_back(field + ": expected \"Restart\" or \"Yoyo\", got " + value.dump());
            }
        } else if (key == "relative") {
            if (value.is_boolean()) {
                track.relative = value.get<bool>();
            } else {
                problems.push_back(field + ": expected true or false");
            }
        } else {
            problems.push_back(field + ": unknown field");
        }
    }
}

}  // namespace

const char* TweenAnimation::TypeName(TweenType type) {
    for (const auto& [t, name] : kTypes) {
        if (t == type) return name;
    }
    return "?";
}

std::vector<std::string> TweenAnimation::FromJson(const nlohmann::json& fields) {
    std::vector<std::string> problems;
    if (!fields.is_object()) {
        problems.push_back("expected an object of fields");
        return problems;
    }
    for (const auto& [key, value] : fields.items()) {
        if (key == "autoPlay") {
            if (value.is_boolean()) {
                autoPlay = value.get<bool>();
            } else {
                problems.push_back("autoPlay: expected true or false");
            }
        } else if (key == "tweens") {
            if (!value.is_array()) {
                problems.push_back("tweens: expected a list");
                continue;
            }
            // The list replaces earlier tracks rather than adding to them; without a "tweens"
            // field they stay. Tweens already created are not changed by this.
            tweens.clear();
            for (std::size_t i = 0; i < value.size(); ++i) {
                Track track;
                ReadTrack(value[i], "tweens[" + std::to_string(i) + "]", track, problems);
                // Added even when it had problems, so positions in `tweens` match the indices in
                // the messages.
                tweens.push_back(std::move(track));
            }
        } else {
            problems.push_back(key + ": unknown field");
        }
    }
    return problems;
}

void TweenAnimation::OnEnable() { EnsureCreated(); }

void TweenAnimation::OnDestroy() {
    // With auto kill off, finished tweens are still held here and have to be ended explicitly.
    for (TweenHandle& handle : handles_) handle.Kill();
    handles_.clear();
}

void TweenAnimation::EnsureCreated() {
    if (created_ || IsDestroyed()) return;
    // Set before the loop, so tracks that fail are logged once and not tried again on every Play
    // or Pause.
    created_ = true;
    for (const Track& track : tweens) {
        Object* on = TargetOf(track);
        if (!on) {
            Log::Error("Tween animation on \"{}\": its {} tween names no object (\"{}\")", gameObject().name,
                       TypeName(track.type), track.targetPath);
            continue;
        }
        TweenHandle handle = Create(track, *on);
        if (!handle) continue;
        // Without auto kill a finished tween keeps its record, which Rewind and Restart rely on.
        // The link ends the tween along with this component.
        handle.SetEase(track.ease)
            .SetDelay(track.delay)
            .SetLoops(track.loops, track.loopType)
            .SetRelative(track.relative)
            .SetAutoKill(false)
            .SetLink(*this);
        if (track.hasFrom) handle.From(track.from);
        // Created but held still until Play is called.
        if (!autoPlay) handle.Pause();
        handles_.push_back(std::move(handle));
    }
}

// A target that is set wins over the path, and an empty path means the component's own object.
// Null when the path finds nothing.
Object* TweenAnimation::TargetOf(const Track& track) {
    if (Object* on = track.target.get()) return on;
    return track.targetPath.empty() ? &gameObject() : gameObject().FindChild(track.targetPath);
}

TweenHandle TweenAnimation::Create(const Track& track, Object& on) const {
    switch (track.type) {
        case TweenType::Move: return Tweens::Move(on.transform(), glm::vec3(track.to), track.duration);
        case TweenType::LocalMove: return Tweens::MoveLocal(on.transform(), glm::vec3(track.to), track.duration);
        case TweenType::Scale: return Tweens::Scale(on.transform(), glm::vec3(track.to), track.duration);
        case TweenType::AnchorPosition:
            // Without a rectangle an empty handle goes back, which EnsureCreated skips, so the
            // other tracks still run.
            if (RectTransform* rect = on.rectTransform()) {
                return Tweens::AnchorPosition(*rect, glm::vec2(track.to), track.duration);
            }
            Log::Error("Tween animation on \"{}\": \"{}\" has no rectangle to move", gameObject().name, on.name);
            return {};
        case TweenType::Color:
        case TweenType::Fade:
            if (IColorTarget* target = FindColorTarget(on)) {
                return track.type == TweenType::Color ? Tweens::Color(*target, track.to, track.duration)
                                                      : Tweens::Fade(*target, track.to.x, track.duration);
            }
            Log::Error("Tween animation on \"{}\": \"{}\" has no colour to tween", gameObject().name, on.name);
            return {};
    }
    return {};
}

void TweenAnimation::Play() {
    EnsureCreated();
    // Tweens that have finished ignore this; Restart plays them again.
    for (TweenHandle& handle : handles_) handle.Play();
}

void TweenAnimation::Pause() {
    EnsureCreated();
    for (TweenHandle& handle : handles_) handle.Pause();
}

void TweenAnimation::Rewind() {
    EnsureCreated();
    // Last first, so the earliest tween of a shared target restores its value last.
    for (auto it = handles_.rbegin(); it != handles_.rend(); ++it) it->Rewind();
}

void TweenAnimation::Restart() {
    // All are rewound, last to first, before the first one plays, so a rewind cannot overwrite
    // what an already restarted tween of the same target has set.
    Rewind();
    for (TweenHandle& handle : handles_) handle.Play();
}

// Replays from where the objects stand now: an object sent from x 0 to 10 and now at 4 travels
// from 4 to 10 over the full duration. Scale and colour tracks do go back to their starts. Plays
// even when autoPlay is off.
void TweenAnimation::RestartFromHere() {
    EnsureCreated();
    struct Place {
        Ref<Object> object;
        glm::vec3 local;
        glm::vec2 anchored;
    };
    std::vector<Place> places;
    // All places are saved before Rewind moves anything, so two tracks on the same object record
    // the same position.
    for (const Track& track : tweens) {
        if (track.type != TweenType::Move && track.type != TweenType::LocalMove &&
            track.type != TweenType::AnchorPosition)
            continue;
        Object* on = TargetOf(track);
        if (!on) continue;
        const RectTransform* rect = on->rectTransform();
        places.push_back({Ref<Object>(on), on->transform().localPosition(),
                          rect ? rect->anchoredPosition() : glm::vec2(0.0f)});
    }
    Rewind();
    for (const Place& place : places) {
        // The Ref is checked because the object may have gone since its place was saved.
        if (!place.object) continue;
        place.object->transform().SetLocalPosition(place.local);
        if (RectTransform* rect = place.object->rectTransform()) rect->SetAnchoredPosition(place.anchored);
    }
    // Made again, the tweens take their start values (where not authored) from now.
    for (TweenHandle& handle : handles_) handle.Kill();
    handles_.clear();
    // Without this EnsureCreated would return at once and leave no tweens.
    created_ = false;
    EnsureCreated();
    for (TweenHandle& handle : handles_) handle.Play();
}

void TweenAnimation::Complete() {
    EnsureCreated();
    // In track order, so where tweens share a target the last track's end value stands. An endless
    // tween finishes its current round.
    for (TweenHandle& handle : handles_) handle.Complete();
}

// Does not create the tweens, so it is false until something else has.
bool TweenAnimation::IsPlaying() const {
    for (const TweenHandle& handle : handles_) {
        if (handle.IsPlaying()) return true;
    }
    return false;
}

bool TweenAnimation::IsComplete() const {
    for (const TweenHandle& handle : handles_) {
        // A tween that is no longer active, for example because its target died, does not hold
        // this back. With no handles at all the answer is true.
        if (handle.IsActive() && !handle.IsComplete()) return false;
    }
    return true;
}

}  // namespace engine
