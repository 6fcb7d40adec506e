/*
 * Checks how taps on board places turn into move requests, using a real socket client and a fake
 * server on loopback. Move info and a selected unit light the places, a tap on a lit one sends a
 * request, and the test reads that request back from the frames the server received. One test also
 * sends the server's messages over the socket, covering the way in and the way out together. The
 * rest covers the list of pieces a place keeps and the pulse of its highlight, the latter without
 * a socket.
 */
#include "board/Place.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "BoardFixture.hpp"
#include "board/TapPick.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "network/SocketManager.hpp"
#include "support/FakeGameServer.hpp"
#include "support/FramePump.hpp"
#include "wire/ByteConverter.hpp"

namespace support {
namespace {

using Kestrane::Network::ByteConverter;
using Kestrane::Network::SocketManager;

// The request code whose frames count as moves. In the expected bodies the second line is the unit
// and the third the place, so "1\n1\n42" asks for unit 1 to go to place 42.
constexpr int32_t kAction = 310;
constexpr int32_t kMarker = 15;  // REQUEST_CODE_ALIVE, which nothing else sends

// The board with the socket client connected to a fake game server on loopback.
class PlaceTest : public BoardFixture {
protected:
    PlaceTest() {
        socket = runtime.CreateObject("Network").AddComponent<SocketManager>();
        Step(0.0);
        socket->Connect("127.0.0.1", server.PortText());
        // Either end may notice the connection first, so both are awaited before a test sends
        // anything. EXPECT is used because a gtest ASSERT returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(pump.Until([&] { return socket->IsConnected() && server.HasClient(); }));
    }

    // The move requests the server has received, once every request sent before has arrived.
    std::vector<std::string> MovesSent() {
        // The count is taken before the marker goes out, so an earlier marker cannot end the wait.
        // One connection delivers in order: once this marker is in, so is each move sent before
        // it, and an empty result means that nothing was sent, not that it is late.
        const auto before = server.FrameCount(kMarker);
        EXPECT_FALSE(socket->Request(kMarker));
        EXPECT_TRUE(pump.Until([&] { return server.FrameCount(kMarker) > before; }));
        std::vector<std::string> moves;
        // Collects the moves since the connection began, not since the last call, so a test that
        // calls this repeatedly sees earlier requests again.
        for (const auto& frame : server.FramesWithCode(kAction)) moves.push_back(frame.BodyText());
        return moves;
    }
    // Offers the path to the user's unit, then selects that unit; a place lights up when it is on
    // the selected unit's path.
    void Light(int unit, std::vector<int32_t> path) {
        Deliver(kMoveInfo, MoveInfoOf({{kMySeat, unit, std::move(path)}}));
        status->state().selectedUnit.SetValue(unit);
    }
    // Sends a frame as the game server would, and runs frames until the client has handled it.
    template <class T>
    void Send(int code, const T& record) {
        const auto body = ByteConverter::ToByteArray(record);
        server.SendFrame(code, 1, body);
        // Both byte counts are running totals, so the wait also covers frames sent earlier. The
        // extra frame afterwards lets the client act on what it has received.
        const auto sent = server.SentByteCount();
        ASSERT_TRUE(pump.Until([&] { return socket->ReceivedByteCount() >= sent; }));
        Step();
    }
    template <class T>
    void SendList(int code, const std::vector<T>& records) {
        const auto body = ByteConverter::ListToByteArray(records);
        // The second argument is the number of records in the body; Send passes 1 for its single
        // record.
        server.SendFrame(code, static_cast<int32_t>(records.size()), body);
        const auto sent = server.SentByteCount();
        ASSERT_TRUE(pump.Until([&] { return socket->ReceivedByteCount() >= sent; }));
        Step();
    }

