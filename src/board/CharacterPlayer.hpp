#pragma once
// One game piece: unit `unitIndex` of the player in seat `playerIndex`, drawn as its job's
// animated skeleton in its seat's skin. The board (BoardController) makes it from the piece
// template when it plays the unit's first move or teleport and lists it under the unit key
// ("2_1") in BoardObjects; the piece takes that key out itself when it is caught or leaves the
// board, and then plays its end (the dead pose, or the finishing hops and the fade) unlisted.
//
// The piece does not read the server's board messages: the board plays the match state's
// journal in message order and calls the piece's steps (Move, or Snap when the board is behind),
// teleports, carries, catches and frog curses, so the pieces always end where the state has them.
// Game states (30102: the selectable look on the user's turn) act at once. Every frame the piece
// pulses its glow while selectable, fades out after leaving the board, checks taps on itself and,
// while carried, draws itself onto its carry slot.
//
// A step that cannot be played (a place number with no place, a unit with no piece, a job outside
// the catalogue) is logged with its code and value and skipped.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "match/MatchState.hpp"
#include "network/IDataObserver.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/GameRecords.hpp"

namespace engine {
class Collider;
class Material;
class Object;
class SkeletonAnimation;
class SkeletonRenderer;
}  // namespace engine

namespace yut {

class Place;

class CharacterPlayer : public engine::Component, public Kestrane::Network::IDataObserver<EventStateData> {
public:
    // The render and physics layer of the user's team's pieces.
    static constexpr int kLocalTeamLayer = 8;

    // ---- layout (set by the piece template)
    engine::SkeletonAnimation* skeletonAnimation = nullptr;
    engine::Collider* collider = nullptr;
    engine::Object* selectUI = nullptr;
    engine::Object* cancelable = nullptr;
    std::vector<engine::Object*> groupingSlots;
    // ---- state
    std::vector<engine::Ref<CharacterPlayer>> groupedPlayers;
    glm::vec4 tint{1.0f};
    engine::AudioClipPtr moveSound;
    engine::AudioClipPtr frogSound;
    engine::AudioClipPtr killSound;
    engine::AudioClipPtr carrySound;
    engine::Ref<engine::SkeletonRenderer> skeletonRenderer;
    Place* currentPlace = nullptr;
    glm::vec3 placeOriginalScale{1.586f};
    float opacity = 0;
    float direction = 0.5f;
    bool isFrog = false;
    // Set by a teleport until a game state other than 303. The server decides catches: the mark
    // does not keep the piece from dying.
    bool isTeleporting = false;
    // The board is playing a move's steps with this piece.
    bool isMoving = false;
    bool overlayOn = false;
    bool grouped = false;
    bool fadeWithDestroy = false;
    // Caught: the piece plays its dead pose until it is destroyed.
    bool isDead = false;
    int32_t unitIndex = 0;
    int32_t playerIndex = 0;
    int32_t position = 40;
    // Steps of the move being played still to come after this one (set by the board): pieces
    // part side by side only where a move ends.
    int32_t stepsAhead = 0;

    // ---- model and appearance
    void Init(int32_t playerIndex, int32_t unitIndex);
    // Made for a move: on the local team's layer when it is one of the user's team.
    void Spawn(const NewYear2020MoveData& moveData);
    // Made for a teleport: put on the place at once.
    void Spawn(int32_t playerIndex, int32_t unitIndex, int32_t position);
    void SetSkeletonAsset(int jobCode, int32_t playerIndex);
    void SetAnimation(std::string_view animationName, bool loop);
    // On: the glow pulses and the tap box, fitted to the body as it stands now, takes taps.
    void SetSelectable(bool value);
    bool Equals(const NewYear2020UnitData& unit) const {
        return playerIndex == unit.playerIndex && unitIndex == unit.index;
    }
    // The skeleton's renderer, fetched again from the piece object if it is gone.
    engine::SkeletonRenderer* SkeletonRenderer();
    // The name of the animation track 0 plays, empty when none.
    std::string_view CurrentAnimation() const;
    // One unit of the board the piece was made on, in world units: the scale of the object the
    // piece was made under. Pieces part and hop by distances in board units, so a board laid
    // out at any size on the table plays alike.
    float BoardUnit() const { return boardUnit_; }

    // ---- movement
    // One step with its hop (0.2 s); the board waits 0.25 s before the next.
    void Move(int32_t position);
    // The same step without animation: the piece stands on the place at once (or leaves the
    // board at once for EXIT_POSITION).
    void Snap(int32_t position);
    void Teleport(int32_t position);
    void FindSamePlacePlayer();
    void Exist();

    // ---- grouping, catching and removal
    // [carrier, carried]: this piece takes the carried piece and its passengers; `snap` puts
    // them on their slots at once.
    void CarryUnit(const std::vector<NewYear2020UnitData>& data, bool snap = false);
    void CatchUnit(const std::vector<NewYear2020UnitData>& data);
    void Die();
    // The frog curse comes (with its effect and sound unless `quiet`) or goes.
    void SetFrog(bool frog, int jobCode, bool quiet = false);
    void OnClick();

    // ---- messages
    void OnMessageReceieved(int code, std::shared_ptr<EventStateData> data) override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Takes this piece's key out of the board's pieces, if it still names this piece.
    void RemoveKey();

private:
    // The posed pictures' extent in the piece's own units; false without a skeleton.
    bool BodyBounds(glm::vec2& low, glm::vec2& high);
    void FitTapBoxToBody();
    void RefreshStackBadge();
    // The arrival of a step on `place`: the place pops, the step sounds, pieces side by side part.
    void Arrive(Place& place);
    // The end of one of the two finishing hops.
    void FinishHop();
    void PopPlace(engine::Object& place);
    void PlaySound(const engine::AudioClipPtr& clip);
    // Shows the user's unit button again (the unit is off the board).
    void GiveUnitButtonBack();
    Place* FindPlace(int32_t number, int code) const;
    CharacterPlayer* FindPiece(const NewYear2020UnitData& unit, int code, const char* role) const;
    engine::Material* PieceMaterial();
    std::optional<int32_t> MyGameIndex() const;

    float boardUnit_ = 1.0f;
    // The finishing hops: where the piece lands, the top of the hop, the place that pops.
    glm::vec3 hopEnd_{0.0f};
    glm::vec3 hopTop_{0.0f};
    engine::Object* hopPlace_ = nullptr;
    int hopsDone_ = 0;
    // The "×N" badge of a stack; made when the piece first carries another.
    engine::Ref<engine::Object> stackBadge_;
    int badgeCount_ = 1;
};

}  // namespace yut
