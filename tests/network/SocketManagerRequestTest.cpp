// Awaitable requests: a request that waits for one of a set of response codes, completed on the main
// thread with the decoded answer or with a time-out after 30 s of frame time.
#include <gtest/gtest.h>

#include "engine/core/Component.hpp"
#include "network/SocketErrors.hpp"
#include "network/SocketManager.hpp"
#include "support/NetworkTest.hpp"
#include "support/RecordingObserver.hpp"
#include "support/WireBody.hpp"
#include "wire/CommonRecords.hpp"

namespace Kestrane::Network {
namespace {

using support::FakeGameServer;
using support::NetworkTest;
using support::RecordingObserver;

// Checks how a request that waits for an answer ends: with the decoded record, with a null record,
// or with an error. A test starts a request on the socket client, lets the scripted server send a
// frame, and runs frames until the pending result is done. WaitingRequestCount shows whether a
// wait is still held by the socket, which is separate from whether its caller has been answered.
// The time-out is measured in frame time moved by the pump, so the thirty-second cases need no
// real waiting.
constexpr int LoginSuccess = 10003;
constexpr int SessionLink = 338;

class SocketManagerRequestTest : public NetworkTest {
protected:
    using Login = engine::Pending<std::shared_ptr<QuillmoorLoginData>>;

    // The single accepted code is LoginSuccess, so a frame with another code leaves this wait
    // open. The token travels as the plain body text of the request.
    Login Link(std::string_view token = "TOKEN") {
        return socket->RequestWithDataAsync<QuillmoorLoginData>(QuillmoorRequestCode::REQUEST_CODE_SESSION_LINK, token,
                                                                {LoginSuccess});
    }

