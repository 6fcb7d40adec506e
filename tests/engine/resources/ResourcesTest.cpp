/*
 * Checks how assets are found, decoded, cached and reported when they are loaded by path. Most
 * tests write small files into a temporary assets folder, load them through the static Resources
 * calls, and compare the asset or the exact error text. Those calls work on the cache of a
 * Runtime, so one must exist before anything is loaded. Load writes a failure to the log, which
 * the fixture captures, while TryLoad hands the message back to the caller. The last two tests use
 * the skeletons shipped with the program.
 */
#include "engine/resources/Resources.hpp"

#include <gtest/gtest.h>

#include "engine/anim/AnimationState.hpp"
#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/anim/SkeletonData.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/image/PortablePixmapDecoder.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/resources/PictureFiles.hpp"
#include "engine/resources/Table.hpp"
#include "engine/scene/FieldList.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "support/TempAssets.hpp"

namespace engine::test {

// A table row with assets, as the match's data tables hold them.
struct JobRow {
    std::string name;
    std::shared_ptr<const Sprite> thumb;
    std::vector<std::shared_ptr<const Sprite>> skillNameImage;
};
struct JobRows {
    std::vector<JobRow> datas;
};

// A kind of asset registered at run time.
struct Note {
    std::string text;
};

}  // namespace engine::test

// The macros stand at global scope and take qualified names, which is why the namespace is closed
// above and reopened below. The field names listed here are also the keys expected in the JSON, so
// renaming a field changes the table format.
YUT_STRUCT_DECLARE(engine::test::JobRow);
YUT_STRUCT_DECLARE(engine::test::JobRows);
YUT_STRUCT(engine::test::JobRow, name, thumb, skillNameImage);
YUT_STRUCT(engine::test::JobRows, datas);

namespace engine::test {
namespace {

// Each pixel stores its own coordinates, so a shifted or mirrored decode shows up: pixel (5, 2)
// must read {5, 2, 7, 255}. The casts keep 8 bits, so coordinates repeat from 256 on.
Bitmap Picture(int width, int height) {
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255});
    }
    return picture;
}

class ResourcesTest : public ::testing::Test {
protected:
    // Declared before the runtime and so destroyed after it: the folder outlives the runtime that
    // loads from it.
    support::TempAssets assets;
    Runtime runtime;
    LogCapture log;
};

TEST_F(ResourcesTest, ASpriteIsFoundInItsFolderWithoutExtensionAndLoadedOnce) {
    assets.Write("sprites/DiceText/dice_result_do_ko.pam", PortablePixmapDecoder::EncodePam(Picture(6, 3)));
    // The request leaves out both the "sprites" folder and the extension; the kind of asset
    // supplies them.
    auto sprite = Resources::Load<Sprite>("DiceText/dice_result_do_ko");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name(), "dice_result_do_ko");
    EXPECT_EQ(sprite->rect(), (Rect{0, 0, 6, 3}));
    EXPECT_EQ(sprite->pivot(), glm::vec2(0.5f));
    EXPECT_EQ(sprite->pixelsPerUnit(), 100.0f);
    // The size is in world units: 6 × 3 pixels at the default 100 a unit.
    EXPECT_EQ(sprite->size(), glm::vec2(0.06f, 0.03f));
    EXPECT_EQ(sprite->texture()->pixels().GetPixel(5, 2), (Bitmap::Rgba{5, 2, 7, 255}));

    // Spelling out folder and extension leads to the same file, so the very same pointer must come
    // back. The cache goes by the file, not by the text of the request.
    EXPECT_EQ(Resources::Load<Sprite>("sprites/DiceText/dice_result_do_ko.pam"), sprite) << "one file, one asset";
    EXPECT_EQ(Resources::PathOf(sprite.get()), "DiceText/dice_result_do_ko") << "the path it was first asked for";
    EXPECT_EQ(Resources::PathOf(Sprite::Create(sprite->texture(), sprite->rect()).get()), "") << "not from Resources";

    // While this second runtime exists, the static calls use its cache, so the same path gives a
    // new sprite.
    Runtime other;  // a runtime of its own has a cache of its own
    EXPECT_NE(Resources::Load<Sprite>("DiceText/dice_result_do_ko"), sprite);
}

