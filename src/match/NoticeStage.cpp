#include "match/NoticeStage.hpp"

#include <algorithm>

#include "engine/core/Runtime.hpp"
#include "match/MatchState.hpp"

namespace yut {

namespace {
// Frame times are sums of frame steps: a time that should meet a bound exactly may miss it by a
// rounding.
constexpr double kSlack = 1e-6;
// More changes than any frame's messages could make: a callback that keeps booking and ending
// acts in a ring cannot hold the frame.
constexpr int kMostChangesAFrame = 256;
}  // namespace

NoticeStage::NoticeStage(engine::Runtime& runtime) : runtime_(runtime) {
    hook_ = runtime.AddHook(
        engine::FramePhase::Frame, [this] { Run(); }, engine::HookPriority::Timers);
}

NoticeStage::~NoticeStage() = default;

engine::OwnedHandle NoticeStage::Book(Act act) {
    const uint64_t id = nextId_++;
    const double now = runtime_.time();
    waiting_.push_back({id, std::move(act), now, std::max(now, LeadInOnStage())});
    std::weak_ptr<int> life = life_;
    return engine::OwnedHandle(
        [this, life, id] {
            if (life.lock()) End(id);
        },
        life);
}

std::vector<std::string> NoticeStage::Waiting() const {
    std::vector<std::string> names;
    for (const Booking& booking : waiting_) names.push_back(booking.act.name);
    return names;
}

void NoticeStage::Run() {
    const double now = runtime_.time();
    for (int changes = 0; changes < kMostChangesAFrame && Settle(now); ++changes) {
    }
}

// One step toward what the rules want now; false when there is nothing to do. A callback may book,
// end or drop acts, so each step starts from the stage as it is.
bool NoticeStage::Settle(double now) {
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
        if (it->act.firm) continue;
        if (now - it->waitsFrom > kMaxWait + kSlack || TurnIsOver(it->act)) {
            Drop(it);
            return true;
        }
    }
    const std::optional<double> firmDue = FirmDue();
    if (on_) {
        if (on_->askedToGo) return false;
        const Act& act = on_->act;
        const bool pressed = !waiting_.empty() || TurnIsOver(act);
        const bool hadLeast = now - on_->onSince >= act.least - kSlack;
        const bool firmIsNear = firmDue && now + act.leave >= *firmDue - kSlack;
        if (!firmIsNear && !(pressed && hadLeast)) return false;
        on_->askedToGo = true;
        // A copy: giving way usually ends the act, and with it the booking that holds the callback.
        if (auto giveWay = act.giveWay) giveWay();
        return true;
    }
    if (waiting_.empty()) return false;
    const Act& next = waiting_.front().act;
    if (!next.firm && firmDue && now + next.least + next.leave > *firmDue + kSlack) {
        Drop(waiting_.begin());
        return true;
    }
    on_ = std::move(waiting_.front());
    waiting_.pop_front();
    on_->onSince = now;
    for (Booking& booking : waiting_) booking.waitsFrom = std::max(booking.waitsFrom, LeadInOnStage());
    // Copies: whoever hears of the change may end the act.
    const auto onStage = on_->act.onStage;
    showing.SetValue(on_->act.name);
    if (onStage) onStage();
    return true;
}

void NoticeStage::End(uint64_t id) {
    if (on_ && on_->id == id) {
        on_.reset();
        showing.SetValue("");
        return;
    }
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
        if (it->id == id) {
            waiting_.erase(it);
            return;
        }
    }
}

void NoticeStage::Drop(std::deque<Booking>::iterator at) {
    auto dropped = std::move(at->act.dropped);
    waiting_.erase(at);
    if (dropped) dropped();
}

bool NoticeStage::TurnIsOver(const Act& act) const {
    if (act.turn < 0) return false;
    const auto* state = runtime_.services().Find<MatchState>();
    return state && state->currentTurn.Value() != act.turn;
}

double NoticeStage::LeadInOnStage() const { return on_ && on_->act.firm ? on_->bookedAt + on_->act.leadIn : 0.0; }

std::optional<double> NoticeStage::FirmDue() const {
    for (const Booking& booking : waiting_) {
        if (booking.act.firm) return booking.bookedAt + booking.act.leadIn;
    }
    return std::nullopt;
}

}  // namespace yut
