// The throw controller in the game scene as the module builds it (the socket client linked to a
// scripted server on loopback, the sound manager), with the game status, the stick table, the
// throw interface and the result images with their pop-in tweens added; driven by the server's
// messages, simulated pointer input and stepped frames.
#include "game/YutThrowController.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/assets/AssetPath.hpp"
#include "engine/core/Random.hpp"
#include "engine/image/PortablePixmapDecoder.hpp"
#include "engine/input/SimulatedInput.hpp"
#include "engine/locale/Localization.hpp"
#include "engine/pool/EffectPool.hpp"
#include "engine/render/Texture.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/scene/ScenePath.hpp"
#include "engine/tween/TweenAnimation.hpp"
#include "engine/ui/Image.hpp"
#include "game/ModuleFixture.hpp"
#include "game/NewYearGameStatusManager.hpp"
#include "game/WatchOnly.hpp"
#include "game/Yut.hpp"
#include "game/YutTable.hpp"
#include "match/MatchState.hpp"
#include "network/SessionManager.hpp"
#include "support/TempAssets.hpp"
#include "support/WireBody.hpp"
#include "wire/ByteConverter.hpp"

namespace yut {
namespace {

using support::WireBody;

// Message codes: the first three are sent by the scripted server, while kAction is the request the
// client sends when it throws.
constexpr int kRoomEnter = 10001;
constexpr int kState = 30102;
constexpr int kThrow = 30140;
constexpr int kAction = 310;
// The expected gauge values depend on this step: ten times 0.02 gives the factor 0.2 that appears
// in them.
constexpr double kStep = 0.02;
constexpr int64_t kUser = 7;
constexpr int kMe = 1;  // the user's seat

// Seats follow the order of the list, so the user's position in it is the user's seat: in {101,
// kUser, 103, 104} that is index 1, which is kMe.
UserRoomDetailData Room(std::vector<int64_t> userIds) {
    UserRoomDetailData room;
    for (std::size_t i = 0; i < userIds.size(); ++i) {
        UserRoomMemberData member;
        member.gameIndex = static_cast<int32_t>(i);
        member.userId = userIds[i];
        room.userList.push_back(member);
    }
    return room;
}

// The module's assets with result pictures under sprites/DiceText/: a folder of the test's own that
// links every entry of the real assets (and of their sprites/ but DiceText/) and holds a small
// picture for each result image of each language.
class AssetsWithResultPictures {
public:
    // The sprites folder and its DiceText are made as real folders and everything else is linked.
    // Were either one a link, writing the pictures would go through it into the real assets.
    AssetsWithResultPictures() {
        namespace fs = std::filesystem;
        const fs::path root = temp_.root();
        for (const auto& entry : fs::directory_iterator(real_)) {
            if (entry.path().filename() != "sprites")
                fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        }
        fs::create_directories(root / "sprites");
        for (const auto& entry : fs::directory_iterator(fs::path(real_) / "sprites")) {
            if (entry.path().filename() != "DiceText")
                fs::create_directory_symlink(entry.path(), root / "sprites" / entry.path().filename());
        }
        // One tiny picture serves for all the files, since the tests tell images apart by the path
        // they were loaded from and not by their pixels.
        const auto picture = engine::PortablePixmapDecoder::EncodePam(engine::Bitmap(2, 2));
        // These are the names used in the sprite paths. There is none for a value outside the
        // enumeration, which the test of value 9 depends on.
        for (const char* name : {"back_do", "nak", "do", "gae", "geol", "yut", "mo"}) {
            for (const char* language : {"ko", "en", "ar", "ja"}) {
                for (const char* kind : {"dice_result_", "dice_result_space_"}) {
                    temp_.Write(std::string("sprites/DiceText/") + kind + name + "_" + language + ".pam", picture);
                }
            }
        }
    }

private:
    std::string real_ = base::AssetsDirectory();  // taken before the folder of the test's own
    support::TempAssets temp_;
};

// The request path the image's sprite was loaded by ("" for none).
std::string SpriteOf(const engine::Image* image) { return engine::Resources::PathOf(image->sprite.get()); }

// Boots the module with a scripted server and a throw scene of its own. Tests send server messages
// with SendState and SendThrow, hold or release the simulated pointer, step frames, and then read
// the controller's public fields, the recorded audio and the requests the server received.
class YutThrowControllerTest : public support::ModuleFixture {
protected:
    YutThrowControllerTest() {
        // The hook is only stored here. It runs when the game scene is built during SetUp, and
        // fills in the pointers declared at the end of the class.
        extendGameScene = [this](engine::Scene& scene) { BuildThrowScene(scene); };
    }