    FakeGameServer server;
    FramePump pump{runtime};
    SocketManager* socket = nullptr;
};

TEST_F(PlaceTest, ATapOnALitPlaceAsksTheServerToMoveTheSelectedUnitThere) {
    Light(1, {3, 42});
    Tap(PlacePosition(3));
    Tap(PlacePosition(yut::EXIT_POSITION));
    EXPECT_EQ(MovesSent(), (std::vector<std::string>{"1\n1\n3", "1\n1\n42"}));
    EXPECT_TRUE(PlaceAt(3)->selectable()) << "nothing changes until the server answers";
    EXPECT_EQ(status->state().selectedUnit.Value(), 1);
}

TEST_F(PlaceTest, ATapGoesThroughAStickLyingOverALitPlace) {
    Light(1, {3});
    // A stick between the camera and the place, on the sticks' layer.
    engine::Object& stick = runtime.CreateObject("Yut0");
    stick.layer = yut::TapPick::kSticksLayer;
    // Halfway between the camera and the place puts the box right on the line of the tap, so it
    // would be hit first if its layer were not passed over.
    stick.transform().SetPosition(glm::mix(mainCamera->transform().position(), PlacePosition(3), 0.5f));
    stick.AddComponent<engine::BoxCollider>()->size = glm::vec3(0.5f);
    Step();
    Tap(PlacePosition(3));
    EXPECT_EQ(MovesSent(), (std::vector<std::string>{"1\n1\n3"}));
}

TEST_F(PlaceTest, TapsThatMustNotMoveSendNothing) {
    struct Case {
        const char* name;
        std::function<void()> tap;
    };
    const Case cases[] = {
        {"an unlit place",
         [&] {
             Light(1, {3});
             Tap(PlacePosition(4));
         }},
        {"a lit place with no unit selected",
         [&] {
             Light(1, {3});
             status->state().selectedUnit.SetValue(std::nullopt);
             // Clearing the selection puts the place out, so it is made selectable by hand. That
             // leaves the missing unit as the one reason not to send.
             PlaceAt(3)->SetSelectable(true);
             Tap(PlacePosition(3));
         }},
        {"a lit place behind a tappable piece",
         [&] {
             Deliver(kTeleport, ValuesOf({1, 0, 3}));
             yut::CharacterPlayer* piece = Piece(1, 0);
             piece->SetSelectable(true);
             Light(1, {3});
             // The aim is half a unit below the piece's middle, where the piece and the lit place
             // behind it compete for the tap. The piece must take it.
             Tap(Middle(*piece) - glm::vec3(0, 0.5f, 0));
         }},
    };
    // The cases share one board and one server, so a request sent by one case would also fail
    // those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.tap();
        EXPECT_TRUE(MovesSent().empty());
    }
}

TEST_F(PlaceTest, ATouchHeldOnALitPlaceSendsOneRequest) {
    Light(0, {3});
    input.TouchBegin(0, ScreenPointOf(PlacePosition(3)));
    // The finger stays down for five frames, and a request per frame would show up as five
    // entries.
    for (int i = 0; i < 5; ++i) Step();
    input.TouchEnd(0);
    Step();
    EXPECT_EQ(MovesSent(), std::vector<std::string>{"1\n0\n3"});
}

TEST_F(PlaceTest, PlacesKeepThePiecesStandingOnThemInArrivalOrder) {
    yut::Place& place = *PlaceAt(5);
    // The pieces are sent to place 22 so that place 5 starts empty and its list holds just what
    // the direct calls below put in.
    Deliver(kTeleport, ValuesOf({1, 0, 22}));
    Deliver(kTeleport, ValuesOf({1, 1, 22}));
    Deliver(kTeleport, ValuesOf({1, 2, 22}));
    yut::CharacterPlayer* a = Piece(1, 0);
    yut::CharacterPlayer* b = Piece(1, 1);
    place.UserEnter(a);
    place.UserEnter(b);
    place.UserEnter(a);
    EXPECT_EQ(place.players, (std::vector<yut::CharacterPlayer*>{a, b, a})) << "no duplicate check";
    // Leaving removes the first matching entry, so {a, b, a} becomes {b, a}. The next call names a
    // piece that never entered and must change nothing.
    place.UserExit(a);
    place.UserExit(Piece(1, 2));
    EXPECT_EQ(place.players, (std::vector<yut::CharacterPlayer*>{b, a}));
}

TEST_F(PlaceTest, TheServersMessagesWalkAPieceAndTheUsersTapsAnswerWithAMove) {
    yut::EventStateData turn;
    turn.state = 300;
    turn.turnData.turnIndex = kMySeat;
    yut::NewYear2020MoveData move;
    move.unit.playerIndex = kMySeat;
    move.unit.index = 0;
    move.movePath = {1, 2};
    Send(kMove, move);
    Send(kState, turn);
    // Unit 0 may go to 3 or 4 and unit 1 to 1, so the tap on the piece below must pick the right
    // entry before place 4 lights up.
    SendList(kMoveInfo, std::vector<yut::NewYear2020MoveInfoData>{{kMySeat, 0, {3, 4}}, {kMySeat, 1, {1}}});
    // Two places at up to 0.3 s each.
    Advance(0.6);
    yut::CharacterPlayer* piece = Piece(kMySeat, 0);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->currentPlace, PlaceAt(2));
    EXPECT_TRUE(piece->collider->enabled()) << "the user's turn";

    Tap(Middle(*piece));
    EXPECT_EQ(status->state().selectedUnit.Value(), 0);
    EXPECT_TRUE(PlaceAt(4)->selectable());
    Tap(PlacePosition(4));
    EXPECT_EQ(MovesSent(), std::vector<std::string>{"1\n0\n4"});
}

}  // namespace
}  // namespace support

namespace support {
namespace {

// A lit place's highlight swells and shrinks while it is lit, and is back at its own size once it
// goes out.
TEST_F(BoardFixture, ALitPlacePulsesAndRestsWhenItGoesOut) {
    Deliver(kMoveInfo, MoveInfoOf({{kMySeat, 1, {3}}}));
    status->state().selectedUnit.SetValue(1);
    engine::Object* highlight = PlaceAt(3)->effect;
    ASSERT_NE(highlight, nullptr);
    ASSERT_TRUE(highlight->activeSelf());
    // Taken before any frame has run, so it is the size at rest that the pulse is measured
    // against.
    const glm::vec3 own = highlight->transform().localScale();
    float smallest = own.x;
    float largest = own.x;
    // One whole period passes through both extremes, so the smallest and largest sizes are seen
    // wherever the pulse starts.
    for (double t = 0; t < yut::Place::kPulsePeriod; t += kDt) {
        Step();
        smallest = std::min(smallest, highlight->transform().localScale().x);
        largest = std::max(largest, highlight->transform().localScale().x);
    }
    EXPECT_NEAR(largest / own.x, 1.0 + yut::Place::kPulseDepth, 0.02);
    EXPECT_NEAR(smallest / own.x, 1.0 - yut::Place::kPulseDepth, 0.02);
    status->state().selectedUnit.SetValue(std::nullopt);
    EXPECT_FALSE(highlight->activeSelf());
    // Compared exactly: the size must be put back, not left where the pulse happened to stop.
    EXPECT_EQ(highlight->transform().localScale(), own);
}

}  // namespace
}  // namespace support
