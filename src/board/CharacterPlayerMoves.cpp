// The piece's movement as the board plays it: one step with its hop (or a snap), teleports, pieces of
// two players side by side on one place, and leaving the board.
#include <cmath>

#include "board/BoardMessageCodes.hpp"
#include "board/BoardObjects.hpp"
#include "board/CharacterPlayer.hpp"
#include "board/Place.hpp"
#include "engine/anim/SkeletonShaders.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/pool/EffectPool.hpp"
#include "engine/render/SkeletonRenderer.hpp"
#include "engine/tween/Tweens.hpp"
#include "wire/Codes.hpp"

namespace yut {

namespace {

using namespace board_codes;

constexpr double kStepDuration = 0.2;
// How far the arc of a step bends away from the straight line: √2 ⁄ 3 of the other axis' travel.
constexpr float kArc = 0.4714045f;
constexpr int kPathSubdivisions = 10;
constexpr float kPopScale = 1.15f;
constexpr double kPopDuration = 0.1;
// In the units of the board the piece stands on (BoardUnit).
constexpr float kSideBySide = 3.0f;
constexpr float kHopHeight = 3.0f;
constexpr double kHopDuration = 0.3;

}  // namespace

// ---- one step ------------------------------------------------------------------------------------

void CharacterPlayer::Move(int32_t to) {
    // Set before the place is looked up, so the position holds the new number even when the piece
    // leaves the board or no place is found.
    position = to;
    if (to == EXIT_POSITION) {
        Exist();
        return;
    }
    Place* place = FindPlace(to, kMoveUnit);
    if (!place) return;
    // The old place must release the piece before currentPlace is overwritten, or it would go on
    // listing a piece that has left.
    if (currentPlace) currentPlace->UserExit(this);
    currentPlace = place;
    place->UserEnter(this);
    SetAnimation("move", false);

    // The hop starts from where the piece really stands, which may be beside its place after
    // FindSamePlacePlayer has moved it aside.
    const glm::vec3 a = transform().position();
    const glm::vec3 b = place->transform().position();
    const glm::vec3 travel = b - a;
    // Normalizing a zero vector would divide by zero, so a step without travel gets a zero
    // direction.
    const glm::vec3 n = glm::length(travel) > 0.0f ? glm::normalize(travel) : glm::vec3(0.0f);
    // The midpoint is pushed along each axis by the travel on the other. From (0, 0) to (3, 0) it
    // becomes (1.5, 1.41): a sideways step bows upwards.
    const glm::vec3 arc{(a.x + b.x) / 2 + std::abs(b.y - a.y) * kArc, (a.y + b.y) / 2 + std::abs(b.x - a.x) * kArc,
                        b.z};

    // Face the way of travel, at the template's own size; the cancel marker turns back so that it
    // never shows mirrored.
    const bool right = a.x < b.x;
    // The skeleton faces left at rest, so a negative x scale turns it right. Taking the absolute
    // value first keeps two steps in the same direction from flipping it back.
    glm::vec3 scale = transform().localScale();
    scale.x = right ? -std::abs(scale.x) : std::abs(scale.x);
    transform().SetLocalScale(scale);
    if (cancelable) {
        glm::vec3 marker = cancelable->transform().localScale();
        marker.x = right ? -std::abs(marker.x) : std::abs(marker.x);
        cancelable->transform().SetLocalScale(marker);
    }

    engine::TweenHandle hop;
    // Steps that are more vertical than horizontal go straight; the rest, exact diagonals
    // included, follow the arc. Travel of (1, 3) goes straight, (3, 1) bends.
    if (std::abs(n.x) < std::abs(n.y)) {
        hop = engine::Tweens::Move(transform(), b, kStepDuration);
    } else {
        const glm::vec3 waypoints[] = {arc, b};
        hop = engine::Tweens::Path(transform(), waypoints, kStepDuration, engine::PathType::CatmullRom,
                                   engine::PathMode::Sidescroller2D, kPathSubdivisions);
    }
    // The callback keeps the place of this step, since currentPlace may have changed by the time
    // it runs. It holds plain pointers, so the piece and the place must both outlive the tween.
    hop.SetEase(engine::Ease::InOutBack).OnComplete([this, place] { Arrive(*place); });
}

void CharacterPlayer::Snap(int32_t to) {
    position = to;
    if (to == EXIT_POSITION) {
        // Off the board at once, with every passenger.
        for (const auto& passenger : groupedPlayers) {
            if (passenger) passenger->RemoveKey();
        }
        RemoveKey();
        if (currentPlace) currentPlace->UserExit(this);
        currentPlace = nullptr;
        engine::Destroy(gameObject());
        return;
    }
    Place* place = FindPlace(to, kMoveUnit);
    if (!place) return;
    if (currentPlace) currentPlace->UserExit(this);
    currentPlace = place;
    place->UserEnter(this);
    engine::Tweens::Kill(gameObject());
    transform().SetPosition(place->transform().position());
    FindSamePlacePlayer();
}

void CharacterPlayer::Arrive(Place& place) {
    PopPlace(place.gameObject());
    PlaySound(moveSound);
    FindSamePlacePlayer();
}

void CharacterPlayer::PopPlace(engine::Object& place) {
    // Starts from the stored scale and not from the current one, so pops that overlap do not add
    // up: each begins at 1.15 times the original and shrinks back to it.
    place.transform().SetLocalScale(placeOriginalScale * kPopScale);
    engine::Tweens::Scale(place.transform(), placeOriginalScale, kPopDuration).SetEase(engine::Ease::InOutBounce);
}

void CharacterPlayer::FindSamePlacePlayer() {
    CharacterPlayer* other = nullptr;
    for (const auto& [key, piece] : engine::Service<BoardObjects>().players) {
        if (piece && piece->position == position && piece->playerIndex != playerIndex && !piece->grouped)
            other = piece.get();
    }
    if (!other || stepsAhead > 0) return;
    // Along each piece's own x axis (its rotation, not its scale): they part sideways.
    transform().SetPosition(transform().position() +
                            transform().rotation() * glm::vec3(kSideBySide * BoardUnit(), 0, 0));
    other->transform().SetPosition(other->transform().position() +
                                   other->transform().rotation() * glm::vec3(-kSideBySide * other->BoardUnit(), 0, 0));
}

// ---- teleport ------------------------------------------------------------------------------------

void CharacterPlayer::Teleport(int32_t to) {
    Place* place = FindPlace(to, kTeleportUnit);
    if (!place) return;
    isTeleporting = true;
    engine::Log::Info("=====Teleport");
    position = to;
    SetAnimation("move", false);
    engine::EffectPool& effects = engine::EffectPool::Current();
    // Spawned before the jump to mark the point of departure; the second effect, after
    // SetPosition, marks the arrival.
    effects.Spawn("teleport", transform().position());
    transform().SetPosition(place->transform().position());
    effects.Spawn("teleport", transform().position());
    FindSamePlacePlayer();
}

// ---- leaving the board ---------------------------------------------------------------------------

void CharacterPlayer::Exist() {
    // The unit is off the board now; the hops and the fade are the piece's goodbye.
    RemoveKey();
    engine::EffectPool::Current().Spawn("finished", transform().position());
    SetAnimation("move", false);
    hopEnd_ = transform().position();
    hopTop_ = hopEnd_ + glm::vec3(0, kHopHeight * BoardUnit(), 0);
    Place* start = FindPlace(START_POSITION, kMoveUnit);
    hopPlace_ = start ? &start->gameObject() : nullptr;
    if (engine::SkeletonRenderer* renderer = SkeletonRenderer(); renderer && renderer->material) {
        renderer->material->shader = std::string(engine::kSkeletonTintShader);
    }
    for (const auto& passenger : groupedPlayers) {
        if (passenger) passenger->Exist();
    }
    if (currentPlace) currentPlace->UserExit(this);
    hopsDone_ = 0;
    const glm::vec3 waypoints[] = {hopTop_, hopEnd_};
    engine::Tweens::Path(transform(), waypoints, kHopDuration, engine::PathType::CatmullRom,
                         engine::PathMode::Sidescroller2D, kPathSubdivisions)
        .SetEase(engine::Ease::InOutBack)
        .OnComplete([this] { FinishHop(); });
}

// Ends both hops. The first landing brings the count to 1 and starts the same path again; the
// second brings it to 2, and only then, about 0.6 s after Exist, are the key removed and the fade
// flagged.
void CharacterPlayer::FinishHop() {
    ++hopsDone_;
    if (hopPlace_) PopPlace(*hopPlace_);
    PlaySound(moveSound);
    if (hopsDone_ == 1) {
        const glm::vec3 waypoints[] = {hopTop_, hopEnd_};
        engine::Tweens::Path(transform(), waypoints, kHopDuration, engine::PathType::CatmullRom,
                             engine::PathMode::Sidescroller2D, kPathSubdivisions)
            .SetEase(engine::Ease::InOutBack)
            .OnComplete([this] { FinishHop(); });
        return;
    }
    RemoveKey();
    fadeWithDestroy = true;
}

}  // namespace yut
