#include "web/NetworkHelper.hpp"

#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"

#include <memory>

#include "engine/http/HttpClient.hpp"
#include "engine/log/Log.hpp"
#include "support/HttpPump.hpp"
#include "support/WebRequests.hpp"
#include "support/WebTestServer.hpp"

namespace Kestrane::Network {
namespace {

using engine::LogLevel;
using support::DebugModeScope;
using support::TestRequest;

// Both callbacks write status, but text comes only from the success callback and error only from
// the failure callback. Both flags start false, which is how Run can tell that nothing has been
// reported yet.
struct Outcome {
    bool completed = false;
    bool failed = false;
    long status = 0;
    std::string text;
    std::string error;
};

class NetworkHelperTest : public ::testing::Test {
protected:
    engine::Runtime runtime;  // its HTTP client is the one polled by hand here
    // Runs before the fixture's members are destroyed, so requests are cancelled while the server
    // and the log capture still exist.
    void TearDown() override { engine::HttpClient::Shared().CancelAll(); }

    // End points are appended to this as they stand: "/call.php" reaches the server as
    // "/html/call.php".
    std::string Host() const { return server.BaseUrl() + "/html"; }

    Outcome Run(std::shared_ptr<IRequest> request, const std::string& host) {
        // The callbacks hold their own share of the outcome. If the wait below gives up and Run
        // returns, a late callback still writes to live memory rather than to a dead local.
        auto outcome = std::make_shared<Outcome>();
        auto task = std::make_shared<NetworkTask>(std::move(request), [outcome](engine::HttpRequest& done) {
            outcome->completed = true;
            outcome->status = done.responseCode();
            outcome->text = done.responseText();
        });
        // Set before the task is handed over, so that a failure has a receiver from the start.
        task->OnFailure = [outcome](engine::HttpRequest& done) {
            outcome->failed = true;
            outcome->status = done.responseCode();
            outcome->error = done.error();
        };
        NetworkHelper::RequestAsync(host, task);
        // Waits for either flag, since a failed exchange never sets completed. The check is not
        // fatal because gtest's ASSERT macros need a function returning void; after a failed wait
        // the caller gets an outcome with both flags false.
        EXPECT_TRUE(support::PumpHttpUntil([&] { return outcome->completed || outcome->failed; }));
        return *outcome;
    }
    Outcome Run(std::shared_ptr<IRequest> request) { return Run(std::move(request), Host()); }

