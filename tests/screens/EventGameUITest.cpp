#include "screens/EventGameUI.hpp"

#include "PanelBuilder.hpp"
#include "engine/locale/LocalizationParams.hpp"
#include "engine/locale/LocalizedText.hpp"
#include "engine/render/Camera.hpp"
#include "match/NoticeStage.hpp"
#include "screens/BoardPlayback.hpp"
#include "screens/ResultUI.hpp"

namespace yut::test {
namespace {

// The event screen as the game scene lays it out: the board camera at 60°, the loading panel,
// the result screen (inactive), the countdown with its box and marks at scale 0, and four panels
// slid off to the left until the intro brings them in. The user sits at game index 2.
class EventGameUITest : public ScreenFixture {
protected:
    EventGameUITest() {
        SeatRoom(2);
        PanelBuilder build(runtime);
        for (int slot = 0; slot < 4; ++slot) {
            status->panels[static_cast<std::size_t>(slot)] = build.Panel(*canvas, "Panel" + std::to_string(slot), -500);
        }
        camera = runtime.CreateObject("PlaceCamera").AddComponent<engine::Camera>();
        camera->fieldOfView = 60;

        loading = &MakeRect(*canvas, "Loading", {0, 0, 1280, 720});
        Object& resultObject = MakeRect(*canvas, "Result", {0, 0, 1280, 720});
        resultObject.SetActive(false);
        result = resultObject.AddComponent<ResultUI>();

        countdown = &MakeRect(*canvas, "Countdown", {440, 260, 400, 200});
        nickName = &MakeRect(*countdown, "NickName", {0, 120, 400, 60});
        params = nickName->AddComponent<engine::LocalizationParams>();
        Object& line = MakeRect(*nickName, "Line", {0, 0, 400, 60});
        nameText = line.AddComponent<engine::Text>();
        line.AddComponent<engine::LocalizedText>()->SetTerm("윷놀이/start_player_text");
        for (const char* name : {"Num3", "Num2", "Num1", "Start"})
            marks.push_back(&MakeRect(*countdown, name, {100, 0, 200, 100}));
        for (Object* o : {nickName, marks[0], marks[1], marks[2], marks[3]}) o->transform().SetLocalScale(glm::vec3(0));

        Object& screenObject = runtime.CreateObject("EventScreen");
        screen = screenObject.AddComponent<EventGameUI>();
        screen->placeCamera = camera;
        screen->loadingPanel = loading;
        screen->gameResult = result;
        screen->countdown = countdown;
        screen->nickNameBox = nickName;
        screen->num3 = marks[0];
        screen->num2 = marks[1];
        screen->num1 = marks[2];
        screen->start = marks[3];
        screen->localizationParams = params;
        bridge->note = [this] { return result->gameObject().activeSelf() ? "(result shown)" : "(result hidden)"; };
    }

    void Frame() { runtime.Step(1.0 / 60); }
    // Runs frames until `seconds` have passed since `from`.
    void RunUntil(double from, double seconds) {
        while (runtime.time() < from + seconds - 1e-9) Frame();
    }
    float ScaleY(Object* o) const { return o->transform().localScale().y; }
    float ScaleX(Object* o) const { return o->transform().localScale().x; }
    float PanelX(int slot) const {
        return status->panels[static_cast<std::size_t>(slot)]->gameObject().rectTransform()->anchoredPosition().x;
    }

