// SkeletonData::Parse: reads the skeleton file format (docs/skeleton-format.md) and checks every
// reference in it, so that posing never meets a bone, slot or attachment that does not exist.
// Each problem is reported with the path of the element inside the file.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "engine/anim/SkeletonData.hpp"

namespace engine {

namespace {

using nlohmann::json;

// Thrown by Fail from any depth of the reading and caught in Parse, which puts the source in front
// of `where`. An empty `where` stands for the file's top level.
struct ParseError {
    std::string where;
    std::string what;
};

// Being noreturn lets callers use a pointer or iterator right after the check that calls this, and
// lets Curve end without a return.
[[noreturn]] void Fail(std::string where, std::string what) { throw ParseError{std::move(where), std::move(what)}; }

// At the top level `where` is empty, so the key stands alone without a leading dot: "bones", but
// "skins.default" one level down.
std::string Member(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}

std::string Item(const std::string& where, std::size_t index) { return where + "[" + std::to_string(index) + "]"; }

const json& RequireObject(const json& value, const std::string& where) {
    if (!value.is_object()) Fail(where, "expected an object");
    return value;
}

const json& RequireArray(const json& value, const std::string& where) {
    if (!value.is_array()) Fail(where, "expected a list");
    return value;
}

// Every member of `object` must be one of `allowed` ("comment" is always allowed).
void CheckFields(const json& object, const std::string& where, std::initializer_list<std::string_view> allowed) {
    // An unknown key is an error rather than ignored, so a misspelt optional field cannot quietly
    // fall back to its default. A new field must be added to the list its reader passes here.
    for (const auto& [key, value] : object.items()) {
        if (key == "comment") continue;
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) Fail(Member(where, key), "unknown field");
    }
}

// Only an absent key gives the fallback; a null or a text under the key is an error.
float Number(const json& object, const std::string& where, std::string_view key, float fallback) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number()) Fail(Member(where, key), "expected a number");
    const float value = it->get<float>();
    // A number that fits a double can still be too large for a float, such as 1e39, and would
    // reach the posing code as infinity.
    if (!std::isfinite(value)) Fail(Member(where, key), "number out of range");
    return value;
}

// Unlike Number there is no fallback: an absent key fails, so callers with an optional text test
// for the key first.
std::string Text(const json& object, const std::string& where, std::string_view key) {
    auto it = object.find(key);
    if (it == object.end()) Fail(Member(where, key), "missing");
    // The type test must come first, because get_ref throws the library's own type error on a
    // value that is not a string, and Parse does not turn that into a message.
    if (!it->is_string() || it->get_ref<const std::string&>().empty())
        Fail(Member(where, key), "expected a non-empty text");
    return it->get<std::string>();
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "rrggbb" or "rrggbbaa".
glm::vec4 Color(const json& value, const std::string& where) {
    if (!value.is_string()) Fail(where, "expected a colour \"rrggbb\" or \"rrggbbaa\"");
    const std::string& text = value.get_ref<const std::string&>();
    // An even length also keeps text[i + 1] inside the string in the loop below.
    if (text.size() != 6 && text.size() != 8) Fail(where, "colour \"" + text + "\" is not \"rrggbb\" or \"rrggbbaa\"");
    // Starting from ones leaves alpha at 1 when only six digits are given. "ff8000" sets red to
    // 255/255 = 1, green to 128/255, about 0.502, and blue to 0.
    glm::vec4 color{1.0f};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) Fail(where, "colour \"" + text + "\" has a character that is not hexadecimal");
        color[static_cast<int>(i / 2)] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return color;
}

// Absent means opaque white, which changes nothing when colours are multiplied together.
glm::vec4 OptionalColor(const json& object, const std::string& where, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() ? glm::vec4{1.0f} : Color(*it, Member(where, key));
}

// Fills one SkeletonData in a single pass. Names are resolved to indices against the lists already
// in data_, so the reading order matters, and the lists are appended to, so data_ should start out
// empty. Errors leave through Fail, with data_ half filled.
class Parser {
public:
    explicit Parser(SkeletonData& data) : data_(data) {}

