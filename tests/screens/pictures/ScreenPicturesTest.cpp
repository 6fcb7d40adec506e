// The game scene's screens as a person sees them, in each language, drawn by the software backend
// from the shipped layout (the Canvas of assets/scenes/game.json, its pictures, terms and fonts)
// and compared with committed reference pictures under tests/screens/pictures/reference/:
//   loading_<lang>   the loading panel before the start data
//   panel_<lang>     the user's panel on its turn: glow, timer, two throw tiles and a chat balloon
//   countdown_<lang> the plate naming the first player with the 3 of the countdown
//   first_throw_<lang> the first player's throw result popping over the countdown's plate
//   skill_<lang>     the skill banner below the board, with the witch's art, name and description
//   result_<lang>    the result screen of a lost match
// YUT_UPDATE_REFERENCES=1 writes the references instead of comparing (then look at every one);
// a mismatch leaves the picture drawn in the build's ui-picture-failures/ folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "base/assets/AssetPath.hpp"
#include "engine/animator/Animator.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Settings.hpp"
#include "engine/locale/Localization.hpp"
#include "engine/locale/LocalizedText.hpp"
#include "engine/render/RecordingRenderBackend.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/scene/SceneDocument.hpp"
#include "engine/scene/ScenePath.hpp"
#include "engine/sdl/PictureCheck.hpp"
#include "engine/sdl/SdlImageDecoder.hpp"
#include "engine/sdl/SdlRenderBackend.hpp"
#include "engine/sdl/SdlTextRasterizer.hpp"
#include "engine/tween/TweenAnimation.hpp"
#include "engine/ui/FontTextRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/GameComponents.hpp"
#include "game/YutThrowController.hpp"
#include "match/MatchState.hpp"
#include "network/DataNotificationManager.hpp"
#include "network/SessionManager.hpp"
#include "screens/ProfileInfo.hpp"
#include "screens/ProfilePanels.hpp"