    engine::Camera* camera = nullptr;
    Object* loading = nullptr;
    ResultUI* result = nullptr;
    Object* countdown = nullptr;
    Object* nickName = nullptr;
    engine::LocalizationParams* params = nullptr;
    engine::Text* nameText = nullptr;
    std::string param1() const { return params->GetParameterValue("param1").value_or(""); }
    std::vector<Object*> marks;
    EventGameUI* screen = nullptr;
};

TEST_F(EventGameUITest, LoadingPanelShowsUntilTheStartDataArrives) {
    loading->SetActive(false);
    Frame();
    EXPECT_TRUE(loading->activeSelf());
    Frame();
    EXPECT_TRUE(loading->activeSelf());
    status->gameStart.SetValue(LineUps());
    EXPECT_FALSE(loading->activeSelf());
    screen->SetActiveLoading(true);
    EXPECT_TRUE(loading->activeSelf());
}

TEST_F(EventGameUITest, StartDataBeforeTheStartPlayerRunsTheIntroThenTheCountdownWhenItArrives) {
    Frame();
    status->gameStart.SetValue(LineUps());
    EXPECT_FALSE(countdown->activeSelf());
    const double t0 = runtime.time();
    RunUntil(t0, 0.75);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    EXPECT_FLOAT_EQ(PanelX(0), -500);
    RunUntil(t0, 0.95);
    EXPECT_LT(camera->fieldOfView, 60);
    EXPECT_GT(PanelX(0), -500);
    EXPECT_GT(PanelX(1), -500);
    EXPECT_FLOAT_EQ(PanelX(3), -500);  // the panels come in the order 0, 1, 3, 2
    EXPECT_FLOAT_EQ(PanelX(2), -500);
    RunUntil(t0, 1.11);
    EXPECT_GT(PanelX(3), -500);
    EXPECT_FLOAT_EQ(PanelX(2), -500);
    RunUntil(t0, 1.5);
    EXPECT_FLOAT_EQ(camera->fieldOfView, EventGameUI::kZoomedFieldOfView);
    for (int slot = 0; slot < 4; ++slot) EXPECT_FLOAT_EQ(PanelX(slot), 0) << slot;
    EXPECT_FALSE(countdown->activeSelf());

    status->startPlayer.SetValue(1);
    EXPECT_TRUE(countdown->activeSelf());
    EXPECT_EQ(param1(), "P1");
    EXPECT_EQ(nameText->text(), engine::Localization::GetTranslation("윷놀이/start_player_text", {{"param1", "P1"}}));
    EXPECT_NE(nameText->text().find("P1"), std::string::npos);
    EXPECT_EQ(countdown->transform().localScale(), glm::vec3(1, 0, 1));
}

TEST_F(EventGameUITest, StartPlayerFirstRunsIntroAndCountdownWhenTheStartDataArrives) {
    Frame();
    status->startPlayer.SetValue(3);
    EXPECT_EQ(param1(), "");
    countdown->SetActive(false);
    status->gameStart.SetValue(LineUps());
    // The intro switched the countdown off; the countdown after it switched it on again.
    EXPECT_TRUE(countdown->activeSelf());
    EXPECT_EQ(param1(), "P3");
    const double t0 = runtime.time();
    RunUntil(t0, 1.0);
    EXPECT_GT(PanelX(0), -500);
}

TEST_F(EventGameUITest, CountdownTimelineAtItsKeyTimes) {
    Frame();
    status->gameStart.SetValue(LineUps());
    status->startPlayer.SetValue(0);
    const double t0 = runtime.time();
    Object* num3 = marks[0];
    Object* num2 = marks[1];
    Object* num1 = marks[2];
    Object* start = marks[3];

    RunUntil(t0, 1.05);  // flat, nothing shown yet
    EXPECT_EQ(countdown->transform().localScale(), glm::vec3(1, 0, 1));
    EXPECT_FLOAT_EQ(ScaleX(nickName), 0);
    RunUntil(t0, 1.25);  // opening vertically
    EXPECT_GT(ScaleY(countdown), 0.3f);
    EXPECT_FLOAT_EQ(ScaleX(countdown), 1);
    EXPECT_FLOAT_EQ(ScaleX(nickName), 0);
    RunUntil(t0, 1.35);  // open, past 1 on its way back from 1.05; the name pops
    EXPECT_GT(ScaleY(countdown), 1.0f);
    EXPECT_GE(ScaleX(nickName), 0.5f);
    RunUntil(t0, 1.68);
    EXPECT_FLOAT_EQ(ScaleY(countdown), 1);
    EXPECT_FLOAT_EQ(ScaleX(nickName), 1);
    EXPECT_FLOAT_EQ(ScaleX(num3), 0);
    RunUntil(t0, 1.9);  // 3 grows from a half
    EXPECT_GT(ScaleX(num3), 0.5f);
    EXPECT_LT(ScaleX(num3), 1.0f);
    EXPECT_FLOAT_EQ(ScaleX(num2), 0);
    RunUntil(t0, 2.4);  // 3 gone, 2 showing
    EXPECT_FLOAT_EQ(ScaleX(num3), 0);
    EXPECT_GE(ScaleX(num2), 0.5f);
    RunUntil(t0, 2.95);  // 2 going, 1 showing
    EXPECT_LT(ScaleX(num2), 0.5f);
    EXPECT_GT(ScaleX(num1), 0.5f);
    EXPECT_FLOAT_EQ(ScaleX(start), 0);
    RunUntil(t0, 3.6);  // the start mark, 1 gone
    EXPECT_FLOAT_EQ(ScaleX(num1), 0);
    EXPECT_FLOAT_EQ(ScaleX(start), 1);
    EXPECT_FLOAT_EQ(ScaleY(countdown), 1);
    RunUntil(t0, 3.95);  // everything folding away
    EXPECT_LT(ScaleX(start), 1);
    EXPECT_LT(ScaleY(countdown), 1);
    RunUntil(t0, 4.1);
    EXPECT_FLOAT_EQ(ScaleX(start), 0);
    EXPECT_EQ(countdown->transform().localScale(), glm::vec3(1, 0, 1));
    EXPECT_TRUE(countdown->activeSelf());  // only flattened
}

TEST_F(EventGameUITest, NewStartDataRunsTheIntroAgainAndTheCountdownOnlyWithANewStartPlayer) {
    Frame();
    status->gameStart.SetValue(LineUps());
    status->startPlayer.SetValue(0);
    RunUntil(runtime.time(), 4.2);
    countdown->transform().SetLocalScale(glm::vec3(7));
    for (int slot = 0; slot < 4; ++slot)
        status->panels[static_cast<std::size_t>(slot)]->gameObject().rectTransform()->SetAnchoredPosition({-500, 0});

    status->gameStart.SetValue(LineUps());  // a different list
    EXPECT_FALSE(countdown->activeSelf());
    RunUntil(runtime.time(), 1.5);
    EXPECT_FLOAT_EQ(PanelX(2), 0);
    EXPECT_FALSE(countdown->activeSelf());
    EXPECT_EQ(countdown->transform().localScale(), glm::vec3(7));

    status->startPlayer.SetValue(2);
    EXPECT_TRUE(countdown->activeSelf());
    EXPECT_EQ(param1(), "P2");
}

TEST_F(EventGameUITest, StartPlayerOutsideTheRoomIsLoggedAndTheCountdownStillRuns) {
    Frame();
    status->gameStart.SetValue(LineUps());
    status->startPlayer.SetValue(7);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "start player 7 is not in the room of 4 members"));
    EXPECT_TRUE(countdown->activeSelf());
    EXPECT_EQ(param1(), "");
    RunUntil(runtime.time(), 1.65);
    EXPECT_FLOAT_EQ(ScaleY(countdown), 1);
}

