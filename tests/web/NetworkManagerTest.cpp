/*
 * Steps an engine runtime frame by frame with a NetworkManager in it and checks when queued web
 * requests start, how they settle and what is logged. Requests enter through EnqueueTask, plain or
 * typed, or through SendAsync. The manager starts them on later frames, and StepUntil or Drain
 * runs frames until the callbacks or pending results have settled. The base URL is static state,
 * so the fixture saves it, points it at its own server and restores it afterwards. Both typed
 * entry points run through the same table of answers, which holds them to the same results.
 */
#include "web/NetworkManager.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/http/HttpClient.hpp"
#include "engine/log/Log.hpp"
#include "support/HttpPump.hpp"
#include "support/WebRequests.hpp"
#include "support/WebTestServer.hpp"
#include "web/GetChannels.hpp"
#include "web/GetSkillInfos.hpp"

namespace Kestrane::Network {
namespace {

using engine::LogLevel;
using support::TestRequest;

struct Profile {
    std::string name;
    int level = 0;
};
// Read only (what the manager's responses are parsed into); absent keys keep their defaults.
void from_json(const nlohmann::json& json, Profile& profile) {
    // The current value serves as the default, so an absent key changes nothing. A key of the
    // wrong type makes value() throw, which is what the "wrong shape" row with {"name":5} relies
    // on.
    profile.name = json.value("name", profile.name);
    profile.level = json.value("level", profile.level);
}

// Writes down, in each frame's LateUpdate, whether the manager was in progress.
class ProgressProbe : public engine::Component {
public:
    explicit ProgressProbe(NetworkManager& manager) : manager(manager) {}
    // Sampled late in the frame, so a task started in that same frame already counts as in
    // progress.
    void LateUpdate() override { seen.push_back(manager.InProgress()); }
    NetworkManager& manager;
    // One entry per frame. Tests clear it after the probe's first frame, so index 0 is the first
    // frame after queueing.
    std::vector<bool> seen;
};

support::FramePump WebPump(engine::Runtime& runtime) {
    support::FramePump pump(runtime);
    // Runs between two frames and gives the exchanges a chance to advance while a test steps
    // towards its condition.
    pump.betweenFrames = support::WaitForHttp;
    return pump;
}

class NetworkManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be read before the next line replaces it.
        savedHost = NetworkManager::HostUrl();
        NetworkManager::SetHostUrl(server.BaseUrl() + "/html");
        manager = runtime.CreateObject("Web").AddComponent<NetworkManager>();
        // Spends the first frame here, so that tests queue onto a manager that has already been
        // stepped.
        runtime.Step(1.0 / 60);
    }
    // Without this, NetworkManagerHostTest would find a test server's address in place of the
    // default if it ran later in the same process.
    void TearDown() override { NetworkManager::SetHostUrl(savedHost); }

    bool StepUntil(const std::function<bool()>& done) { return pump.Until(done); }

    // Frames until every queued task started and every exchange finished.
    void Drain() {
        // Both halves are needed. With two tasks queued and no frame run yet, nothing is in
        // flight; once the queue is empty, answers may still be on their way.
        EXPECT_TRUE(
            StepUntil([&] { return manager->QueuedTaskCount() == 0 && engine::HttpClient::Shared().InFlight() == 0; }));
    }

    support::WebTestServer server;
    engine::LogCapture capture;
    engine::Runtime runtime;
    // Built from runtime, so it has to be declared after it.
    support::FramePump pump = WebPump(runtime);
    // Points to a component of an object in runtime and does not own it.
    NetworkManager* manager = nullptr;
    std::string savedHost;
};

// Does without the fixture, which would replace the very URL under test.
TEST(NetworkManagerHostTest, DefaultBaseUrlIsHttpsWithPathHtml) {
    const std::string& host = NetworkManager::HostUrl();
    EXPECT_EQ(host.rfind("https://", 0), 0u) << host;
    EXPECT_EQ(host.substr(host.size() - 5), "/html") << host;
    EXPECT_EQ(host.find('/', 8), host.size() - 5) << host;  // the path is exactly "/html"
}

