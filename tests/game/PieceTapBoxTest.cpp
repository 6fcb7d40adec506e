// A selectable piece in the shipped game scene, seen through its main camera: its tap box covers
// what the piece draws and no more, so a tap on a lit place beside or above a standing piece
// reaches the place; where the drawn body really covers a place, the piece in front wins. A marker
// picture stands over its head.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/BoardController.hpp"
#include "board/BoardObjects.hpp"
#include "board/CharacterPlayer.hpp"
#include "board/Place.hpp"
#include "board/TapPick.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SkeletonRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/scene/ScenePath.hpp"
#include "game/ModuleFixture.hpp"
#include "match/MatchState.hpp"
#include "wire/ByteConverter.hpp"

namespace yut {
namespace {

struct ScreenBox {
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
    bool Contains(glm::vec2 p, float margin = 0.0f) const {
        return p.x >= min.x - margin && p.x <= max.x + margin && p.y >= min.y - margin && p.y <= max.y + margin;
    }
    float Area() const { return std::max(0.0f, max.x - min.x) * std::max(0.0f, max.y - min.y); }
};

ScreenBox OnScreen(const engine::Camera& camera, engine::IWorldBounds& bounds) {
    std::vector<glm::vec3> corners;
    bounds.AppendWorldCorners(corners);
    ScreenBox box;
    for (const glm::vec3& corner : corners) {
        const glm::vec2 p{camera.WorldToScreenPoint(corner)};
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

class PieceTapBoxTest : public support::ModuleFixture {
protected:
    void SetUp() override {
        BootAndLink();  // the game scene stays once the session text is in
        scene = &module->runtime().activeScene();
        board = engine::FindObjectOfType<BoardController>();
        ASSERT_NE(board, nullptr);
        camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        for (auto* place : engine::FindObjectsOfType<Place>()) places.push_back(place);
        ASSERT_GT(places.size(), 20u);
    }

    Place* PlaceNumbered(int number) {
        for (Place* place : places) {
            if (place->gameObject().name == std::to_string(number)) return place;
        }
        return nullptr;
    }

    // A selectable piece of `job` standing on place `number`, as the board makes it.
    CharacterPlayer* StandingPiece(int number, int job, bool frog) {
        Place* place = PlaceNumbered(number);
        EXPECT_NE(place, nullptr) << number;
        engine::Object& copy =
            module->runtime().Instantiate(engine::Service<BoardObjects>().playerTemplate, place->transform().position(),
                                          glm::quat(1, 0, 0, 0), board->spawnParent);
        auto* piece = copy.GetComponent<CharacterPlayer>();
        EXPECT_NE(piece, nullptr);
        EXPECT_NE(piece->collider, nullptr);
        piece->isFrog = frog;
        piece->SetSkeletonAsset(job, 0);
        pump->Step();
        piece->SetSelectable(true);
        pump->Step();
        return piece;
    }

    engine::Object* HitAt(glm::vec2 screen) {
        engine::RaycastHit hit;
        const auto ray = camera->ScreenPointToRay(screen);
        constexpr int kPicked = engine::Physics::kDefaultRaycastLayers & ~(1 << TapPick::kSticksLayer);
        return engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity, kPicked) ? hit.object : nullptr;
    }

    engine::Scene* scene = nullptr;
    BoardController* board = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<Place*> places;
};

TEST_F(PieceTapBoxTest, ATapBesideAStandingPieceReachesThePlaceAndOneOnItsBodyThePiece) {
    struct Case {
        int place;
        int job;
        bool frog;
    };
    // The right-hand column and its corner, the far row, the left column, the crossing.
    for (const Case c : {Case{40, 0, false}, Case{1, 1, false}, Case{2, 2, false}, Case{3, 3, false}, Case{4, 0, true},
                         Case{5, 1, false}, Case{8, 2, false}, Case{12, 3, false}, Case{23, 0, false}}) {
        SCOPED_TRACE("job " + std::to_string(c.job) + (c.frog ? " (frog)" : "") + " on place " +
                     std::to_string(c.place));
        CharacterPlayer* piece = StandingPiece(c.place, c.job, c.frog);
        const ScreenBox body = OnScreen(*camera, *piece->SkeletonRenderer());
        const ScreenBox tapBox = OnScreen(*camera, *piece->collider);
        ASSERT_GT(body.Area(), 100.0f);
        // The tap box is the drawn body's: within a few pixels of it on every side (the box's depth
        // shows a little in perspective).
        EXPECT_NEAR(tapBox.min.x, body.min.x, 6.0f);
        EXPECT_NEAR(tapBox.max.x, body.max.x, 6.0f);
        EXPECT_NEAR(tapBox.min.y, body.min.y, 6.0f);
        EXPECT_NEAR(tapBox.max.y, body.max.y, 6.0f);
        // A marker over the piece says it can be picked: a picture on the top of its body, in view.
        engine::Object* marker = piece->selectUI;
        ASSERT_NE(marker, nullptr);
        EXPECT_TRUE(marker->activeInHierarchy());
        auto* picture = marker->GetComponent<engine::SpriteRenderer>();
        ASSERT_TRUE(picture != nullptr && picture->sprite != nullptr) << "the marker has no picture";
        const ScreenBox markerBox = OnScreen(*camera, *picture);
        EXPECT_NEAR(markerBox.max.y, body.max.y, 2.0f);
        EXPECT_GT(markerBox.Area(), 400.0f);
        EXPECT_LE(markerBox.max.y, 720.0f) << "the marker shows below the window's top edge";
        EXPECT_EQ(HitAt((body.min + body.max) * 0.5f), &piece->gameObject()) << "a tap on its body picks the piece";

        for (Place* other : places) {
            if (const auto* ring = other->effect ? other->effect->GetComponent<engine::SpriteRenderer>() : nullptr) {
                EXPECT_GT(ring->sortingOrder, piece->SkeletonRenderer()->sortingOrder)
                    << "place " << other->gameObject().name << " is lit over the pieces";
            }
            if (other->gameObject().name == std::to_string(c.place)) continue;
            const glm::vec2 at{camera->WorldToScreenPoint(other->transform().position())};
            if (body.Contains(at, 2.0f)) continue;  // the piece in front may hide it
            EXPECT_EQ(HitAt(at), &other->gameObject()) << "a tap on place " << other->gameObject().name;
        }
        engine::Destroy(piece->gameObject());
        pump->Step();
    }
}

// The places a unit may go show the result each move uses, as the server's messages tell it.
TEST_F(PieceTapBoxTest, LitPlacesShowTheResultEachMoveUses) {
    constexpr int64_t kUser = 7;
    constexpr int kMe = 1;
    LogIn(kUser);
    UserRoomDetailData room;
    for (int seat = 0; seat < 4; ++seat) {
        UserRoomMemberData member;
        member.gameIndex = seat;
        member.userId = seat == kMe ? kUser : 100 + seat;
        room.userList.push_back(member);
    }
    Deliver(10001, room);
    const auto state = [&](int code) {
        server.SendFrame(30102, 0, support::WireBody().Int(code).Long(20000).Int(kMe).Int(1).Bool(false).Bytes());
        Deliver();
    };
    const auto thrown = [&](int result) {
        server.SendFrame(30140, 2, support::WireBody().Long(kMe).Long(result).Bytes());
        Deliver();
    };
    state(300);
    thrown(4);
    thrown(3);
    state(301);
    NewYear2020MoveInfoData moves;
    moves.playerIndex = kMe;
    moves.unitIndex = 0;
    moves.movePath = {4, 3};
    server.SendFrame(30145, 1, Kestrane::Network::ByteConverter::ListToByteArray(std::vector{moves}));
    Deliver();
    engine::Service<MatchState>().selectedUnit.SetValue(0);
    pump->Step();
    for (const auto& [place, result] : {std::pair{4, 4}, std::pair{3, 3}}) {
        EXPECT_EQ(PlaceNumbered(place)->shownResult(), result) << "place " << place;
        const engine::Object* tile = PlaceNumbered(place)->gameObject().FindChild("ResultTile");
        ASSERT_NE(tile, nullptr) << place;
        EXPECT_TRUE(tile->activeInHierarchy()) << place;
        const auto* picture = tile->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(picture, nullptr);
        EXPECT_GT(picture->sortingOrder, 7) << "over the highlights";
    }
    engine::Service<MatchState>().selectedUnit.SetValue(std::nullopt);
    EXPECT_EQ(PlaceNumbered(4)->shownResult(), std::nullopt);
    EXPECT_FALSE(PlaceNumbered(4)->gameObject().FindChild("ResultTile")->activeSelf());
}

}  // namespace
}  // namespace yut
