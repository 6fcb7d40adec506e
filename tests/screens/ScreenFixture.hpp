#pragma once
// The screens' test fixture: the UI fixture's runtime (1280×720, simulated input, recording text
// renderer) with the settings in a file of the test's own, a stand-in for the game's status and
// data tables, a host bridge that records its calls, a log capture, and helpers that deliver
// server messages to the observers and make named sprites.
//
//   auto* panel = MakePanel(slot);
//   Deliver(30102, State(300, 2));      // reaches every registered observer now
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Settings.hpp"
#include "engine/locale/Localization.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/UiFixture.hpp"
#include "match/MatchState.hpp"
#include "network/DataNotificationManager.hpp"
#include "network/IHostBridge.hpp"
#include "network/SessionManager.hpp"
#include "screens/IWidgetArt.hpp"
#include "screens/ProfileInfo.hpp"
#include "screens/ProfilePanels.hpp"

namespace yut::test {

// A named 2×2 sprite (its name tells tests which picture an image shows).
inline engine::SpritePtr NamedSprite(const std::string& name, int width = 2, int height = 2) {
    auto texture = engine::Texture::Create(name, engine::Bitmap(width, height));
    return engine::Sprite::Create(texture, {0, 0, static_cast<float>(width), static_cast<float>(height)}, {0.5f, 0.5f},
                                  100, name);
}

inline std::string SpriteName(const engine::SpritePtr& sprite) { return sprite ? sprite->name() : "(none)"; }

// The match state and the panels as the screens read them, set by the tests through these views.
class ScreenStatus {
public:
    MatchState& state = engine::Service<MatchState>();
    engine::ReactiveProperty<std::shared_ptr<MatchState::GameStartList>>& gameStart = state.newYear2020GameStartDatas;
    engine::ReactiveProperty<std::optional<int>>& startPlayer = state.startPlayer;
    engine::ReactiveProperty<std::shared_ptr<MatchState::EventEndList>>& eventEnd = state.eventEndDatas;
    std::shared_ptr<UserRoomDetailData>& room = state.roomDetailData;
    std::array<engine::Ref<ProfileInfo>, ProfilePanels::kSlots>& panels = engine::Service<ProfilePanels>().slots;

    // The linked user is the member at this game index (members have user id 1000 + game index);
    // none: a user who is not in the room.
    void SetMyIndex(std::optional<int> myIndex) {
        auto* session = Kestrane::Network::SessionManager::Instance();
        if (!session) return;
        session->Session = std::make_shared<Kestrane::Network::QuillmoorLoginData>();
        session->Session->id = myIndex ? 1000 + *myIndex : -1;
    }
};

// The data tables: pictures named after what they show ("thumb_<job>_<seat>", "tier_<n>",
// "badge<range>_<code>", "frame_<code>", "tag_<code>"), only for the codes listed.
class FakeArt : public engine::Component, public IWidgetArt {
public:
    std::map<std::string, engine::SpritePtr> pictures;

    void Add(const std::string& name) { pictures[name] = NamedSprite(name); }
    engine::SpritePtr Find(const std::string& name) const {
        auto it = pictures.find(name);
        return it == pictures.end() ? nullptr : it->second;
    }

    engine::SpritePtr JobThumbnail(int jobCode, int seat) const override {
        return Find("thumb_" + std::to_string(jobCode) + "_" + std::to_string(seat));
    }
    engine::SpritePtr TierIcon(int tier) const override { return Find("tier_" + std::to_string(tier)); }
    engine::SpritePtr CollectionImage(int range, std::int64_t code) const override {
        return Find("badge" + std::to_string(range) + "_" + std::to_string(code));
    }
    engine::SpritePtr CollectionDefault() const override { return Find("badge_default"); }
    engine::SpritePtr CollectionPatriot() const override { return Find("badge_patriot"); }
    engine::SpritePtr FrameImage(std::int32_t code) const override { return Find("frame_" + std::to_string(code)); }
    engine::SpritePtr FrameDefault() const override { return Find("frame_default"); }
    engine::SpritePtr NametagImage(std::int64_t code) const override { return Find("tag_" + std::to_string(code)); }
    engine::SpritePtr NametagDefault() const override { return Find("tag_default"); }
};

// A host bridge that only writes down what it was asked, with what the loading panel showed then.
class RecordingBridge : public engine::Component, public Kestrane::Network::IHostBridge {
public:
    std::vector<std::string> calls;
    std::function<std::string()> note;  // appended to each call's line when set