TEST_F(NetworkManagerTest, TasksQueuedInOneFrameStartInConsecutiveFramesInQueueOrder) {
    auto* probe = runtime.CreateObject("Probe").AddComponent<ProgressProbe>(*manager);
    runtime.Step(1.0 / 60);
    // Drops the frame in which the probe itself was set up, so that seen[0] is the frame that
    // starts the first task.
    probe->seen.clear();

    int completed = 0;
    manager->EnqueueTask(std::make_shared<TestRequest>(HttpMethod::GET, "/first.php"),
                         [&](engine::HttpRequest&) { ++completed; });
    manager->EnqueueTask(std::make_shared<TestRequest>(HttpMethod::GET, "/second.php"),
                         [&](engine::HttpRequest&) { ++completed; });
    // Queueing alone starts nothing; the start waits for a frame.
    EXPECT_FALSE(manager->InProgress());

    runtime.Step(1.0 / 60);
    EXPECT_TRUE(capture.Contains("Requset:" + server.BaseUrl() + "/html/first.php"));
    // One step starts one task. The second must leave no trace in the log before the next step.
    EXPECT_FALSE(capture.Contains("/second.php"));
    runtime.Step(1.0 / 60);
    EXPECT_TRUE(capture.Contains("Requset:" + server.BaseUrl() + "/html/second.php"));
    EXPECT_TRUE(StepUntil([&] { return completed == 2; }));

    // In progress through both starting frames, never after.
    ASSERT_GE(probe->seen.size(), 3u);
    EXPECT_TRUE(probe->seen[0]);
    EXPECT_TRUE(probe->seen[1]);
    for (std::size_t i = 2; i < probe->seen.size(); ++i) EXPECT_FALSE(probe->seen[i]) << "frame " << i;
    EXPECT_FALSE(manager->InProgress());
    EXPECT_EQ(manager->NetworkCount(), 0);

    // Both were in flight at once, so the server may have seen them in either order.
    std::vector<std::string> paths;
    for (const auto& r : server.Requests()) paths.push_back(r.path);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"/html/first.php", "/html/second.php"}));
}

TEST_F(NetworkManagerTest, OneTaskIsInProgressOnlyInItsStartingFrame) {
    auto* probe = runtime.CreateObject("Probe").AddComponent<ProgressProbe>(*manager);
    runtime.Step(1.0 / 60);
    probe->seen.clear();
    manager->EnqueueTask(std::make_shared<TestRequest>(HttpMethod::GET, "/one.php"), nullptr);
    Drain();
    // At least one frame after the start is needed, or the count below would say nothing about
    // later frames.
    ASSERT_GE(probe->seen.size(), 2u);
    // In progress covers the start of a task, not the wait for its answer. One true entry,
    // together with seen[0] being true, rules out all later frames.
    EXPECT_EQ(std::count(probe->seen.begin(), probe->seen.end(), true), 1);
    EXPECT_TRUE(probe->seen[0]);
}

struct Answer {
    std::string name;
    int status;  // 0: refused connection
    const char* body;
    bool succeeds;
    // This and errorFragment are compared only when the row fails, so the "ok" row leaves them at
    // 0 and empty.
    long errorStatus;
    const char* errorFragment;
};

// A 204 counts as success for a plain task but fails here, since an empty body gives no Profile.
// The fragment "onnect" leaves out the first letter, so it matches with a capital or a small c.
const Answer kAnswers[] = {
    {"ok", 200, R"({"name":"Kim","level":7})", true, 0, ""},
    {"no content", 204, "", false, 204, ""},
    {"not found", 404, "missing", false, 404, "404 Not Found"},
    {"server error", 500, "oops", false, 500, "500 Internal Server Error"},
    {"refused", 0, "", false, 0, "onnect"},
    {"not json", 200, "<html>", false, 200, "not valid JSON"},
    {"wrong shape", 200, R"({"name":5})", false, 200, "not valid JSON"},
};

class TypedAnswers : public NetworkManagerTest {
protected:
    std::shared_ptr<TestRequest> RequestFor(const Answer& a, support::RefusedPort& refused) {
        // The row's index becomes the path: "not found" is row 2 and gets "/2.php". The parameter
        // must refer to an element of kAnswers itself, as subtracting the address of a copy would
        // be undefined.
        auto request = std::make_shared<TestRequest>(HttpMethod::GET, "/" + std::to_string(&a - kAnswers) + ".php");
        if (a.status == 0) {
            // A host on the request takes the place of the manager's base URL, so this row never
            // reaches the test server.
            request->host = refused.BaseUrl();
        } else {
            // Answers are registered under the full path the server sees, so the "/html" of the
            // base URL goes in front of the end point.
            server.Respond("/html" + *request->EndPoint(), {a.status, a.body});
        }
        return request;
    }
};

TEST_F(TypedAnswers, TypedEnqueueCallsBackOrAlwaysReportsTheError) {
    support::RefusedPort refused;
    for (const auto& a : kAnswers) {
        SCOPED_TRACE(a.name);
        capture.Clear();
        std::optional<Profile> value;
        std::optional<WebRequestError> error;
        // The callbacks write to locals of this loop pass through references, so the pass has to
        // wait for one of them before it ends.
        manager->EnqueueTask<Profile>(
            RequestFor(a, refused), [&](Profile p) { value = p; }, [&](const WebRequestError& e) { error = e; });
        EXPECT_TRUE(StepUntil([&] { return value || error; }));
        EXPECT_EQ(value.has_value(), a.succeeds);
        // Fatal, because the failing branch dereferences error.
        ASSERT_EQ(error.has_value(), !a.succeeds);
        if (a.succeeds) {
            EXPECT_EQ(value->name, "Kim");
            EXPECT_EQ(value->level, 7);
        } else {
            EXPECT_EQ(error->Status(), a.errorStatus);
            EXPECT_NE(std::string(error->what()).find(a.errorFragment), std::string::npos) << error->what();
        }
        // A failed exchange is still raised as before.
        EXPECT_EQ(capture.Contains(LogLevel::Error, "NetworkException"), a.status == 0 || a.status >= 400);
    }
}