    void SetUp() override {
        BootAndLink();
        LogIn(kUser);
        Sound()->SoundEnable = true;
        // A fixed seed makes the throw strengths and the choice of throw clip the same on every
        // run.
        engine::Random::InitState(5);
        // The room must be entered after the login, because the user's seat is found by matching
        // the user's id against the members.
        EnterRoom(Room({101, kUser, 103, 104}));
        ASSERT_NE(NewYearGameStatusManager::Instance()->MyMemberData(), nullptr);
        // Drops whatever was played while starting up, so the tests can count clips from zero.
        audio->Clear();
    }

    void BuildThrowScene(engine::Scene& scene) {
        engine::Runtime& runtime = scene.runtime();
        // The scene file's own status, sticks and controller give way to the ones built here.
        for (const char* path : {"GameStatus", "YutObject", "YutThrowController"}) {
            // The old objects go first. Otherwise a second status and a second controller would
            // react to the same messages, and lookups by path could find the wrong ones.
            if (auto* object = engine::FindObjectByPath(scene, path)) engine::Destroy(*object);
        }
        // A landing stick raises this effect. The tests here don't look at it, so its setup leaves
        // the object empty.
        runtime.services().Get<engine::EffectPool>().Register(
            Yut::kDustEffect, [](engine::Object&) {}, 0.5);
        scene.CreateObject("GameStatus").AddComponent<NewYearGameStatusManager>();

        const YutTable table = YutTable::Build(scene);
        // The same four pointers are kept for the tests and given to the controller below, so a
        // test sees the very sticks that the controller throws.
        sticks = table.yuts;
        engine::Object& ui = scene.CreateObject("YutUI", nullptr, engine::TransformKind::Rect);
        fill = scene.CreateObject("Fill", &ui, engine::TransformKind::Rect).AddComponent<engine::Image>();
        image = MakeResultImage(scene, "ResultImage");
        spaceImage = MakeResultImage(scene, "ResultSpaceImage");

        // The references are filled in right after the component is added and before another frame
        // is stepped. The controller needs them by its first frame, when it hides the sticks, the
        // gauge and the images.
        controller = scene.CreateObject("YutThrowController").AddComponent<YutThrowController>();
        controller->yutObject = table.root;
        controller->yutUI = &ui;
        controller->yutResultImage = image;
        controller->yutResultSpaceImage = spaceImage;
        controller->barFillContent = fill;
        controller->yuts = table.yuts;
        // Two clips, one of which is chosen at random for each throw, so the tests accept either.
        controller->soundSources = {engine::AudioClip::Named("yut_throw_1"), engine::AudioClip::Named("yut_throw_2")};
        // The slot is the result's value: 0 is nak, 1 is do and 5 is mo. Values with no slot, such
        // as -1 and 9, are expected to play the nak sound.
        const char* results[6] = {"result_nak", "result_do", "result_gae", "result_geol", "result_yut", "result_mo"};
        for (int i = 0; i < 6; ++i)
            controller->yutResultSounds[static_cast<std::size_t>(i)] = engine::AudioClip::Named(results[i]);
    }