TEST_F(ResourcesTest, ADownloadedPictureBecomesASpriteOfTheWholeTexture) {
    std::string error;
    auto texture = DecodeTexture(PortablePixmapDecoder::EncodePam(Picture(8, 4)), "", error, "avatar");
    ASSERT_NE(texture, nullptr) << error;
    auto sprite = Sprite::Create(texture);
    EXPECT_EQ(sprite->rect(), (Rect{0, 0, 8, 4}));
    EXPECT_EQ(sprite->pivot(), glm::vec2(0.5f));
    EXPECT_EQ(sprite->pixelsPerUnit(), 100.0f);
    EXPECT_EQ(sprite->name(), "avatar");
    // Two bytes that start no known picture: the failure is a null texture and a filled error
    // text, not an exception.
    EXPECT_EQ(DecodeTexture(std::vector<unsigned char>{'<', 'h'}, "", error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(ResourcesTest, ASidecarFileSetsTheRectanglePivotAndScale) {
    // A 4 × 2 picture with 4 * 2 * 3 = 24 colour bytes. The header includes a comment, which the
    // decoder has to skip.
    assets.Write("sprites/sheet.ppm", std::string("P6\n# a comment\n4 2\n255\n") + std::string(4 * 2 * 3, '\x10'));
    // Paired with the picture by its stem: "sheet.ppm" takes its settings from
    // "sheet.sprite.json".
    assets.Write("sprites/sheet.sprite.json", R"({"rect": [1, 0, 2, 2], "pivot": [0.5, 0], "pixelsPerUnit": 64})");
    auto sprite = Resources::Load<Sprite>("sheet");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect(), (Rect{1, 0, 2, 2}));
    EXPECT_EQ(sprite->pivot(), glm::vec2(0.5f, 0));
    EXPECT_EQ(sprite->pixelsPerUnit(), 64.0f);

    assets.Write("sprites/bad.ppm", std::string("P6 2 2 255\n") + std::string(12, '\0'));
    // A 3 × 3 rectangle on a 2 × 2 picture: the load fails with a message, and the rectangle is
    // not trimmed to fit.
    assets.Write("sprites/bad.sprite.json", R"({"rect": [0, 0, 3, 3]})");
    std::string error;
    EXPECT_EQ(Resources::TryLoad<Sprite>("bad", error), nullptr);
    EXPECT_EQ(error,
              "Resources: cannot load sprite \"bad\" from sprites/bad.ppm: bad.sprite.json: the rectangle [0, 0, 3, 3] "
              "is not inside the 2x2 picture");
}

TEST_F(ResourcesTest, AMissingAssetIsAnErrorNamingThePathAndWhereItWasLookedFor) {
    EXPECT_EQ(Resources::Load<Sprite>("DiceText/dice_result_mo_ar"), nullptr);
    const std::string root = assets.root().string();
    // The text stops after the second candidate without a closing bracket, so only the start of
    // the list is fixed here; the list goes on, as the next check shows.
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Resources: no sprite \"DiceText/dice_result_mo_ar\" in " + root +
                                 " (looked for DiceText/dice_result_mo_ar.png, DiceText/dice_result_mo_ar.svg"));
    EXPECT_TRUE(log.Contains("sprites/DiceText/dice_result_mo_ar.svg"));

    std::string error;
    // The path already begins with the table folder, so a single candidate is listed and the whole
    // message can be compared.
    EXPECT_EQ(Resources::TryLoad<Table>("tables/none", error), nullptr);
    EXPECT_EQ(error, "Resources: no table \"tables/none\" in " + root + " (looked for tables/none.json)");
}

TEST_F(ResourcesTest, PathsThatLeaveTheAssetsFolderAreRefused) {
    // This file exists so that the spelling with a backslash is refused for its form and not for
    // want of a file.
    assets.Write("tables/ok.json", "{}");
    for (const char* path : {"../tables/ok", "tables/../../etc/passwd", "/etc/passwd", "C:/x", "tables\\ok", ""}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_EQ(Resources::TryLoad<Table>(path, error), nullptr);
        // A missing file reads "no table"; "cannot load table" shows that the path itself was
        // turned down.
        EXPECT_NE(error.find("cannot load table"), std::string::npos) << error;
    }
}