    void OnGameEnd() override { Record("OnGameEnd"); }
    void OnClose() override { Record("OnClose"); }
    void ClearSessionTokens() override { Record("ClearSessionTokens"); }

private:
    void Record(std::string call) { calls.push_back(note ? call + " " + note() : call); }
};

class ScreenFixture : public engine::test::UiFixture {
protected:
    ScreenFixture() {
        settingsPath = ::testing::TempDir() + "yut-ui-settings-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
        std::remove(settingsPath.c_str());
        engine::Settings::SetPath(settingsPath);
        engine::Localization::SetLanguage("ko");
        Object& services = runtime.CreateObject("Match");
        status = std::make_unique<ScreenStatus>();
        art = services.AddComponent<FakeArt>();
        runtime.services().Attach<IWidgetArt>(*art);
        bridge = services.AddComponent<RecordingBridge>();
        runtime.services().Attach<Kestrane::Network::IHostBridge>(*bridge);
        canvas = &MakeCanvas();
    }
    ~ScreenFixture() override { std::remove(settingsPath.c_str()); }

    using Object = engine::Object;

    template <class T>
    static void Deliver(int code, std::shared_ptr<T> payload) {
        Kestrane::Network::DataNotificationManager<T>::GetInstance().Notify(code, std::move(payload));
    }

    static std::shared_ptr<EventStateData> State(int state, int turnIndex, std::int64_t duration = 0) {
        auto data = std::make_shared<EventStateData>();
        data->state = state;
        data->duration = duration;
        data->turnData.turnIndex = turnIndex;
        return data;
    }
    static void DeliverState(int state, int turnIndex, std::int64_t duration = 0) {
        Deliver(30102, State(state, turnIndex, duration));
    }

    static void DeliverThrow(int thrower, int result) {
        auto values = std::make_shared<std::vector<Kestrane::Network::Int64ResponseData>>(2);
        (*values)[0].value = thrower;
        (*values)[1].value = result;
        Deliver(30140, values);
    }

    static UserRoomMemberData Member(int gameIndex, std::string name) {
        UserRoomMemberData member;
        member.gameIndex = gameIndex;
        member.userId = 1000 + gameIndex;
        member.userName = std::move(name);
        member.curSkinTheme = 1200 + gameIndex;
        return member;
    }

    // A unit of `seat` with job `jobCode` and tier `tier`.
    static NewYear2020UnitData Unit(int seat, int index, int jobCode, int tier) {
        NewYear2020UnitData unit;
        unit.playerIndex = seat;
        unit.index = index;
        unit.jobCode = jobCode;
        unit.tier = tier;
        return unit;
    }

    // A room of four members "P0".."P3" in game-index order, with the user at `myIndex`.
    void SeatRoom(int myIndex) {
        auto room = std::make_shared<UserRoomDetailData>();
        room->myIndex = myIndex;
        for (int seat = 0; seat < 4; ++seat) room->userList.push_back(Member(seat, "P" + std::to_string(seat)));
        status->room = room;
        // The linked session names the user.
        if (!Kestrane::Network::SessionManager::Instance())
            runtime.CreateObject("Session").AddComponent<Kestrane::Network::SessionManager>();
        status->SetMyIndex(myIndex);
    }

    // Line-ups of two units per seat: job seat + 1, tiers 1 and 2.
    static std::shared_ptr<MatchState::GameStartList> LineUps() {
        auto lineups = std::make_shared<MatchState::GameStartList>(4);
        for (int seat = 0; seat < 4; ++seat) {
            (*lineups)[static_cast<std::size_t>(seat)].index = seat;
            (*lineups)[static_cast<std::size_t>(seat)].units = {Unit(seat, 0, seat + 1, 1), Unit(seat, 1, seat + 1, 2)};
        }
        return lineups;
    }

    std::string settingsPath;
    engine::LogCapture log;
    std::unique_ptr<ScreenStatus> status;
    FakeArt* art = nullptr;
    RecordingBridge* bridge = nullptr;
    Object* canvas = nullptr;
};

}  // namespace yut::test