    // An image that pops in: its authored tween grows it from nothing over 0.3 s.
    static engine::Image* MakeResultImage(engine::Scene& scene, const char* name) {
        engine::Object& o = scene.CreateObject(name, nullptr, engine::TransformKind::Rect);
        auto* pop = o.AddComponent<engine::TweenAnimation>();
        // The tween must not start by itself: the image stays at scale zero until the controller
        // plays it for a result.
        pop->autoPlay = false;
        engine::TweenAnimation::Track grow;
        grow.type = engine::TweenAnimation::TweenType::Scale;
        // An explicit start value makes each replay grow from zero again, even when the previous
        // result left the image at full size.
        grow.hasFrom = true;
        grow.from = glm::vec4(0.0f);
        grow.to = glm::vec4(1.0f);
        grow.duration = 0.3;
        pop->tweens.push_back(grow);
        return o.AddComponent<engine::Image>();
    }

    void EnterRoom(const UserRoomDetailData& room) {
        server.SendFrame(kRoomEnter, 0, Kestrane::Network::ByteConverter::ToByteArray(room));
        Deliver();
    }
    void SendState(int state, int turnIndex) {
        // The fields are written in the order the client reads them: the state, a duration, the
        // seat on turn, then the two remaining values. A different order or width would shift
        // everything after it.
        server.SendFrame(kState, 0, WireBody().Int(state).Long(20000).Int(turnIndex).Int(1).Bool(false).Bytes());
        Deliver();
    }
    // The first value is the seat that threw and the second is the result. Passing fewer makes an
    // incomplete message, which one test does on purpose.
    void SendThrow(std::vector<int64_t> values) {
        WireBody body;
        for (int64_t v : values) body.Long(v);
        // The number of values travels in the frame's header, apart from the body, so the two have
        // to agree.
        server.SendFrame(kThrow, static_cast<int32_t>(values.size()), body.Bytes());
        Deliver();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) pump->Step(kStep);
    }
    // Adding 0.5 rounds to the nearest frame. Without it a quotient such as 244.999 would lose a
    // frame, and the checks close to a time limit would drift.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kStep + 0.5)); }

    // The throw requests the server has, as their text bodies.
    std::vector<std::string> Throws() {
        constexpr int32_t kMarker = 15;  // REQUEST_CODE_ALIVE, which nothing else sends
        // The server handles frames in the order they were sent. Once a new marker has arrived,
        // every throw request sent before it has arrived too, so an empty list really means that
        // nothing was sent.
        const auto markers = server.FrameCount(kMarker);
        EXPECT_FALSE(Socket()->Request(kMarker));
        // Waits for the count to rise above the earlier one, since markers from previous calls in
        // the same test are still counted.
        EXPECT_TRUE(pump->Until([&] { return server.FrameCount(kMarker) > markers; }));
        std::vector<std::string> bodies;
        for (const auto& frame : server.FramesWithCode(kAction)) bodies.push_back(frame.BodyText());
        return bodies;
    }
    std::vector<std::string> OneShots() const {
        std::vector<std::string> clips;
        // Clip names in the order they were played, which lets a test pick out a sound by its
        // index.
        for (const auto& played : audio->OneShots()) clips.push_back(played.clip);
        return clips;
    }