TEST_F(ResourcesTest, APngDecodesWithoutABackendAndAnSvgSaysItNeedsOne) {
    const Bitmap picture = Picture(3, 2);
    // Encoded by Bitmap itself, so this is a round trip: the decoded pixels must equal the
    // originals.
    assets.Write("sprites/board.png", picture.EncodeToPNG());
    auto sprite = Resources::Load<Sprite>("board");
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->texture()->width(), 3);
    EXPECT_EQ(sprite->texture()->pixels().pixels(), picture.pixels());

    // The file is found, but this runtime has no SVG decoder installed, so the error names the
    // file and what is lacking instead of listing places searched.
    assets.Write("sprites/panel.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2\" height=\"2\"/>");
    std::string error;
    EXPECT_EQ(Resources::TryLoad<Sprite>("panel", error), nullptr);
    EXPECT_EQ(error,
              "Resources: cannot load sprite \"panel\" from sprites/panel.svg: no decoder for .svg images is "
              "installed (the SDL backend brings one for SVG)");
    // These bytes form a valid 1 × 1 PPM under a PNG name. The load must fail, since the extension
    // decides the format and the content is not used to pick another decoder.
    assets.Write("sprites/fake.png", "P6 1 1 255\n\x01\x02\x03");
    EXPECT_EQ(Resources::TryLoad<Sprite>("fake", error), nullptr);
    EXPECT_NE(error.find("sprites/fake.png: the data is not a PNG image"), std::string::npos) << error;
}

TEST_F(ResourcesTest, ATableReadsIntoAStructWithItsAssetsAndNamesTheFieldsThatAreWrong) {
    assets.Write("sprites/jobs/witch.pam", PortablePixmapDecoder::EncodePam(Picture(2, 2)));
    // The first row is correct. The second has three faults: a number where text belongs, a sprite
    // that does not exist, and an unknown key.
    assets.Write("tables/jobs.json", R"({"datas": [
        {"name": "witch", "thumb": "jobs/witch", "skillNameImage": ["jobs/witch", null]},
        {"name": 5, "thumb": "jobs/mystic", "colour": 1}]})");
    auto table = Resources::Load<Table>("jobs");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->root().Find("datas")->AsList().size(), 2u);
    JobRows rows;
    // Reading goes on past a fault and collects the problems, so the faulty row still counts among
    // the two rows.
    const SceneProblems problems = table->ReadInto(rows);
    ASSERT_EQ(rows.datas.size(), 2u);
    EXPECT_EQ(rows.datas[0].name, "witch");
    ASSERT_NE(rows.datas[0].thumb, nullptr);
    // Both fields name the same path and so share one cached sprite.
    EXPECT_EQ(rows.datas[0].skillNameImage[0], rows.datas[0].thumb);
    // A null in a list keeps its place as an empty pointer and is not reported as a problem.
    EXPECT_EQ(rows.datas[0].skillNameImage[1], nullptr);
    ASSERT_EQ(problems.size(), 3u);
    // Each problem gives the file, then the path to the field with its row index, then the reason;
    // datas[1] is the second row.
    EXPECT_EQ(problems[0].ToString(), "tables/jobs.json: datas[1].name: expected text, got 5");
    EXPECT_EQ(problems[1].field, "datas[1].thumb");
    EXPECT_NE(problems[1].message.find("no sprite \"jobs/mystic\""), std::string::npos);
    EXPECT_EQ(problems[2].ToString(), "tables/jobs.json: datas[1].colour: JobRow has no field \"colour\"");
}

TEST_F(ResourcesTest, AKindRegisteredAtRunTimeLoadsThroughItsLoaderAndAnUnknownKindIsAnError) {
    std::string error;
    // Asked for before the registration below, so the kind itself is unknown and the file never
    // matters.
    EXPECT_EQ(Resources::TryLoad<Note>("notes/a", error), nullptr);
    EXPECT_NE(error.find("no loader is registered for Note"), std::string::npos) << error;

    // The entry holds the name used in messages, the default folder, the extensions to try and the
    // loader. The loader returns a pointer to const void, so the compiler cannot check that it
    // really points to a Note; a loader for another kind must keep to its own type.
    Resources::Register<Note>(
        {"note", "notes", {".txt"}, [](const ResourceFile& file, std::string& why) -> std::shared_ptr<const void> {
             if (file.bytes.empty()) {
                 // The loader supplies only the reason; the text around it, with the kind, the
                 // name and the file, is added by Resources.
                 why = "the note is empty";
                 return nullptr;
             }
             // Bytes are copied into the note's text, so it does not depend on the file buffer
             // afterwards.
             return std::make_shared<const Note>(Note{std::string(file.bytes.begin(), file.bytes.end())});
         }});
    assets.Write("notes/a.txt", "hello");
    assets.Write("notes/empty.txt", "");
    auto note = Resources::Load<Note>("a");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text, "hello");
    EXPECT_EQ(Resources::TryLoad<Note>("empty", error), nullptr);
    EXPECT_EQ(error, "Resources: cannot load note \"empty\" from notes/empty.txt: the note is empty");
}

