/*
 * Runs the throw phase on the client: a power gauge charges while the pointer is held, its value
 * goes to the server on release, and the sticks fly once the server's result arrives. A game state
 * message opens or closes the phase, and the throw message brings the result. The observable
 * values userEnabled, isReady, yutEnabled and powerGauge link the steps, with subscriptions made
 * in Start switching the objects and refreshing the bar. Update moves the gauge before it samples
 * the pointer, then counts down to hiding the result and to freeing the centre of the screen.
 */
#include "game/YutThrowController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/locale/Localization.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/tween/TweenAnimation.hpp"
#include "engine/ui/Image.hpp"
#include "game/NewYearGameStatusManager.hpp"
#include "game/Yut.hpp"
#include "game/YutFaces.hpp"
#include "match/MatchState.hpp"
#include "match/NoticeStage.hpp"
#include "match/SoundManager.hpp"
#include "network/DataNotificationManager.hpp"
#include "network/SocketManager.hpp"
#include "screens/ResultAside.hpp"

namespace yut {

namespace {

using Kestrane::Network::DataNotificationManager;
using Kestrane::Network::QuillmoorRequestCode;
using Kestrane::Network::QuillmoorResponseCode;

constexpr int kStateCode = static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE);
constexpr int kThrowCode = static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_THROW_YUT);

// A result without a key falls back to its number, so the term built from it still shows which
// value arrived.
std::string ResultName(YutResult result) {
    const char* key = KeyOf(result);
    return key ? key : std::to_string(static_cast<int32_t>(result));
}

void SetScale(engine::Image* image, float scale) {
    if (image) image->gameObject().transform().SetLocalScale(glm::vec3(scale));
}

}  // namespace

std::string YutThrowController::ResultImageTerm(YutResult result) {
    return "윷놀이/dice_result_" + ResultName(result) + "_image";
}

std::string YutThrowController::ResultSpaceImageTerm(YutResult result) {
    return "윷놀이/dice_result_space_" + ResultName(result) + "_image";
}

// The translation of the term names the sprite, so each language can have its own picture of the
// result.
std::string YutThrowController::SpritePath(const std::string& term) {
    return "DiceText/" + engine::Localization::GetTranslation(term);
}

// Values 1 to 5 have a sound of their own; anything else, negative values included, shares slot 0.
int YutThrowController::ResultSoundIndex(YutResult result) {
    const auto value = static_cast<int32_t>(result);
    return value >= 1 && value <= 5 ? value : 0;
}

void YutThrowController::Awake() {
    SetScale(yutResultImage, 0.0f);
    SetScale(yutResultSpaceImage, 0.0f);
}

// The lambdas hold this, so every subscription is tied to the component with AddTo.
void YutThrowController::Start() {
    Observe(DataNotificationManager<EventStateData>::GetInstance(), kStateCode, this).AddTo(*this);
    Observe(DataNotificationManager<std::vector<Int64ResponseData>>::GetInstance(), kThrowCode, this).AddTo(*this);

    powerGauge.Subscribe([this](float) { UpdateUI(); }).AddTo(*this);
    // The gauge's own motion is in Update (ChargeGauge): every frame while charging.
    powerGauge
        .Subscribe([this](float v) {
            // Turns the gauge round at either end. The sign test keeps it from turning back again:
            // at 0 with direction already positive nothing changes. It also sends the gauge
            // upwards when a new phase sets it to 0 during a fall.
            if ((v <= 0.0f && direction < 0.0f) || (v >= maxGauge && direction > 0.0f)) direction = -direction;
        })
        .AddTo(*this);
    userEnabled
        .Subscribe([this](bool shown) {
            if (yutUI) yutUI->SetActive(shown);
        })
        .AddTo(*this);
    yutEnabled
        .Subscribe([this](bool shown) {
            if (yutObject) yutObject->SetActive(shown);
        })
        .AddTo(*this);
    YutStream.Delay(kSoundDelay).Subscribe([this](const YutResult& result) { PlayResultSound(result); }).AddTo(*this);
    // The match is over: the last throw's result and the sticks go, rather than show beside the
    // result screen.
    engine::Service<MatchState>()
        .eventEndDatas.Where([](const std::shared_ptr<MatchState::EventEndList>& end) { return end != nullptr; })
        .Subscribe([this](const std::shared_ptr<MatchState::EventEndList>&) {
            // Cancels the countdown, which would otherwise hide everything a second time.
            hideOn = false;
            HideYut();
        })
        .AddTo(*this);
    started_ = true;
}