    AssetsWithResultPictures assets;
    // Bound to the input of the module's own runtime, so presses reach the controller when the
    // next frame is stepped.
    engine::SimulatedInput input{module->runtime().input()};
    std::array<Yut*, 4> sticks{};
    engine::Image* fill = nullptr;
    engine::Image* image = nullptr;
    engine::Image* spaceImage = nullptr;
    YutThrowController* controller = nullptr;
};

TEST_F(YutThrowControllerTest, StartsWithEverythingHidden) {
    EXPECT_FALSE(controller->yutObject->activeSelf());
    EXPECT_FALSE(controller->yutUI->activeSelf());
    EXPECT_EQ(fill->fillAmount, 0.0f);
    EXPECT_EQ(image->gameObject().transform().localScale(), glm::vec3(0.0f));
    EXPECT_EQ(spaceImage->gameObject().transform().localScale(), glm::vec3(0.0f));
}

// Two conditions are separated here: phase 300 brings out the sticks whoever is on turn, while the
// gauge also needs the turn to be the user's.
TEST_F(YutThrowControllerTest, ThrowPhaseShowsTheSticksToEveryoneAndTheGaugeToThePlayerOnTurn) {
    SendState(300, kMe + 1);
    EXPECT_TRUE(controller->yutObject->activeSelf());
    EXPECT_FALSE(controller->yutUI->activeSelf());
    SendState(301, kMe);
    EXPECT_FALSE(controller->yutUI->activeSelf()) << "only 300 is the throw phase";
    SendState(300, kMe);
    EXPECT_TRUE(controller->yutUI->activeSelf());

    // Seat 1 now belongs to user 102, so a turn index equal to kMe no longer means the user. The
    // seat number alone must not bring up the gauge.
    EnterRoom(Room({101, 102, 103, 104}));  // a room the user is not in: nobody is the user
    SendState(300, kMe);
    EXPECT_FALSE(controller->yutUI->activeSelf());
}

TEST_F(YutThrowControllerTest, QuickTapSendsTheSmallGaugeValueReachedWhileHeld) {
    SendState(300, kMe);
    input.MouseDown({640, 360});
    Frames(1);
    EXPECT_FALSE(controller->isReady.Value()) << "charging";
    EXPECT_EQ(controller->powerGauge.Value(), 0.0f) << "the gauge moves from the next frame";
    input.MouseUp();
    Frames(1);
    // One frame of charging from 0: (80 - 50) × 10 × 0.02.
    EXPECT_FLOAT_EQ(controller->powerGauge.Value(), 6.0f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.06f);
    EXPECT_FALSE(controller->yutUI->activeSelf()) << "the gauge hides on release";
    // The body has two lines: a 0 and then the gauge as a whole number. The frame that sees the
    // release still charges once, which is why 6 is sent and not 0.
    EXPECT_EQ(Throws(), std::vector<std::string>{"0\n6"});
    // The gauge is hidden but the phase is still 300, so only the controller's own state keeps
    // this click from throwing again.
    input.Click({640, 360});
    Frames(3);
    EXPECT_EQ(Throws().size(), 1u) << "further releases are ignored";
}

TEST_F(YutThrowControllerTest, GaugeSwingsFastestInTheMiddleAndTurnsAtBothEnds) {
    SendState(300, kMe);
    input.MouseDown({640, 360});
    // This frame only starts the charge and leaves the gauge at 0, so the values gathered below
    // begin with the first movement.
    Frames(1);
    std::vector<float> values;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        values.push_back(controller->powerGauge.Value());
        ASSERT_FLOAT_EQ(fill->fillAmount, values.back() / 100.0f);
    }
    EXPECT_FLOAT_EQ(values[0], 6.0f);
    // At 6 the gauge is 44 away from the middle, so the next step is (80 - 44) × 0.2 = 7.2 and the
    // value becomes 13.2. The step before it, from 0, was only 6.
    EXPECT_FLOAT_EQ(values[1], 6.0f + (80 - 44) * 0.2f) << "faster as it nears the middle";
    // Searching for exactly 100 also shows that the gauge stops at its limit. If it overshot, no
    // recorded value would be equal to it.
    const auto top = std::find(values.begin(), values.end(), 100.0f);
    ASSERT_NE(top, values.end()) << "reaches the top";
    EXPECT_LT(top - values.begin(), 14) << "a sweep takes about 0.2 s";
    EXPECT_LT(*(top + 1), 100.0f) << "and turns back";
    // The search starts from the top, so a zero from before the climb cannot satisfy it.
    EXPECT_NE(std::find(top, values.end(), 0.0f), values.end()) << "down to the bottom";
    input.MouseUp();
    Frames(1);
    const auto sent = Throws();
    ASSERT_EQ(sent.size(), 1u);
    // The conversion drops the fraction, so a gauge of 13.2 is sent as 13.
    EXPECT_EQ(sent[0], "0\n" + std::to_string(static_cast<int>(controller->powerGauge.Value())));
}