TEST_F(EventGameUITest, EachDistinctEndListShowsTheResultAndLeavesTheRoomOnce) {
    Frame();
    status->eventEnd.SetValue(nullptr);
    EXPECT_TRUE(bridge->calls.empty());
    auto results = std::make_shared<MatchState::EventEndList>(4);
    status->eventEnd.SetValue(results);
    EXPECT_TRUE(result->gameObject().activeSelf());
    EXPECT_EQ(bridge->calls, (std::vector<std::string>{"OnGameEnd (result shown)"}));
    status->eventEnd.SetValue(results);
    EXPECT_EQ(bridge->calls.size(), 1u);
    status->eventEnd.SetValue(std::make_shared<MatchState::EventEndList>(4));
    EXPECT_EQ(bridge->calls.size(), 2u);
}

// The result screen waits for the board to play the winning move out, and never longer than the cap.
TEST_F(EventGameUITest, ResultWaitsForTheBoardToPlayTheLastMoveOutAtMostThreeSeconds) {
    struct Case {
        const char* name;
        double boardDoneAfter;  // seconds after the results; < 0: never
        double shownAfter;
    };
    const Case cases[] = {{"board already done", 0, 0}, {"move played out", 1.2, 1.2}, {"board stuck", -1, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool boardDone = false;
        int finished = 0;
        engine::Service<BoardPlayback>() = BoardPlayback{[&] { return boardDone; }, [&] { ++finished; }};
        result->gameObject().SetActive(false);
        Frame();
        const double end = runtime.time();
        boardDone = c.boardDoneAfter == 0;
        status->eventEnd.SetValue(std::make_shared<MatchState::EventEndList>(4));
        double shownAt = result->gameObject().activeSelf() ? 0 : -1;
        double leftAt = bridge->calls.empty() ? -1 : 0;
        while (shownAt < 0 && runtime.time() < end + 4) {
            if (c.boardDoneAfter > 0 && runtime.time() >= end + c.boardDoneAfter - 1e-9) boardDone = true;
            Frame();
            if (result->gameObject().activeSelf()) shownAt = runtime.time() - end;
            if (leftAt < 0 && !bridge->calls.empty()) leftAt = runtime.time() - end;
        }
        EXPECT_NEAR(shownAt, c.shownAfter, 0.04);
        EXPECT_EQ(leftAt, shownAt) << "the room is left when the result shows, not before";
        EXPECT_EQ(bridge->calls.size(), 1u);
        EXPECT_EQ(finished, 1) << "the rest of the board is played at once when the result shows";
        bridge->calls.clear();
    }
    engine::Service<BoardPlayback>() = {};
}

TEST_F(EventGameUITest, InitSequenceCalledAgainRunsTheWholeCountdownAgain) {
    Frame();
    screen->InitSequence();
    RunUntil(runtime.time(), 2.0);
    EXPECT_FLOAT_EQ(ScaleY(countdown), 1);
    screen->InitSequence();
    EXPECT_EQ(countdown->transform().localScale(), glm::vec3(1, 0, 1));
    RunUntil(runtime.time(), 1.65);
    EXPECT_FLOAT_EQ(ScaleY(countdown), 1);
}

// A countdown started again while one runs (a new start player, or a room record starting the
// match over) plays whole: nothing of the first, its marks' pops or its fold, shows in it.
TEST_F(EventGameUITest, ACountdownStartedAgainIsNotCutByTheFirstOnesRest) {
    Frame();
    screen->InitSequence();
    RunUntil(runtime.time(), 2.5);  // the first's 2 is showing, its 1 and its fold to come
    screen->InitSequence();
    const double t1 = runtime.time();
    RunUntil(t1, 0.5);  // where the first would pop its 1
    for (Object* mark : marks) EXPECT_FLOAT_EQ(ScaleX(mark), 0) << mark->name;
    RunUntil(t1, 1.68);  // past the first's fold (its 3.9 s)
    EXPECT_FLOAT_EQ(ScaleY(countdown), 1);
    EXPECT_FLOAT_EQ(ScaleX(nickName), 1);
    RunUntil(t1, 3.6);
    EXPECT_FLOAT_EQ(ScaleX(marks[3]), 1);
    EXPECT_FLOAT_EQ(ScaleY(countdown), 1);
    RunUntil(t1, 4.1);
    EXPECT_EQ(countdown->transform().localScale(), glm::vec3(1, 0, 1));
}

// A fast match throws while the countdown runs: the countdown folds away for the result at once and
// shows nothing more; a throw after a countdown is over changes nothing.
TEST_F(EventGameUITest, AThrowResultFoldsARunningCountdownAtOnce) {
    Frame();
    status->gameStart.SetValue(LineUps());
    status->startPlayer.SetValue(0);
    const double t0 = runtime.time();
    RunUntil(t0, 2.0);  // the plate is open, 3 is showing
    DeliverThrow(0, 3);
    RunUntil(runtime.time(), EventGameUI::kGiveWaySeconds + 0.02);
    EXPECT_EQ(countdown->transform().localScale(), glm::vec3(1, 0, 1));
    RunUntil(t0, 4.2);
    for (Object* mark : marks) EXPECT_FLOAT_EQ(ScaleX(mark), 0) << mark->name;
    EXPECT_FLOAT_EQ(ScaleX(nickName), 0);
    EXPECT_EQ(countdown->transform().localScale(), glm::vec3(1, 0, 1));

    countdown->transform().SetLocalScale(glm::vec3(1));
    DeliverThrow(1, 2);
    Frame();
    EXPECT_EQ(countdown->transform().localScale(), glm::vec3(1)) << "no countdown was running";
}

// The countdown is an act of the notice stage that folds away at once for any other announcement
// and shows nothing more; the stage is free once it has folded. An announcement after a countdown
// is over changes nothing.
TEST_F(EventGameUITest, AnAnnouncementWaitingFoldsARunningCountdownAtOnce) {
    Frame();
    status->gameStart.SetValue(LineUps());
    status->startPlayer.SetValue(0);
    const double t0 = runtime.time();
    auto& stage = runtime.services().Get<NoticeStage>();
    RunUntil(t0, 2.0);  // the plate is open, 3 is showing
    EXPECT_EQ(stage.showing.Value(), "countdown");
    NoticeStage::Act result;
    result.name = "throw result";
    result.firm = true;
    engine::OwnedHandle resultAct = stage.Book(std::move(result));
    RunUntil(runtime.time(), EventGameUI::kGiveWaySeconds + 0.04);
    EXPECT_EQ(countdown->transform().localScale(), glm::vec3(1, 0, 1));
    EXPECT_EQ(stage.showing.Value(), "throw result") << "once the countdown has folded";
    RunUntil(t0, 4.2);
    for (Object* mark : marks) EXPECT_FLOAT_EQ(ScaleX(mark), 0) << mark->name;
    EXPECT_FLOAT_EQ(ScaleX(nickName), 0);
    EXPECT_EQ(countdown->transform().localScale(), glm::vec3(1, 0, 1));

    resultAct.Dispose();
    countdown->transform().SetLocalScale(glm::vec3(1));
    NoticeStage::Act banner;
    banner.name = "skill banner";
    engine::OwnedHandle bannerAct = stage.Book(std::move(banner));
    Frame();
    EXPECT_EQ(stage.showing.Value(), "skill banner");
    EXPECT_EQ(countdown->transform().localScale(), glm::vec3(1)) << "no countdown was running";
}

}  // namespace
}  // namespace yut::test