    support::WebTestServer server;
    engine::LogCapture capture;
    // On for the whole fixture, because the response dump is logged only in debug mode. A test
    // that needs the other mode opens a scope of its own inside.
    DebugModeScope debug{true};
};

TEST_F(NetworkHelperTest, BodyFollowsMethodFormAndJsonRule) {
    struct Case {
        const char* name;
        HttpMethod method;
        // nullopt means the header is not set at all. In expectedContentType it means that the
        // server must see no such header, which is different from an empty one.
        std::optional<std::string> contentTypeHeader;
        // Many rows fill both the form and Body, so that the row shows which of the two is sent.
        // With both filled and no header, POST sends the form and DELETE sends nothing.
        bool withForm;
        bool withBody;
        const char* expectedMethod;
        std::string expectedBody;
        std::optional<std::string> expectedContentType;
    } cases[] = {
        // The JSON rule leaves GET alone: no body at all.
        {"get json", HttpMethod::GET, "application/json", true, true, "GET", "", "application/json"},
        // Without a Content-Type header a POST sends its form, not Body; the default form is empty.
        {"post empty form", HttpMethod::POST, std::nullopt, false, true, "POST", "", std::nullopt},
        {"post form", HttpMethod::POST, std::nullopt, true, true, "POST", "level=3&name=Kim+Lee",
         "application/x-www-form-urlencoded"},
        {"post json", HttpMethod::POST, "application/json; charset=utf-8", true, true, "POST",
         R"({"name":"Kim Lee","level":3,"tags":["a"],"none":null})", "application/json; charset=utf-8"},
        {"post json empty body", HttpMethod::POST, "application/json; charset=utf-8", true, false, "POST", "",
         "application/json; charset=utf-8"},
        // "json" must appear as it is: the rule is case-sensitive.
        {"post JSON upper case", HttpMethod::POST, "application/JSON", true, true, "POST", "level=3&name=Kim+Lee",
         "application/JSON"},
        {"put form raw", HttpMethod::PUT, std::nullopt, true, true, "PUT", "level=3&name=Kim+Lee", std::nullopt},
        {"put empty", HttpMethod::PUT, std::nullopt, false, false, "PUT", "", std::nullopt},
        {"patch form", HttpMethod::PATCH, std::nullopt, true, true, "PATCH", "level=3&name=Kim+Lee",
         "application/x-www-form-urlencoded"},
        {"patch json", HttpMethod::PATCH, "application/json", true, true, "PATCH",
         R"({"name":"Kim Lee","level":3,"tags":["a"],"none":null})", "application/json"},
        {"delete", HttpMethod::DELETE, std::nullopt, true, true, "DELETE", "", std::nullopt},
        {"delete json", HttpMethod::DELETE, "text/json", false, true, "DELETE",
         R"({"name":"Kim Lee","level":3,"tags":["a"],"none":null})", "text/json"},
    };
    // The rows share one server, whose list of requests keeps growing. Run returns after its
    // exchange has ended, so the last entry belongs to the current row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = std::make_shared<TestRequest>(c.method, "/call.php");
        if (c.contentTypeHeader) request->Headers["Content-Type"] = *c.contentTypeHeader;
        if (c.withForm) request->formFields = {{"level", "3"}, {"name", "Kim Lee"}};
        if (c.withBody) {
            request->Body["name"] = "Kim Lee";
            // The order of these assignments matters: Body keeps insertion order, and the expected
            // text lists name, level, tags, none. Sorted keys would put level first.
            request->Body["level"] = 3;
            request->Body["tags"] = nlohmann::ordered_json::array({"a"});
            // A null member is sent as null and not dropped, as the end of the expected JSON
            // shows.
            request->Body["none"] = nullptr;
        }
        Outcome outcome = Run(request);
        EXPECT_TRUE(outcome.completed);
        auto seen = server.Requests().back();
        EXPECT_EQ(seen.method, c.expectedMethod);
        EXPECT_EQ(seen.path, "/html/call.php");
        EXPECT_EQ(seen.body, c.expectedBody);
        EXPECT_EQ(seen.Header("Content-Type"), c.expectedContentType);
    }
}

// Text that is not valid UTF-8 is sent and logged with each bad byte replaced by U+FFFD, as the
// message client's dump does, rather than failing the request before anything is sent.
TEST_F(NetworkHelperTest, InvalidUtf8InAJsonBodyIsSentReplaced) {
    auto request = std::make_shared<TestRequest>(HttpMethod::POST, "/utf8.php");
    request->Headers["Content-Type"] = "application/json";
    // The bytes FF and FE occur nowhere in valid UTF-8. One stands in a plain string and one
    // inside an array, so nested text is covered too.
    request->Body["name"] = "Kim\xff";
    request->Body["tags"] = nlohmann::ordered_json::array({"a\xfe"});
    Outcome outcome = Run(request);
    EXPECT_TRUE(outcome.completed);
    // Fatal, because the next line indexes the first request.
    ASSERT_EQ(server.RequestCount(), 1u);
    // EF BF BD is U+FFFD in UTF-8, so one bad byte becomes three: "Kim" plus FF grows from 4 bytes
    // to 6.
    EXPECT_EQ(server.Requests()[0].body, "{\"name\":\"Kim\xEF\xBF\xBD\",\"tags\":[\"a\xEF\xBF\xBD\"]}");
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "tags:[\"a\xEF\xBF\xBD\"]"));
}

TEST_F(NetworkHelperTest, UrlIsBaseFollowedByEndPoint) {
    Run(std::make_shared<TestRequest>(HttpMethod::GET, "/christmas_jobskill.php"));
    Run(std::make_shared<IRequest>());  // a bare request: GET of the base URL itself
    auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].path, "/html/christmas_jobskill.php");
    EXPECT_EQ(seen[1].path, "/html");
    EXPECT_EQ(seen[1].method, "GET");
    EXPECT_EQ(seen[1].body, "");
    // The label is matched exactly as the helper writes it, spelling included, so a change to the
    // log text must be made here too.
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "[GET] Requset:" + Host()));
}

