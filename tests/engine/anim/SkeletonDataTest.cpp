/*
 * These tests check how skeleton JSON becomes a SkeletonData, at three levels: the asset files on
 * disk, a small fixture whose numbers can be worked out by hand, and a minimal valid text that is
 * broken in one place at a time. Load takes a path and Parse takes text plus a name to put in
 * messages; both return a bool and hand back the data or an error text through their last two
 * arguments. The helpers either collect names for comparison or edit the minimal text, so that a
 * case states only what differs from a valid skeleton.
 */
#include "engine/anim/SkeletonData.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "base/assets/AssetPath.hpp"
#include "engine/anim/SkeletonFixture.hpp"

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAreArray;

// A failed load is reported with EXPECT because the ASSERT macros can only be used in functions
// returning void. The caller then gets a null pointer, so it has to check before using the result.
std::shared_ptr<const SkeletonData> LoadShipped(const std::string& relative) {
    std::shared_ptr<const SkeletonData> data;
    std::string error;
    EXPECT_TRUE(SkeletonData::Load(base::AssetPath(relative), data, error)) << error;
    return data;
}

// The names come out in the order the data holds them; the caller compares them without regard to
// order.
std::vector<std::string> SkinNames(const SkeletonData& data) {
    std::vector<std::string> names;
    for (const Skin& skin : data.skins) names.push_back(skin.name);
    return names;
}

std::vector<std::string> AnimationNames(const SkeletonData& data) {
    std::vector<std::string> names;
    for (const Animation& animation : data.animations) names.push_back(animation.name);
    return names;
}

TEST(SkeletonDataTest, ShippedSkeletonsLoadWithTheSkinsAndAnimationsThePiecesUseAndTheirPicturesExist) {
    struct Case {
        std::string file;
        std::vector<std::string> skins;
        std::vector<std::string> animations;
    };
    // Both lists are complete, since the matcher wants the same elements and the same count.
    // Adding a skin or animation to one of these files fails the test until its row is extended.
    const Case cases[] = {
        {"skeletons/piece.json", {"default", "blue1", "red1", "blue2", "red2"}, {"idle", "move", "push", "dead"}},
        {"skeletons/frog.json", {"default", "blue", "red"}, {"idle"}},
        {"skeletons/witch.json", {"default", "blue1", "red1", "blue2", "red2"}, {"idle", "move", "push", "dead"}},
        {"skeletons/mystic.json", {"default", "blue1", "red1", "blue2", "red2"}, {"idle", "move", "push", "dead"}},
        {"skeletons/summoner.json", {"default", "blue1", "red1", "blue2", "red2"}, {"idle", "move", "push", "dead"}},
        {"skeletons/herald.json", {"default", "blue1", "red1", "blue2", "red2"}, {"idle", "move", "push", "dead"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto data = LoadShipped(c.file);
        // ASSERT ends the whole test here, as the checks below dereference the pointer; the files
        // after a broken one are then not looked at.
        ASSERT_TRUE(data);
        EXPECT_THAT(SkinNames(*data), UnorderedElementsAreArray(c.skins));
        EXPECT_THAT(AnimationNames(*data), UnorderedElementsAreArray(c.animations));
        for (const SkeletonImage& image : data->images) {
            // The next check treats the image's name as a file path, so these files must draw from
            // sprites. A texture region, like the fixture's "atlas", would fail here.
            EXPECT_EQ(image.kind, SkeletonImage::Kind::Sprite);
            EXPECT_TRUE(std::filesystem::exists(base::AssetPath(image.name))) << image.name;
        }
        // Every skin, the plain default included, dresses every slot that shows something at setup.
        for (const Skin& skin : data->skins) {
            for (const SlotData& slot : data->slots) {
                // An attachment is an index into the attachment names, and a negative one means
                // the slot shows nothing at setup, so no skin needs a picture for it. The lookup
                // falls back to the default skin, so a skin passes if either it or the default has
                // the picture.
                if (slot.attachment >= 0) {
                    EXPECT_TRUE(data->FindAttachment(&skin, slot.index, slot.attachment))
                        << skin.name << " " << slot.name;
                }
            }
        }
    }
    // The result can be used unchecked because the first row of the loop has already loaded this
    // file, or else ended the test.
    EXPECT_GE(LoadShipped("skeletons/piece.json")->bones.size(), 10u);
}

TEST(SkeletonDataTest, ReadsUnitsDefaultsAndRegions) {
    auto data = test::TestSkeletonData();
    ASSERT_TRUE(data);
    const BoneData* arm = data->FindBone("arm");
    ASSERT_TRUE(arm);
    // A parent is an index into the bones; root is listed first, so it is 0.
    EXPECT_EQ(arm->parent, 0);
    EXPECT_FLOAT_EQ(arm->x, 1.0f);  // 10 pixels at 10 to a unit
    EXPECT_FLOAT_EQ(arm->rotation, 90.0f);
    // The fixture gives the arm no scale, so this is the default of 1.
    EXPECT_FLOAT_EQ(arm->scaleY, 1.0f);

    const SlotData* hand = data->FindSlot("hand");
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->index, 1);
    // The colour "ff000080" ends in the alpha byte 80, which is 128 of 255, or about 0.502.
    EXPECT_NEAR(hand->color.a, 128.0f / 255.0f, 1e-6);
    // The slot keeps an index, which AttachmentName turns back into the text of the file.
    EXPECT_EQ(data->AttachmentName(hand->attachment), "fist");

    // The red skin only has an entry for the body slot, so asking it for the hand's "open"
    // exercises the fallback.
    const RegionAttachment* open =
        data->FindAttachment(data->FindSkin("red"), hand->index, data->FindAttachmentName("open"));
    ASSERT_TRUE(open);  // from the default skin
    EXPECT_EQ(data->images[static_cast<std::size_t>(open->image)].kind, SkeletonImage::Kind::Texture);
    EXPECT_EQ(data->images[static_cast<std::size_t>(open->image)].name, "atlas");
    // 20 pixels at 10 to a unit.
    EXPECT_FLOAT_EQ(open->width, 2.0f);
    EXPECT_EQ(open->texCoords[0], glm::vec2(0.5f, 0.5f));  // bottom-left corner of the upper-right quarter
    // The region's uv is [0.5, 0, 1, 0.5] with v growing downwards. Corner 0 therefore takes the
    // left u and the larger v, and corner 2, diagonally opposite, takes the right u 1 and the top
    // v 0.
    EXPECT_EQ(open->texCoords[2], glm::vec2(1.0f, 0.0f));

    // No duration is given for "swing", so it comes from the latest key of its timelines, at 1 s.
    // "wave" states its 0.5 itself.
    EXPECT_FLOAT_EQ(data->FindAnimation("swing")->duration, 1.0f);  // the last key
    EXPECT_FLOAT_EQ(data->FindAnimation("wave")->duration, 0.5f);
}

// A valid skeleton with one place to break: the text replaces "@".
constexpr const char* kBase = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
  "slots": [{"name": "s", "bone": "arm", "attachment": "a"}],
  "skins": {"default": {"s": {"a": {"sprite": "sprites/a.svg", "width": 4, "height": 4}}}},
  "animations": {"go": {"bones": {"arm": {"rotate": [{"time": 0}, {"time": 1, "angle": 5}]}}}}
  @
})";

