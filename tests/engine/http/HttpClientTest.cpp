/*
 * Drives the shared HttpClient against local test servers and checks what arrives on both sides. A
 * test prepares canned answers, builds an HttpRequest, sends it and pumps the client until the
 * completion has run; then it inspects the finished request and, where it matters, the request the
 * server recorded. Transfers advance only while something polls the client, which is the pump's
 * work in most tests and that of the runtime's frames in the last one. Failures are kept in two
 * classes, network errors without a response and HTTP errors with one.
 */
#include "engine/http/HttpClient.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "support/HttpPump.hpp"
#include "support/WebTestServer.hpp"

namespace engine {
namespace {

using support::CannedResponse;
using support::PumpHttpUntil;
using support::WebTestServer;

class HttpClientTest : public ::testing::Test {
protected:
    Runtime runtime;  // its client is HttpClient::Shared(); most tests poll it by hand
    // Runs before the members are destroyed, so leftover transfers are cancelled while the server
    // and the runtime still exist.
    void TearDown() override { HttpClient::Shared().CancelAll(); }

    // Sends and pumps until the completion ran; the finished request.
    std::shared_ptr<HttpRequest> Exchange(std::shared_ptr<HttpRequest> request) {
        bool finished = false;
        HttpClient::Shared().Send(request, [&](HttpRequest&) { finished = true; });
        // EXPECT rather than ASSERT, because the fatal form cannot be used in a function that
        // returns a value. The lambda watches the flag set by the completion, so the request is
        // complete when this returns normally.
        EXPECT_TRUE(PumpHttpUntil([&] { return finished; })) << request->url();
        return request;
    }

    WebTestServer server;
};

TEST_F(HttpClientTest, GetCarriesHeadersAndReturnsStatusHeadersAndText) {
    server.Respond("/list", {200, "[1,2]", {{"X-Reply", "yes"}}});
    // The verb is in lower case on purpose: method() and the server must both show "GET".
    auto request = std::make_shared<HttpRequest>("get", server.BaseUrl() + "/list");
    request->SetRequestHeader("X-Trace", "abc");
    request->SetRequestHeader("x-trace", "def");  // same name: replaced, not repeated
    // Keeping the response text is opt-in; without this call responseText() stays empty.
    request->UseResponseBuffer();
    Exchange(request);

    EXPECT_EQ(request->method(), "GET");
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->responseText(), "[1,2]");
    // The server sent "X-Reply", so the lookup has to ignore case.
    EXPECT_EQ(request->GetResponseHeader("x-reply"), "yes");
    EXPECT_EQ(request->error(), "");
    EXPECT_FALSE(request->isNetworkError());
    EXPECT_FALSE(request->isHttpError());

    auto seen = server.Requests();
    // Fatal, since the lines below index the first element; it also shows that one Send makes one
    // request.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].path, "/list");
    EXPECT_EQ(seen[0].Header("X-Trace"), "def");
    EXPECT_EQ(seen[0].body, "");
}

TEST_F(HttpClientTest, SendsBodyWithItsOwnContentTypeOrNone) {
    struct Case {
        const char* verb;
        const char* contentType;
        const char* header;  // an explicit Content-Type request header, or nullptr
        // nullopt means the header must be absent, which differs from being sent with an empty
        // value.
        std::optional<std::string> expectedType;
    } cases[] = {
        {"patch", "application/x-www-form-urlencoded", nullptr, "application/x-www-form-urlencoded"},
        {"PUT", "", nullptr, std::nullopt},  // raw bytes: no form label added by the transport
        {"POST", "", nullptr, std::nullopt},
        {"DELETE", "text/plain", "application/json", "application/json"},  // the header wins
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verb);
        auto request = std::make_shared<HttpRequest>(c.verb, server.BaseUrl() + "/body");
        request->SetBody(std::string_view("a=1&b=two"), c.contentType);
        // In the DELETE case both are given: SetBody says text/plain, the header says
        // application/json, and application/json is what must arrive.
        if (c.header) request->SetRequestHeader("Content-Type", c.header);
        Exchange(request);
        auto seen = server.Requests().back();
        // Compared with method() rather than c.verb, since "patch" is expected to go out in upper
        // case, as "get" does above.
        EXPECT_EQ(seen.method, request->method());
        EXPECT_EQ(seen.body, "a=1&b=two");
        EXPECT_EQ(seen.Header("Content-Type"), c.expectedType);
        // An Expect header would make the client wait for an interim answer before it sends the
        // body.
        EXPECT_FALSE(seen.Header("Expect").has_value());
    }
}