TEST_F(TypedAnswers, SendAsyncSettlesWithValueOrError) {
    support::RefusedPort refused;
    for (const auto& a : kAnswers) {
        SCOPED_TRACE(a.name);
        capture.Clear();
        engine::Pending<Profile> pending = manager->SendAsync<Profile>(RequestFor(a, refused));
        EXPECT_TRUE(StepUntil([&] { return pending.IsDone(); }));
        EXPECT_EQ(pending.HasError(), !a.succeeds);
        if (a.succeeds) {
            EXPECT_EQ(pending.Get().name, "Kim");
        } else {
            try {
                // Get throws the stored error. The line after it catches a Get that returns
                // quietly.
                pending.Get();
                ADD_FAILURE() << "no error";
            } catch (const WebRequestError& e) {
                EXPECT_EQ(e.Status(), a.errorStatus);
                EXPECT_NE(std::string(e.what()).find(a.errorFragment), std::string::npos) << e.what();
            }
        }
        // The status line depends on the exchange and not on the parsing: the "no content" row
        // logs "status: 204" although its pending result holds an error.
        if (a.status != 0 && a.status < 400) {
            EXPECT_TRUE(capture.Contains(LogLevel::Info, "status: " + std::to_string(a.status)));
        }
        EXPECT_EQ(capture.Contains(LogLevel::Error, "NetworkException"), a.status == 0 || a.status >= 400);
    }
}

// Awaits a web result inside a routine, the way game code would.
class ProfileReader : public engine::Component {
public:
    explicit ProfileReader(engine::Pending<Profile> pending) : pending(std::move(pending)) {}
    void Start() override { StartCoroutine(Read()); }
    engine::Routine Read() {
        try {
            // An error in the pending result is thrown here, inside the routine, so an ordinary
            // catch handles it.
            Profile p = co_await pending;
            result = p.name;
        } catch (const WebRequestError& e) {
            result = std::string("error ") + std::to_string(e.Status());
        }
    }
    engine::Pending<Profile> pending;
    // Empty means that the routine has not finished, so the answers used with it need a name that
    // is not empty.
    std::string result;
};

TEST_F(NetworkManagerTest, RoutineAwaitingSendAsyncResumesWithValueOrError) {
    server.Respond("/html/me.php", {200, R"({"name":"Lee"})"});
    server.Respond("/html/down.php", {500, "down"});
    auto* ok = runtime.CreateObject("A").AddComponent<ProfileReader>(
        manager->SendAsync<Profile>(std::make_shared<TestRequest>(HttpMethod::GET, "/me.php")));
    auto* failed = runtime.CreateObject("B").AddComponent<ProfileReader>(
        manager->SendAsync<Profile>(std::make_shared<TestRequest>(HttpMethod::GET, "/down.php")));
    EXPECT_TRUE(StepUntil([&] { return !ok->result.empty() && !failed->result.empty(); }));
    EXPECT_EQ(ok->result, "Lee");
    EXPECT_EQ(failed->result, "error 500");
}

TEST_F(NetworkManagerTest, EmptyHeaderValueIsRefusedByEnqueueTaskButSendAsyncQueuesIt) {
    class WithEmptyHeader : public TestRequest {
    public:
        WithEmptyHeader() : TestRequest(HttpMethod::GET, "/empty-header.php") {}
        // The headers are set here and not in the constructor, so EnqueueTask can refuse them only
        // after this has been called.
        void SetHeaders() override {
            Headers["X-Client"] = "module";
            Headers["X-Token"] = "";
        }
    };
    EXPECT_THROW(manager->EnqueueTask(std::make_shared<WithEmptyHeader>(), nullptr), std::invalid_argument);
    // The typed form throws as well, and does not report the refusal through its error callback.
    EXPECT_THROW(manager->EnqueueTask<Profile>(std::make_shared<WithEmptyHeader>(), nullptr, nullptr),
                 std::invalid_argument);
    // A refused request must leave nothing behind in the queue.
    EXPECT_EQ(manager->QueuedTaskCount(), 0u);

    auto pending = manager->SendAsync<Profile>(std::make_shared<WithEmptyHeader>());
    EXPECT_EQ(manager->QueuedTaskCount(), 1u);
    EXPECT_TRUE(StepUntil([&] { return pending.IsDone(); }));
    auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/html/empty-header.php");
    EXPECT_EQ(seen[0].Header("X-Client"), "module");
}

