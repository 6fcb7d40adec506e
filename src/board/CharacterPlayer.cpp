// The piece's model and look: creation and naming, skeleton and skins, animations, the per-frame
// glow, fade, tap and slot following, the selectable state and the two messages that change the
// look or state (unit update, game state). Movement is in CharacterPlayerMoves.cpp, carrying,
// catching and removal in CharacterPlayerGroups.cpp.
#include "board/CharacterPlayer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/BoardObjects.hpp"
#include "board/JobArt.hpp"
#include "board/Place.hpp"
#include "board/StackBadge.hpp"
#include "board/TapPick.hpp"
#include "engine/anim/AnimationState.hpp"
#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/anim/SkeletonShaders.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/log/Log.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/pool/EffectPool.hpp"
#include "engine/render/SkeletonRenderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/Tweens.hpp"
#include "match/MatchState.hpp"
#include "match/SoundManager.hpp"
#include "network/DataNotificationManager.hpp"

namespace yut {

namespace {

using Kestrane::Network::DataNotificationManager;
using Kestrane::Network::Observe;
using Kestrane::Network::QuillmoorResponseCode;

// OnMessageReceieved gets its code as a plain int, so the enum value is converted once here for
// the comparison.
constexpr int kGameState = static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE);

// The skins of a seat; null for a seat that keeps the skeleton's own skin.
const char* JobSkin(int32_t seat) {
    // Even seats are blue and odd seats red, so seats 0 and 2 form one side and 1 and 3 the other,
    // the same pairing Spawn tests with a distance of two. A seat outside 0..3 gives null, and the
    // caller then leaves the skin name alone.
    static constexpr const char* kSkins[] = {"blue1", "red1", "blue2", "red2"};
    return seat >= 0 && seat < 4 ? kSkins[seat] : nullptr;
}
// The frog has one skin per colour, so the two seats of a side look the same: seats 0 and 2 both
// get "blue".
const char* FrogSkin(int32_t seat) {
    static constexpr const char* kSkins[] = {"blue", "red", "blue", "red"};
    return seat >= 0 && seat < 4 ? kSkins[seat] : nullptr;
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------------

void CharacterPlayer::Awake() {
    skeletonRenderer = gameObject().GetComponent<engine::SkeletonRenderer>();
    // Takes the size of the parent's vertical scale without its sign, so a flipped parent still
    // gives a positive unit. The next line turns zero or less into 1, which leaves the unit usable
    // as a factor or divisor.
    if (const engine::Transform* parent = transform().parent()) boardUnit_ = std::abs(parent->lossyScale().y);
    if (boardUnit_ <= 0.0f) boardUnit_ = 1.0f;
    groupedPlayers.clear();
    Observe(DataNotificationManager<EventStateData>::GetInstance(),
            QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE, this)
        .AddTo(*this);
}

// Sets position, indices and object name before it looks at the line-ups, so a piece without a
// record still has its identity and its key. The name must differ from piece to piece, because
// Update recognises a tap on this piece by it. Without a start place the piece stays where it was
// made.
void CharacterPlayer::Init(int32_t player, int32_t unit) {
    if (Place* start = FindPlace(START_POSITION, 0)) transform().SetPosition(start->transform().position());
    unitIndex = unit;
    playerIndex = player;
    gameObject().name = "Character_" + std::to_string(playerIndex) + "_" + std::to_string(unitIndex);

    // Holds its own share of the list, so that the reference into it below stays valid for the
    // rest of the method.
    const auto lineUps = engine::Service<MatchState>().newYear2020GameStartDatas.Value();
    // The order matters: the list and the player index are proven good before the last test reads
    // that player's units.
    if (!lineUps || playerIndex < 0 || static_cast<std::size_t>(playerIndex) >= lineUps->size() || unitIndex < 0 ||
        static_cast<std::size_t>(unitIndex) >= (*lineUps)[static_cast<std::size_t>(playerIndex)].units.size()) {
        engine::Log::Error("{}: the line-ups hold no unit {} of player {}; the piece has no look", gameObject().name,
                           unitIndex, playerIndex);
        return;
    }
    const NewYear2020UnitData& record =
        (*lineUps)[static_cast<std::size_t>(playerIndex)].units[static_cast<std::size_t>(unitIndex)];
    // Must come before SetSkeletonAsset, which picks the frog's skeleton or the job's by this
    // flag.
    if (HasFrogSkill(record.skills)) isFrog = true;
    SetSkeletonAsset(record.jobCode, playerIndex);
}

void CharacterPlayer::Spawn(const NewYear2020MoveData& moveData) {
    Init(moveData.unit.playerIndex, moveData.unit.index);
    // Marks the pieces of the user's side. For a user in seat 1 the test accepts -1, 1 and 3, and
    // as no seat is -1, that leaves seats 1 and 3. While the user's seat is unknown the layer
    // stays as it is.
    if (const auto me = MyGameIndex(); me && (playerIndex == *me - 2 || playerIndex == *me || playerIndex == *me + 2)) {
        gameObject().layer = kLocalTeamLayer;
    }
}

// Init must run first: it sets the indices and puts the piece on the start, and only then does
// Teleport take it to the destination. Unlike the other overload, this one does not set the layer
// itself.
void CharacterPlayer::Spawn(int32_t player, int32_t unit, int32_t destination) {
    Init(player, unit);
    Teleport(destination);
}

// ---- look ----------------------------------------------------------------------------------------

void CharacterPlayer::SetSkeletonAsset(int jobCode, int32_t seat) {
    // Each early return comes before the skeleton asset is replaced, so a failed lookup leaves the
    // old look whole.
    if (!skeletonAnimation) return;
    JobArt& art = engine::Service<JobArt>();
    // The code must name a job of the catalogue even for a frog, whose look is entry 4's.
    auto data = art.JobSkeletonData(jobCode);
    if (!data) {
        engine::Log::Error("{}: job code {} is outside the job catalogue; the piece keeps its look", gameObject().name,
                           jobCode);
        return;
    }
    if (isFrog) {
        data = art.JobSkeletonData(FROG_JOB_CODE);
        if (!data) {
            engine::Log::Error("{}: the job catalogue has no frog (entry {}); the piece keeps its look",
                               gameObject().name, FROG_JOB_CODE);
            return;
        }
        // Asset and skin name are set before Initialize, which builds the skeleton from them. The
        // animation comes last, since SetAnimation does nothing until the skeleton is valid.
        skeletonAnimation->skeletonDataAsset = std::move(data);
        if (const char* skin = FrogSkin(seat)) skeletonAnimation->initialSkinName = skin;
        skeletonAnimation->Initialize(true);
        SetAnimation("idle", true);
        return;
    }
    skeletonAnimation->skeletonDataAsset = std::move(data);
    if (const char* skin = JobSkin(seat)) skeletonAnimation->initialSkinName = skin;
    skeletonAnimation->Initialize(true);
}

// Reads track 0, the one SetAnimation plays on. The result is empty when there is no valid
// skeleton or nothing is playing; it is a view, so copy it to keep it.
std::string_view CharacterPlayer::CurrentAnimation() const {
    if (!skeletonAnimation || !skeletonAnimation->valid()) return {};
    const engine::TrackEntry* current = skeletonAnimation->state().GetCurrent(0);
    return current && current->animation ? current->animationName() : std::string_view{};
}

void CharacterPlayer::SetAnimation(std::string_view animationName, bool loop) {
    if (!skeletonAnimation || !skeletonAnimation->valid()) return;
    // Asking again for what already plays neither restarts it nor queues another idle, so callers
    // may repeat a request.
    if (CurrentAnimation() == animationName) return;
    engine::AnimationState& state = skeletonAnimation->state();
    // A frog plays idle whatever was asked for, a death included.
    if (isFrog) {
        state.SetAnimation(0, "idle", true);
        return;
    }
    state.SetAnimation(0, animationName, loop);
    // Idle is queued behind the animation so that the piece does not freeze on its last pose.
    // After "dead" nothing is queued, or the piece would stand up again.
    if (animationName != "dead") state.AddAnimation(0, "idle", true, 0);
}

// Looks the renderer up again while none is held, so it also serves callers that run before Awake
// or before the renderer is added.
engine::SkeletonRenderer* CharacterPlayer::SkeletonRenderer() {
    if (!skeletonRenderer) skeletonRenderer = gameObject().GetComponent<engine::SkeletonRenderer>();
    return skeletonRenderer.get();
}

engine::Material* CharacterPlayer::PieceMaterial() {
    engine::SkeletonRenderer* renderer = SkeletonRenderer();
    return renderer ? renderer->material.get() : nullptr;
}

void CharacterPlayer::SetSelectable(bool value) {
    // The box is fitted before the collider is switched on, so the first tap already meets the
    // current pose.
    if (value) FitTapBoxToBody();
    if (collider) collider->SetEnabled(value);
    if (selectUI) selectUI->SetActive(value);
    if (cancelable) cancelable->SetActive(false);
    if (value) {
        // Starts the glow from dark and rising; Update carries it on from these three values.
        overlayOn = true;
        opacity = 0;
        direction = 0.5f;
    } else {
        // Update stops writing the fill phase once overlayOn is false, so without this reset the
        // piece would keep the glow of its last frame.
        if (engine::Material* material = PieceMaterial()) material->SetFloat(engine::kFillPhase, 0.0f);
        overlayOn = false;
    }
}

namespace {
constexpr int kStackBadgeOrder = 8;  // over the piece (6) and the lit places (7)
}  // namespace

// The template's box is one size for every job and rises from the feet well above a small body,
// over the place beyond the piece; the box drawn around the posed pictures is what the person
// sees and taps. It keeps the template's depth.
bool CharacterPlayer::BodyBounds(glm::vec2& low, glm::vec2& high) {
    // On failure low and high are left untouched; RefreshStackBadge counts on that to keep its
    // default box.
    if (!skeletonAnimation || !skeletonAnimation->valid()) return false;
    const auto quads = skeletonAnimation->Quads();
    if (quads.empty()) return false;
    // The bounds start inside out, so the first corner replaces both. It has to be lowest(), as
    // min() is the smallest positive float and would spoil bounds that lie wholly below zero.
    low = glm::vec2(std::numeric_limits<float>::max());
    high = glm::vec2(std::numeric_limits<float>::lowest());
    for (const engine::SkeletonQuad& quad : quads) {
        for (const glm::vec2& corner : quad.skeletonPositions) {
            low = glm::min(low, corner);
            high = glm::max(high, corner);
        }
    }
    return true;
}

void CharacterPlayer::FitTapBoxToBody() {
    auto* box = dynamic_cast<engine::BoxCollider*>(collider);
    glm::vec2 low, high;
    if (!box || !BodyBounds(low, high)) return;
    // A body from (-0.6, 0.1) to (0.8, 2.1) gives a box of 1.4 by 2.0 centred on (0.1, 1.1).
    box->size = {high.x - low.x, high.y - low.y, box->size.z};
    box->center = {(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, box->center.z};
    // The marker's top meets the top of the body, whatever its height: over the head, and in view
    // over a tall piece on the board's far row, whose top nears the window's edge.
    if (selectUI) {
        // Stays zero for a marker without a picture, whose origin then sits at the body's top.
        // With a picture 0.8 high at scale 0.5, half the height is 0.2, so a body top of 2.1 puts
        // the marker at 1.9.
        float halfHeight = 0.0f;
        if (const auto* picture = selectUI->GetComponent<engine::SpriteRenderer>(); picture && picture->sprite) {
            halfHeight = picture->sprite->size().y * selectUI->transform().localScale().y * 0.5f;
        }
        selectUI->transform().SetLocalPosition({box->center.x, high.y - halfHeight, 0.0f});
    }
}

// ---- every frame ---------------------------------------------------------------------------------

void CharacterPlayer::Update() {
    const auto dt = static_cast<float>(engine::Time::deltaTime());
    if (overlayOn) {
        // The glow swings between 0 and 0.3 at 0.5 a second, 0.6 seconds each way. Clamping at the
        // ends matters: left at 0.31 after a long frame, a next step of 0.008 would still be above
        // 0.3 and turn the direction round again.
        opacity += dt * direction;
        if (opacity > 0.3f) {
            opacity = 0.3f;
            direction = -direction;
        } else if (opacity < 0.0f) {
            opacity = 0.0f;
            direction = -direction;
        }
        if (engine::Material* material = PieceMaterial()) material->SetFloat(engine::kFillPhase, opacity);
    }

    if (fadeWithDestroy) {
        // Alpha falls by half a unit a second, so a fade from 1 lasts two seconds. The key is
        // removed before the object is destroyed, and the return keeps the rest of the frame off a
        // piece that is going.
        tint.a -= 0.5f * dt;
        if (tint.a < 0.0f) {
            RemoveKey();
            engine::Destroy(gameObject());
            engine::Destroy(*this);
            return;
        }
        if (engine::Material* material = PieceMaterial()) material->SetColor(engine::kFillColor, tint);
    }

    const TapPick::Result& tap = TapPick::ThisFrame();
    // Every piece compares the frame's one tap with its own object name, so only the piece that
    // was hit reacts. A position of exactly (0, 0) does not count as a tap.
    if (tap.began && tap.position != glm::vec2(0.0f) && tap.hit && tap.hit->name == gameObject().name) OnClick();

    // Local zero is the parent's origin, so a grouped piece is drawn onto what it hangs under.
    // This waits while isMoving is set, so as not to pull against the move.
    if (grouped && !isMoving) engine::Tweens::MoveLocal(transform(), glm::vec3(0.0f), 0.3);
    RefreshStackBadge();
}

// A stack shows how many units it is: a badge at the front of the carrier's body, never mirrored
// when the piece faces the other way.
void CharacterPlayer::RefreshStackBadge() {
    // Counts the carrier itself, then the passengers that still exist: two living ones and one
    // destroyed make 3.
    int count = 1;
    for (const auto& passenger : groupedPlayers) {
        if (passenger) ++count;
    }
    // Picture and place are redone only when the count changes. The badge is made the first time a
    // stack forms, and later hidden instead of destroyed, so it can be used again.
    if (count != badgeCount_) {
        badgeCount_ = count;
        if (count > 1 && !stackBadge_) {
            engine::Object& badge = runtime().CreateObject("StackCount", &gameObject());
            badge.AddComponent<engine::SpriteRenderer>()->sortingOrder = kStackBadgeOrder;
            stackBadge_ = &badge;
        }
        if (stackBadge_) {
            auto* picture = stackBadge_->GetComponent<engine::SpriteRenderer>();
            picture->sprite = count > 1 ? engine::Service<StackBadge>().Picture(count) : nullptr;
            // Used when no body is posed yet: the badge then sits at x -0.5 and 60 percent of the
            // height, y 0.9.
            glm::vec2 low{-0.5f, 0.0f}, high{0.5f, 1.5f};
            BodyBounds(low, high);
            stackBadge_->transform().SetLocalPosition({low.x, low.y + 0.6f * (high.y - low.y), -0.01f});
            stackBadge_->SetActive(count > 1 && picture->sprite != nullptr);
        }
    }
    if (stackBadge_ && stackBadge_->activeSelf()) {
        // The badge inherits the piece's scale, so a piece mirrored with x -1 needs a badge of -1
        // as well: the two cancel and the digits read the right way round. This runs each frame
        // because the facing can change while the count does not.
        const float facing = transform().localScale().x < 0.0f ? -1.0f : 1.0f;
        stackBadge_->transform().SetLocalScale({facing, 1.0f, 1.0f});
    }
}

// ---- messages ------------------------------------------------------------------------------------

// The state has already taken the new record into the line-ups; the piece only changes its look.
void CharacterPlayer::SetFrog(bool frog, int jobCode, bool quiet) {
    // A repeated message stops here, so it neither rebuilds the skeleton nor replays the effect.
    // Effect and sound belong only to turning into a frog, and quiet leaves them out.
    if (frog == isFrog) return;
    isFrog = frog;
    SetSkeletonAsset(jobCode, playerIndex);
    if (!frog || quiet) return;
    engine::EffectPool::Current().Spawn("witch", transform().position());
    PlaySound(frogSound);
}

void CharacterPlayer::OnMessageReceieved(int code, std::shared_ptr<EventStateData> data) {
    if (code != kGameState || !data) return;
    // A grouped piece is left out because its carrier takes the tap for the whole stack; dead and
    // fading pieces can no longer be chosen.
    if (!grouped && !isDead && !fadeWithDestroy) {
        const auto me = MyGameIndex();
        if (me) {
            // A teammate's piece that carries one of the user's units must also be selectable, or
            // the user could not move that unit. Pieces that are neither the user's nor carry one
            // are left as they are.
            const bool carriesMine =
                std::any_of(groupedPlayers.begin(), groupedPlayers.end(),
                            [&](const engine::Ref<CharacterPlayer>& p) { return p && p->playerIndex == *me; });
            if (playerIndex == *me || carriesMine) SetSelectable(engine::Service<MatchState>().IsMyTurn());
        }
    }
    // Stands outside the test above, so grouped and dying pieces drop the flag too.
    if (data->state != GameState::TELEPORT) isTeleporting = false;
}

// ---- helpers -------------------------------------------------------------------------------------

void CharacterPlayer::PlaySound(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    if (auto* sound = SoundManager::Instance()) sound->Play(clip);
}

std::optional<int32_t> CharacterPlayer::MyGameIndex() const {
    const UserRoomMemberData* me = engine::Service<MatchState>().MyMemberData();
    if (!me) return std::nullopt;
    return me->gameIndex;
}

// An unknown number, a destroyed object and an object without a Place all end in the same logged
// null, so callers need one check. The code serves only the log; Init passes 0, having no message.
Place* CharacterPlayer::FindPlace(int32_t number, int code) const {
    const engine::Ref<engine::Object>* found = engine::Service<BoardObjects>().placeMap.Find(std::to_string(number));
    Place* place = found && *found ? (*found)->GetComponent<Place>() : nullptr;
    if (!place) {
        engine::Log::Error("{}: code {}: place number {} names no place of the board; the step is skipped",
                           gameObject().name, code, number);
    }
    return place;
}

CharacterPlayer* CharacterPlayer::FindPiece(const NewYear2020UnitData& unit, int code, const char* role) const {
    const engine::Ref<CharacterPlayer>* found = engine::Service<BoardObjects>().players.Find(UnitKey(unit));
    CharacterPlayer* piece = found ? found->get() : nullptr;
    // An entry can outlast its piece for a while, so a piece already on its way out counts as
    // missing. Callers get a live piece or null.
    if (!piece || piece->IsDestroyed() || piece->gameObject().isBeingDestroyed()) {
        engine::Log::Error("{}: code {}: the {} unit {} has no piece on the board; skipped", gameObject().name, code,
                           role, UnitKey(unit));
        return nullptr;
    }
    return piece;
}

// May run twice for one piece, from the end of its fade and again from OnDestroy. The second call
// finds nothing, or a new piece under the same key, whose entry must stay.
void CharacterPlayer::RemoveKey() {
    auto* objects = engine::CurrentServices().Find<BoardObjects>();
    if (!objects) return;
    const std::string key = UnitKey(playerIndex, unitIndex);
    // The entry is this piece's, or what is left of it once it has been destroyed.
    const engine::Ref<CharacterPlayer>* found = objects->players.Find(key);
    if (found && (found->get() == this || !*found)) objects->players.Remove(key);
}

void CharacterPlayer::OnDestroy() {
    // A piece destroyed with its carrier, or with the scene, must not stay behind in the
    // board's pieces as a dangling entry.
    RemoveKey();
}

}  // namespace yut
