/*
 * Moves the throw result between its authored place and a spot beside a player's panel. The
 * message handlers and SlideAside just note the wanted place in pending_, and Update carries it
 * out. Going aside runs two tweens, kept in slide_ and shrink_, while the return is set at once;
 * both stop running tweens first. Awake must read the authored position before the first slide, as
 * BackToCentre restores it.
 */
#include "screens/ResultAside.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/RectTransform.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/ScreenSize.hpp"
#include "engine/ui/UiSystem.hpp"
#include "network/DataNotificationManager.hpp"
#include "screens/ProfileInfo.hpp"
#include "screens/ProfilePanels.hpp"
#include "wire/GameEnums.hpp"

namespace yut {

using Kestrane::Network::DataNotificationManager;
using Kestrane::Network::Int64ResponseData;
using Kestrane::Network::QuillmoorResponseCode;

namespace {
constexpr auto kPhaseCode = QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE;
constexpr auto kThrowResultCode = QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_THROW_YUT;

glm::vec2 CentreOf(const engine::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
}  // namespace

void ResultAside::Awake() {
    if (const auto* rect = gameObject().rectTransform()) authored_ = rect->anchoredPosition();
}

void ResultAside::Start() {
    Observe(DataNotificationManager<EventStateData>::GetInstance(), kPhaseCode, this).AddTo(*this);
    Observe(DataNotificationManager<std::vector<Int64ResponseData>>::GetInstance(), kThrowResultCode, this)
        .AddTo(*this);
}

std::optional<glm::vec2> ResultAside::AsidePosition(int gameIndex) const {
    const auto* rect = gameObject().rectTransform();
    const ProfilePanels* panels = engine::CurrentServices().Find<ProfilePanels>();
    if (rect == nullptr || panels == nullptr) return std::nullopt;
    // Slots are places on the screen, not game indices, so the panel is found by comparing its
    // member's index.
    for (int slot = 0; slot < ProfilePanels::kSlots; ++slot) {
        const ProfileInfo* panel = panels->At(slot);
        if (panel == nullptr || !panel->memberData || panel->memberData->gameIndex != gameIndex) continue;
        const auto* panelRect = panel->gameObject().rectTransform();
        const auto panelOnScreen = panelRect ? engine::UiSystem::ScreenRectOf(*panelRect) : std::nullopt;
        const auto hereOnScreen = engine::UiSystem::ScreenRectOf(*rect);
        // The height on the screen is the divisor of the next step, so a flat rectangle gives no
        // position.
        if (!panelOnScreen || !hereOnScreen || hereOnScreen->height <= 0) return std::nullopt;
        // Screen rectangles run downwards, anchored positions upwards, in canvas units.
        const float toCanvas = rect->rect().height * rect->localScale().y / hereOnScreen->height;
        glm::vec2 target = CentreOf(*panelOnScreen);
        const float middle = engine::ScreenSize::Current().y / 2;
        // Screen y grows downwards, so adding moves the target down from a panel in the upper
        // half, and subtracting moves it up from one in the lower half. besidePanel is in canvas
        // units and is divided to get screen units: with toCanvas 0.5, 140 becomes 280.
        target.y += target.y < middle ? besidePanel / toCanvas : -besidePanel / toCanvas;
        const glm::vec2 shift = (target - CentreOf(*hereOnScreen)) * toCanvas;
        // Scaling about the pivot moves the centre too: the centre lies (0.5 - pivot) × size × scale
        // from the pivot, at the scale now and at the scale aside.
        const glm::vec2 size{rect->rect().width, rect->rect().height};
        const glm::vec2 fromPivot = (glm::vec2(0.5f) - rect->pivot()) * size;
        // Example: width 200, pivot x 0, scale 1 going to 0.5. The centre lies 100 from the pivot
        // now and 50 afterwards, so the pivot has to move 50 further for the centre to land on the
        // target. A centred pivot gives 0. The x scale serves both axes, so the two must be equal.
        const glm::vec2 rescale = fromPivot * (rect->localScale().x - asideScale);
        return rect->anchoredPosition() + glm::vec2(shift.x, -shift.y) + rescale;
    }
    return std::nullopt;
}

// Messages may come many to a frame (a catch-up): only where the last one leaves the result counts,
// and the slide starts once, in the frame's update.
void ResultAside::OnMessageReceieved(int code, std::shared_ptr<EventStateData> data) {
    // Phases other than MOVE leave a waiting request as it is.
    if (code != CodeValue(kPhaseCode) || !data || data->state != GameState::MOVE) return;
    SlideAside(data->turnData.turnIndex);
}

void ResultAside::SlideAside(int gameIndex) {
    pending_ = Pending::Aside;
    asideOf_ = gameIndex;
}

void ResultAside::OnMessageReceieved(int code, std::shared_ptr<std::vector<Int64ResponseData>> data) {
    if (code != CodeValue(kThrowResultCode) || !data) return;
    pending_ = Pending::Centre;
}

void ResultAside::Update() {
    const Pending what = pending_;
    // Cleared before acting, so a request is tried once; if no panel shows the player, it is
    // dropped and the result stays where it is.
    pending_ = Pending::Nothing;
    if (what == Pending::Centre) BackToCentre();
    if (what != Pending::Aside) return;
    auto* rect = gameObject().rectTransform();
    const auto aside = AsidePosition(asideOf_);
    if (rect == nullptr || !aside) return;
    StopSliding();
    slide_ = engine::Tweens::AnchorPosition(*rect, *aside, slideSeconds);
    shrink_ = engine::Tweens::Scale(gameObject().transform(), glm::vec3(asideScale, asideScale, 1.0f), slideSeconds);
}

void ResultAside::StopSliding() {
    slide_.Kill();
    shrink_.Kill();
}

void ResultAside::BackToCentre() {
    // A tween still running would write over the position and scale set below.
    StopSliding();
    if (auto* rect = gameObject().rectTransform()) rect->SetAnchoredPosition(authored_);
    gameObject().transform().SetLocalScale(glm::vec3(1.0f));
}

}  // namespace yut