TEST_F(YutThrowControllerTest, HoldBegunBeforeThePhaseChargesFromItsFirstFrameAndTheReleaseThrows) {
    // The press comes while no phase is running, so the controller never sees it begin during the
    // phase. Charging has to follow from the button being held down.
    input.MouseDown({640, 360});
    Frames(5);
    EXPECT_TRUE(controller->isReady.Value()) << "not the user's throw yet";
    SendState(300, kMe);
    Frames(1);
    EXPECT_FALSE(controller->isReady.Value()) << "charging from the phase's first frame";
    Frames(3);
    const int gauge = static_cast<int>(controller->powerGauge.Value());
    EXPECT_GT(gauge, 0);
    input.MouseUp();
    Frames(1);
    ASSERT_EQ(Throws().size(), 1u);
    // Skips the leading "0" and the line break to read the gauge. The frame of the release adds
    // one more step, and the gauge is still on its first climb, so the value sent is above the one
    // read before.
    EXPECT_GT(std::stoi(Throws()[0].substr(2)), gauge);
}

TEST_F(YutThrowControllerTest, ReleaseOutsideTheUsersTurnSendsNothingAndIsNotReplayedLater) {
    SendState(300, kMe + 1);
    // The whole press and release happens during another seat's turn. If the release were
    // remembered, the user's own phase would open with a throw nobody made.
    input.MouseDown({640, 360});
    Frames(3);
    input.MouseUp();
    Frames(3);
    SendState(300, kMe);
    Frames(10);
    EXPECT_TRUE(Throws().empty());
    EXPECT_TRUE(controller->yutUI->activeSelf());
}

// The server throws for a user whose time ran out: the throw phase ends under the user's hand,
// whether or not they were holding, and the gauge and its hint go with it.
TEST_F(YutThrowControllerTest, WhenTheServerThrowsForTheUserTheGaugeLetsGoAndTheNextTapIsNoThrow) {
    struct Case {
        const char* name;
        bool holding;
        bool resultFirst;  // the result arrives before the move phase, as the server sends them
    };
    for (const Case c :
         {Case{"idle, result then move phase", false, true}, Case{"holding, result then move phase", true, true},
          Case{"holding, move phase alone", true, false}}) {
        SCOPED_TRACE(c.name);
        // All cases run in the same session and the server keeps the earlier frames, so each case
        // compares with the count at its own start.
        const auto sentBefore = Throws().size();
        SendState(300, kMe);
        ASSERT_TRUE(controller->yutUI->activeSelf());
        if (c.holding) {
            input.MouseDown({640, 360});
            Frames(3);
            ASSERT_FALSE(controller->isReady.Value());
        }
        // The result names the user's seat although the user sent no throw, so it alone has to end
        // the charge when it comes first.
        if (c.resultFirst) SendThrow({kMe, 2});
        SendState(301, kMe);
        Frames(1);
        EXPECT_FALSE(controller->userEnabled.Value());
        EXPECT_FALSE(controller->yutUI->activeSelf()) << "the gauge and its hint are down";
        EXPECT_TRUE(controller->isReady.Value()) << "not charging";
        // The gauge may stop at any value. What matters is that it no longer moves while the
        // button is still held down.
        const float gauge = controller->powerGauge.Value();
        Frames(5);
        EXPECT_EQ(controller->powerGauge.Value(), gauge) << "the gauge stands still";
        // Released only now, after the phase has changed, so the controller meets a release that
        // belongs to a charge it has already dropped.
        if (c.holding) input.MouseUp();
        Frames(1);
        input.Click({500, 300});  // a tap on the board in the move phase
        Frames(3);
        EXPECT_EQ(Throws().size(), sentBefore) << "no throw request";
        Seconds(6);  // the result display runs out before the next case
    }
}

