#pragma once
// One game piece: unit `unitIndex` of the player in seat `playerIndex`, drawn as its job's
// animated skeleton in its seat's skin. The game status manager makes it from the piece template
// on the unit's first move or teleport and keeps it under the unit key ("2_1"); the piece removes
// that key itself when it dies or leaves the board.
//
// The piece plays what the server says about its unit, in order. Moves and teleports are queued
// and played by the step loop (a routine started by the first move or carry): every queued step
// first, one hop each 0.25 s, then at most one teleport, one catch and one carry per frame, in
// that order:
//
//   30141 move ─► moveQueue ─┐
//   30147 teleport ─► teleportQueue ─┤   MoveQueue(): steps ... then teleport, catch, carry
//   status manager ─► catchQueue ────┤
//   30142 grouping ─► carryQueue ────┘
//
// Unit updates (30146, the frog curse) and game states (30102, the selectable look on the user's
// turn, the end of a teleport's protection) act at once. Every frame the piece pulses its glow
// while selectable, fades out after leaving the board, checks taps on itself and, while carried,
// draws itself onto its carry slot.
//
// A message that cannot be played (a place number with no place, a list too short, a unit with
// no piece, a job outside the catalogue) is logged with its code and value and skipped; the step
// loop keeps running for the later ones.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "board/Fifo.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "network/IDataObserver.hpp"
#include "network/wire/CommonRecords.hpp"
#include "network/wire/GameRecords.hpp"

namespace engine {
class Collider;
class Material;
class Object;
class SkeletonAnimation;
class SkeletonRenderer;
}  // namespace engine

namespace yut {

class IBoardStatus;
class Place;

using UnitList = std::shared_ptr<std::vector<NewYear2020UnitData>>;
using Int64List = std::vector<Kestrane::Network::Int64ResponseData>;

class CharacterPlayer : public engine::Component,
                        public Kestrane::Network::IDataObserver<NewYear2020MoveData>,
                        public Kestrane::Network::IDataObserver<std::vector<NewYear2020UnitData>>,
                        public Kestrane::Network::IDataObserver<Int64List>,
                        public Kestrane::Network::IDataObserver<NewYear2020UnitData>,
                        public Kestrane::Network::IDataObserver<EventStateData> {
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
    Fifo<UnitList> catchQueue;
    Fifo<UnitList> carryQueue;
    Fifo<int32_t> moveQueue;
    Fifo<int32_t> teleportQueue;
    Place* currentPlace = nullptr;
    glm::vec3 placeOriginalScale{1.586f};
    engine::RoutineHandle moveLoop;
    float opacity = 0;
    float direction = 0.5f;
    bool isFrog = false;
    bool isTeleporting = false;
    bool isMoving = false;
    bool isRunningLoop = false;
    bool overlayOn = false;
    bool grouped = false;
    bool fadeWithDestroy = false;
    int32_t unitIndex = 0;
    int32_t playerIndex = 0;
    int32_t position = 40;

    // ---- model and appearance
    void Init(int32_t playerIndex, int32_t unitIndex);
    void Spawn(const NewYear2020MoveData& moveData);
    void Spawn(int32_t playerIndex, int32_t unitIndex, int32_t position);
    void SetSkeletonAsset(int jobCode, int32_t playerIndex);
    void SetAnimation(std::string_view animationName, bool loop);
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
    void OnMove(const NewYear2020MoveData& data);
    void StartMoveLoop();
    void Move(int32_t position);
    void Teleport(int32_t position);
    void FindSamePlacePlayer();
    void Exist();

    // ---- grouping, catching and removal
    void CarryUnit(const UnitList& data);
    void CatchUnit(const UnitList& data);
    void Die();
    void OnClick();

    // ---- messages
    void OnMessageReceieved(int code, std::shared_ptr<NewYear2020MoveData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<std::vector<NewYear2020UnitData>> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<Int64List> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<NewYear2020UnitData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<EventStateData> data) override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine MoveQueue();
    // The arrival of a step on `place`: the place pops, the step sounds, pieces side by side part.
    void Arrive(Place& place);
    // The end of one of the two finishing hops.
    void FinishHop();
    void PopPlace(engine::Object& place);
    void PlaySound(const engine::AudioClipPtr& clip);
    // Shows the user's unit button again (the unit is off the board).
    void GiveUnitButtonBack();
    // Takes this piece's key out of the status manager's pieces, if it still names this piece.
    void RemoveKey();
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
};

}  // namespace yut
