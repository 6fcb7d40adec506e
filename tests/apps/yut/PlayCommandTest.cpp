// What `yut play` gives a person at the local seat: a whole match against the embedded server and
// its bots, played only through the screen as a person plays it. Every press lands where the live
// scene shows the thing pressed: UI rectangles as the canvas lays them out (ScreenRectOf), pieces
// and places as the main camera projects their colliders. What the client's socket sent (its
// traffic log) and what the server took from the player (the server's log) are then compared with
// what was pressed. Every part is required: the board's places (the person moves by tapping them),
// the chat field (a line typed and sent comes back from the server) and the result screen (the
// person confirms it, which closes the game).
//
// Frame time moves only through Runtime::Step; the test waits on the server's threads by stepping
// frames, never by sleeping.
#include "yut/Presentation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board/BoardController.hpp"
#include "board/CharacterPlayer.hpp"
#include "board/Place.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/Keyboard.hpp"
#include "engine/input/SimulatedInput.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/scenedump/ScreenRect.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "game/ModuleHost.hpp"
#include "game/NewYearGameStatusManager.hpp"
#include "game/YutThrowController.hpp"
#include "report/MatchTranscript.hpp"
#include "screens/InputChat.hpp"
#include "screens/ResultUI.hpp"
#include "server/GameServer.hpp"
#include "server/ServerLog.hpp"

namespace yut::app {

// main.cpp's, for the startup timing the presentation logs.
std::chrono::steady_clock::time_point MainStarted() {
    static const auto started = std::chrono::steady_clock::now();
    return started;
}

namespace {

using namespace std::chrono_literals;

// Not the reference size: taps go through the canvas scaler and the camera at another scale.
constexpr int ScreenWidth = 960;
constexpr int ScreenHeight = 540;
constexpr double Frame = 1.0 / 60.0;
constexpr const char* ChatLine = "good luck, all";

template <class T>
T* FindInScene(engine::Runtime& runtime) {
    const auto found = runtime.FindObjectsOfType<T>(true);
    return found.empty() ? nullptr : found.front();
}

bool SceneHasPlaces(engine::Runtime& runtime) { return FindInScene<Place>(runtime) != nullptr; }

// A person at the screen: presses with touch 0 where the live scene shows things, and notes the
// request each press should make the client send.
class Person {
public:
    explicit Person(engine::Runtime& runtime) : runtime_(runtime), input_(runtime.input()) {}

    // Screen pixels, bottom-left origin (what touches use), of the middle of a UI object as the
    // canvas lays it out; none when it does not show.
    std::optional<glm::vec2> WhereUi(const engine::Object& object) {
        if (!object.activeInHierarchy()) return std::nullopt;
        const auto rect = engine::ScreenRectOf(object, scratch_);
        if (!rect || rect->width <= 0 || rect->height <= 0) return std::nullopt;
        return FromTopLeft(rect->center());
    }

    // Where the main camera shows an object's collider (its object's world position); none when
    // the collider is off or behind the camera.
    std::optional<glm::vec2> WhereWorld(const engine::Object& object) {
        auto* camera = engine::Camera::main();
        auto* collider = object.GetComponent<engine::Collider>();
        if (camera == nullptr || collider == nullptr || !collider->isActiveAndEnabled()) return std::nullopt;
        const glm::vec3 screen = camera->WorldToScreenPoint(object.transform().position());
        if (screen.z <= 0) return std::nullopt;
        return glm::vec2(screen);
    }

    // Down this frame, up the next, and a frame for what the release set off: a tap.
    void Tap(glm::vec2 at) {
        input_.TouchBegin(0, at);
        Step();
        input_.TouchEnd(0, at);
        Step();
        Step();
    }

    void Step() {
        runtime_.Step(Frame);
        std::this_thread::yield();
    }

    engine::SimulatedInput& input() { return input_; }

private:
    glm::vec2 FromTopLeft(glm::vec2 p) const {
        const auto& render = runtime_.services().Get<engine::RenderSystem>();
        return {p.x, static_cast<float>(render.screenHeight()) - p.y};
    }

    engine::Runtime& runtime_;
    engine::SimulatedInput input_;
    std::vector<glm::vec3> scratch_;
};

// Whether `part` is `whole` with some elements left out.
bool IsSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    std::size_t at = 0;
    for (const auto& item : whole) {
        if (at < part.size() && part[at] == item) ++at;
    }
    return at == part.size();
}

std::string Lines(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) text += item + " ";
    return text;
}

class PlayCommandTest : public ::testing::Test {
protected:
    // The actions the server took from the player, as "0|57" or "1|1|12", in order.
    std::vector<std::string> TakenActions() const {
        std::vector<std::string> actions;
        const std::string marker = ": the player's action ";
        for (const auto& line : serverLog.Lines()) {
            const auto at = line.find(marker);
            if (at == std::string::npos) continue;
            const auto end = line.find(" was taken", at);
            actions.push_back(line.substr(at + marker.size(), end - at - marker.size()));
        }
        return actions;
    }