TEST_F(NetworkManagerTest, EnqueueDumpsHeadersInDebugModeWithCredentialsRedacted) {
    support::DebugModeScope debug(true);
    auto request = std::make_shared<TestRequest>(HttpMethod::GET, "/h.php");
    request->Headers["X-Client"] = "module";
    request->Headers["Authorization"] = "Bearer abc";
    manager->EnqueueTask(request, nullptr);
    // Checked before a frame has run, so the dump is written at queueing time. The headers appear
    // in the order they were set, X-Client first.
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "X-Client: [module]\nAuthorization: [[redacted]]\n"));
    EXPECT_FALSE(capture.Contains("Bearer abc"));
    Drain();
}

// A task that cannot be started (nothing is sent) still settles whoever waits for it, its start
// counts as finished, and the queue goes on with the next task.
TEST_F(NetworkManagerTest, AStartThatFailsSettlesItsCallerAndTheQueueGoesOn) {
    struct Case {
        const char* name;
        // A function and not a request, because each case is queued twice and needs a fresh object
        // each time.
        std::function<std::shared_ptr<TestRequest>()> make;
        const char* errorFragment;
    };
    const Case cases[] = {
        {"method outside the enumeration",
         [] { return std::make_shared<TestRequest>(static_cast<HttpMethod>(9), "/bad.php"); },
         "Method value 9 is out of range"},
        {"header with a line break",
         [] {
             auto request = std::make_shared<TestRequest>(HttpMethod::GET, "/bad.php");
             request->Headers["X-Note"] = "one\r\nX-Injected: two";
             return request;
         },
         "line break"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        capture.Clear();
        // The server is shared by the cases, so the count is compared with its value at the start
        // of the pass.
        const auto seenBefore = server.RequestCount();
        engine::Pending<Profile> pending = manager->SendAsync<Profile>(c.make());
        std::optional<WebRequestError> typedError;
        manager->EnqueueTask<Profile>(
            c.make(), [](Profile) { ADD_FAILURE() << "no value expected"; },
            [&](const WebRequestError& e) { typedError = e; });
        // The third task is a good one: its callback shows that two failed starts in a row did not
        // stop the queue.
        bool nextDone = false;
        manager->EnqueueTask(std::make_shared<TestRequest>(HttpMethod::GET, "/next.php"),
                             [&](engine::HttpRequest&) { nextDone = true; });

        ASSERT_TRUE(StepUntil([&] { return pending.IsDone() && typedError && nextDone; }));
        try {
            pending.Get();
            ADD_FAILURE() << "no error";
        } catch (const WebRequestError& e) {
            // Nothing was sent, so there is no HTTP status, just as with a refused connection.
            EXPECT_EQ(e.Status(), 0);
            EXPECT_NE(std::string(e.what()).find(c.errorFragment), std::string::npos) << e.what();
        }
        EXPECT_EQ(typedError->Status(), 0);
        EXPECT_NE(std::string(typedError->what()).find(c.errorFragment), std::string::npos) << typedError->what();
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.errorFragment));
        // The last start may still be counted in its own frame, so one more is run before zero is
        // expected.
        runtime.Step(1.0 / 60);
        EXPECT_EQ(manager->NetworkCount(), 0);
        EXPECT_FALSE(manager->InProgress());
        EXPECT_EQ(server.RequestCount(), seenBefore + 1) << "only the next task was sent";
    }
}

TEST_F(NetworkManagerTest, EndPointRequestsAreBodilessGetsOfTheBaseUrl) {
    manager->EnqueueTask(std::make_shared<GetChannels>(), nullptr);
    manager->EnqueueTask(std::make_shared<GetSkillInfos>(), nullptr);
    Drain();
    auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 2u);
    std::vector<std::string> paths{seen[0].path, seen[1].path};
    std::sort(paths.begin(), paths.end());
    // One end point begins with "/html" itself. Appended to a base URL that ends the same way, it
    // gives the doubled path expected here.
    EXPECT_EQ(paths, (std::vector<std::string>{"/html/christmas_jobskill.php", "/html/html/channel2.php"}));
    for (const auto& r : seen) {
        EXPECT_EQ(r.method, "GET");
        EXPECT_EQ(r.body, "");
        EXPECT_FALSE(r.Header("Content-Type").has_value());
    }
    GetChannels channels;
    // No host of its own means that the request goes to the manager's base URL.
    EXPECT_FALSE(channels.Host().has_value());
    EXPECT_TRUE(channels.Headers.empty());
    EXPECT_TRUE(channels.Body.empty());
}

}  // namespace
}  // namespace Kestrane::Network
