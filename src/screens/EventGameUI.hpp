#pragma once
// The controller of the event game's main screen. It follows three reactive values of the game
// status and frames the match with them. The countdown is an act of the notice stage
// (match/NoticeStage.hpp) that gives way at once: whatever else comes to announce itself folds a
// countdown still running, and so does a throw result (30140), the one message the screen reads,
// even one that goes straight beside its thrower's panel (a fast match throws before the
// countdown is over).
//
//   no start data        the loading panel
//   start data           the intro: the board camera zooms, the four panels slide in one by one
//   + start player       the countdown: a box naming the first player, then 3, 2, 1 and a start
//                        mark, each popping in and out; anything else announced folds it
//   end data             once the board has played the last move out (at most kResultWaitCap
//                        later) the result screen shows, and the module leaves the room and
//                        disconnects
//
// Subscriptions, made on the first frame in this order (when one value satisfies several, their
// actions run in this order too):
//   1. start data, distinct: the loading panel shows exactly while there is none
//   2. start data, present: the intro
//   3. start data zipped with the start player (n-th with n-th), both present: the countdown
//   4. end data, distinct and present: the game end
// 2 and 3 end with the screen; 1 and 4 live as long as the status they watch.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/OwnedHandle.hpp"
#include "engine/core/Ref.hpp"
#include "engine/tween/Sequence.hpp"
#include "network/IDataObserver.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/GameRecords.hpp"

namespace engine {
class Camera;
class LocalizationParams;
class Object;
}  // namespace engine

namespace yut {

class ResultUI;

class EventGameUI : public engine::Component,
                    public Kestrane::Network::IDataObserver<std::vector<Kestrane::Network::Int64ResponseData>> {
public:
    static constexpr float kZoomedFieldOfView = 48;
    static constexpr double kGiveWaySeconds = 0.1;
    // The longest the result screen waits for the board to play the winning move out.
    static constexpr double kResultWaitCap = 3.0;

    engine::Ref<engine::Camera> placeCamera;
    engine::Ref<engine::Object> loadingPanel;
    engine::Ref<ResultUI> gameResult;
    engine::Ref<engine::Object> countdown;
    engine::Ref<engine::Object> nickNameBox;
    engine::Ref<engine::Object> num3, num2, num1;
    engine::Ref<engine::Object> start;
    engine::Ref<engine::LocalizationParams> localizationParams;  // "param1" of the nickname box's text

    void SetActiveLoading(bool value);
    // Builds and starts the countdown timeline (again from the start when called again: what is
    // left of an earlier one, its fold included, is stopped first).
    engine::Sequence InitSequence();

    void OnMessageReceieved(int code, std::shared_ptr<std::vector<Kestrane::Network::Int64ResponseData>> data) override;

protected:
    void Start() override;
    void Update() override;

private:
    void ShowResultWhenBoardIsDone();
    void LeaveTheRoom();
    void Intro();
    void CountdownStart(int startPlayer);
    void StopCountdown();
    // Another announcement wants the stage: the countdown folds away now.
    void FoldCountdown();

    engine::Sequence countdownTimeline_;
    engine::TweenHandle fold_;
    engine::OwnedHandle countdownAct_;  // on the notice stage while the countdown runs or folds
    std::shared_ptr<std::vector<EventEndData>> pendingResults_;  // the game end, not shown yet
    double resultWait_ = 0;
};

}  // namespace yut
