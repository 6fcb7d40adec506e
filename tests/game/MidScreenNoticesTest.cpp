// What announces itself in the middle of the shipped game screen (the start countdown, a throw
// result at the board's centre, a catch or rally notice, a skill banner) takes its turn: in every
// frame at most one of them shows, in the order their messages came, and a fast match does not
// leave them behind.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>

#include "board/SkillUI.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/RectTransform.hpp"
#include "engine/image/ImageDecoder.hpp"
#include "engine/scene/ScenePath.hpp"
#include "game/ModuleFixture.hpp"
#include "game/NewYearGameStatusManager.hpp"
#include "match/NoticeStage.hpp"

namespace yut {
namespace {

using Kestrane::Network::Int64ResponseData;

constexpr int kRoomEnter = 10001;
constexpr int kGameStart = 30138;
constexpr int kState = 30102;
constexpr int kThrow = 30140;
constexpr int kCatch = 30143;
constexpr int kSkill = 30144;

constexpr int64_t kUser = 7;
constexpr int kSeat = 2;
constexpr int kWitchJob = 0;
constexpr int kHeraldJob = 3;  // Rally: one more throw after a catch

class MidScreenNoticesTest : public support::ModuleFixture {
protected:
    static constexpr double kDt = 0.02;

    void SetUp() override {
        module->runtime().services().Install<engine::ImageDecoder>(
            std::unique_ptr<engine::ImageDecoder>(std::make_unique<support::AnyPictureDecoder>()));
        BootAndLink();
        LogIn(kUser);
        ASSERT_NE(NewYearGameStatusManager::Instance(), nullptr);
        Deliver(kRoomEnter, RoomOfFour(kUser, kSeat));
        Deliver(kGameStart, LineUpsOfFour());
        for (const char* path : {"Canvas/Countdown", "Canvas/YutResult", "Canvas/YutResult/YutResultImage",
                                 "Canvas/SkillBanner", "Canvas/MoveGuide/Notice"}) {
            objects[path] = engine::FindObjectByPath(module->runtime().activeScene(), path);
            ASSERT_NE(objects[path], nullptr) << path;
        }
        bannerRest = objects["Canvas/SkillBanner"]->rectTransform()->anchoredPosition().y;
    }

    // ---- the server's messages; several sent before one Deliver() arrive in one frame
    void SendState(int state, int turn) {
        EventStateData data;
        data.state = state;
        data.turnData.turnIndex = turn;
        Send(kState, data);
    }
    void SendValues(int code, std::vector<int64_t> values) {
        std::vector<Int64ResponseData> list(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) list[i].value = values[i];
        Send(code, list);
    }
    void SendCatch(int catcher, int caught) {
        std::vector<NewYear2020UnitData> pair(2);
        pair[0].playerIndex = catcher;
        pair[1].playerIndex = caught;
        Send(kCatch, pair);
    }

    // ---- what shows in the middle of the screen
    bool Shows(const std::string& what) const {
        const engine::Object& o = *objects.at(what);
        if (what == "Canvas/Countdown") return o.activeInHierarchy() && o.transform().localScale().y > 0.02f;
        if (what == "Canvas/SkillBanner") return o.rectTransform()->anchoredPosition().y > bannerRest + 5;
        if (what == "Canvas/YutResult/YutResultImage") {
            const bool atCentre = objects.at("Canvas/YutResult")->transform().localScale().x > 0.9f;
            return atCentre && o.activeInHierarchy() && o.transform().localScale().x > 0.05f;
        }
        return o.activeInHierarchy();
    }
    // Runs frames for `seconds`, noting when each announcement is first and last seen (seconds from
    // the start of the watch) and failing on any frame that shows two at once.
    void Watch(double seconds) {
        const int frames = static_cast<int>(seconds / kDt + 0.5);
        for (int i = 0; i < frames; ++i) {
            pump->Step(kDt);
            watched += kDt;
            std::string shown;
            for (const auto& [what, object] : objects) {
                if (what == "Canvas/YutResult" || !Shows(what)) continue;
                if (!first.count(what)) first[what] = watched;
                last[what] = watched;
                shown += (shown.empty() ? "" : " and ") + what;
            }
            EXPECT_EQ(shown.find(" and "), std::string::npos) << fmt::format("{:.2f} s: {}", watched, shown);
        }
    }
    double First(const std::string& what) const { return first.count(what) ? first.at(what) : -1; }
    double Last(const std::string& what) const { return last.count(what) ? last.at(what) : -1; }