TEST_F(NetworkHelperTest, LogsRequestLinesAndResponseDump) {
    server.Respond("/html/save.php", {200, R"({"saved":true})", {{"X-Served-By", "loopback"}}});
    auto request = std::make_shared<TestRequest>(HttpMethod::POST, "/save.php");
    request->Headers["Content-Type"] = "application/json";
    request->Headers["X-Empty"] = "";
    request->Body["name"] = "Kim";
    request->Body["none"] = nullptr;
    Outcome outcome = Run(request);
    ASSERT_TRUE(outcome.completed);

    std::string url = Host() + "/save.php";
    // A null member is logged as "none:" with nothing after the colon, while the raw JSON line
    // keeps the word null. The level is compared along with the text, so the single Warning line
    // matters as well.
    std::vector<std::pair<LogLevel, std::string>> expected{
        {LogLevel::Info, "[POST] Requset:" + url},
        {LogLevel::Info, "Header========="},
        {LogLevel::Info, "Content-Type:application/json"},
        {LogLevel::Info, "Body========="},
        {LogLevel::Info, "name:Kim"},
        {LogLevel::Info, "none:"},
        {LogLevel::Info, R"(======RequestRaw:{"name":"Kim","none":null})"},
        {LogLevel::Warning, "[POST] " + url},
        {LogLevel::Info, "Response Code : 200"},
        {LogLevel::Info, R"({"saved":true})"},
        {LogLevel::Info, R"(===========>>Respond:{"saved":true})"},
    };
    std::vector<std::pair<LogLevel, std::string>> logged;
    for (const auto& entry : capture.Entries()) logged.emplace_back(entry.level, entry.text);
    // Looks for the expected lines as a subsequence. Each search starts just after the previous
    // hit: a line found at index 4 makes the next search begin at 5. Other entries may stand in
    // between, but a swapped pair fails.
    std::size_t at = 0;
    for (const auto& line : expected) {
        auto it = std::find(logged.begin() + static_cast<std::ptrdiff_t>(at), logged.end(), line);
        ASSERT_NE(it, logged.end()) << "missing or out of order: " << line.second;
        at = static_cast<std::size_t>(it - logged.begin()) + 1;
    }
    // Response headers are dumped as "name: [value]", unlike the "name:value" lines of the
    // request, and are looked for as part of an entry.
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "X-Served-By: [loopback]\n"));
    // An empty header value is neither logged nor sent again, though the request object has it.
    EXPECT_FALSE(capture.Contains("X-Empty"));
    EXPECT_EQ(NetworkHelper::GetWebRequest(*request, url)->GetRequestHeader("X-Empty"), "");
}

TEST_F(NetworkHelperTest, OutsideDebugModeOnlyRequestLinesAndRespondAreLogged) {
    // Overrides the fixture's debug scope for this test.
    DebugModeScope release(false);
    Outcome outcome = Run(std::make_shared<TestRequest>(HttpMethod::GET, "/list.php"));
    ASSERT_TRUE(outcome.completed);
    EXPECT_TRUE(capture.Contains("Requset:"));
    // No answer was set for this path, so "{}" is what the test server replies by default.
    EXPECT_TRUE(capture.Contains("===========>>Respond:{}"));
    EXPECT_FALSE(capture.Contains("Response Code : "));
    EXPECT_EQ(capture.Count("[GET] "), 1u);  // the request line only, no response dump
}

// A reply's body is the web server's text: the log quotes it cut and on one line.
TEST_F(NetworkHelperTest, AReplyBodyIsLoggedCutAndOnOneLine) {
    std::string body = "{\"saved\":\n true}";
    body.resize(100'000, ' ');
    server.Respond("/html/save.php", {200, body});
    ASSERT_TRUE(Run(std::make_shared<TestRequest>(HttpMethod::GET, "/save.php")).completed);
    std::size_t quoted = 0;
    for (const auto& line : capture.Lines()) {
        if (line.find("\"saved\"") == std::string::npos) continue;
        ++quoted;
        EXPECT_NE(line.find(R"({"saved":\n true})"), std::string::npos) << line.substr(0, 100);
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_LT(line.size(), 300u);
    }
    EXPECT_EQ(quoted, 2u) << "the reply in the response dump and after the completion";
}

TEST_F(NetworkHelperTest, CredentialHeaderValuesAreRedactedInLogsButSent) {
    // The server sets a cookie as well, so that redaction is tested on response headers and not
    // just on those of the request.
    server.Respond("/html/login.php", {200, "{}", {{"Set-Cookie", "sid=from-server"}}});
    auto request = std::make_shared<TestRequest>(HttpMethod::POST, "/login.php");
    request->Headers["Authorization"] = "Bearer s3cret-token";
    request->Headers["Cookie"] = "sid=browser-cookie";
    request->Headers["X-Api-Key"] = "key-123";
    request->Headers["X-Client"] = "module";
    NetworkHelper::PrintHeadersLog(request->Headers);
    Outcome outcome = Run(request);
    ASSERT_TRUE(outcome.completed);

    // The fragments leave out "Bearer " and "sid=", so a log that hid only part of a value would
    // still be caught.
    for (const char* secret : {"s3cret-token", "browser-cookie", "key-123", "from-server"}) {
        EXPECT_FALSE(capture.Contains(secret)) << secret;
    }
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "Authorization:[redacted]"));
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "Cookie:[redacted]"));
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "X-Api-Key:[redacted]"));
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "X-Client:module"));
    // This format puts its own brackets around a value. The replacement text already has a pair,
    // hence the double brackets.
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "Authorization: [[redacted]]\n"));
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "Set-Cookie: [[redacted]]\n"));

    // Redaction must touch the log alone: the server has to receive the full values.
    auto seen = server.Requests().back();
    EXPECT_EQ(seen.Header("Authorization"), "Bearer s3cret-token");
    EXPECT_EQ(seen.Header("Cookie"), "sid=browser-cookie");
    EXPECT_EQ(seen.Header("X-Api-Key"), "key-123");
}