void YutThrowController::Update() {
    if (!started_) return;
    const double dt = engine::Time::deltaTime();
    ChargeGauge(dt);
    SamplePointer();
    CountDown(static_cast<float>(dt));
    // HideYut may have freed the centre just before, in CountDown; the timer is then empty and
    // nothing is left to do.
    if (leavingCentre_ && (*leavingCentre_ -= dt) <= 0) LeaveCentre();
}

void YutThrowController::ChargeGauge(double dt) {
    if (isReady.Value()) return;
    // Fastest in the middle (800 a second at 50), slowest at the ends (300 a second). Worked in
    // double: one frame of 0.02 s from 0 is 6, not 5.9999995, once the fraction is cut off.
    const double g = powerGauge.Value();
    // The factor runs from 30 at 0 and 100 to 80 at 50, and direction supplies both sign and
    // scale: with 10, a frame of 0.02 s at 50 adds 80 * 10 * 0.02 = 16. The clamp below makes the
    // value land exactly on an end, where the subscription in Start reverses it.
    const double next = g + (80.0 - std::abs(g - 50.0)) * (direction * dt);
    powerGauge.SetValue(static_cast<float>(std::max(0.0, std::min(static_cast<double>(maxGauge), next))));
}

// Holding charges and letting go throws. ChargeGauge has already run this frame, so the frame of
// the press adds nothing and the frame of the release still counts.
void YutThrowController::SamplePointer() {
    const bool held = engine::Input::GetMouseButton(0);
    if (userEnabled.Value() && readySample_ != held) {
        readySample_ = held;
        // On release this stops the gauge before ThrowYut reads it below.
        isReady.SetValue(!held);
    }
    if (throwSample_ != held) {
        // Sampled outside the user's turn as well, so a release that happened before the turn is
        // not taken for a throw once it begins.
        throwSample_ = held;
        if (userEnabled.Value() && !held) ThrowYut();
    }
}

void YutThrowController::CountDown(float dt) {
    if (!hideOn) return;
    lifetime -= dt;
    if (lifetime > 0.0f) return;
    hideOn = false;
    HideYut();
}

void YutThrowController::OnMessageReceieved(int code, std::shared_ptr<EventStateData> data) {
    if (code != kStateCode || !data) return;
    // A new phase: the result has moved aside (301) or is old news.
    LeaveCentre();
    if (data->state == GameState::THROW) {
        ShowYut(*data);
    } else {
        LetGoOfThrow();
    }
}

void YutThrowController::OnMessageReceieved(int code, std::shared_ptr<std::vector<Int64ResponseData>> data) {
    if (code != kThrowCode || !data) return;
    if (data->size() < 2) {
        // The server always sends the thrower and the result; a shorter list is a protocol error.
        engine::Log::Error("Throw result {} carries {} value(s), not the thrower and the result; it is skipped", code,
                           data->size());
        return;
    }
    // Every client shows every throw: the thrower (element 0) is not consulted.
    const auto result = static_cast<YutResult>(static_cast<int32_t>((*data)[1].value));
    // The throw is made, by the user or by the server for a user whose time ran out.
    LetGoOfThrow();
    ApplyYut(result);
    TakeCentre(static_cast<int>((*data)[0].value));
    YutStream.OnNext(result);
}

// Books the centre of the screen for the result. The minimum stay starts counting once the image
// has appeared, so the pop's delay is added to kSeenAtCentre. When asked to give way, the result
// slides aside and Update frees the centre after slideSeconds; with no ResultAside it is freed at
// once.
void YutThrowController::TakeCentre(int thrower) {
    LeaveCentre();
    NoticeStage::Act act;
    act.name = "throw result";
    act.firm = true;
    act.leadIn = ResultAppearDelay();
    act.least = act.leadIn + kSeenAtCentre;
    const ResultAside* aside = Aside();
    act.leave = aside ? aside->slideSeconds : 0.0;
    act.giveWay = [this, thrower] {
        // Looked up again, since this runs later than the booking.
        ResultAside* aside = Aside();
        if (!aside) {
            LeaveCentre();
            return;
        }
        // The centre is free once the result has slid away.
        aside->SlideAside(thrower);
        leavingCentre_ = aside->slideSeconds;
    };
    centre_ = engine::Service<NoticeStage>().Book(std::move(act));
}

// Ends the booking and any slide countdown together, so an old timer cannot release a later
// booking.
void YutThrowController::LeaveCentre() {
    centre_.Dispose();
    leavingCentre_.reset();
}

ResultAside* YutThrowController::Aside() const {
    engine::Object* holder = yutResultImage ? yutResultImage->gameObject().parent() : nullptr;
    return holder ? holder->GetComponent<ResultAside>() : nullptr;
}