// The face table for every result, the images named through their terms (the session's language is
// English), one of the throw clips at once and the result sound two seconds later.
TEST_F(YutThrowControllerTest, EachResultThrowsItsFacesShowsItsImagesAndPlaysItsSounds) {
    constexpr YutType F = YutType::Front;
    constexpr YutType B = YutType::Back;
    // One server value with everything it should lead to: the target face of each stick, the name
    // used in the sprite path, and the result sound.
    struct Case {
        int64_t value;
        std::array<YutType, 4> faces;
        const char* name;
        const char* sound;
    };
    // For 1 to 4 the value is the number of sticks with their back up, filled from the first
    // stick. Value -1 also turns up a single back, but on the last stick, which tells it from 1.
    // Nak, mo and the unknown 9 all show four fronts.
    const Case cases[] = {
        {-1, {F, F, F, B}, "back_do", "result_nak"}, {0, {F, F, F, F}, "nak", "result_nak"},
        {1, {B, F, F, F}, "do", "result_do"},        {2, {B, B, F, F}, "gae", "result_gae"},
        {3, {B, B, B, F}, "geol", "result_geol"},    {4, {B, B, B, B}, "yut", "result_yut"},
        {5, {F, F, F, F}, "mo", "result_mo"},        {9, {F, F, F, F}, "9", "result_nak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Another seat's throw phase puts the sticks back and cancels what is left of the previous
        // case's countdown, without bringing up the gauge.
        SendState(300, kMe + 1);
        // Thirty frames are 0.6 s, longer than the half second after a reset during which the
        // sticks are not steered.
        Frames(30);
        // Cleared just before the result, so index 0 below is this throw's clip and index 1 its
        // result sound.
        audio->Clear();
        SendThrow({kMe + 1, c.value});
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(sticks[static_cast<std::size_t>(i)]->targetFace, c.faces[static_cast<std::size_t>(i)]) << i;

        // Nak shows just the one image: the space image is switched off, so its sprite is not
        // checked either.
        const bool nak = c.value == 0;
        if (c.value <= 5) {
            EXPECT_EQ(SpriteOf(image), std::string("DiceText/dice_result_") + c.name + "_en");
            if (!nak) {
                EXPECT_EQ(SpriteOf(spaceImage), std::string("DiceText/dice_result_space_") + c.name + "_en");
            }
        } else {
            // No language has a term for a value outside the enumeration: the term is the name.
            EXPECT_EQ(image->sprite, nullptr);
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "DiceText/윷놀이/dice_result_9_image"));
        }
        EXPECT_TRUE(image->gameObject().activeSelf());
        EXPECT_EQ(spaceImage->gameObject().activeSelf(), !nak);
        EXPECT_EQ(image->gameObject().transform().localScale(), glm::vec3(0.0f)) << "pops in from nothing";
        // Twenty frames are 0.4 s, enough for the 0.3 s tween to end at full size.
        Frames(20);
        EXPECT_NEAR(image->gameObject().transform().localScale().x, 1.0f, 1e-4f) << "its tween ran";

        auto shots = OneShots();
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_TRUE(shots[0] == "yut_throw_1" || shots[0] == "yut_throw_2") << shots[0];
        // Together with the 0.4 s above this makes 1.9 s, just short of the sound's delay. The 0.2
        // s after it brings the time to 2.1 s, just past it.
        Seconds(1.5);
        EXPECT_EQ(OneShots().size(), 1u) << "the result sound waits two seconds";
        Seconds(0.2);
        shots = OneShots();
        ASSERT_EQ(shots.size(), 2u);
        EXPECT_EQ(shots[1], c.sound);
        // By the time the result sound plays, the sticks must be lying still on the faces from the
        // table, so that sound and picture agree.
        EXPECT_TRUE(std::all_of(sticks.begin(), sticks.end(), [](const Yut* y) {
            return y->IsAtRest() && y->IsTargetFaceUp();
        })) << "the sticks show the result";
    }
}

