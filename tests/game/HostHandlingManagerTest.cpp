// The host bridge: the session text's store -> reload -> parse -> connect flow and its error
// cases, the one bridge that survives, leaving the game, and ending it on the server's refusal.
#include "game/HostHandlingManager.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Runtime.hpp"
#include "game/GameScenes.hpp"
#include "game/ModuleFixture.hpp"

namespace yut {
namespace {

// Adds nothing to the fixture; the name only groups the tests. Each test boots the module itself,
// because several have to act between Boot and the first Step.
class HostHandlingManagerTest : public support::ModuleFixture {};

struct SessionCase {
    const char* name;
    // Builds the text when the case runs, since the token and the server's port are put in by the
    // loop.
    std::function<std::string(const std::string& token, const std::string& port)> text;
    // Selects which group of fields below the loop reads. A refused case leaves the first group as
    // {} and is checked against the state from before the text instead.
    bool applied;
    // When applied:
    bool muted = false;
    bool soundEnable = true;
    std::string language;
    // The host exactly as the socket holds it, so a carriage return left on the line is expected
    // here too.
    std::string host;
    bool linked = false;  // the connect succeeds and the server gets the token unchanged
    // When refused: a fragment of the error.
    std::string error;
};

TEST_F(HostHandlingManagerTest, SessionTextsAreAppliedOrRefusedAsAWhole) {
    using S = const std::string&;
    const SessionCase cases[] = {
        {"six lines", [](S t, S port) { return t + "\n127.0.0.1\nTrue\nfalse\nen\n" + port; }, true, false, false, "en",
         "127.0.0.1", true, ""},
        {"surrounding white space, any letter case",
         [](S t, S port) { return t + "\n127.0.0.1\n  fALSE\t\n TRUE \nko\n" + port; }, true, true, true, "ko",
         "127.0.0.1", true, ""},
        {"eight lines: the last two are ignored",
         [](S t, S port) { return t + "\n127.0.0.1\nFalse\nTrue\nar\n" + port + "\nko\nFalse"; }, true, true, true,
         "ar", "127.0.0.1", true, ""},
        // "en\r" names no language, so the language stays; "127.0.0.1\r" does not resolve.
        {"CRLF: the booleans parse, the other lines keep the carriage return",
         [](S t, S port) { return t + "\r\n127.0.0.1\r\nTrue\r\nfalse\r\nen\r\n" + port + "\r\n"; }, true, false, false,
         "ja", "127.0.0.1\r", false, ""},
        {"five lines",
         [](S t, S) { return t + "\n127.0.0.1\nTrue\nfalse\nen"; },
         false,
         {},
         {},
         {},
         {},
         {},
         "the session text has 5 lines; it needs 6"},
        {"\"1\" for line 3",
         [](S t, S port) { return t + "\n127.0.0.1\n1\nfalse\nen\n" + port; },
         false,
         {},
         {},
         {},
         {},
         {},
         "line 3 of the session text (music switch) is not boolean text"},
        {"two line feeds in a row shift the fields",
         [](S t, S port) { return t + "\n\n127.0.0.1\nTrue\nfalse\nen\n" + port; },
         false,
         {},
         {},
         {},
         {},
         {},
         "line 3 of the session text (music switch) is not boolean text"},
        {"a bad line 4",
         [](S t, S port) { return t + "\n127.0.0.1\nTrue\nyes\nen\n" + port; },
         false,
         {},
         {},
         {},
         {},
         {},
         "line 4 of the session text (sound-effects switch) is not boolean text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // An error left by the previous case could otherwise satisfy this case's Contains check.
        log.Clear();
        // No case names "ja" in its language line, so a language that was applied can be told from
        // one that was left alone.
        engine::Localization::SetLanguage("ja");
        // The server's counters run on from case to case, so the checks below compare against the
        // values taken here.
        const int connectionsBefore = server.ConnectionCount();
        const auto linksBefore = server.FrameCount(SessionLink);
        const std::string text = c.text(Token, server.PortText());

        // The text is sent before the first Step, while the bridge holds none, so it is stored and
        // not parsed yet.
        module->Boot();
        ASSERT_TRUE(module->SendSessionEvent(text));
        pump->Step();  // the game scene reloads; its load hands the stored text back to the bridge
        auto* bridge = Bridge();
        auto* socket = Socket();
        ASSERT_NE(bridge, nullptr);
        ASSERT_NE(socket, nullptr);

        if (c.applied) {
            // This holds for the CRLF case too: a text that parses is used up even when its host
            // cannot be reached.
            EXPECT_FALSE(bridge->sessionTokens.has_value()) << "the session link consumed the stored text";
            EXPECT_EQ(CameraAudio()->mute, c.muted);
            EXPECT_EQ(Sound()->SoundEnable, c.soundEnable);
            EXPECT_EQ(engine::Localization::CurrentLanguageCode(), c.language);
            EXPECT_EQ(socket->Host, c.host);
            if (c.linked) {
                // The connection comes up outside the frame loop. The Step after it raises the
                // connected event, which sends the session link, and only then can the server
                // count the frame.
                ASSERT_TRUE(pump->Until([&] { return socket->IsConnected(); }));
                pump->Step();
                ASSERT_TRUE(pump->Until([&] { return server.FrameCount(SessionLink) == linksBefore + 1; }));
                EXPECT_EQ(server.FramesWithCode(SessionLink).back().BodyText(), Token);
            }
        } else {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
            EXPECT_EQ(bridge->sessionTokens, text) << "a refused text stays stored";
            EXPECT_TRUE(CameraAudio()->mute);
            EXPECT_TRUE(Sound()->SoundEnable);
            EXPECT_EQ(engine::Localization::CurrentLanguageCode(), "ja");
            EXPECT_TRUE(socket->Host.empty()) << "no connection was started";
            // Gives a connection started by mistake time to reach the server before the count is
            // compared.
            pump->Advance(0.5);
            EXPECT_EQ(server.ConnectionCount(), connectionsBefore);
        }
        // Checked for applied and refused texts alike, so error lines must not quote such text
        // either.
        for (const auto& entry : log.Entries()) {
            EXPECT_EQ(entry.text.find("secret"), std::string::npos) << entry.text;
        }
    }
}

// Follows one text through the whole flow, with a Ref on the socket showing when the game scene is
// rebuilt: the Ref turns false once its object is destroyed.
TEST_F(HostHandlingManagerTest, TheFirstTextIsStoredThenParsedAfterTheGameSceneReloads) {
    module->Boot();
    auto* bridge = Bridge();
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(module->runtime().activeSceneBuildIndex(), GameScenes::kBootScene);

    // Without a session text every completed load reloads the game scene.
    pump->Step();
    EXPECT_EQ(module->runtime().activeSceneBuildIndex(), GameScenes::kGameScene);
    const engine::Ref<Kestrane::Network::SocketManager> firstSocket(Socket());
    pump->Step();
    EXPECT_FALSE(firstSocket) << "the game scene was built again";
    EXPECT_EQ(Bridge(), bridge) << "the bridge survives every load";

    const auto text = SessionTextFor();
    ASSERT_TRUE(module->SendSessionEvent(text));
    // The bridge held no text, so this one is only stored; the settings and the connection wait
    // for the next load.
    EXPECT_EQ(bridge->sessionTokens, text);
    EXPECT_TRUE(Socket()->Host.empty()) << "nothing connects before the reload";

    pump->Step();
    EXPECT_FALSE(bridge->sessionTokens.has_value());
    EXPECT_FALSE(CameraAudio()->mute);
    EXPECT_FALSE(Sound()->SoundEnable);
    EXPECT_EQ(engine::Localization::CurrentLanguageCode(), "en");
    // The language is also written to the settings, not just switched for the running game.
    EXPECT_EQ(engine::Settings::GetString(engine::Localization::kSettingsKey), "en");

    // Taken after the reload, because the earlier socket went with its scene. If this one is still
    // valid a second later, no further reload happened.
    const engine::Ref<Kestrane::Network::SocketManager> socket(Socket());
    ASSERT_TRUE(pump->Until([&] { return socket->IsConnected(); }));
    pump->Step();
    ASSERT_TRUE(pump->Until([&] { return server.FrameCount(SessionLink) == 1; }));
    EXPECT_EQ(server.FramesWithCode(SessionLink)[0].BodyText(), Token);

    // Consumed: no further reloads, the same connection stays.
    pump->Advance(1.0);
    EXPECT_TRUE(socket);
    EXPECT_EQ(server.ConnectionCount(), 1);
}

// A bridge that already holds a text applies the next one on arrival; an empty one stores it and
// waits for a reload. The refused placeholder puts the bridge in the first state with the game
// scene already up.
TEST_F(HostHandlingManagerTest, ATextArrivingWhileAnotherIsStoredConnectsAtOnce) {
    module->Boot();
    auto* bridge = Bridge();
    bridge->sessionTokens = "stored, not yet used";
    pump->Step();  // the game scene is up; the stored text is refused (one line) and stays
    ASSERT_TRUE(log.Contains(engine::LogLevel::Error, "the session text has 1 line;"));
    EXPECT_EQ(bridge->sessionTokens, "stored, not yet used");

    // No Step runs between this call and the checks, so whatever they see was done inside the
    // call.
    bridge->OnSessionEvent(SessionTextFor());
    EXPECT_EQ(Socket()->Host, "127.0.0.1") << "connected without a reload";
    EXPECT_FALSE(bridge->sessionTokens.has_value());
    ASSERT_TRUE(pump->Until([&] { return Socket()->IsConnected(); }));
}

TEST_F(HostHandlingManagerTest, TheMusicSwitchReachesMusicThatIsAlreadyPlaying) {
    module->Boot();
    Bridge()->sessionTokens = "stored, not yet used";
    pump->Step();  // the stored text is refused and stays, so the next one is applied at once
    auto* music = CameraAudio();
    ASSERT_NE(music, nullptr);
    // Unmuted first, so that the switch has something to change.
    music->mute = false;
    music->Play();
    // Drops the calls made by the setup, so the single entry expected below can only come from the
    // session text.
    audio->Clear();

    Bridge()->OnSessionEvent(SessionTextFor("false"));
    const auto played = audio->Played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].call, engine::AudioCall::Mute);
    EXPECT_TRUE(played[0].muted);
    EXPECT_TRUE(music->isPlaying()) << "muted, not stopped";
}

TEST_F(HostHandlingManagerTest, ASecondBridgeDestroysItselfAndTheFirstStays) {
    module->Boot();
    auto* first = Bridge();
    pump->Step();
    // Loading the boot scene again creates a second bridge beside the surviving one. The load
    // takes effect in the next Step.
    module->runtime().LoadScene(GameScenes::kBootScene);
    pump->Step();
    EXPECT_EQ(module->runtime().activeSceneBuildIndex(), GameScenes::kBootScene);
    const auto bridges = engine::FindObjectsOfType<HostHandlingManager>();
    ASSERT_EQ(bridges.size(), 1u);
    EXPECT_EQ(bridges[0], first);
    // Removing the duplicate is normal here and must not be reported as a singleton error.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "[Singleton]"));
    // The survivor still drives the game scene.
    pump->Step();
    EXPECT_EQ(module->runtime().activeSceneBuildIndex(), GameScenes::kGameScene);
    EXPECT_EQ(Bridge(), first);
}

TEST_F(HostHandlingManagerTest, OnGameEndSendsExitRoomThenDisconnectsForGood) {
    BootAndLink();
    ASSERT_TRUE(module->SendGameEnd());
    // Waits for the close before reading the frames, so the last one in the list really is the
    // last one sent.
    ASSERT_TRUE(pump->Until([&] { return !server.HasClient(); }));
    const auto frames = server.Frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().code, ExitRoom) << "the exit-room frame is the last before the close";
    EXPECT_FALSE(Socket()->IsForceConnected());
    // Well beyond the 5 seconds of frame time that LinkReportTest allows for a reconnect.
    pump->Advance(12.0);
    // Connects start on the main thread: a reconnect would have been logged by now.
    EXPECT_EQ(log.Count("Start Connection: 127.0.0.1"), 1u) << "a game that was left is not reconnected";
    EXPECT_EQ(server.ConnectionCount(), 1);
    EXPECT_FALSE(module->IsFinished()) << "leaving does not close the module";
}