// The "@" stands after the last member of the top-level object, so a replacement that adds a
// member has to begin with a comma. An empty one gives the plain valid text.
std::string With(const std::string& replacement) {
    std::string text = kBase;
    text.replace(text.find('@'), 1, replacement);
    return text;
}

// Only the first occurrence changes. If the wanted text is absent, the expectation reports it and
// replace then throws out_of_range, so a mistyped case cannot pass by parsing an unchanged
// skeleton.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(SkeletonDataTest, LoadErrorsNameTheFileAndTheOffendingElement) {
    const std::string base = With("");
    // The message is the expected start of the error; an empty one marks a text that must load.
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    // Messages lead with the path of the offending element, counting list entries from 0: taking
    // the parent away from "arm" is reported at bones[1].parent, as only the first bone may go
    // without one. Limits are tested just past the edge: two keys both at time 0 are out of order,
    // so times must strictly rise, and a duration of 0.5 is too short for a last key at 1.
    const Case cases[] = {
        {"not JSON", "{\"bones\": [", "t.json: not valid JSON"},
        {"no bones", "{}", "t.json: bones: missing"},
        {"unknown parent", Replace(base, R"("parent": "root")", R"("parent": "torso")"),
         "t.json: bones[1].parent: \"torso\" is not a bone listed before this one"},
        {"second root", Replace(base, R"(, "parent": "root")", ""), "t.json: bones[1].parent: missing"},
        {"duplicate bone", Replace(base, R"({"name": "arm")", R"({"name": "root")"),
         "t.json: bones[1].name: a second bone"},
        {"misspelt field", Replace(base, R"({"name": "root"})", R"({"name": "root", "rotaton": 3})"),
         "t.json: bones[0].rotaton: unknown field"},
        {"text for a number", Replace(base, R"({"name": "root"})", R"({"name": "root", "x": "3"})"),
         "t.json: bones[0].x: expected a number"},
        {"slot on no bone", Replace(base, R"("bone": "arm")", R"("bone": "leg")"),
         "t.json: slots[0].bone: \"leg\" is not a bone"},
        {"bad colour", Replace(base, R"("bone": "arm",)", R"("bone": "arm", "color": "ff00zz",)"),
         "t.json: slots[0].color: colour \"ff00zz\" has a character that is not hexadecimal"},
        {"setup attachment in no skin", Replace(base, R"("attachment": "a")", R"("attachment": "b")"),
         "t.json: slots[0].attachment: no skin has an attachment \"b\" for slot \"s\""},
        {"skin of an unknown slot", Replace(base, R"({"s": {"a")", R"({"t": {"a")"),
         "t.json: skins.default.t: \"t\" is not a slot"},
        {"region without height", Replace(base, R"(, "height": 4)", ""), "t.json: skins.default.s.a.height: missing"},
        {"region with two images",
         Replace(base, R"("sprite": "sprites/a.svg")", R"("sprite": "sprites/a.svg", "texture": "x")"),
         "t.json: skins.default.s.a: needs exactly one of"},
        {"uv out of range", Replace(base, R"("width": 4,)", R"("uv": [0, 0, 2, 1], "width": 4,)"),
         "t.json: skins.default.s.a.uv: each value is a fraction"},
        {"keys out of order", Replace(base, R"({"time": 1, "angle": 5})", R"({"time": 0, "angle": 5})"),
         "t.json: animations.go.bones.arm.rotate[1].time: not after the previous key's time"},
        {"unknown curve", Replace(base, R"({"time": 0})", R"({"time": 0, "curve": "bezier"})"),
         "t.json: animations.go.bones.arm.rotate[0].curve: expected \"linear\" or \"stepped\", found \"bezier\""},
        {"unknown timeline", Replace(base, R"("rotate")", R"("shear")"),
         "t.json: animations.go.bones.arm.shear: unknown field"},
        {"key of an unknown bone", Replace(base, R"({"arm": {"rotate")", R"({"leg": {"rotate")"),
         "t.json: animations.go.bones.leg: \"leg\" is not a bone"},
        {"no keys", Replace(base, R"([{"time": 0}, {"time": 1, "angle": 5}])", "[]"),
         "t.json: animations.go.bones.arm.rotate: needs at least one key"},
        {"duration before the last key", Replace(base, R"("go": {)", R"("go": {"duration": 0.5,)"),
         "t.json: animations.go.duration: shorter than the last key's time"},
        {"a comment is allowed anywhere", With(R"(, "comment": "x")"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<const SkeletonData> data;
        std::string error;
        const bool ok = SkeletonData::Parse(c.text, "t.json", data, error);
        if (c.message.empty()) {
            EXPECT_TRUE(ok) << error;
            continue;
        }
        EXPECT_FALSE(ok);
        // A failed parse must leave the caller's pointer empty, not half-filled.
        EXPECT_FALSE(data);
        // Only the start is compared, so some rows stop in mid-sentence and leave the rest of the
        // wording free.
        EXPECT_THAT(error, StartsWith(c.message));
    }

    std::shared_ptr<const SkeletonData> data;
    std::string error;
    // Key 0 names "a", which the default skin has for this slot, so the error has to point at key
    // 1.
    const std::string slotKeys =
        R"(, "slots": {"s": {"attachment": [{"time": 0, "name": "a"}, {"time": 1, "name": "z"}]}})";
    // The four braces close arm, bones, go and animations in turn. Keeping two, inserting the text
    // and adding two back puts "slots" beside "bones" inside "go".
    EXPECT_FALSE(SkeletonData::Parse(Replace(base, "]}}}}", "]}}" + slotKeys + "}}"), "t.json", data, error));
    EXPECT_EQ(error,
              "t.json: animations.go.slots.s.attachment[1].name: no skin has an attachment \"z\" for slot \"s\"");
}

TEST(SkeletonDataTest, LoadingAMissingFileNamesThePath) {
    std::shared_ptr<const SkeletonData> data;
    std::string error;
    EXPECT_FALSE(SkeletonData::Load("/nonexistent/skeletons/ghost.json", data, error));
    EXPECT_THAT(error, HasSubstr("/nonexistent/skeletons/ghost.json"));
}

}  // namespace
}  // namespace engine