TEST_F(YutThrowControllerTest, ResultIsHiddenFiveSecondsLaterWithTheSticksAndTheGauge) {
    SendState(300, kMe);
    // Charges the gauge first, so it stands above zero when the countdown ends and the reset
    // checked below has something to clear.
    input.MouseDown({640, 360});
    Frames(4);
    input.MouseUp();
    Frames(1);
    SendThrow({kMe, 3});
    // The checks sit on both sides of the five seconds, at 4.9 s and 5.1 s.
    Seconds(4.9);
    EXPECT_TRUE(controller->hideOn);
    EXPECT_TRUE(image->gameObject().activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(controller->hideOn);
    EXPECT_FALSE(image->gameObject().activeSelf());
    EXPECT_FALSE(spaceImage->gameObject().activeSelf());
    EXPECT_FALSE(controller->yutObject->activeSelf());
    // Releasing the button leaves the gauge at the value it reached. It returns to zero only here,
    // together with the hiding.
    EXPECT_EQ(controller->powerGauge.Value(), 0.0f);
    EXPECT_EQ(fill->fillAmount, 0.0f);
}

TEST_F(YutThrowControllerTest, TheMatchsEndTakesTheLastResultAndTheSticksAway) {
    SendState(300, kMe + 1);
    SendThrow({kMe + 1, 3});
    Seconds(1.0);
    ASSERT_TRUE(image->gameObject().activeSelf());
    // No frame is stepped between setting the value and the checks, so the controller must hide
    // everything from within the change notification and not in a later update.
    engine::Service<MatchState>().eventEndDatas.SetValue(std::make_shared<MatchState::EventEndList>(4));
    EXPECT_FALSE(image->gameObject().activeSelf());
    EXPECT_FALSE(spaceImage->gameObject().activeSelf());
    EXPECT_FALSE(controller->yutObject->activeSelf());
    EXPECT_FALSE(controller->hideOn);
}

// A result image that pops in only once the sticks have settled keeps its five seconds from there.
TEST_F(YutThrowControllerTest, ResultThatAppearsLateStaysFiveSecondsFromItsAppearance) {
    // The delay is put on the tween before any result arrives, so the controller can count it in
    // when it starts the countdown.
    for (auto* pop : image->gameObject().GetComponents<engine::TweenAnimation>()) {
        for (auto& track : pop->tweens) track.delay = 1.2;
    }
    SendState(300, kMe + 1);
    SendThrow({kMe + 1, 3});
    // The image appears after 1.2 s and should go at 6.2 s. The checks at 6.1 s and 6.3 s lie on
    // either side; a countdown from the message would have ended at 5 s.
    Seconds(6.1);  // 4.9 s after it appeared
    EXPECT_TRUE(image->gameObject().activeSelf());
    EXPECT_TRUE(controller->yutObject->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(image->gameObject().activeSelf());
    EXPECT_FALSE(controller->yutObject->activeSelf());
}

TEST_F(YutThrowControllerTest, SecondResultDuringTheCountdownRestartsItAndThrowsAgainWithItsOwnSound) {
    SendState(300, kMe + 1);
    SendThrow({kMe + 1, 1});
    Seconds(3.0);
    // After three seconds both the throw clip and the result sound of the first throw have played,
    // so the next two clips belong to the second throw.
    ASSERT_EQ(OneShots().size(), 2u);
    const glm::vec3 lying = sticks[1]->transform().position();
    SendThrow({kMe + 1, 2});  // another throw of the same turn
    // The countdown is back at its full length at once and does not carry on from the two seconds
    // that were left.
    EXPECT_EQ(controller->lifetime, YutThrowController::kHideAfter);
    EXPECT_EQ(SpriteOf(image), "DiceText/dice_result_gae_en") << "both images reloaded";
    EXPECT_EQ(SpriteOf(spaceImage), "DiceText/dice_result_space_gae_en");
    EXPECT_NEAR(sticks[1]->transform().position().x, lying.x, 1e-4f) << "thrown from where it lay";
    // In a do the second stick shows its front and in a gae its back, so this stick proves that
    // the new faces were handed out.
    EXPECT_EQ(sticks[1]->targetFace, YutType::Back);
    Seconds(2.1);
    const auto shots = OneShots();
    ASSERT_EQ(shots.size(), 4u);
    // The list is now throw clip, do, throw clip, gae, which makes the second result sound index
    // 3.
    EXPECT_EQ(shots[3], "result_gae");
    Seconds(2.5);  // 7.6 s after the first result, 4.6 s after the second
    EXPECT_TRUE(image->gameObject().activeSelf());
    // This is 5.1 s after the second result, just past its own countdown.
    Seconds(0.5);
    EXPECT_FALSE(image->gameObject().activeSelf());
}

TEST_F(YutThrowControllerTest, ThrowPhaseDuringTheCountdownCancelsItAndResetsTheSticks) {
    SendState(300, kMe + 1);
    SendThrow({kMe + 1, 4});
    Seconds(1.0);
    SendState(300, kMe);
    EXPECT_FALSE(controller->hideOn);
    EXPECT_TRUE(controller->yutUI->activeSelf());
    // The new phase puts the sticks back at their starting places straight away, although the
    // previous result was still being shown.
    for (const Yut* y : sticks) EXPECT_LT(glm::distance(y->transform().position(), y->originPosition), 1e-4f);
    // Longer than the four seconds the old countdown had left, so one still running would have
    // hidden the images by now.
    Seconds(6.0);
    EXPECT_TRUE(image->gameObject().activeSelf()) << "the images stay until the next result's countdown ends";
    EXPECT_TRUE(controller->yutObject->activeSelf());
}

TEST_F(YutThrowControllerTest, WatchedMatchShowsTheSticksButNeverAsksItsViewerToThrowOrMove) {
    // Applied after the scene has started but before any phase arrives, so the first throw phase
    // already finds the match watched.
    MakeWatchOnly(controller->gameObject().scene());
    // Looked up by its path in the shipped scene. The assertion matters, because a missing hint
    // would otherwise make the final check meaningless.
    auto* moveHint = engine::FindObjectByPath(controller->gameObject().scene(), "Canvas/MoveGuide/MoveHint");
    ASSERT_NE(moveHint, nullptr);
    // The seat on turn is the viewer's own, which in a played match would bring up the gauge and
    // accept the press below.
    SendState(300, kMe);
    EXPECT_TRUE(controller->yutObject->activeSelf());
    EXPECT_FALSE(controller->yutUI->activeSelf()) << "no gauge";
    input.MouseDown({640, 360});
    Frames(4);
    input.MouseUp();
    Frames(1);
    EXPECT_TRUE(Throws().empty());
    SendThrow({kMe, 3});
    // Moves on to the viewer's own move phase, in which a played match could show the move hint.
    SendState(301, kMe);
    Frames(2);
    EXPECT_FALSE(moveHint->activeSelf()) << "no move hint";
}

TEST_F(YutThrowControllerTest, ThrowResultWithoutItsResultIsLoggedAndSkippedAndTheNextOneIsShown) {
    SendState(300, kMe + 1);
    // The message carries the seat but no result. It must start neither the countdown nor a sound,
    // and the controller must still be able to take the next result.
    SendThrow({kMe + 1});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Throw result 30140 carries 1 value(s)"));
    EXPECT_FALSE(controller->hideOn);
    EXPECT_TRUE(OneShots().empty());
    SendThrow({kMe + 1, 5});
    EXPECT_TRUE(controller->hideOn);
    EXPECT_EQ(SpriteOf(image), "DiceText/dice_result_mo_en");
}

TEST_F(YutThrowControllerTest, ResultImagesAreTheCurrentLanguagesPictures) {
    // The last language is English again, the one that the other tests' picture names expect.
    for (const char* language : {"ko", "ar", "ja", "en"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(engine::Localization::SetLanguage(language));
        SendState(300, kMe + 1);
        // The pictures are picked when a result arrives, so each change of language is followed by
        // a new throw, with no need to build the scene again.
        SendThrow({kMe + 1, -1});
        EXPECT_EQ(SpriteOf(image), std::string("DiceText/dice_result_back_do_") + language);
        EXPECT_EQ(SpriteOf(spaceImage), std::string("DiceText/dice_result_space_back_do_") + language);
    }
}

}  // namespace
}  // namespace yut