// Both codes must end the same way. Unlike OnGameEnd, which leaves the module open, they also
// finish the activity, and exactly once.
TEST_F(HostHandlingManagerTest, ABanOrAFailedStartEndsTheGameAndFinishesTheActivity) {
    for (const int code : {10012, 20097}) {
        SCOPED_TRACE(code);
        Restart();
        // Read before this case connects, so the final check of connections + 1 allows its own
        // connection and no other.
        const int connections = server.ConnectionCount();
        BootAndLink();
        server.SendFrame(code, 0, {});
        ASSERT_TRUE(pump->Until([&] { return module->IsFinished(); }));
        // A separate wait, as the server may notice the closed link later than the module
        // finishes.
        ASSERT_TRUE(pump->Until([&] { return !server.HasClient(); }));
        const auto frames = server.Frames();
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.back().code, ExitRoom) << "the exit-room frame goes out before the disconnect";
        EXPECT_EQ(module->activity().FinishCount(), 1);
        // Compared with itself rather than with 1, because the log is not cleared here between the
        // two codes.
        const auto starts = log.Count("Start Connection: 127.0.0.1");
        pump->Advance(12.0);
        EXPECT_EQ(log.Count("Start Connection: 127.0.0.1"), starts) << "a refused game is not reconnected";
        EXPECT_EQ(server.ConnectionCount(), connections + 1);
    }
}

}  // namespace
}  // namespace yut