    // The action requests (310) the client's socket sent, as "0|57" or "1|1|12", in order, from
    // its traffic log.
    std::vector<std::string> SentActions() const {
        std::vector<std::string> actions;
        const std::string marker = "[REQUEST] REQUEST_CODE_EVENT_ACTION</color>\n";
        for (const auto& entry : serverLog.Entries()) {
            const auto at = entry.text.find(marker);
            if (entry.channel != base::LogChannel::Module || at == std::string::npos) continue;
            std::string body = entry.text.substr(at + marker.size());
            std::replace(body.begin(), body.end(), '\n', '|');
            actions.push_back(body);
        }
        return actions;
    }

    server::ServerLogCapture serverLog;  // both halves' lines: the server's and the module's
    std::vector<std::string> transcript;
};

TEST_F(PlayCommandTest, APersonPlaysAWholeMatchThroughTheScreenAndConfirmsTheResult) {
    bool hasResultScreen = false;
    ModuleHost module{ModuleHost::Options{[&](engine::Scene& scene) {
        for (auto* object : scene.objects()) hasResultScreen = hasResultScreen || object->GetComponent<ResultUI>();
        auto* log = scene.CreateObject("MatchTranscript").AddComponent<MatchTranscript>();
        log->output = [this](const std::string& line) { transcript.push_back(line); };
        // As `yut play` does with the shipped scene: the result screen closes the game, not the
        // transcript.
        log->closeOnGameEnd = false;
    }}};
    DisplayOptions display;
    display.headless = true;
    display.width = ScreenWidth;
    display.height = ScreenHeight;
    Presentation screen(module.runtime(), display, "test");
    module.Boot();
    Person person(module.runtime());
    person.Step();
    ASSERT_TRUE(hasResultScreen) << "the game scene has a result screen";
    ASSERT_TRUE(SceneHasPlaces(module.runtime())) << "the board has places to tap";
    ASSERT_NE(FindInScene<InputChat>(module.runtime()), nullptr) << "the game scene has a chat field";

    server::ServerConfig config;
    config.host = "127.0.0.1";
    config.port = 0;
    config.secret = "0123456789abcdef0123456789abcdef";
    config.fillWait = 0ms;
    config.botsEnabled = true;
    config.pace = server::Pace::Fast;
    config.seed = 11;
    config.threads = 1;
    // The person's throws wait for the person; a move the person cannot make is made by the
    // server's time-out.
    config.throwTime = 30s;
    config.moveTime = 5s;
    server::GameServer gameServer(config);
    gameServer.Start();
    module.SendSessionEvent(gameServer.IssueToken(5, "hana", std::chrono::hours(1)) +
                            "\n127.0.0.1\nFalse\nFalse\nen\n" + std::to_string(gameServer.Port()));

    std::vector<std::string> deliberate;  // what the person meant: releases on the gauge, taps on places
    int hiddenPlaces = 0;                 // lit places whose tap something in front took
    int throws = 0, moves = 0, moveTimeOuts = 0;
    bool chatted = false, confirmed = false;
    const void* lastMoveInfo = nullptr;  // each move phase brings its own list of allowed moves
    int selections = 0;
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (!module.IsFinished() && std::chrono::steady_clock::now() < deadline) {
        person.Step();
        auto& runtime = module.runtime();
        auto* status = NewYearGameStatusManager::Instance();
        auto* thrower = FindInScene<YutThrowController>(runtime);
        if (status == nullptr || thrower == nullptr || status->MyMemberData() == nullptr) continue;
        const int me = status->MyMemberData()->gameIndex;

        // The result screen: confirm it.
        if (auto* result = FindInScene<ResultUI>(runtime); result && result->gameObject().activeInHierarchy()) {
            if (confirmed || !result->confirmButton) continue;
            if (auto at = person.WhereUi(result->confirmButton->gameObject())) {
                person.Tap(*at);
                confirmed = true;
            }
            continue;
        }

        // Once the match runs: a chat line, typed into the field and sent with Enter. (Not on the
        // person's own throw phase: there a release anywhere throws.)
        if (!chatted && status->currentTurn.Value() >= 0 && !thrower->userEnabled.Value()) {
            auto* chat = FindInScene<InputChat>(runtime);
            auto at = chat && chat->inputField ? person.WhereUi(chat->inputField->gameObject()) : std::nullopt;
            if (at) {
                chatted = true;
                person.Tap(*at);
                EXPECT_TRUE(runtime.input().keyboard().textInputActive) << "a tap on the field starts text input";
                person.input().Type(ChatLine);
                person.Step();
                EXPECT_EQ(chat->inputField->text(), ChatLine);
                person.input().PressKey(engine::Key::Return);
                person.Step();
                person.Step();
                EXPECT_EQ(chat->inputField->text(), "") << "Enter sent the line";
            }
        }

        // The throw phase: hold the gauge for a moment, release.
        if (thrower->userEnabled.Value()) {
            auto* bar = thrower->barFillContent;
            auto at = bar ? person.WhereUi(bar->gameObject()) : std::nullopt;
            ASSERT_TRUE(at) << "the gauge shows on the person's throw phase";
            person.input().TouchBegin(0, *at);
            const int held = 3 + throws % 7;
            for (int i = 0; i < held; ++i) person.Step();
            EXPECT_FALSE(thrower->isReady.Value()) << "the gauge charges while held";
            const auto sent = SentActions().size();
            person.input().TouchEnd(0, *at);
            person.Step();
            EXPECT_FALSE(thrower->userEnabled.Value()) << "the release throws";
            const auto now = SentActions();
            EXPECT_EQ(now.size(), sent + 1) << "one throw per release";
            if (now.size() > sent) deliberate.push_back(now.back());
            ++throws;
            continue;
        }

        // The move phase: pick a unit with a move, on the panel or on the board, then a lit place.
        const auto& moveInfo = status->availablePath;
        if (!status->IsMyTurn() || !moveInfo || moveInfo->empty()) continue;
        if (moveInfo.get() == lastMoveInfo) continue;
        lastMoveInfo = moveInfo.get();
        std::optional<int> unit;
        for (const auto& entry : *moveInfo) {
            if (entry.playerIndex != me || unit) continue;
            std::optional<glm::vec2> at;
            const std::string key = std::to_string(me) + "_" + std::to_string(entry.unitIndex);
            if (auto piece = status->players.Find(key); piece && *piece && !(*piece)->grouped) {
                at = person.WhereWorld((*piece)->gameObject());
            }
            const auto index = static_cast<std::size_t>(entry.unitIndex);
            if (!at && index < status->unitUIs.size() && status->unitUIs[index]) {
                at = person.WhereUi(*status->unitUIs[index]);
            }
            if (!at) continue;
            person.Tap(*at);
            if (status->selectedUnit.Value() == entry.unitIndex) unit = entry.unitIndex;
        }
        if (unit) ++selections;
        if (!unit) {
            ++moveTimeOuts;  // nothing of the person's could be picked here: the server moves
            continue;
        }
        Place* lit = nullptr;
        if (auto* board = FindInScene<BoardController>(runtime)) {
            for (auto* place : board->places) {
                if (!lit && place->selectable() && person.WhereWorld(place->gameObject())) lit = place;
            }
        }
        if (lit == nullptr) {
            ++moveTimeOuts;
            continue;
        }
        // The move request leaves as the touch begins on the place, unless something in front of
        // the place (a piece) takes the tap.
        const std::string move = "1|" + std::to_string(*unit) + "|" + std::to_string(lit->position);
        const auto before = SentActions();
        person.Tap(*person.WhereWorld(lit->gameObject()));
        const auto after = SentActions();
        if (std::find(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end(), move) == after.end()) {
            ++hiddenPlaces;
            continue;
        }
        deliberate.push_back(move);
        ++moves;
    }
    const auto sent = SentActions();
    std::cout << "[   NOTE   ] the person threw " << throws << " times (the client sent "
              << std::count_if(sent.begin(), sent.end(), [](const std::string& a) { return a.rfind("0|", 0) == 0; })
              << " throws: taps the next throw phase overtook throw too), picked a unit " << selections
              << " times, moved " << moves << " times (" << hiddenPlaces
              << " lit places were hidden); the server moved for them " << moveTimeOuts << " times\n";
    ASSERT_TRUE(module.IsFinished()) << "the match ended and the module closed within the deadline";
    gameServer.Stop();

    EXPECT_TRUE(std::any_of(transcript.begin(), transcript.end(),
                            [](const std::string& l) { return l.find(" wins the match") != std::string::npos; }));
    EXPECT_GT(throws, 0) << "the person threw";
    // The server takes what the client sends while its phase is open: every action the person
    // meant, and any throw a tap overtaken by the next throw phase sent in time.
    const auto taken = TakenActions();
    for (const auto& line : serverLog.Lines()) {
        if (line.find("action ignored") != std::string::npos) std::cout << "[   NOTE   ] " << line << "\n";
    }
    EXPECT_TRUE(IsSubsequence(taken, sent)) << "the server took only actions the client sent, in order:\n"
                                            << Lines(taken) << "\nsent:\n"
                                            << Lines(sent);
    EXPECT_TRUE(IsSubsequence(deliberate, taken)) << "the server took every action the person meant, in order:\n"
                                                  << Lines(deliberate) << "\ntaken:\n"
                                                  << Lines(taken);
    EXPECT_TRUE(confirmed) << "the game closed from the result screen";
    EXPECT_GT(moves, 0) << "the person moved by tapping a lit place";
    EXPECT_TRUE(chatted) << "the chat field showed while the match ran";
    EXPECT_TRUE(std::any_of(transcript.begin(), transcript.end(), [](const std::string& l) {
        return l.find(ChatLine) != std::string::npos;
    })) << "the typed chat line came back from the server";
}

}  // namespace
}  // namespace yut::app