TEST_F(ResourcesTest, MeshesAreDescribedAsBoxesOrPrisms) {
    assets.Write("meshes/top.json", R"({"box": [2, 1, 4], "color": "#FF0000FF"})");
    // One colour for each of the six faces, in face order: index 2 is #0000FFFF, opaque blue.
    assets.Write("meshes/faces.json", R"({"box": [1, 1, 1], "faceColors": ["#FF0000FF", "#00FF00FF", "#0000FFFF",
                                                                             "#FFFFFFFF", "#000000FF", "#808080FF"]})");
    assets.Write("meshes/stick.json",
                 R"({"prism": {"halfRound": [0.5, 0.15, 6], "length": 3, "endColor": "#805020FF"}})");
    // Two shapes in one file are refused, so neither quietly wins over the other.
    assets.Write("meshes/both.json", R"({"box": [1, 1, 1], "prism": {"halfRound": [1, 1, 3]}})");
    assets.Write("meshes/five.json", R"({"box": [1, 1, 1], "faceColors": ["#FF0000FF"]})");
    auto top = Resources::Load<Mesh>("top");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->name, "top");
    EXPECT_EQ(top->faces.size(), 6u);
    EXPECT_EQ(top->faces[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(Resources::Load<Mesh>("faces")->faces[2].color, glm::vec4(0, 0, 1, 1));
    // The third number of halfRound is the count of arc segments, here 6, which gives 6 + 1 + 2 =
    // 9 faces.
    EXPECT_EQ(Resources::Load<Mesh>("stick")->faces.size(), 6u + 1 + 2) << "the flat side, six arcs, two ends";
    std::string error;
    EXPECT_EQ(Resources::TryLoad<Mesh>("both", error), nullptr);
    EXPECT_NE(error.find("either \"box\" or \"prism\""), std::string::npos) << error;
    EXPECT_EQ(Resources::TryLoad<Mesh>("five", error), nullptr);
    EXPECT_NE(error.find("lists the six faces"), std::string::npos) << error;
}

TEST_F(ResourcesTest, AudioClipsAreCheckedOnDiskAndPlayedByName) {
    // Four bytes are no playable sound, yet the load succeeds: the file only has to exist and is
    // not decoded here.
    assets.Write("sounds/yut_throw.wav", "RIFF");
    auto clip = Resources::Load<AudioClip>("yut_throw");
    ASSERT_NE(clip, nullptr);
    // Loading gives the same object as asking for the clip by name, so either way leads to one
    // shared clip.
    EXPECT_EQ(clip, AudioClip::Named("yut_throw"));
    EXPECT_EQ(Resources::Load<AudioClip>("bgm_missing"), nullptr);
    EXPECT_TRUE(log.Contains("no audio clip \"bgm_missing\""));
}

TEST(ShippedResourcesTest, TheShippedSkeletonsLoadThroughResources) {
    // No temporary folder is set up here, so the names resolve in the shipped assets.
    Runtime runtime;
    for (const char* name : {"piece", "frog"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto skeleton = Resources::TryLoad<SkeletonData>(name, error);
        ASSERT_NE(skeleton, nullptr) << error;
        EXPECT_FALSE(skeleton->bones.empty());
        EXPECT_EQ(Resources::PathOf(skeleton.get()), name);
    }
}

TEST(ShippedResourcesTest, ASkeletonAnimationGetsItsSkeletonFromASceneFileByPath) {
    Runtime runtime;
    auto document = SceneDocument::Parse(R"({"objects": [{"name": "Piece", "components": [
        {"component": "SkeletonAnimation", "skeletonDataAsset": "skeletons/piece", "initialSkinName": "blue1",
         "animationName": "idle", "loop": true}]}]})",
                                         "templates/piece.json");
    ASSERT_NE(document, nullptr);
    SceneProblems problems;
    // Components are built inside RunBuilder; once it returns, Awake has run with the fields from
    // the file already set, which the validity check below depends on.
    runtime.RunBuilder([&] { problems = SceneBuilder::Build(*document, runtime.activeScene()); });
    // The message after the assertion is evaluated only on failure, when the list is not empty, so
    // taking its first element is valid.
    ASSERT_TRUE(problems.empty()) << problems[0].ToString();
    auto* animation = runtime.activeScene().rootObjects()[0]->GetComponent<SkeletonAnimation>();
    ASSERT_NE(animation->skeletonDataAsset, nullptr);
    // The scene file wrote "skeletons/piece" and this call asks for "piece"; both must lead to one
    // cached asset.
    EXPECT_EQ(animation->skeletonDataAsset, Resources::Load<SkeletonData>("piece"));
    EXPECT_TRUE(animation->valid()) << "initialised in Awake from the fields the file set";
    EXPECT_FALSE(animation->Quads().empty());
}

}  // namespace
}  // namespace engine::test