namespace yut {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The match state and the panels as the screens read them, set by hand through these views.
class PictureStatus {
public:
    MatchState& state = engine::Service<MatchState>();
    engine::ReactiveProperty<std::shared_ptr<MatchState::GameStartList>>& gameStart = state.newYear2020GameStartDatas;
    engine::ReactiveProperty<std::optional<int>>& startPlayer = state.startPlayer;
    engine::ReactiveProperty<std::shared_ptr<MatchState::EventEndList>>& eventEnd = state.eventEndDatas;
    std::shared_ptr<UserRoomDetailData>& room = state.roomDetailData;
    int myIndex = 2;
    std::array<engine::Ref<ProfileInfo>, ProfilePanels::kSlots>& panels = engine::Service<ProfilePanels>().slots;
};

struct Language {
    const char* code;
    std::array<const char*, 4> names;  // the seats' nicknames, as players of that language pick them
    const char* chat;
};

const Language kLanguages[] = {
    {"ko", {"소띠대장", "쥐돌이", "윷놀이왕", "모가좋아"}, "한 판 더 할까요?"},
    {"en", {"Maple", "Whiskers", "Mina", "LuckyMo"}, "One more round?"},
    {"ar", {"نور", "سامي", "ليلى", "كريم"}, "هل نلعب جولة أخرى؟"},
    {"ja", {"うしまる", "ねずみ", "さくら", "モモ"}, "もう一回やろう！"},
};

// The game scene's Canvas with the data tables, under a camera that only clears: the board is
// another screen's business and stays out of these pictures.
std::shared_ptr<const engine::SceneDocument> CanvasDocument() {
    std::ifstream in(base::AssetPath("scenes/game.json"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto scene = nlohmann::json::parse(text);
    nlohmann::json kept = nlohmann::json::array();
    kept.push_back(
        {{"name", "Board Camera"},
         {"components", {{{"component", "Camera"}, {"backgroundColor", {0.36, 0.07, 0.07, 1}}, {"cullingMask", 0}}}}});
    for (const auto& object : scene["objects"]) {
        if (object["name"] == "Canvas") kept.push_back(object);
        if (object["name"] == "GameStatus") {
            for (const auto& component : object["components"]) {
                if (component["component"] == "DataManager")
                    kept.push_back({{"name", "Tables"}, {"components", {component}}});
            }
        }
    }
    return engine::SceneDocument::Parse(nlohmann::json{{"name", "Screens"}, {"objects", kept}}.dump(), "screens.json");
}

class ScreenPicturesTest : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override {
        engine::Settings::SetPath(::testing::TempDir() + "yut-screen-pictures-settings.json");
        RegisterGameComponents(engine::ComponentRegistry::Shared());
        engine::SdlImageDecoder::Install(runtime.services());
        std::string error;
        offscreen = engine::SdlRenderBackend::CreateOffscreen(kWidth, kHeight, error);
        ASSERT_TRUE(offscreen) << error;
        auto& render = runtime.services().Get<engine::RenderSystem>();
        render.SetScreenSize(kWidth, kHeight);
        render.AddBackend(offscreen);
        auto rasterizer = std::shared_ptr<engine::SdlTextRasterizer>(engine::SdlTextRasterizer::Create(error));
        ASSERT_TRUE(rasterizer) << error;
        runtime.services().Install<engine::ITextRenderer>(std::make_shared<engine::FontTextRenderer>(rasterizer));
        ASSERT_TRUE(engine::Localization::SetLanguage(GetParam().code));

        status = std::make_unique<PictureStatus>();
        const auto document = CanvasDocument();
        ASSERT_NE(document, nullptr);
        engine::SceneProblems problems;
        runtime.RunBuilder([&] { problems = engine::SceneBuilder::Build(*document, runtime.activeScene()); });
        for (const auto& problem : problems) ADD_FAILURE() << problem.ToString();
        for (int slot = 0; slot < ProfilePanels::kSlots; ++slot) {
            auto* panel = Find("Canvas/ProfilePanels/ProfilePanel" + std::to_string(slot));
            ASSERT_NE(panel, nullptr);
            status->panels[static_cast<std::size_t>(slot)] = panel->GetComponent<ProfileInfo>();
        }
        SeatRoom();
    }

    engine::Object* Find(const std::string& path) { return engine::FindObjectByPath(runtime.activeScene(), path); }

    // Four members with the language's nicknames; the user is seat 2 (slot 2, bottom left).
    void SeatRoom() {
        status->room = std::make_shared<UserRoomDetailData>();
        status->room->myIndex = status->myIndex;
        auto* session = runtime.CreateObject("Session").AddComponent<Kestrane::Network::SessionManager>();
        session->Session = std::make_shared<Kestrane::Network::QuillmoorLoginData>();
        session->Session->id = 100 + status->myIndex;
        const std::array<std::int32_t, 4> colours{-1, -13312, -1, -3355444};  // white, amber, white, light grey
        for (int seat = 0; seat < 4; ++seat) {
            UserRoomMemberData member;
            member.gameIndex = seat;
            member.userId = 100 + seat;
            member.userName = GetParam().names[static_cast<std::size_t>(seat)];
            member.nickNameColor = colours[static_cast<std::size_t>(seat)];
            member.curSkinTheme = 1180 + 45 * seat;
            member.frame = seat % 3 + 1;
            member.userNameTag = seat == 2 ? 4 : 0;
            member.userCollection = seat == 2 ? 2 : 0;
            status->room->userList.push_back(member);
        }
        lineups = std::make_shared<MatchState::GameStartList>(4);
        for (int seat = 0; seat < 4; ++seat) {
            auto& lineup = (*lineups)[static_cast<std::size_t>(seat)];
            lineup.index = seat;
            for (int unit = 0; unit < 2; ++unit) {
                NewYear2020UnitData data;
                data.playerIndex = seat;
                data.index = unit;
                data.jobCode = (seat + unit) % 4;
                data.tier = 1 + (seat + 2 * unit) % 5;
                lineup.units.push_back(data);
            }
        }
    }

    // What the game does at the start: each panel filled from its member and line-up.
    void FillPanels() {
        for (int seat = 0; seat < 4; ++seat) {
            const int slot = (seat - status->myIndex + 2 + 4) % 4;
            status->panels[static_cast<std::size_t>(slot)]->InitProfile(
                status->room->userList[static_cast<std::size_t>(seat)], (*lineups)[static_cast<std::size_t>(seat)]);
        }
    }

    void Run(double seconds) {
        for (int frames = static_cast<int>(seconds / 0.02 + 0.5); frames > 0; --frames) runtime.Step(0.02);
    }

    engine::Bitmap Crop(int x, int y, int width, int height) {
        const engine::Bitmap frame = offscreen->ReadPixels();
        engine::Bitmap part(width, height);
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column)
                part.SetPixel(column, row, frame.GetPixel(x + column, y + row));
        }
        return part;
    }

    std::string Name(const std::string& screen) const { return screen + "_" + GetParam().code; }

    engine::Runtime runtime;
    std::shared_ptr<engine::SdlRenderBackend> offscreen;
    std::unique_ptr<PictureStatus> status;
    std::shared_ptr<MatchState::GameStartList> lineups;
};

