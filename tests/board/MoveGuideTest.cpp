// The move phase's hint line and the notices of a throw given back: the hint shows only in the
// user's own move phase, a catch and a rally skill each show their notice in turn on the notice
// stage (the first cut short for the second), and the hint comes back after them.
#include "board/MoveGuide.hpp"

#include <gtest/gtest.h>

#include "BoardFixture.hpp"
#include "engine/locale/LocalizedText.hpp"
#include "engine/ui/Text.hpp"
#include "match/NoticeStage.hpp"

namespace support {
namespace {

constexpr int kSkill = static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_ACTIVATE_SKILL);
constexpr int kHeraldJob = 3;  // its skill gives one more throw
constexpr int kWitchJob = 0;

class MoveGuideTest : public BoardFixture {
protected:
    MoveGuideTest() {
        runtime.RunBuilder([&] {
            engine::Object& root = runtime.CreateObject("MoveGuide", nullptr, engine::TransformKind::Rect);
            hint = &runtime.CreateObject("MoveHint", &root, engine::TransformKind::Rect);
            hint->SetActive(false);
            box = &runtime.CreateObject("Notice", &root, engine::TransformKind::Rect);
            box->SetActive(false);
            engine::Object& text = runtime.CreateObject("Text", box, engine::TransformKind::Rect);
            text.AddComponent<engine::Text>();
            guide = root.AddComponent<yut::MoveGuide>();
            guide->hint = hint;
            guide->noticeBox = box;
            guide->notice = text.AddComponent<engine::LocalizedText>();
            throwHint = &runtime.CreateObject("ThrowHint", nullptr, engine::TransformKind::Rect);
            guide->throwHint = {throwHint};
        });
        Step(0.0);
    }

    engine::Object* hint = nullptr;
    engine::Object* box = nullptr;
    engine::Object* throwHint = nullptr;  // the throw phase's hint, on the same line
    yut::MoveGuide* guide = nullptr;
};

TEST_F(MoveGuideTest, TheHintShowsInTheUsersMovePhaseOnly) {
    struct Case {
        int state;
        int turn;
        bool shown;
    };
    for (const Case c : {Case{301, kMySeat, true}, Case{300, kMySeat, false}, Case{301, kMySeat + 1, false},
                         Case{303, kMySeat, false}, Case{301, kMySeat, true}, Case{300, kMySeat + 2, false}}) {
        Deliver(kState, StateOf(c.state, c.turn));
        EXPECT_EQ(hint->activeSelf(), c.shown) << "state " << c.state << " of seat " << c.turn;
        EXPECT_FALSE(box->activeSelf());
    }
}

TEST_F(MoveGuideTest, ACatchAndARallyEachSayThatTheThrowComesBackInTurnThenTheHintReturns) {
    using yut::MoveGuide;
    Deliver(kState, StateOf(301, kMySeat));
    ASSERT_TRUE(hint->activeSelf());
    Deliver(kCatch, PairOf(kMySeat, 0, 1, 0));
    Deliver(kSkill, ValuesOf({kMySeat, 0, kHeraldJob}));
    Deliver(kSkill, ValuesOf({kMySeat, 1, kWitchJob}));  // a skill that gives no throw back says nothing
    Step();
    EXPECT_TRUE(box->activeSelf());
    EXPECT_FALSE(hint->activeSelf()) << "one line at a time";
    EXPECT_FALSE(throwHint->activeSelf()) << "the throw hint too, the user's next throw phase may begin under it";
    EXPECT_EQ(guide->CurrentNotice(), MoveGuide::kCatchTerm);
    EXPECT_EQ(guide->notice->term, MoveGuide::kCatchTerm);
    Advance(MoveGuide::kNoticeLeast - 0.1);
    EXPECT_EQ(guide->CurrentNotice(), MoveGuide::kCatchTerm);
    Advance(0.12);
    EXPECT_EQ(guide->CurrentNotice(), MoveGuide::kRallyTerm)
        << "the catch gives way to the rally once it had its least";
    EXPECT_EQ(guide->notice->term, MoveGuide::kRallyTerm);
    EXPECT_TRUE(box->activeSelf());
    Advance(MoveGuide::kNoticeSeconds - 0.1);
    EXPECT_EQ(guide->CurrentNotice(), MoveGuide::kRallyTerm) << "alone, it keeps its whole time";
    Advance(0.12);
    EXPECT_EQ(guide->CurrentNotice(), "");
    EXPECT_FALSE(box->activeSelf());
    EXPECT_TRUE(hint->activeSelf()) << "still the user's move phase";
    EXPECT_TRUE(throwHint->activeSelf());
}

// The line under the board shows one thing at a time: the hint waits while anything is on the
// notice stage, and a catch notice still waiting when its turn is over is never shown.
TEST_F(MoveGuideTest, TheHintWaitsForTheStageAndANoticeWhoseTurnIsOverBeforeItCanShowIsDropped) {
    yut::NoticeStage::Act banner;
    banner.name = "skill banner";
    engine::OwnedHandle bannerAct = runtime.services().Get<yut::NoticeStage>().Book(std::move(banner));
    Deliver(kState, StateOf(301, kMySeat));
    EXPECT_FALSE(hint->activeSelf()) << "a banner is up";
    Deliver(kCatch, PairOf(kMySeat, 0, 1, 0));
    EXPECT_FALSE(box->activeSelf()) << "the catch waits for the banner";
    Deliver(kState, StateOf(300, kMySeat + 1));
    bannerAct.Dispose();
    Advance(0.1);
    EXPECT_EQ(guide->CurrentNotice(), "") << "the next player's turn began before the catch could say so";
    EXPECT_FALSE(box->activeSelf());
    Deliver(kState, StateOf(301, kMySeat));
    EXPECT_TRUE(hint->activeSelf());
}

}  // namespace
}  // namespace support