    // Each stage needs the ones before it: slots name bones, skins name slots, setup attachments
    // need the skins' regions, and animations refer to bones, slots and attachments. A file
    // without skins or animations is valid and leaves those lists empty.
    void Read(const json& root) {
        RequireObject(root, "");
        CheckFields(root, "", {"pixelsPerUnit", "bones", "slots", "skins", "animations"});
        data_.pixelsPerUnit = Number(root, "", "pixelsPerUnit", 1);
        // Checked before anything else is read because Length divides by it; a negative value
        // would also flip the whole skeleton.
        if (data_.pixelsPerUnit <= 0) Fail("pixelsPerUnit", "must be above 0");
        ReadBones(root);
        ReadSlots(root);
        if (auto it = root.find("skins"); it != root.end()) ReadSkins(*it);
        CheckSetupAttachments(root);
        if (auto it = root.find("animations"); it != root.end()) ReadAnimations(*it);
    }

private:
    // Converts from the file's units: 250 with pixelsPerUnit 100 gives 2.5. An absent length is 0.
    // Angles and scales go through Number instead, since they must not be divided.
    float Length(const json& object, const std::string& where, std::string_view key) {
        return Number(object, where, key, 0) / data_.pixelsPerUnit;
    }

    void ReadBones(const json& root) {
        auto it = root.find("bones");
        if (it == root.end()) Fail("bones", "missing (a skeleton needs at least its root bone)");
        RequireArray(*it, "bones");
        if (it->empty()) Fail("bones", "empty (a skeleton needs at least its root bone)");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const std::string where = Item("bones", i);
            const json& b = RequireObject((*it)[i], where);
            CheckFields(b, where, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"});
            BoneData bone;
            bone.index = static_cast<int>(i);
            bone.name = Text(b, where, "name");
            // The bone joins data_.bones at the end of the loop body, so this search sees the
            // earlier bones and not the bone itself.
            if (data_.FindBone(bone.name)) Fail(Member(where, "name"), "a second bone named \"" + bone.name + "\"");
            if (b.contains("parent")) {
                const std::string parent = Text(b, where, "parent");
                // The same search order makes a parent's index lower than its child's, which rules
                // out cycles and lets a pass from front to back meet parents first. A bone naming
                // itself or a later bone fails here.
                const BoneData* found = data_.FindBone(parent);
                if (!found) Fail(Member(where, "parent"), "\"" + parent + "\" is not a bone listed before this one");
                // Copies the index and not the pointer, since the push_back below may move the
                // list's elements.
                bone.parent = found->index;
            }
            if (i == 0 && bone.parent >= 0)
                Fail(Member(where, "parent"), "the first bone is the root and has no parent");
            // Later bones must name a parent, so the skeleton is one tree under bone 0.
            if (i > 0 && bone.parent < 0) Fail(Member(where, "parent"), "missing (only the first bone is a root)");
            bone.x = Length(b, where, "x");
            bone.y = Length(b, where, "y");
            bone.rotation = Number(b, where, "rotation", 0);
            bone.scaleX = Number(b, where, "scaleX", 1);
            bone.scaleY = Number(b, where, "scaleY", 1);
            data_.bones.push_back(std::move(bone));
        }
    }