template <class T>
void Deliver(int code, std::shared_ptr<T> payload) {
    Kestrane::Network::DataNotificationManager<T>::GetInstance().Notify(code, std::move(payload));
}

TEST_P(ScreenPicturesTest, TheLoadingPanelCoversTheScreenUntilTheGameStarts) {
    Run(0.1);
    EXPECT_TRUE(Find("Canvas/LoadingPanel")->activeSelf());
    engine::test::ExpectMatchesReference(Crop(240, 40, 800, 640), Name("loading"));
}

TEST_P(ScreenPicturesTest, TheUsersPanelShowsItsTurnThrowsAndChat) {
    Run(0.1);
    status->gameStart.SetValue(lineups);  // the intro slides the panels in
    FillPanels();
    Run(1.5);
    auto state = std::make_shared<EventStateData>();
    state->state = 300;
    state->duration = 10000;
    state->turnData.turnIndex = 2;
    Deliver(30102, state);
    for (int result : {4, 5}) {  // YUT, then MO
        auto thrown = std::make_shared<std::vector<Kestrane::Network::Int64ResponseData>>(2);
        (*thrown)[0].value = 2;
        (*thrown)[1].value = result;
        Deliver(30140, thrown);
    }
    auto chat = std::make_shared<Kestrane::Network::ChatData>();
    chat->speakerIndex = 2;
    chat->context = engine::Localization::FixRightToLeft(GetParam().chat);  // sent in display form
    Deliver(6, chat);
    Run(2.5);  // a quarter of the turn gone; the glow at its faintest; the balloon shown
    EXPECT_TRUE(Find("Canvas/ProfilePanels/ProfilePanel2/ChatBalloon")->activeSelf());
    engine::test::ExpectMatchesReference(Crop(0, 440, 310, 280), Name("panel"));
}

TEST_P(ScreenPicturesTest, TheCountdownNamesTheFirstPlayerThenCounts) {
    Run(0.1);
    status->gameStart.SetValue(lineups);
    FillPanels();
    status->startPlayer.SetValue(1);
    Run(2.1);  // the plate has popped; the 3 is at full size
    engine::test::ExpectMatchesReference(Crop(340, 150, 600, 360), Name("countdown"));
}

TEST_P(ScreenPicturesTest, TheFirstThrowsResultDrawsOverTheCountdownsPlate) {
    // A fast match throws while the countdown still names the first player: the result that just
    // came is the news, so it draws over the plate.
    auto recording = std::make_shared<engine::RecordingRenderBackend>();
    runtime.services().Get<engine::RenderSystem>().AddBackend(recording);
    Run(0.1);
    status->gameStart.SetValue(lineups);
    FillPanels();
    status->startPlayer.SetValue(1);
    Run(1.7);  // the plate is up
    // The result images pop as the throw controller pops them.
    const std::pair<const char*, std::string> pops[] = {
        {"Canvas/YutResult/YutResultImage", YutThrowController::ResultImageTerm(YutResult::GAE)},
        {"Canvas/YutResult/YutResultSpaceImage", YutThrowController::ResultSpaceImageTerm(YutResult::GAE)}};
    for (const auto& [path, term] : pops) {
        engine::Object* image = Find(path);
        ASSERT_NE(image, nullptr) << path;
        image->GetComponent<engine::Image>()->sprite =
            engine::Resources::Load<engine::Sprite>(YutThrowController::SpritePath(term));
        image->SetActive(true);
        for (auto* pop : image->GetComponents<engine::TweenAnimation>()) pop->Restart();
    }
    Run(1.9);  // the pictures pop once the sticks have come to rest

    const std::vector<std::string> sources = recording->Sources();
    const auto drawn = [&](const std::string& name) {
        return std::find(sources.begin(), sources.end(), name) - sources.begin();
    };
    const auto plate = drawn("NickNameBox");
    ASSERT_LT(plate, std::ssize(sources)) << "the countdown's plate is shown";
    EXPECT_GT(drawn("YutResultImage"), plate);
    EXPECT_GT(drawn("YutResultSpaceImage"), plate);
    EXPECT_LT(drawn("YutResultSpaceImage"), std::ssize(sources)) << "the result's plate is shown";
    engine::test::ExpectMatchesReference(Crop(340, 150, 600, 360), Name("first_throw"));
}

