/*
 * Frames a match from reactive match state: Start wires the subscriptions that lead to the intro,
 * the countdown and the result screen, and Update finishes what has to wait. The countdown is a
 * sequence whose pops chain further tweens outside it, so stopping it means killing both the
 * sequence and the tweens on the marks. Its booking on the notice stage is held until neither the
 * timeline nor the fold is active. End data is parked in pendingResults_ until the board settles
 * or the wait cap passes, then shown, after which the host bridge is told.
 */
#include "screens/EventGameUI.hpp"

#include "base/text/ShownText.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/locale/LocalizationParams.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/Tweens.hpp"
#include "match/MatchState.hpp"
#include "match/NoticeStage.hpp"
#include "network/DataNotificationManager.hpp"
#include "network/IHostBridge.hpp"
#include "screens/BoardPlayback.hpp"
#include "screens/ProfileInfo.hpp"
#include "screens/ProfilePanels.hpp"
#include "screens/ResultUI.hpp"
#include "wire/GameEnums.hpp"

namespace yut {

namespace {

using GameStartPtr = std::shared_ptr<MatchState::GameStartList>;
using EventEndPtr = std::shared_ptr<MatchState::EventEndList>;

// A scale tween that the sequence places at a time, then the follow-ups, each started when the
// one before completes (outside the sequence).
struct ScaleStep {
    engine::Ref<engine::Object> target;
    glm::vec3 to;
    double duration;
};

// An unassigned target yields an empty handle, which the callers test, so a missing mark loses its
// pop instead of being dereferenced.
engine::TweenHandle ScaleTween(const ScaleStep& step) {
    if (!step.target) return {};
    return engine::Tweens::Scale(step.target->transform(), step.to, step.duration);
}

// Starts steps[next..] one after another.
void RunFollowUps(std::shared_ptr<const std::vector<ScaleStep>> steps, std::size_t next) {
    // Each completion callback holds the shared step list, which keeps it alive until the last
    // step. A step without a target ends the chain, and the steps behind it do not run.
    if (next >= steps->size()) return;
    engine::TweenHandle tween = ScaleTween((*steps)[next]);
    if (!tween) return;
    tween.OnComplete([steps, next] { RunFollowUps(steps, next + 1); });
}

// Only `first` belongs to the sequence; the follow-ups run on their own after it. For num3 at 1.7,
// a zero-length tween sets scale 0.5, then 0.4 s up to 1 and 0.2 s down to 0 end at about 2.3,
// just after num2 appears at 2.25.
void InsertPop(engine::Sequence& sequence, double at, ScaleStep first, std::vector<ScaleStep> followUps) {
    engine::TweenHandle tween = ScaleTween(first);
    if (!tween) return;
    auto steps = std::make_shared<const std::vector<ScaleStep>>(std::move(followUps));
    tween.OnComplete([steps] { RunFollowUps(steps, 0); });
    sequence.Insert(at, tween);
}

glm::vec3 Uniform(float s) { return {s, s, s}; }
// Zero height with full width and depth, so the box folds to a line instead of shrinking to a
// point.
constexpr glm::vec3 kFlat{1, 0, 1};

}  // namespace

void EventGameUI::Start() {
    Kestrane::Network::Observe(
        Kestrane::Network::DataNotificationManager<std::vector<Kestrane::Network::Int64ResponseData>>::GetInstance(),
        Kestrane::Network::QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_THROW_YUT, this)
        .AddTo(*this);
    MatchState& state = engine::Service<MatchState>();
    state.newYear2020GameStartDatas.DistinctUntilChanged()
        .Subscribe([panel = loadingPanel](const GameStartPtr& lineups) {
            if (panel) panel->SetActive(lineups == nullptr);
        })
        .AddTo(*this);

    state.newYear2020GameStartDatas.Where([](const GameStartPtr& lineups) { return lineups != nullptr; })
        .Subscribe([this](const GameStartPtr&) { Intro(); })
        .AddTo(*this);

    // The presence test comes after the Zip, so a null start data or an empty start player still
    // uses up its place in the pairing.
    state.newYear2020GameStartDatas.Zip(state.startPlayer.AsObservable())
        .Where([](const std::pair<GameStartPtr, std::optional<int>>& pair) {
            return pair.first != nullptr && pair.second.has_value();
        })
        .Subscribe([this](const std::pair<GameStartPtr, std::optional<int>>& pair) { CountdownStart(*pair.second); })
        .AddTo(*this);

    // A new match shows none of the old one's results.
    state.match.Skip(1)
        .Subscribe([this](int) {
            // Dropping parked end data keeps Update from bringing up the old match's result during
            // the new one.
            pendingResults_.reset();
            if (gameResult) gameResult->gameObject().SetActive(false);
        })
        .AddTo(*this);

    state.eventEndDatas.DistinctUntilChanged()
        .Where([](const EventEndPtr& results) { return results != nullptr; })
        .Subscribe([this](const EventEndPtr& results) {
            if (!gameResult) engine::Log::Error("EventGameUI: no result screen for the game end");
            // Parked even without a result screen, because leaving the room depends on it too. The
            // direct call below shows the result at once when the board is already settled.
            pendingResults_ = results;
            resultWait_ = 0;
            ShowResultWhenBoardIsDone();
        })
        .AddTo(*this);
}

void EventGameUI::Update() {
    // The fold is checked as well as the timeline, so the stage is not given up while the box is
    // still folding away.
    if (countdownAct_ && !countdownTimeline_.IsActive() && !fold_.IsActive()) countdownAct_.Dispose();
    if (!pendingResults_) return;
    resultWait_ += engine::Time::deltaTime();
    ShowResultWhenBoardIsDone();
}

void EventGameUI::ShowResultWhenBoardIsDone() {
    if (!pendingResults_) return;
    BoardPlayback* playback = engine::CurrentServices().Find<BoardPlayback>();
    // No playback, or one without a `settled` callback, counts as settled, so the result is not
    // held back for a board that cannot answer.
    const bool settled = !playback || !playback->settled || playback->settled();
    // An unsettled board holds the result at a wait of 2.9 s but no longer at 3.0 s. `finish` is
    // then called in both cases, settled or timed out.
    if (!settled && resultWait_ < kResultWaitCap) return;
    if (playback && playback->finish) playback->finish();
    // The member is emptied before anything is shown, so a further call returns at the top and one
    // game end is handled once.
    const EventEndPtr results = std::move(pendingResults_);
    pendingResults_.reset();
    if (gameResult) {
        gameResult->gameObject().SetActive(true);
        gameResult->SetGameResult(*results);
    }
    LeaveTheRoom();
}

// The match is over: once its result is on screen the module leaves the room and disconnects.
void EventGameUI::LeaveTheRoom() {
    if (auto* bridge = engine::CurrentServices().Find<Kestrane::Network::IHostBridge>()) {
        bridge->OnGameEnd();
    } else {
        engine::Log::Error("[Singleton] HostHandlingManager is null");
    }
}

void EventGameUI::SetActiveLoading(bool value) {
    if (loadingPanel) loadingPanel->SetActive(value);
}

void EventGameUI::Intro() {
    if (countdown) countdown->SetActive(false);
    engine::Sequence intro = engine::Tweens::CreateSequence();
    if (placeCamera) intro.Insert(0.8, engine::Tweens::FieldOfView(*placeCamera, kZoomedFieldOfView, 0.25));
    // The partner's panel first, then the previous seat's, the next seat's and the user's own.
    constexpr struct {
        int slot;
        double at;
    } kSlides[] = {{0, 0.8}, {1, 0.9}, {3, 1.0}, {2, 1.1}};
    for (const auto& slide : kSlides) {
        // Start times are absolute, so a missing panel leaves a gap and does not shift the others.
        if (ProfileInfo* panel = engine::Service<ProfilePanels>().At(slide.slot)) {
            intro.Insert(slide.at, panel->SetPosition());
        } else {
            engine::Log::Warning("EventGameUI: no profile panel in slot {} to slide in", slide.slot);
        }
    }
}

void EventGameUI::CountdownStart(int startPlayer) {
    if (countdown) countdown->SetActive(true);
    if (localizationParams) {
        localizationParams->gameObject().SetActive(true);
        const auto room = engine::Service<MatchState>().roomDetailData;
        // The start player is a 0-based index into the room's user list: with four members, 0 to 3
        // pass, while -1 and 4 do not. A rejected index leaves the parameter as it was, and the
        // countdown still runs.
        if (room && startPlayer >= 0 && startPlayer < static_cast<int>(room->userList.size())) {
            localizationParams->SetParameterValue(
                "param1", base::ShownText::Name(room->userList[static_cast<std::size_t>(startPlayer)].userName));
        } else {
            engine::Log::Warning(
                "EventGameUI: start player {} is not in the room of {} members; the countdown names nobody",
                startPlayer, room ? room->userList.size() : 0);
        }
    }
    InitSequence();
}

// The result that just came is the news: a countdown still running folds away at once for it.
void EventGameUI::OnMessageReceieved(int code,
                                     std::shared_ptr<std::vector<Kestrane::Network::Int64ResponseData>> data) {
    if (code != CodeValue(Kestrane::Network::QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_THROW_YUT) || !data)
        return;
    FoldCountdown();
}

// What comes now is the news: a countdown still running folds away at once for it.
void EventGameUI::FoldCountdown() {
    // Once folded, the timeline is inactive, so a second announcement returns here and does not
    // restart the fold.
    if (!countdownTimeline_.IsActive()) return;
    // Stopping leaves the box's own scale alone, so the fold starts from whatever size the box had
    // reached.
    StopCountdown();
    if (countdown) fold_ = engine::Tweens::Scale(countdown->transform(), kFlat, kGiveWaySeconds);
}

// The pops' follow-ups run outside the timeline, on the marks themselves: they go with it.
void EventGameUI::StopCountdown() {
    countdownTimeline_.Kill();
    // The box is in this list too, which also ends a fold still running on it before a new
    // countdown sets its scale.
    for (const auto& mark : {countdown, nickNameBox, num3, num2, num1, start}) {
        if (mark) engine::Tweens::Kill(*mark);
    }
    // A killed pop would leave its mark half grown; zero hides it now and gives the next countdown
    // a clean start.
    for (const auto& mark : {nickNameBox, num3, num2, num1, start}) {
        if (mark) mark->transform().SetLocalScale(Uniform(0));
    }
}

engine::Sequence EventGameUI::InitSequence() {
    StopCountdown();
    // The earlier booking is released before the new one is made, so the two do not overlap on the
    // stage.
    countdownAct_.Dispose();
    NoticeStage::Act act;
    act.name = "countdown";
    act.leave = kGiveWaySeconds;
    act.giveWay = [this] { FoldCountdown(); };
    countdownAct_ = engine::Service<NoticeStage>().Book(std::move(act));
    if (countdown) countdown->transform().SetLocalScale(kFlat);
    engine::Sequence timeline = engine::Tweens::CreateSequence();
    countdownTimeline_ = timeline;
    // The height overshoots to 1.05 before settling at 1, while the width stays at 1 throughout.
    InsertPop(timeline, 1.1, {countdown, kFlat, 0}, {{countdown, {1, 1.05f, 1}, 0.2}, {countdown, Uniform(1), 0.1}});
    InsertPop(timeline, 1.3, {nickNameBox, Uniform(0.5f), 0},
              {{nickNameBox, Uniform(1.05f), 0.2}, {nickNameBox, Uniform(1), 0.1}});
    InsertPop(timeline, 1.7, {num3, Uniform(0.5f), 0}, {{num3, Uniform(1), 0.4}, {num3, Uniform(0), 0.2}});
    InsertPop(timeline, 2.25, {num2, Uniform(0.5f), 0}, {{num2, Uniform(1), 0.4}, {num2, Uniform(0), 0.2}});
    // This chain also brings in the start mark: num1 grows until 3.0 and is gone by 3.2, then
    // `start` is set to 0.5 and reaches 1 at about 3.4. It then holds until the closing tween at
    // 3.85.
    InsertPop(timeline, 2.7, {num1, Uniform(0.5f), 0},
              {{num1, Uniform(1), 0.3}, {num1, Uniform(0), 0.2}, {start, Uniform(0.5f), 0}, {start, Uniform(1), 0.2}});
    // The closing tweens sit in the timeline itself. The pops count there with zero length, so
    // without these two it would end at 2.7 with follow-ups still playing; the fold of the box
    // carries it to 3.9 + 0.1 = 4.0.
    if (start) timeline.Insert(3.85, engine::Tweens::Scale(start->transform(), Uniform(0), 0.15));
    if (countdown) timeline.Insert(3.9, engine::Tweens::Scale(countdown->transform(), kFlat, 0.1));
    return timeline;
}

}  // namespace yut