    std::map<std::string, engine::Object*> objects;
    std::map<std::string, double> first, last;
    double watched = 0;
    float bannerRest = 0;
};

TEST_F(MidScreenNoticesTest, ACatchAndItsRallyBannerInOneFrameShowOneAfterTheOther) {
    SendState(301, kSeat);
    Deliver();
    SendCatch(kSeat, 1);
    SendValues(kSkill, {kSeat, 0, kHeraldJob});
    Deliver();
    Watch(6.0);
    const double notice = First("Canvas/MoveGuide/Notice");
    const double banner = First("Canvas/SkillBanner");
    ASSERT_GE(notice, 0);
    ASSERT_GE(banner, 0) << "the banner shows too";
    EXPECT_LT(notice, 0.1) << "the catch says so at once";
    EXPECT_GT(banner, Last("Canvas/MoveGuide/Notice")) << "the banner rises once the notices are done";
    EXPECT_LT(banner, 2.0) << "and not long after its message";
}

TEST_F(MidScreenNoticesTest, ASkillBannerArrivingWhileAThrowResultIsAtTheCentreWaitsForItToMoveAside) {
    SendState(300, 0);
    SendValues(kThrow, {0, 3});
    Deliver();
    Watch(0.4);
    SendValues(kSkill, {0, 0, kWitchJob});
    Deliver();
    Watch(4.0);
    const double result = First("Canvas/YutResult/YutResultImage");
    ASSERT_GE(result, 0);
    EXPECT_NEAR(result, 1.2, 0.1) << "the result pops in once the sticks have settled";
    ASSERT_GE(First("Canvas/SkillBanner"), 0);
    EXPECT_GT(First("Canvas/SkillBanner"), Last("Canvas/YutResult/YutResultImage"));
    EXPECT_LT(First("Canvas/SkillBanner"), 1.2 + NoticeStage::kMaxWait)
        << "it is not dropped: its wait counts from when the result is seen";
    EXPECT_LT(objects["Canvas/YutResult"]->transform().localScale().x, 0.9f) << "the result moved aside";
    EXPECT_TRUE(objects["Canvas/YutResult/YutResultImage"]->activeInHierarchy()) << "where it keeps its five seconds";
}

// The banner rises into the space below the board where the user's throw gauge lives: once the
// user is to throw it sinks away as soon as it has been up its least.
TEST_F(MidScreenNoticesTest, ABannerMakesRoomForTheUsersThrowGaugeOnceItHasBeenUpItsLeast) {
    SendValues(kSkill, {0, 0, kWitchJob});
    Deliver();
    Watch(0.5);
    SendState(300, kSeat);
    Deliver();
    Watch(3.0);
    ASSERT_GE(First("Canvas/SkillBanner"), 0);
    EXPECT_LT(Last("Canvas/SkillBanner"), SkillUI::kBannerLeast + 0.7) << "gone well before its 3.2 s";
    EXPECT_GT(Last("Canvas/SkillBanner"), SkillUI::kBannerLeast);
}

// At fast pace a bot's whole turn comes in one frame while the countdown still runs, and the next
// throw follows within a second: the countdown folds for the banner, the bot's result goes straight
// beside its panel (its move phase has begun), and the next result waits for the banner to sink.
TEST_F(MidScreenNoticesTest, AtFastPaceTheCountdownAResultAndABannerDoNotPileUp) {
    SendState(100, 0);
    Deliver();
    Watch(1.3);  // the countdown's plate is opening
    ASSERT_TRUE(Shows("Canvas/Countdown"));
    SendState(300, 0);
    SendValues(kThrow, {0, 2});
    SendState(301, 0);
    SendValues(kSkill, {0, 0, kWitchJob});
    SendState(300, 1);
    Deliver();
    Watch(0.7);
    SendValues(kThrow, {1, 3});
    Deliver();
    Watch(3.0);
    const double banner = First("Canvas/SkillBanner");
    const double result = First("Canvas/YutResult/YutResultImage");
    ASSERT_GE(banner, 0);
    ASSERT_GE(result, 0) << "bot 1's result shows at the centre";
    EXPECT_LT(Last("Canvas/Countdown"), banner);
    EXPECT_LT(banner, 1.3 + 0.3) << "the countdown gave way at once";
    EXPECT_GT(result, Last("Canvas/SkillBanner"));
    EXPECT_NEAR(result, 2.0 + 1.2, 0.1) << "on time: the banner made way before it was due";
}

}  // namespace
}  // namespace yut