    void ReadSlots(const json& root) {
        auto it = root.find("slots");
        // Slots are optional; with none, a skin or animation that names a slot fails later.
        if (it == root.end()) return;
        RequireArray(*it, "slots");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const std::string where = Item("slots", i);
            const json& s = RequireObject((*it)[i], where);
            // "attachment" is accepted here but not read yet, as its name has no id until the
            // skins are in. CheckSetupAttachments fills it in.
            CheckFields(s, where, {"name", "bone", "color", "attachment"});
            SlotData slot;
            slot.index = static_cast<int>(i);
            slot.name = Text(s, where, "name");
            if (data_.FindSlot(slot.name)) Fail(Member(where, "name"), "a second slot named \"" + slot.name + "\"");
            const std::string bone = Text(s, where, "bone");
            const BoneData* found = data_.FindBone(bone);
            if (!found) Fail(Member(where, "bone"), "\"" + bone + "\" is not a bone");
            slot.bone = found->index;
            slot.color = OptionalColor(s, where, "color");
            data_.slots.push_back(std::move(slot));
        }
    }

    // Setup attachments are checked once the skins are known.
    void CheckSetupAttachments(const json& root) {
        // ReadSlots has already checked that this is a list of objects and has pushed one SlotData
        // for each element, so the same i indexes both the file's list and data_.slots.
        auto it = root.find("slots");
        if (it == root.end()) return;
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& s = (*it)[i];
            // Null and absent mean the same: the slot keeps -1 and shows nothing in the setup
            // pose. The contains test must come first, since reading a missing key of a const
            // object with [] is undefined.
            if (!s.contains("attachment") || s["attachment"].is_null()) continue;
            const std::string where = Item("slots", i);
            data_.slots[i].attachment =
                AttachmentOfSlot(Text(s, where, "attachment"), static_cast<int>(i), Member(where, "attachment"));
        }
    }

    // Resolves a name to its id and insists that some skin has it for this very slot. Ids are
    // shared by all slots, so a known name alone proves too little: "hat" may exist for the head's
    // slot and not for the hand's.
    int AttachmentOfSlot(const std::string& name, int slot, const std::string& where) {
        const int id = data_.FindAttachmentName(name);
        // One skin is enough. If just a "red" skin has the attachment, the check passes, yet
        // FindAttachment still gives nullptr under another skin when the default lacks it, so
        // users of the id must handle that.
        const bool known = id >= 0 && std::any_of(data_.skins.begin(), data_.skins.end(),
                                                  [&](const Skin& skin) { return skin.Find(slot, id) != nullptr; });
        if (!known) {
            Fail(where, "no skin has an attachment \"" + name + "\" for slot \"" +
                            data_.slots[static_cast<std::size_t>(slot)].name + "\"");
        }
        return id;
    }

    // The id is the position in attachmentNames. Names are added at the end and not removed, so
    // ids already handed out stay valid, and "head" in two skins gets one id. That shared id is
    // what lets a pose keep its attachment when the skin changes.
    int InternName(const std::string& name) {
        if (int id = data_.FindAttachmentName(name); id >= 0) return id;
        data_.attachmentNames.push_back(name);
        return static_cast<int>(data_.attachmentNames.size()) - 1;
    }

    int InternImage(SkeletonImage::Kind kind, const std::string& name) {
        for (std::size_t i = 0; i < data_.images.size(); ++i) {
            // The kind is part of the identity: a sprite and a texture of the same name are two
            // images.
            if (data_.images[i].kind == kind && data_.images[i].name == name) return static_cast<int>(i);
        }
        data_.images.push_back({kind, name});
        return static_cast<int>(data_.images.size()) - 1;
    }

    void ReadSkins(const json& skins) {
        RequireObject(skins, "skins");
        // nlohmann::json keeps an object's members sorted by key, so skins, and the ids given to
        // new attachment names, follow the order of names and not the order in the file. Keys are
        // unique too, which is why no test for a second skin of the same name is needed.
        for (const auto& [skinName, slots] : skins.items()) {
            const std::string skinWhere = Member("skins", skinName);
            RequireObject(slots, skinWhere);
            Skin skin;
            skin.name = skinName;
            for (const auto& [slotName, attachments] : slots.items()) {
                const std::string slotWhere = Member(skinWhere, slotName);
                const SlotData* slot = data_.FindSlot(slotName);
                if (!slot) Fail(slotWhere, "\"" + slotName + "\" is not a slot");
                RequireObject(attachments, slotWhere);
                for (const auto& [attachmentName, region] : attachments.items()) {
                    SkinAttachment entry;
                    // Slots no longer grow at this stage, so the pointer from FindSlot stays good
                    // through the inner loop; the entry keeps just the index.
                    entry.slot = slot->index;
                    entry.region = ReadRegion(region, Member(slotWhere, attachmentName));
                    // ReadRegion sees the region's fields but not the key it stands under, so the
                    // name id is set here.
                    entry.region.name = InternName(attachmentName);
                    skin.attachments.push_back(std::move(entry));
                }
            }
            data_.skins.push_back(std::move(skin));
        }
    }

    RegionAttachment ReadRegion(const json& value, const std::string& where) {
        const json& r = RequireObject(value, where);
        CheckFields(r, where,
                    {"sprite", "texture", "uv", "x", "y", "rotation", "scaleX", "scaleY", "width", "height", "color"});
        RegionAttachment region;
        const bool sprite = r.contains("sprite"), texture = r.contains("texture");
        // Equal flags mean both or neither are present, and either case is an error.
        if (sprite == texture)
            Fail(where, "needs exactly one of \"sprite\" (an asset path) and \"texture\" (a texture name)");
        region.image = sprite ? InternImage(SkeletonImage::Kind::Sprite, Text(r, where, "sprite"))
                              : InternImage(SkeletonImage::Kind::Texture, Text(r, where, "texture"));
        if (auto it = r.find("uv"); it != r.end()) {
            const std::string uvWhere = Member(where, "uv");
            if (!it->is_array() || it->size() != 4) Fail(uvWhere, "expected [u0, v0, u1, v1]");
            for (int k = 0; k < 4; ++k) {
                const json& v = (*it)[static_cast<std::size_t>(k)];
                // Only the range is checked, not the order: u0 above u1 is accepted and shows the
                // picture mirrored.
                if (!v.is_number() || v.get<float>() < 0 || v.get<float>() > 1)
                    Fail(uvWhere, "each value is a fraction 0 … 1");
                region.uv[k] = v.get<float>();
            }
        }
        region.x = Length(r, where, "x");
        region.y = Length(r, where, "y");
        region.rotation = Number(r, where, "rotation", 0);
        region.scaleX = Number(r, where, "scaleX", 1);
        region.scaleY = Number(r, where, "scaleY", 1);
        // Presence is tested apart from size, because Number's fallback of 0 would report a
        // missing field as "must be above 0". The file's own value is tested, before the division
        // into skeleton units.
        for (std::string_view key : {"width", "height"}) {
            if (!r.contains(key)) Fail(Member(where, key), "missing");
            if (Number(r, where, key, 0) <= 0) Fail(Member(where, key), "must be above 0");
        }
        region.width = Length(r, where, "width");
        region.height = Length(r, where, "height");
        region.color = OptionalColor(r, where, "color");
        // Must come after the position, rotation, scales, sizes and uv are set, as the corners and
        // texture coordinates are worked out from them once and stored.
        region.ComputeCorners();
        return region;
    }

    void ReadAnimations(const json& animations) {
        RequireObject(animations, "animations");
        for (const auto& [name, value] : animations.items()) {
            const std::string where = Member("animations", name);
            const json& a = RequireObject(value, where);
            CheckFields(a, where, {"duration", "bones", "slots"});
            Animation animation;
            animation.name = name;
            // KeyTime raises this while the timelines are read. Without the reset, a short
            // animation would inherit the end of a longer one before it.
            lastKeyTime_ = 0;
            if (auto it = a.find("bones"); it != a.end()) ReadBoneTimelines(*it, Member(where, "bones"), animation);
            if (auto it = a.find("slots"); it != a.end()) ReadSlotTimelines(*it, Member(where, "slots"), animation);
            // Without a "duration" the animation ends at its last key, or at 0 if it has none.
            // With a last key at 1.5, a duration of 2 leaves a hold of 0.5 at the end, while a
            // duration of 1 is an error because it would cut off keys.
            animation.duration = lastKeyTime_;
            if (a.contains("duration")) {
                animation.duration = Number(a, where, "duration", 0);
                if (animation.duration < lastKeyTime_)
                    Fail(Member(where, "duration"), "shorter than the last key's time");
            }
            data_.animations.push_back(std::move(animation));
        }
    }

    void ReadBoneTimelines(const json& bones, const std::string& where, Animation& animation) {
        RequireObject(bones, where);
        // Timelines are sorted into one list per kind, each entry carrying its bone's index.
        // Object keys are unique, so a bone has at most one timeline in each list.
        for (const auto& [boneName, lines] : bones.items()) {
            const std::string boneWhere = Member(where, boneName);
            const BoneData* bone = data_.FindBone(boneName);
            if (!bone) Fail(boneWhere, "\"" + boneName + "\" is not a bone");
            RequireObject(lines, boneWhere);
            CheckFields(lines, boneWhere, {"rotate", "translate", "scale"});
            if (auto it = lines.find("rotate"); it != lines.end()) {
                // The braces name the key's fields and the value each takes when a key leaves it
                // out: 0 for angles and offsets, 1 for scales. The last argument marks lengths,
                // which is true for translate alone.
                animation.rotates.push_back(
                    {bone->index, ReadCurve<1>(*it, Member(boneWhere, "rotate"), {"angle"}, {0}, false)});
            }
            if (auto it = lines.find("translate"); it != lines.end()) {
                animation.translates.push_back(
                    {bone->index, ReadCurve<2>(*it, Member(boneWhere, "translate"), {"x", "y"}, {0, 0}, true)});
            }
            if (auto it = lines.find("scale"); it != lines.end()) {
                animation.scales.push_back(
                    {bone->index, ReadCurve<2>(*it, Member(boneWhere, "scale"), {"x", "y"}, {1, 1}, false)});
            }
        }
    }

    void ReadSlotTimelines(const json& slots, const std::string& where, Animation& animation) {
        RequireObject(slots, where);
        for (const auto& [slotName, lines] : slots.items()) {
            const std::string slotWhere = Member(where, slotName);
            const SlotData* slot = data_.FindSlot(slotName);
            if (!slot) Fail(slotWhere, "\"" + slotName + "\" is not a slot");
            RequireObject(lines, slotWhere);
            CheckFields(lines, slotWhere, {"color", "attachment"});
            if (auto it = lines.find("color"); it != lines.end())
                animation.colors.push_back({slot->index, ReadColorKeys(*it, Member(slotWhere, "color"))});
            if (auto it = lines.find("attachment"); it != lines.end()) {
                // The slot's index is passed on as well, because each key's attachment must exist
                // for that slot.
                animation.attachments.push_back(
                    {slot->index, ReadAttachmentKeys(*it, Member(slotWhere, "attachment"), slot->index)});
            }
        }
    }

    // A key's time: at or after 0 and after the previous key's.
    float KeyTime(const json& key, const std::string& where, float previous, bool first) {
        if (!key.contains("time")) Fail(Member(where, "time"), "missing");
        const float time = Number(key, where, "time", 0);
        if (time < 0) Fail(Member(where, "time"), "below 0");
        // Times must strictly rise, so two neighbouring keys have a span above 0 between them. The
        // first key is exempt, since `previous` starts at 0 and a key at time 0 would otherwise be
        // refused.
        if (!first && time <= previous) Fail(Member(where, "time"), "not after the previous key's time");
        // Takes the maximum over all timelines of the animation, as a bone's last key may lie
        // before or after a slot's.
        lastKeyTime_ = std::max(lastKeyTime_, time);
        return time;
    }

    CurveType Curve(const json& key, const std::string& where) {
        auto it = key.find("curve");
        if (it == key.end()) return CurveType::Linear;
        // Comparing JSON with a text is simply false for a value of another type, so a number or
        // null here ends in the message below.
        if (*it == "linear") return CurveType::Linear;
        if (*it == "stepped") return CurveType::Stepped;
        Fail(Member(where, "curve"), "expected \"linear\" or \"stepped\", found " + it->dump());
    }

    template <class Each>
    void ForEachKey(const json& keys, const std::string& where, Each&& each) {
        // Shared walk over a timeline's keys: checks the list, then each key's type and time, and
        // then calls `each` with the key, its path and its time. Callbacks can rely on a valid,
        // rising time, and need only read their own fields.
        RequireArray(keys, where);
        // An empty timeline is refused, so a stored one has a first and a last key.
        if (keys.empty()) Fail(where, "needs at least one key");
        float previous = 0;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string keyWhere = Item(where, i);
            const json& key = RequireObject(keys[i], keyWhere);
            previous = KeyTime(key, keyWhere, previous, i == 0);
            each(key, keyWhere, previous);
        }
    }

    template <std::size_t N>
    std::vector<CurveKey<N>> ReadCurve(const json& keys, const std::string& where,
                                       std::array<std::string_view, N> names, std::array<float, N> defaults,
                                       bool lengths) {
        std::vector<CurveKey<N>> out;
        ForEachKey(keys, where, [&](const json& key, const std::string& keyWhere, float time) {
            // Chosen at compile time because names has no element 1 when N is 1.
            if constexpr (N == 1)
                CheckFields(key, keyWhere, {"time", "curve", names[0]});
            else
                CheckFields(key, keyWhere, {"time", "curve", names[0], names[1]});
            CurveKey<N> k;
            k.time = time;
            for (std::size_t v = 0; v < N; ++v) {
                // A field left out takes its default, not the previous key's value: a translate
                // key with just "x" puts y back to 0.
                k.value[v] = Number(key, keyWhere, names[v], defaults[v]);
                // With pixelsPerUnit 100, an "x" of 50 becomes 0.5. A default of 0 is unchanged by
                // the division.
                if (lengths) k.value[v] /= data_.pixelsPerUnit;
            }
            k.curve = Curve(key, keyWhere);
            out.push_back(k);
        });
        return out;
    }

    std::vector<CurveKey<4>> ReadColorKeys(const json& keys, const std::string& where) {
        std::vector<CurveKey<4>> out;
        ForEachKey(keys, where, [&](const json& key, const std::string& keyWhere, float time) {
            CheckFields(key, keyWhere, {"time", "curve", "color"});
            // A colour has no default here, unlike the fields of ReadCurve, so each key must state
            // it.
            if (!key.contains("color")) Fail(Member(keyWhere, "color"), "missing");
            const glm::vec4 c = Color(key["color"], Member(keyWhere, "color"));
            out.push_back({time, {c.r, c.g, c.b, c.a}, Curve(key, keyWhere)});
        });
        return out;
    }

    std::vector<AttachmentKey> ReadAttachmentKeys(const json& keys, const std::string& where, int slot) {
        std::vector<AttachmentKey> out;
        ForEachKey(keys, where, [&](const json& key, const std::string& keyWhere, float time) {
            // No "curve" is allowed, since there is nothing to blend between two attachments.
            CheckFields(key, keyWhere, {"time", "name"});
            if (!key.contains("name")) Fail(Member(keyWhere, "name"), "missing (null hides the attachment)");
            // A null name stores -1, the id for showing nothing. The key must still be present, so
            // that a forgotten name is not taken for hiding the attachment.
            int name = -1;
            if (!key["name"].is_null())
                name = AttachmentOfSlot(Text(key, keyWhere, "name"), slot, Member(keyWhere, "name"));
            out.push_back({time, name});
        });
        return out;
    }

    // Borrowed, so the data must outlive the parser; Parse owns it.
    SkeletonData& data_;
    // The latest key time met so far in the animation being read.
    float lastKeyTime_ = 0;
};

}  // namespace

// Builds into a fresh object and hands it over at the end, so a failure leaves `out` as it was and
// drops the partly filled data. On success `error` is not touched. After the hand-over callers see
// the data as const, which suits sharing it between skeletons.
bool SkeletonData::Parse(std::string_view text, const std::string& source, std::shared_ptr<const SkeletonData>& out,
                         std::string& error) {
    auto data = std::make_shared<SkeletonData>();
    data->source = source;
    try {
        const json root = json::parse(text);
        Parser(*data).Read(root);
    } catch (const json::parse_error& e) {
        error = source + ": not valid JSON (" + e.what() + ")";
        return false;
    } catch (const ParseError& e) {
        // A fault at the top level has no path, so that part is dropped: "piece.json: expected an
        // object".
        error = source + ": " + (e.where.empty() ? "" : e.where + ": ") + e.what;
        return false;
    }
    out = std::move(data);
    return true;
}

}  // namespace engine