    // Get rethrows the failure stored in a finished request, so catching it here hands the
    // exception back as a value. Null means that Get returned normally. Callers check IsDone
    // first.
    template <class P>
    static std::exception_ptr ErrorOf(const P& pending) {
        try {
            pending.Get();
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    // Tells a time-out from every other ending: a different exception falls into the empty handler
    // and gives false, just as a normal result does.
    template <class P>
    static bool IsTimeout(const P& pending) {
        try {
            pending.Get();
        } catch (const RequestTimeoutError&) {
            return true;
        } catch (...) {
        }
        return false;
    }
};

TEST_F(SocketManagerRequestTest, TheAwaitedAnswerCompletesTheRequestAndReachesObserversToo) {
    RecordingObserver<QuillmoorLoginData> observers({LoginSuccess});
    ConnectSocket();
    auto login = Link("TOKEN");
    // The server answers only after it has seen the request, so the answer cannot arrive before
    // the wait exists.
    ASSERT_TRUE(WaitForFrames(SessionLink, 1));
    EXPECT_EQ(server.FramesWithCode(SessionLink)[0].BodyText(), "TOKEN");
    EXPECT_EQ(socket->WaitingRequestCount(), 1u);

    server.SendFrame(LoginSuccess, 0, support::LoginBody(77));
    // Both see it; which one first depends on where in the frame the answer lands.
    ASSERT_TRUE(pump.Until([&] { return login.IsDone() && !observers.received.empty(); }));
    ASSERT_FALSE(login.HasError());
    ASSERT_NE(login.Get(), nullptr);
    EXPECT_EQ(login.Get()->id, 77);
    ASSERT_EQ(observers.received.size(), 1u);
    EXPECT_EQ(observers.received[0].data->id, 77);
    // One answer serves the wait and the observer and leaves nothing behind: no open wait and no
    // stored response.
    EXPECT_EQ(socket->WaitingRequestCount(), 0u);
    EXPECT_EQ(socket->KeptResponseCount(), 0u);
}

TEST_F(SocketManagerRequestTest, AFrameNobodyWaitsForIsNotKept) {
    RecordingObserver<QuillmoorLoginData> observers({LoginSuccess});
    ConnectSocket();
    // No request is open here, so the observer is the only receiver of this frame.
    server.SendFrame(LoginSuccess, 0, support::LoginBody(1));
    ASSERT_TRUE(pump.Until([&] { return observers.received.size() == 1; }));
    EXPECT_EQ(socket->KeptResponseCount(), 0u);
}

TEST_F(SocketManagerRequestTest, TheFirstStartedOfTwoWaitsTakesTheOnlyAnswer) {
    ConnectSocket();
    auto first = Link();
    auto second = Link();
    server.SendFrame(LoginSuccess, 0, support::LoginBody(5));
    ASSERT_TRUE(pump.Until([&] { return first.IsDone(); }));
    EXPECT_EQ(first.Get()->id, 5);
    // A second of further frames gives the other wait time to complete wrongly on the same answer.
    // It is far below thirty seconds, so the wait must still be open and counted.
    pump.Advance(1.0);
    EXPECT_FALSE(second.IsDone());
    EXPECT_EQ(socket->WaitingRequestCount(), 1u);
}

TEST_F(SocketManagerRequestTest, NoAnswerTimesOutAfterThirtySecondsOfFrameTime) {
    ConnectSocket();
    auto login = Link();
    // The limit is bracketed: 29.9 s leaves the wait open, and 0.2 s more makes 30.1 s, which is
    // past it.
    pump.Advance(29.9);
    EXPECT_FALSE(login.IsDone());
    pump.Advance(0.2);
    ASSERT_TRUE(login.IsDone());
    EXPECT_TRUE(IsTimeout(login));
    EXPECT_EQ(socket->WaitingRequestCount(), 0u);
}

TEST_F(SocketManagerRequestTest, WaitingForAListBoundCodeGivesNone) {
    ConnectSocket();
    // Code 30140 decodes to a list of Int64ResponseData, while this asks for a single record. The
    // mismatch ends the wait with null and without an error.
    auto throws = socket->RequestAsync<Int64ResponseData>(KestraneRequestCode::REQUEST_CODE_CHAT, {30140});
    // Count 1 with one value is a well-formed frame, so the null below comes from the type asked
    // for and not from a failed decode.
    server.SendFrame(30140, 1, support::WireBody().Long(4).Bytes());
    ASSERT_TRUE(pump.Until([&] { return throws.IsDone(); }));
    ASSERT_FALSE(throws.HasError());
    EXPECT_EQ(throws.Get(), nullptr);
}

TEST_F(SocketManagerRequestTest, AnAnswerOfAnotherKindGivesNone) {
    ConnectSocket();
    // Code 10012 carries an empty response, which is not a StringResponseData, so this wait also
    // completes with null.
    auto wrong = socket->RequestAsync<StringResponseData>(QuillmoorRequestCode::REQUEST_CODE_SESSION_LINK, {10012});
    server.SendFrame(10012, 0, {});
    ASSERT_TRUE(pump.Until([&] { return wrong.IsDone(); }));
    EXPECT_FALSE(wrong.HasError());
    EXPECT_EQ(wrong.Get(), nullptr);
}

TEST_F(SocketManagerRequestTest, AnAnswerAskedForByABaseRecordIsThatAnswer) {
    ConnectSocket();
    // Both waits accept the same code, and the one started first takes the first answer: id 77
    // goes to asLogin and id 78 to asResponse.
    auto asLogin = socket->RequestAsync<LoginData>(QuillmoorRequestCode::REQUEST_CODE_SESSION_LINK, {LoginSuccess});
    auto asResponse =
        socket->RequestAsync<ResponseData>(QuillmoorRequestCode::REQUEST_CODE_SESSION_LINK, {LoginSuccess});
    server.SendFrame(LoginSuccess, 0, support::LoginBody(77));
    server.SendFrame(LoginSuccess, 0, support::LoginBody(78));
    ASSERT_TRUE(pump.Until([&] { return asLogin.IsDone() && asResponse.IsDone(); }));
    ASSERT_FALSE(asLogin.HasError());
    ASSERT_FALSE(asResponse.HasError());
    ASSERT_NE(asLogin.Get(), nullptr);
    ASSERT_NE(asResponse.Get(), nullptr);
    // The decoded login records themselves, seen through their bases.
    EXPECT_EQ(static_cast<const QuillmoorLoginData&>(*asLogin.Get()).id, 77);
    EXPECT_EQ(static_cast<const QuillmoorLoginData&>(*asResponse.Get()).id, 78);
}

TEST_F(SocketManagerRequestTest, DisconnectLeavesWaitsToTheirTimeOut) {
    ConnectSocket();
    auto login = Link();
    // Time passes before the disconnect so that the start of the count can be told: 10 + 19.9 =
    // 29.9 s is still open and 0.2 s more ends it. A count restarted by Disconnect would have
    // about ten seconds left.
    pump.Advance(10.0);
    socket->Disconnect();
    // Disconnect removes the wait from the socket at once, though its caller is still waiting.
    EXPECT_EQ(socket->WaitingRequestCount(), 0u);
    pump.Advance(19.9);
    EXPECT_FALSE(login.IsDone()) << "a dropped wait still ends by its own time-out, 30 s after it started";
    pump.Advance(0.2);
    EXPECT_TRUE(IsTimeout(login));
}

TEST_F(SocketManagerRequestTest, ARequestThatCannotBeSentFailsAtOnce) {
    // Without a connection the send cannot start, so the result is already done when the call
    // returns, with no frame run.
    auto login = Link();
    ASSERT_TRUE(login.IsDone());
    auto error = ErrorOf(login);
    ASSERT_NE(error, nullptr);
    // Only a system_error is caught, so an exception of another type leaves the test body and
    // fails it.
    try {
        std::rethrow_exception(error);
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::not_connected);
    }
    EXPECT_EQ(socket->WaitingRequestCount(), 0u);
}

TEST_F(SocketManagerRequestTest, DestroyingTheSocketClientEndsWaitsWithTheTimeOutError) {
    ConnectSocket();
    auto login = Link();
    pump.Step();
    engine::Destroy(*network);
    // Runs a frame after Destroy before the result is read. The wait ends with the time-out error
    // although hardly any frame time has passed.
    pump.Step();
    ASSERT_TRUE(login.IsDone());
    EXPECT_TRUE(IsTimeout(login));
    ASSERT_TRUE(pump.Until([&] { return !server.HasClient(); }));
}

TEST_F(SocketManagerRequestTest, EveryVariantSendsItsCodeAndBody) {
    ConnectSocket();
    const std::vector<uint8_t> bytes{'b', 'y'};
    // The server never sends code 1, so each wait stays open and the final count is 8. Dropping
    // the returned result does not cancel the wait.
    socket->RequestAsync<EmptyResponseData>(KestraneRequestCode::REQUEST_CODE_CHAT, {1});
    socket->RequestAsync<EmptyResponseData>(QuillmoorRequestCode::REQUEST_CODE_EVENT_ACTION, {1});
    socket->RequestAsync<EmptyResponseData>(99, {1});
    socket->RequestWithDataAsync<EmptyResponseData>(KestraneRequestCode::REQUEST_CODE_CHAT, "text", {1});
    socket->RequestWithDataAsync<EmptyResponseData>(QuillmoorRequestCode::REQUEST_CODE_EVENT_ACTION, "text", {1});
    socket->RequestWithDataAsync<EmptyResponseData>(KestraneRequestCode::REQUEST_CODE_CHAT,
                                                    std::span<const uint8_t>(bytes), {1});
    socket->RequestWithDataAsync<EmptyResponseData>(QuillmoorRequestCode::REQUEST_CODE_EVENT_ACTION,
                                                    std::span<const uint8_t>(bytes), {1});
    socket->RequestWithDataAsync<EmptyResponseData>(99, std::span<const uint8_t>(bytes), {1});
    // Waiting for all eight frames first makes the indexed comparison below valid.
    ASSERT_TRUE(pump.Until([&] { return server.Frames().size() == 8; }));
    const auto frames = server.Frames();
    // Listed in call order, which the frames must keep. The chat code goes out as 3, the event
    // action as 310, and the plain number 99 unchanged.
    const std::vector<std::pair<int, std::string>> expected{{3, ""},       {310, ""}, {99, ""},    {3, "text"},
                                                            {310, "text"}, {3, "by"}, {310, "by"}, {99, "by"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(frames[i].code, expected[i].first) << i;
        EXPECT_EQ(frames[i].BodyText(), expected[i].second) << i;
    }
    EXPECT_EQ(socket->WaitingRequestCount(), 8u);
}

}  // namespace
}  // namespace Kestrane::Network
