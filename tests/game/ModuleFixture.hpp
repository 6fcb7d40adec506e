#pragma once
// The fixture of the module tests: the module as the desktop host runs it (boot scene, game scene,
// the host's activity), a scripted game server on loopback, a frame pump, a recording audio output,
// a settings file of its own and a log capture.
//
//   TEST_F(ModuleFixture, Something) {
//       BootAndLink();                        // session text handed over, 338 on the wire
//       server.SendFrame(10012, 0, {});
//       ASSERT_TRUE(pump->Until([&] { return module->IsFinished(); }));
//   }
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Settings.hpp"
#include "engine/image/ImageDecoder.hpp"
#include "engine/locale/Localization.hpp"
#include "engine/log/Log.hpp"
#include "game/HostHandlingManager.hpp"
#include "game/ModuleHost.hpp"
#include "match/SoundManager.hpp"
#include "network/SessionManager.hpp"
#include "network/SocketManager.hpp"
#include "support/FakeGameServer.hpp"
#include "support/FramePump.hpp"
#include "support/WireBody.hpp"
#include "wire/ByteConverter.hpp"
#include "wire/GameRecords.hpp"

namespace support {

// The headless engine reads no SVG, the job art's format: every picture becomes a small bitmap, so
// the catalogue's sprites exist and a test can tell which one an image shows.
class AnyPictureDecoder : public engine::ImageDecoder {
public:
    std::optional<engine::Bitmap> Decode(std::span<const unsigned char>, std::string_view,
                                         std::string&) const override {
        return engine::Bitmap(2, 2);
    }
};

class ModuleFixture : public ::testing::Test {
protected:
    static constexpr int SessionLink = 338;
    static constexpr int ExitRoom = 12;
    static constexpr int Login = 10003;
    static constexpr const char* Token = "tok-77e1b0c2-secret";

    ModuleFixture() {
        settingsPath = ::testing::TempDir() + "yut-module-settings.json";
        std::remove(settingsPath.c_str());
        UseTestServices();
        // A language other than the session texts' so that a change shows.
        engine::Localization::SetLanguage("ja");
    }
    ~ModuleFixture() override { std::remove(settingsPath.c_str()); }

    // The module's runtime owns its services: point each new one at the test's settings and audio.
    void UseTestServices() {
        engine::Settings::SetPath(settingsPath);
        engine::AudioOutput::Install(audio);
    }

    // A record, or a list of records, as the server frames it.
    template <class R>
    void Send(int code, const R& record) {
        server.SendFrame(code, 0, Kestrane::Network::ByteConverter::ToByteArray(record));
    }
    template <class R>
    void Send(int code, const std::vector<R>& list) {
        server.SendFrame(code, static_cast<int32_t>(list.size()),
                         Kestrane::Network::ByteConverter::ListToByteArray(list));
    }
    // Waits until the client has taken in every byte sent so far, then runs one frame (of no
    // length): what they carried has reached its observers.
    void Deliver() {
        const auto sent = server.SentByteCount();
        ASSERT_TRUE(pump->Until([&] { return Socket()->ReceivedByteCount() >= sent; }));
        pump->Step(0.0);
    }
    template <class R>
    void Deliver(int code, const R& payload) {
        Send(code, payload);
        Deliver();
    }

    // Lines separated by line feeds, with the fake server's port as the sixth line.
    std::string SessionTextFor(const std::string& music = "True", const std::string& sound = "false",
                               const std::string& language = "en") const {
        return std::string(Token) + "\n127.0.0.1\n" + music + "\n" + sound + "\n" + language + "\n" + server.PortText();
    }

    yut::HostHandlingManager* Bridge() const { return module->Bridge(); }
    Kestrane::Network::SocketManager* Socket() const { return Kestrane::Network::SocketManager::Instance(); }
    yut::SoundManager* Sound() const { return yut::SoundManager::Instance(); }
    engine::AudioSource* CameraAudio() const { return yut::HostHandlingManager::MainCameraAudio(); }

    // Boots, hands over the session text and runs frames until the link request is on the wire.
    void BootAndLink() {
        const auto links = server.FrameCount(SessionLink);
        module->Boot();
        ASSERT_TRUE(module->SendSessionEvent(SessionTextFor()));
        ASSERT_TRUE(pump->Until([&] { return Socket() != nullptr && Socket()->IsConnected(); }));
        pump->Step();  // the fixed step raises the connection event: the link request goes out
        ASSERT_TRUE(pump->Until([&] { return server.FrameCount(SessionLink) == links + 1; }));
    }

    // Logs `user` in (after BootAndLink) and runs until the session holds them.
    void LogIn(int64_t user) {
        server.SendFrame(Login, 0, LoginBody(user));
        ASSERT_TRUE(pump->Until([] {
            auto* session = Kestrane::Network::SessionManager::Instance();
            return session != nullptr && session->Session != nullptr;
        }));
    }
    // A room of four with `user` at game index `seat`; the other seats hold users 100 + seat.
    static yut::UserRoomDetailData RoomOfFour(int64_t user, int seat) {
        yut::UserRoomDetailData room;
        room.myIndex = seat;
        for (int at = 0; at < 4; ++at) {
            yut::UserRoomMemberData member;
            member.gameIndex = at;
            member.userId = at == seat ? user : 100 + at;
            room.userList.push_back(member);
        }
        return room;
    }
    // The line-ups of four seats of two tier-1 units each; seat s's unit i has job (s + i) % 4.
    static std::vector<yut::NewYear2020GameStartData> LineUpsOfFour() {
        std::vector<yut::NewYear2020GameStartData> lineUps(4);
        for (int seat = 0; seat < 4; ++seat) {
            auto& lineUp = lineUps[static_cast<std::size_t>(seat)];
            lineUp.index = seat;
            for (int index = 0; index < 2; ++index) {
                yut::NewYear2020UnitData& unit = lineUp.units.emplace_back();
                unit.playerIndex = seat;
                unit.index = index;
                unit.jobCode = (seat + index) % 4;
                unit.tier = 1;
            }
        }
        return lineUps;
    }

    // Objects a test adds to the game scene each time it is built (set in the test's constructor).
    std::function<void(engine::Scene&)> extendGameScene;

    engine::LogCapture log;
    std::string settingsPath;
    std::shared_ptr<engine::RecordingAudioOutput> audio = std::make_shared<engine::RecordingAudioOutput>();
    FakeGameServer server;
    std::unique_ptr<yut::ModuleHost> module = MakeModule();
    std::unique_ptr<FramePump> pump = std::make_unique<FramePump>(module->runtime());

    // A fresh module in place of the current one (one runtime lives at a time).
    void Restart() {
        pump.reset();
        module.reset();
        module = MakeModule();
        UseTestServices();
        pump = std::make_unique<FramePump>(module->runtime());
    }

private:
    // The game scene's music starts muted here, so that an applied music switch shows.
    std::unique_ptr<yut::ModuleHost> MakeModule() {
        return std::make_unique<yut::ModuleHost>(yut::ModuleHost::Options{[this](engine::Scene& scene) {
            for (auto* object : scene.objects()) {
                if (object->CompareTag("MainCamera")) object->GetComponent<engine::AudioSource>()->mute = true;
            }
            if (extendGameScene) extendGameScene(scene);
        }});
    }
};

}  // namespace support