// The skill banner stands below the board, off its rows, and every skill's description fits inside
// the ribbon's inner lines, clear of the job's art and the sparkle, in every language.
TEST_P(ScreenPicturesTest, TheSkillBannerShowsBelowTheBoardWithItsDescriptionInsideTheRibbon) {
    Run(0.1);
    status->gameStart.SetValue(lineups);
    FillPanels();
    Find("Canvas/LoadingPanel")->SetActive(false);
    engine::Object* banner = Find("Canvas/SkillBanner");
    ASSERT_NE(banner, nullptr);
    Find("Canvas/SkillBanner/Character")->GetComponent<engine::Image>()->sprite =
        engine::Resources::Load<engine::Sprite>("jobs/witch_original");
    auto* name = Find("Canvas/SkillBanner/SkillName")->GetComponent<engine::Image>();
    name->sprite = engine::Resources::Load<engine::Sprite>(std::string("jobs/witch_skillname_") + GetParam().code);
    name->SetNativeSize();
    banner->GetComponent<engine::Animator>()->SetTrigger("ActivateSkill");
    Run(0.8);  // slid in, the art popped

    const auto rectOf = [&](const std::string& path) {
        const engine::Object* object = Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? *engine::UiSystem::ScreenRectOf(*object->rectTransform()) : engine::Rect{};
    };
    const auto apart = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    };
    const engine::Rect ribbon = rectOf("Canvas/SkillBanner/Ribbon");
    EXPECT_GE(ribbon.y, 520.0f) << "below the board's frame (its near row at y 456, the frame to 517)";
    EXPECT_LE(ribbon.y + ribbon.height, 672.0f) << "above the chat line";
    const engine::Rect box = rectOf("Canvas/SkillBanner/Description");
    // The ribbon's thin inner lines lie 26/150 of its height inside its edges; the text, centred
    // in its box, stays between them and clear of the art on either side.
    const float inner = ribbon.height * 26 / 150;
    auto* description = Find("Canvas/SkillBanner/Description");
    auto* text = description->GetComponent<engine::Text>();
    auto* term = description->GetComponent<engine::LocalizedText>();
    ASSERT_NE(term, nullptr);
    for (const char* job : {"witch", "mystic", "summoner", "herald"}) {
        SCOPED_TRACE(job);
        term->SetTerm(std::string("윷놀이/job_skill_") + job + "_text");
        const glm::vec2 size = text->PreferredSize(1.0f);
        const engine::Rect drawn{box.x + (box.width - size.x) / 2, box.y + (box.height - size.y) / 2, size.x, size.y};
        EXPECT_GE(drawn.y, ribbon.y + inner * 0.5f) << text->text();
        EXPECT_LE(drawn.y + drawn.height, ribbon.y + ribbon.height - inner - 2)
            << "clear of the line: " << text->text();
        for (const char* art :
             {"Canvas/SkillBanner/Character", "Canvas/SkillBanner/EffectLeft", "Canvas/SkillBanner/EffectRight"}) {
            EXPECT_TRUE(apart(drawn, rectOf(art))) << art << ": " << text->text();
        }
    }
    term->SetTerm("윷놀이/job_skill_witch_text");
    Run(0.1);
    engine::test::ExpectMatchesReference(Crop(260, 480, 760, 220), Name("skill"));
}

TEST_P(ScreenPicturesTest, TheResultScreenListsWinnersFirstWithTheUsersRowHighlighted) {
    Run(0.1);
    status->gameStart.SetValue(lineups);
    FillPanels();
    Run(1.5);
    auto results = std::make_shared<MatchState::EventEndList>(4);
    const struct {
        int points, rankPoint, reward;
        bool winner;
    } rows[] = {{1, -10, 40, false}, {3, 20, 120, true}, {2, -10, 50, false}, {2, 20, 120, true}};
    for (int seat = 0; seat < 4; ++seat) {
        auto& entry = (*results)[static_cast<std::size_t>(seat)];
        entry.playerIndex = seat;
        entry.ranking = seat + 1;
        entry.gamePoint = rows[seat].points;
        entry.rankPoint = rows[seat].rankPoint;
        entry.rewardAmount = rows[seat].reward;
        entry.isWinner = rows[seat].winner;
    }
    status->eventEnd.SetValue(results);
    Run(0.1);
    EXPECT_TRUE(Find("Canvas/ResultScreen")->activeSelf());
    EXPECT_TRUE(Find("Canvas/ResultScreen/LoseResult")->activeSelf()) << "the user's team lost";
    // Winners 3 and 2 points, then the user's 2 before 1: the user's row is the third, and only it
    // holds a copy of the highlight template.
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(Find("Canvas/ResultScreen/Rows/Row" + std::to_string(row) + "/CellGlow") != nullptr, row == 2) << row;
    }
    engine::test::ExpectMatchesReference(Crop(250, 50, 780, 620), Name("result"));
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenPicturesTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace yut