TEST_F(NetworkHelperTest, StatusBelow400IsSuccessAndOthersRaiseNetworkException) {
    support::RefusedPort refused;
    server.Respond("/html/empty.php", {204, ""});
    server.Respond("/html/missing.php", {404, "no such page"});
    server.Respond("/html/broken.php", {500, "oops"});
    struct Case {
        std::string host;
        const char* endPoint;
        bool completed;
        long status;
        const char* codeLine;
        // The level does not follow success. The 204 row completes, yet its code line is an Error,
        // while the 200 in LogsRequestLinesAndResponseDump is logged as Info.
        LogLevel codeLevel;
    } cases[] = {
        {Host(), "/empty.php", true, 204, "Response Code : 204", LogLevel::Error},
        {Host(), "/missing.php", false, 404, "Response Code : 404", LogLevel::Error},
        {Host(), "/broken.php", false, 500, "Response Code : 500", LogLevel::Error},
        {refused.BaseUrl() + "/html", "/any.php", false, 0, "Response Code : 0", LogLevel::Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endPoint);
        // Without this, the Respond line of the 204 row would still be there when the 404 row
        // checks that there is none.
        capture.Clear();
        Outcome outcome = Run(std::make_shared<TestRequest>(HttpMethod::GET, c.endPoint), c.host);
        // Exactly one of the two callbacks must have run. A refused connection has no HTTP
        // response, so its status is 0.
        EXPECT_EQ(outcome.completed, c.completed);
        EXPECT_EQ(outcome.failed, !c.completed);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_TRUE(capture.Contains(c.codeLevel, c.codeLine));
        EXPECT_EQ(capture.Contains(LogLevel::Error, "NetworkException"), !c.completed);
        EXPECT_EQ(capture.Contains("===========>>Respond:"), c.completed);
        // The error text is written by the failure callback, so this also requires that a failure
        // brings a message.
        EXPECT_EQ(outcome.error.empty(), c.completed);
    }
}

TEST_F(NetworkHelperTest, MethodOutsideTheEnumerationIsRefusedBeforeAnythingIsSentOrLogged) {
    // DELETE is the last method, with value 4, so 7 lies past the end; -1 below tries the other
    // side.
    auto request = std::make_shared<TestRequest>(static_cast<HttpMethod>(7), "/x.php");
    auto task = std::make_shared<NetworkTask>(request, nullptr);
    // The error is thrown to the caller at once and does not go through the task's callbacks, so
    // the null callback is never needed.
    EXPECT_THROW(NetworkHelper::RequestAsync(Host(), task), std::out_of_range);
    EXPECT_THROW(GetStringValue(static_cast<HttpMethod>(-1)), std::out_of_range);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(engine::HttpClient::Shared().InFlight(), 0u);
}

TEST(MethodTest, StringValuesAreTheVerbsInCapitals) {
    EXPECT_EQ(GetStringValue(HttpMethod::GET), "GET");
    EXPECT_EQ(GetStringValue(HttpMethod::POST), "POST");
    EXPECT_EQ(GetStringValue(HttpMethod::PUT), "PUT");
    EXPECT_EQ(GetStringValue(HttpMethod::PATCH), "PATCH");
    EXPECT_EQ(GetStringValue(HttpMethod::DELETE), "DELETE");
    // Pins the number too, so that an enumerator inserted before DELETE is noticed.
    EXPECT_EQ(static_cast<int>(HttpMethod::DELETE), 4);
}

}  // namespace
}  // namespace Kestrane::Network