TEST_F(HttpClientTest, StatusDecidesHttpErrorAndErrorText) {
    struct Case {
        int status;
        bool httpError;
        const char* error;
    } cases[] = {
        {200, false, ""},
        {204, false, ""},
        {302, false, ""},  // a redirect without Location is an answer like any other
        {404, true, "HTTP/1.1 404 Not Found"},
        {500, true, "HTTP/1.1 500 Internal Server Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // A path for each status keeps the canned answers from replacing one another.
        std::string path = "/status/" + std::to_string(c.status);
        server.Respond(path, {c.status, "answer"});
        auto request = std::make_shared<HttpRequest>("GET", server.BaseUrl() + path);
        request->UseResponseBuffer();
        Exchange(request);
        EXPECT_EQ(request->responseCode(), c.status);
        // The cases stand on both sides of the limit: 302 is still no error, 404 and 500 are.
        EXPECT_EQ(request->isHttpError(), c.httpError);
        EXPECT_FALSE(request->isNetworkError());
        EXPECT_EQ(request->error(), c.error);
        // HTTP allows no body with a 204, so the text stays empty although the server was given
        // "answer".
        EXPECT_EQ(request->responseText(), c.status == 204 ? "" : "answer");
    }
}

TEST_F(HttpClientTest, FollowsRedirectsAndReportsTheLastResponse) {
    // The Location is relative, so the client has to resolve it against the URL of the request
    // that was redirected.
    server.Respond("/old", {301, "", {{"Location", "/new"}}});
    server.Respond("/new", {200, "here", {{"X-Final", "1"}}});
    auto request = std::make_shared<HttpRequest>("GET", server.BaseUrl() + "/old");
    request->UseResponseBuffer();
    Exchange(request);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->responseText(), "here");
    EXPECT_EQ(request->GetResponseHeader("X-Final"), "1");
    // Headers of the 301 must not linger: Location belonged to that response, and the final one
    // has none.
    EXPECT_FALSE(request->GetResponseHeader("Location").has_value());
    EXPECT_EQ(server.Requests().back().path, "/new");
}

TEST_F(HttpClientTest, WithoutResponseBufferTheTextStaysEmpty) {
    server.Respond("/gone", {200, "dropped"});
    // UseResponseBuffer() is left out here, so the body "dropped" is received but not kept.
    auto request = std::make_shared<HttpRequest>("DELETE", server.BaseUrl() + "/gone");
    Exchange(request);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->responseText(), "");
    EXPECT_EQ(server.Requests().back().method, "DELETE");
}

