// The sounds the shipped scene and templates name: every sound field of the match is filled, each
// clip it names is a file where the device output looks for it (assets/sounds/<name>.wav or .ogg),
// the main camera carries the music, and the throw controller's random throw clip reaches every
// clip it is given. That the files decode is the SDL output's test.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/assets/AssetPath.hpp"
#include "board/CharacterPlayer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/FieldCodec.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/scene/SceneTemplate.hpp"
#include "game/GameComponents.hpp"
#include "game/ModuleFixture.hpp"
#include "game/YutThrowController.hpp"

namespace yut {
namespace {

namespace fs = std::filesystem;

class NoPaths : public engine::FieldWriter {
public:
    engine::Value PathOf(const engine::Object&) override { return engine::Value(); }
};

// One sound field of one component: the object's name, "Type.field" and what it names ("" for
// an empty field or list element).
struct SoundField {
    std::string object;
    std::string field;
    std::vector<std::string> clips;
};

void CollectClips(const engine::Value& value, std::vector<std::string>& clips) {
    if (value.IsList()) {
        for (const auto& element : value.AsList()) CollectClips(element, clips);
    } else {
        clips.push_back(value.IsString() ? value.AsString() : "");
    }
}

// The audio clip fields of every component built so far, through the fields the components
// registered: a sound field added to any component later is checked too.
std::vector<SoundField> SoundFields(const engine::Runtime& runtime) {
    const auto& registry = engine::ComponentRegistry::Shared();
    std::vector<SoundField> fields;
    NoPaths writer;
    for (engine::Component* component : runtime.allComponents()) {
        const engine::ComponentType* type = registry.TypeOf(*component);
        if (!type) continue;
        for (const auto& field : type->fields) {
            if (field.kind.find("audio clip") == std::string::npos) continue;
            SoundField found{component->gameObject().name, type->name + "." + field.name, {}};
            CollectClips(field.write(type->owner(*component), writer), found.clips);
            fields.push_back(std::move(found));
        }
    }
    return fields;
}

bool IsShippedSound(const std::string& name) {
    std::error_code ec;
    for (const char* extension : {".wav", ".ogg"}) {
        if (fs::is_regular_file(base::AssetPath("sounds/" + fs::path(name).filename().string() + extension), ec))
            return true;
    }
    return false;
}

void ExpectEverySoundFilledAndShipped(const engine::Runtime& runtime, std::set<std::string>& named) {
    for (const SoundField& f : SoundFields(runtime)) {
        SCOPED_TRACE(f.object + " " + f.field);
        // The sound manager's source only plays one-shots; the music source is the main camera's.
        const bool oneShotSource = f.field == "AudioSource.clip" && f.object != "Main Camera";
        if (oneShotSource) continue;
        EXPECT_FALSE(f.clips.empty()) << "a sound list with nothing in it";
        for (const std::string& clip : f.clips) {
            EXPECT_FALSE(clip.empty()) << "an empty sound";
            if (clip.empty()) continue;
            EXPECT_EQ(fs::path(clip).parent_path(), "sounds") << clip << ": the device output looks in sounds/ only";
            EXPECT_TRUE(IsShippedSound(clip)) << clip;
            named.insert(fs::path(clip).stem().string());
        }
    }
}

TEST(ShippedSoundsTest, EverySoundTheGameSceneAndTheTemplatesNameIsAShippedFile) {
    RegisterGameComponents(engine::ComponentRegistry::Shared());
    std::set<std::string> named;
    {
        engine::Runtime runtime;
        std::string error;
        auto scene = engine::Resources::TryLoad<engine::SceneDocument>("scenes/game.json", error);
        ASSERT_NE(scene, nullptr) << error;
        runtime.RunBuilder([&] { EXPECT_TRUE(engine::SceneBuilder::Build(*scene, runtime.activeScene()).empty()); });
        ExpectEverySoundFilledAndShipped(runtime, named);
    }
    {
        engine::Runtime runtime;
        std::string error;
        auto piece = engine::Resources::TryLoad<engine::SceneTemplate>("templates/piece", error);
        ASSERT_NE(piece, nullptr) << error;
        runtime.RunBuilder([&] { EXPECT_TRUE(piece->BuildInto(runtime.CreateObject("copy")).empty()); });
        // One piece behaviour, whose four sounds are set (two entries would each move the piece).
        ASSERT_EQ(runtime.FindObjectsOfType<CharacterPlayer>(true).size(), 1u);
        ExpectEverySoundFilledAndShipped(runtime, named);
    }
    for (const char* clip : {"bgm_newyear", "yut_throw_1", "yut_result_nak", "yut_result_mo", "piece_move",
                             "piece_frog", "piece_kill", "piece_carry"}) {
        EXPECT_TRUE(named.count(clip)) << clip << " is named by nothing";
    }
}

class ShippedThrowSoundsTest : public support::ModuleFixture {};

// The game scene's controller picks its throw clip uniformly at random: over a run of seeds every
// clip of its list is heard, and nothing else.
TEST_F(ShippedThrowSoundsTest, TheRandomThrowClipDrawsFromEveryClipOfTheScene) {
    module->Boot();
    pump->Step();  // the game scene
    pump->Step();  // its first frame
    auto controllers = engine::FindObjectsOfType<YutThrowController>();
    ASSERT_EQ(controllers.size(), 1u);
    YutThrowController* controller = controllers[0];
    std::set<std::string> listed;
    for (const auto& clip : controller->soundSources) listed.insert(clip->name());
    ASSERT_GE(listed.size(), 2u);

    std::map<std::string, int> heard;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        audio->Clear();
        controller->ApplyYut(YutResult::DO);
        const auto shots = audio->OneShots();
        ASSERT_EQ(shots.size(), 1u) << "seed " << seed;
        ++heard[shots[0].clip];
    }
    std::set<std::string> heardNames;
    for (const auto& [clip, count] : heard) heardNames.insert(clip);
    EXPECT_EQ(heardNames, listed);
}

}  // namespace
}  // namespace yut