void YutThrowController::ShowYut(const EventStateData& data) {
    yutEnabled.SetValue(true);
    powerGauge.SetValue(0.0f);
    // A countdown left from the previous throw would hide the sticks in the middle of this phase.
    hideOn = false;
    for (Yut* y : yuts) {
        if (y) y->Reset();
    }
    auto* status = NewYearGameStatusManager::Instance();
    const UserRoomMemberData* me = status ? status->MyMemberData() : nullptr;
    // The user may throw only when not just watching, when their member data is known and when the
    // turn is theirs.
    userEnabled.SetValue(!watchOnly && me && me->gameIndex == data.turnData.turnIndex);
}

void YutThrowController::ThrowYut() {
    // Closed before the request goes out, so one phase sends one throw. The gauge loses its
    // fraction: 57.9 is sent as 57.
    userEnabled.SetValue(false);
    const auto gauge = static_cast<int>(powerGauge.Value());
    auto* socket = Kestrane::Network::SocketManager::Instance();
    if (!socket) return;
    socket->Request(QuillmoorRequestCode::REQUEST_CODE_EVENT_ACTION, {"0", std::to_string(gauge)});
}

void YutThrowController::LetGoOfThrow() {
    userEnabled.SetValue(false);
    // Stops the gauge even if the pointer is still held, as when the server throws for the user.
    isReady.SetValue(true);
    // A hold that goes on is sampled afresh in the user's next throw phase.
    readySample_.reset();
}

void YutThrowController::ApplyYut(YutResult result) {
    if (!soundSources.empty()) {
        // The pick is used directly as an index, so it relies on the integer Range leaving out its
        // upper bound.
        const auto pick = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(soundSources.size())));
        if (auto* sound = SoundManager::Instance()) sound->Play(soundSources[pick]);
    }
    ShowImage(yutResultImage, ResultImageTerm(result));
    if (result != YutResult::NAK) {
        ShowImage(yutResultSpaceImage, ResultSpaceImageTerm(result));
    } else if (yutResultSpaceImage) {
        // A NAK has no space image, and one from an earlier throw may still be showing.
        yutResultSpaceImage->gameObject().SetActive(false);
    }
    hideOn = true;
    lifetime = kHideAfter + ResultAppearDelay();
    // There are four faces, so yuts may hold no more than four entries; empty ones are skipped.
    const YutFaces faces = YutFaces::For(result);
    for (std::size_t i = 0; i < yuts.size(); ++i) {
        if (yuts[i]) yuts[i]->ThrowYut(faces.faces[i], faces.isFall[i]);
    }
}

// The longest delay among the image's tween tracks: delays of 0.2 and 0.5 give 0.5. Without an
// image it is 0.
float YutThrowController::ResultAppearDelay() const {
    double delay = 0.0;
    if (yutResultImage) {
        for (const auto* pop : yutResultImage->gameObject().GetComponents<engine::TweenAnimation>()) {
            for (const auto& track : pop->tweens) delay = std::max(delay, track.delay);
        }
    }
    return static_cast<float>(delay);
}

void YutThrowController::ShowImage(engine::Image* image, const std::string& term) {
    if (!image) return;
    image->sprite = engine::Resources::Load<engine::Sprite>(SpritePath(term));
    engine::Object& object = image->gameObject();
    // Scaled to zero before it is activated, so the image does not flash up at the size its last
    // showing left.
    object.transform().SetLocalScale(glm::vec3(0.0f));
    object.SetActive(true);
    for (auto* pop : object.GetComponents<engine::TweenAnimation>()) pop->Restart();
}

void YutThrowController::HideYut() {
    LeaveCentre();
    if (yutResultImage) yutResultImage->gameObject().SetActive(false);
    if (yutResultSpaceImage) yutResultSpaceImage->gameObject().SetActive(false);
    yutEnabled.SetValue(false);
    powerGauge.SetValue(0.0f);
}

void YutThrowController::UpdateUI() {
    // The bar takes a fraction: 25 of 100 fills a quarter. A maxGauge of 0 would divide by zero,
    // so the bar is then left alone.
    if (barFillContent && maxGauge > 0.0f) barFillContent->fillAmount = powerGauge.Value() / maxGauge;
}

void YutThrowController::PlayResultSound(YutResult result) {
    // The index runs from 0 to 5, so yutResultSounds needs six slots; an empty one stays silent.
    const engine::AudioClipPtr& clip = yutResultSounds[static_cast<std::size_t>(ResultSoundIndex(result))];
    if (!clip) return;
    if (auto* sound = SoundManager::Instance()) sound->Play(clip);
}

}  // namespace yut

YUT_COMPONENT(yut::YutThrowController, yutObject, yutUI, yutResultImage, yutResultSpaceImage, barFillContent, yuts,
              soundSources, yutResultSounds, direction, hideOn, lifetime, maxGauge);