TEST_F(HttpClientTest, UnreachableOrForbiddenTargetsAreNetworkErrors) {
    support::RefusedPort refused;
    auto tls = WebTestServer::Tls();
    struct Case {
        std::string url;
        // "onnect" leaves out the first letter so that both "Connect" and "connect" match.
        std::string errorFragment;
    } cases[] = {
        {refused.BaseUrl() + "/x", "onnect"},
        // The peer's certificate is verified: a self-signed one is refused.
        {tls->BaseUrl() + "/x", "certificate"},
        // Only http and https are carried out.
        {"file:///etc/hostname", "file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = std::make_shared<HttpRequest>("GET", c.url);
        request->UseResponseBuffer();
        Exchange(request);
        EXPECT_TRUE(request->isNetworkError());
        // The two error kinds exclude each other: no response arrived, so there is no status to
        // judge and the code stays 0.
        EXPECT_FALSE(request->isHttpError());
        EXPECT_EQ(request->responseCode(), 0);
        EXPECT_NE(request->error().find(c.errorFragment), std::string::npos) << request->error();
    }
    // The handshake fails before a request is sent, so the TLS server must have counted none.
    EXPECT_EQ(tls->RequestCount(), 0u);
}

TEST_F(HttpClientTest, RefusesLineBreaksInHeaders) {
    // Never sent, so it can live on the stack; the checks happen when a value is set, not at
    // sending.
    HttpRequest request("GET", server.BaseUrl());
    // Written out as it is, the line break would end this header and start a second one,
    // X-Injected.
    EXPECT_THROW(request.SetRequestHeader("X-Name", "a\r\nX-Injected: 1"), std::invalid_argument);
    // Header names and methods are HTTP tokens, which cannot contain a space.
    EXPECT_THROW(request.SetRequestHeader("Bad Name", "a"), std::invalid_argument);
    EXPECT_THROW(HttpRequest("GE T", "http://x"), std::invalid_argument);
    // A refused header leaves the request as it was, with nothing stored halfway.
    EXPECT_TRUE(request.requestHeaders().empty());
}

TEST_F(HttpClientTest, ThrowingCompletionIsLoggedAndOthersStillRun) {
    LogCapture capture;
    bool secondRan = false;
    auto first = std::make_shared<HttpRequest>("GET", server.BaseUrl() + "/1");
    auto second = std::make_shared<HttpRequest>("GET", server.BaseUrl() + "/2");
    HttpClient::Shared().Send(first, [](HttpRequest&) { throw std::runtime_error("completion failed"); });
    // Sent before anything is pumped, so both transfers are pending when the first completion
    // throws.
    HttpClient::Shared().Send(second, [&](HttpRequest&) { secondRan = true; });
    // The first request counts as done even though its completion threw.
    EXPECT_TRUE(PumpHttpUntil([&] { return secondRan && first->isDone(); }));
    // Waited for separately, since the condition above says nothing about the log.
    EXPECT_TRUE(PumpHttpUntil([&] { return capture.Contains(LogLevel::Error, "completion failed"); }));
    EXPECT_THROW(HttpClient::Shared().Send(first), std::logic_error);  // a request is sent once
}

TEST_F(HttpClientTest, RuntimeFramesRunCompletionsOnTheMainThreadAndItsEndDropsTransfers) {
    // Lives outside the block because the late completion holds a reference to it and it is read
    // after the inner runtime has ended.
    bool secondRan = false;
    {
        // Hides the fixture's runtime inside this block; its destruction at the closing brace is
        // what the second half tests.
        Runtime runtime;
        std::thread::id ranOn;
        long ranInFrame = -1;
        auto request = std::make_shared<HttpRequest>("GET", server.BaseUrl() + "/frame");
        HttpClient::Shared().Send(request, [&](HttpRequest&) {
            ranOn = std::this_thread::get_id();
            ranInFrame = runtime.frameCount();
        });
        // Nobody polls by hand: the runtime's frames do.
        support::FramePump pump(runtime);
        pump.betweenFrames = support::WaitForHttp;
        EXPECT_TRUE(pump.Until([&] { return request->isDone(); }));
        EXPECT_EQ(ranOn, std::this_thread::get_id());
        // Equal frame numbers show that the pump stopped in the very frame that ran the
        // completion.
        EXPECT_EQ(ranInFrame, runtime.frameCount());

        // Nothing pumps after this send, so the transfer is still in flight when the runtime ends.
        HttpClient::Shared().Send(std::make_shared<HttpRequest>("GET", server.BaseUrl() + "/late"),
                                  [&](HttpRequest&) { secondRan = true; });
        EXPECT_EQ(HttpClient::Shared().InFlight(), 1u);
    }
    EXPECT_EQ(HttpClient::Shared().InFlight(), 0u);
    // A completion that survived the runtime's end would get its chance to run in this poll.
    HttpClient::Shared().Poll();
    EXPECT_FALSE(secondRan);
}

}  // namespace
}  // namespace engine
