/*
 * Turns JSON text into a controller whose states, clips and triggers refer to each other by index,
 * and answers the lookups by name or index. Parse checks the syntax and hands the document to
 * Build, which reads triggers and clips first, then states, then transitions, because each later
 * section is resolved against the earlier ones. The readers append to one shared list of problems
 * and carry on, so a single load reports as many faults as it can. Parse then refuses the whole
 * controller if that list holds anything.
 */
#include "engine/animator/AnimatorController.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/JsonVector.hpp"
#include "engine/resources/Resources.hpp"

namespace engine {

namespace {

using nlohmann::json;

// Exact match by linear search; with duplicate names the first one wins, and -1 means not found.
int IndexOf(const std::vector<std::string>& names, std::string_view name) {
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// The value a key holds for a property, widened as the property needs it.
bool ReadKeyValue(AnimatedProperty property, const json& in, glm::vec4& out) {
    // Active takes true or false as well as a plain number; true becomes 1 in x, which passes the
    // 0.5 threshold used when the curve is applied.
    if (property == AnimatedProperty::Active && in.is_boolean()) {
        out = glm::vec4(in.get<bool>() ? 1.0f : 0.0f, 0, 0, 0);
        return true;
    }
    // The vector has four components whatever the key held, so the count is what tells a
    // two-number value from a three-number one.
    int count = 0;
    auto v = ReadJsonVector(in, &count);
    if (!v) return false;
    switch (property) {
        case AnimatedProperty::LocalScale:
            // A single number scales evenly: 2 becomes (2, 2, 2, 0).
            if (count == 1) *v = glm::vec4(v->x, v->x, v->x, 0);
            if (count != 1 && count != 3) return false;
            break;
        case AnimatedProperty::LocalPosition:
        case AnimatedProperty::LocalEulerAngles:
            if (count != 3) return false;
            break;
        case AnimatedProperty::AnchoredPosition:
            if (count != 2) return false;
            break;
        case AnimatedProperty::Color:
            // A colour of three numbers is opaque.
            if (count == 3) v->a = 1;
            if (count != 3 && count != 4) return false;
            break;
        case AnimatedProperty::Alpha:
        case AnimatedProperty::Active:
            if (count != 1) return false;
            break;
    }
    out = *v;
    return true;
}

// On failure the curve is left without keys, which is how ReadClip knows to drop it. The prefix in
// `at` grows on the way down, so a bad key is reported as, say, "clips[0].curves[2].keys[1]".
void ReadCurve(const json& in, const std::string& at, AnimationCurve& curve, std::vector<std::string>& problems) {
    if (!in.is_object()) {
        problems.push_back(at + ": expected an object");
        return;
    }
    if (auto path = in.find("path"); path != in.end()) {
        if (path->is_string()) {
            curve.path = path->get<std::string>();
        } else {
            problems.push_back(at + ".path: expected an object path");
        }
    }
    auto property = in.find("property");
    // The property must be known before the keys are read, since it decides how many numbers each
    // value needs.
    auto known = property != in.end() && property->is_string() ? AnimatedPropertyFromName(property->get<std::string>())
                                                               : std::nullopt;
    if (!known) {
        problems.push_back(at + ".property: unknown property " + (property == in.end() ? "(none)" : property->dump()));
        return;
    }
    curve.property = *known;
    auto keys = in.find("keys");
    if (keys == in.end() || !keys->is_array() || keys->empty()) {
        problems.push_back(at + ".keys: expected a list of keys");
        return;
    }
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const json& key = (*keys)[i];
        const std::string keyAt = at + ".keys[" + std::to_string(i) + "]";
        // Both pointers are set together or not at all, so the null test on time below also covers
        // value.
        const json* time = nullptr;
        const json* value = nullptr;
        if (key.is_array() && key.size() == 2) {
            time = &key[0];
            value = &key[1];
        } else if (key.is_object() && key.contains("time") && key.contains("value")) {
            time = &key["time"];
            value = &key["value"];
        }
        Keyframe frame;
        if (!time || !time->is_number() || time->get<float>() < 0) {
            problems.push_back(keyAt + ": expected [time, value] or {\"time\", \"value\"} with a time of 0 or more");
            // Only this key is skipped, so faults in later keys are reported in the same pass.
            continue;
        }
        frame.time = time->get<float>();
        if (!ReadKeyValue(curve.property, *value, frame.value)) {
            problems.push_back(keyAt + ": value " + value->dump() + " does not fit " +
                               std::string(AnimatedPropertyName(curve.property)));
            continue;
        }
        curve.keys.push_back(frame);
    }
    // Keys may be listed in any order in the file. The stable sort keeps the file order of keys
    // that share a time, so their sequence does not depend on the sort.
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

// Without a usable name the clip's name stays empty, and Build leaves the clip out.
void ReadClip(const json& in, const std::string& at, AnimationClip& clip, std::vector<std::string>& problems) {
    if (!in.is_object() || !in.contains("name") || !in["name"].is_string()) {
        problems.push_back(at + ": expected an object with a \"name\"");
        return;
    }
    clip.name = in["name"].get<std::string>();
    if (auto loop = in.find("loop"); loop != in.end()) {
        if (loop->is_boolean()) {
            clip.loop = loop->get<bool>();
        } else {
            problems.push_back(at + ".loop: expected true or false");
        }
    }
    if (auto curves = in.find("curves"); curves != in.end()) {
        if (!curves->is_array()) {
            problems.push_back(at + ".curves: expected a list");
        } else {
            for (std::size_t i = 0; i < curves->size(); ++i) {
                AnimationCurve curve;
                ReadCurve((*curves)[i], at + ".curves[" + std::to_string(i) + "]", curve, problems);
                // Dropping curves without keys is what makes keys.back() valid in the length
                // calculation below.
                if (!curve.keys.empty()) clip.curves.push_back(std::move(curve));
            }
        }
    }
    // The default length is the latest key of all curves, found from each curve's last key because
    // they are sorted: curves ending at 0.3 and 1.2 give 1.2. With no curves it is 0. An explicit
    // length replaces it and may be shorter or longer.
    float last = 0;
    for (const AnimationCurve& curve : clip.curves) last = std::max(last, curve.keys.back().time);
    clip.length = last;
    if (auto length = in.find("length"); length != in.end()) {
        if (length->is_number() && length->get<float>() >= 0) {
            clip.length = length->get<float>();
        } else {
            problems.push_back(at + ".length: expected seconds, got " + length->dump());
        }
    }
}

// Builds a controller from its file form; problems are appended, each naming its field. Nothing
// usable (no states) gives nullptr.
std::shared_ptr<AnimatorController> Build(const json& in, std::vector<std::string>& problems) {
    if (!in.is_object()) {
        problems.push_back("controller: expected an object");
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    // A missing section is allowed and leaves the list empty; only one of the wrong type is a
    // problem.
    if (auto triggers = in.find("triggers"); triggers != in.end() && !triggers->is_array()) {
        problems.push_back("triggers: expected a list of names");
    } else if (triggers != in.end()) {
        for (const json& t : *triggers) {
            if (t.is_string()) {
                controller->triggers.push_back(t.get<std::string>());
            } else {
                problems.push_back("triggers: expected names, got " + t.dump());
            }
        }
    }
    if (auto clips = in.find("clips"); clips != in.end() && !clips->is_array()) {
        problems.push_back("clips: expected a list");
    } else if (clips != in.end()) {
        for (std::size_t i = 0; i < clips->size(); ++i) {
            AnimationClip clip;
            ReadClip((*clips)[i], "clips[" + std::to_string(i) + "]", clip, problems);
            if (!clip.name.empty()) controller->clips.push_back(std::move(clip));
        }
    }
    auto states = in.find("states");
    if (states == in.end() || !states->is_array() || states->empty()) {
        problems.push_back("states: expected a list of at least one state");
        return nullptr;
    }
    for (std::size_t i = 0; i < states->size(); ++i) {
        const json& s = (*states)[i];
        const std::string at = "states[" + std::to_string(i) + "]";
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            problems.push_back(at + ": expected an object with a \"name\"");
            continue;
        }
        AnimatorState state;
        state.name = s["name"].get<std::string>();
        // The state is added further down, so this search sees the earlier ones only and cannot
        // find the state itself.
        if (controller->FindState(state.name) >= 0)
            problems.push_back(at + ".name: a second state named \"" + state.name + "\"");
        if (auto clip = s.find("clip"); clip != s.end()) {
            for (std::size_t c = 0; c < controller->clips.size(); ++c) {
                // The JSON value is compared as it is, so a number or null matches no clip and is
                // reported. A state with no "clip" field keeps -1 without complaint.
                if (*clip == controller->clips[c].name) state.clip = static_cast<int>(c);
            }
            if (state.clip < 0) problems.push_back(at + ".clip: no clip named " + clip->dump());
        }
        if (auto speed = s.find("speed"); speed != s.end()) {
            if (speed->is_number()) {
                state.speed = speed->get<float>();
            } else {
                problems.push_back(at + ".speed: expected a number");
            }
        }
        controller->states.push_back(std::move(state));
    }
    // Reached with an empty list when every entry was rejected; each has already been reported.
    if (controller->states.empty()) return nullptr;

    // Without this field the default stays 0, the first state listed.
    if (auto name = in.find("defaultState"); name != in.end()) {
        const int found = name->is_string() ? controller->FindState(name->get<std::string>()) : -1;
        if (found < 0) {
            problems.push_back("defaultState: no state named " + name->dump());
        } else {
            controller->defaultState = found;
        }
    }

    if (auto transitions = in.find("transitions"); transitions != in.end() && !transitions->is_array()) {
        problems.push_back("transitions: expected a list");
    } else if (transitions != in.end()) {
        for (std::size_t i = 0; i < transitions->size(); ++i) {
            const json& t = (*transitions)[i];
            const std::string at = "transitions[" + std::to_string(i) + "]";
            if (!t.is_object()) {
                problems.push_back(at + ": expected an object");
                continue;
            }
            AnimatorTransition transition;
            const auto fromField = t.find("from");
            const auto toField = t.find("to");
            // A missing source means every state. A value that is not a string is kept as its JSON
            // text so the message can quote it.
            const std::string from = fromField == t.end()     ? "Any"
                                     : fromField->is_string() ? fromField->get<std::string>()
                                                              : fromField->dump();
            // kAnyState and a failed lookup are both -1, so the check below goes by the text
            // instead. This also reserves the word: a state named "Any" cannot be picked as a
            // source.
            transition.from = from == "Any" ? AnimatorTransition::kAnyState : controller->FindState(from);
            transition.to =
                toField != t.end() && toField->is_string() ? controller->FindState(toField->get<std::string>()) : -1;
            // Collects the outcome instead of stopping, so one transition can report a bad source,
            // target and trigger together.
            bool ok = true;
            if (from != "Any" && transition.from < 0) {
                problems.push_back(at + ".from: no state named \"" + from + "\"");
                ok = false;
            }
            if (transition.to < 0) {
                problems.push_back(at + ".to: no state named " + (t.contains("to") ? t["to"].dump() : "(none)"));
                ok = false;
            }
            if (auto trigger = t.find("trigger"); trigger != t.end()) {
                transition.trigger = trigger->is_string() ? controller->FindTrigger(trigger->get<std::string>()) : -1;
                if (transition.trigger < 0) {
                    problems.push_back(at + ".trigger: no trigger named " + trigger->dump());
                    // An unknown trigger must reject the transition, because -1 at run time means
                    // that no trigger is needed.
                    ok = false;
                }
            }
            if (auto exit = t.find("exitTime"); exit != t.end()) {
                if (exit->is_number()) {
                    transition.hasExitTime = true;
                    transition.exitTime = exit->get<float>();
                } else {
                    problems.push_back(at + ".exitTime: expected a share of the clip (1 = its end)");
                    ok = false;
                }
            }
            // With neither condition the transition would fire on every step in its source state.
            // Testing ok first avoids a second message when the trigger was given but unknown.
            if (ok && transition.trigger < 0 && !transition.hasExitTime) {
                problems.push_back(at + ": needs a trigger, an exitTime or both");
                ok = false;
            }
            // Appended in file order, which is the order of priority when several could fire.
            if (ok) controller->transitions.push_back(transition);
        }
    }
    // Not null even when problems were found, so the caller must look at the list too.
    return controller;
}

}  // namespace

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindTrigger(std::string_view name) const { return IndexOf(triggers, name); }

// Null for a state index out of range, including the -1 of an animator that has entered none, and
// for a state without a clip. The pointer leads into the clips vector, so changing that vector can
// invalidate it.
const AnimationClip* AnimatorController::ClipOf(int state) const {
    if (state < 0 || state >= static_cast<int>(states.size())) return nullptr;
    const int clip = states[static_cast<std::size_t>(state)].clip;
    return clip >= 0 && clip < static_cast<int>(clips.size()) ? &clips[static_cast<std::size_t>(clip)] : nullptr;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text, const std::string& file,
                                                                    std::string& error) {
    // The final false turns exceptions off; malformed text comes back as a discarded value
    // instead.
    const auto in = json::parse(text.begin(), text.end(), nullptr, false);
    if (in.is_discarded()) {
        error = file + ": not valid JSON";
        return nullptr;
    }
    std::vector<std::string> problems;
    auto controller = Build(in, problems);
    if (!problems.empty() || !controller) {
        error = file + ": " + (problems.empty() ? "no states" : problems.front());
        // Problems are joined on one line behind a single file name, as in "a.json: clips:
        // expected a list; states: expected a list of at least one state".
        for (std::size_t i = 1; i < problems.size(); ++i) error += "; " + problems[i];
        return nullptr;
    }
    return controller;
}

ResourceType AnimatorController::ResourceDescription() {
    return {"animator controller",
            "animators",
            {".json"},
            [](const ResourceFile& file, std::string& error) -> std::shared_ptr<const void> {
                // The view carries the length, so the bytes need no terminating zero. It has to
                // last only through Parse, which copies names into strings of their own.
                const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
                return Parse(text, file.relative, error);
            }};
}

}  // namespace engine
