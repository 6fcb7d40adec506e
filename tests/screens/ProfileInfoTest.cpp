/*
 * Checks one profile panel from filling it to its reactions to game messages. The constructor
 * registers a small set of sprite names and builds a bare panel; InitProfile then gives it a
 * member and a line-up, and delivered states and chat lines drive the glow and the balloon. Until
 * InitProfile has run the panel belongs to nobody, and two tests rely on that. Run advances the
 * clock in fixed frames, so pulses and slides can be measured partway.
 */
#include "screens/ProfileInfo.hpp"

#include <algorithm>

#include "PanelBuilder.hpp"
#include "engine/tween/Tweens.hpp"
#include "screens/LocalizeImage.hpp"
#include "wire/CommonRecords.hpp"

namespace yut::test {
namespace {

class ProfileInfoTest : public ScreenFixture {
protected:
    ProfileInfoTest() {
        // Only these names can be found, so any other code in a test stands for missing art. A
        // thumbnail's name holds the job and then the seat: job 3 at seat 2 is "thumb_3_2".
        for (const char* name :
             {"thumb_3_2", "thumb_4_2", "tier_1", "tier_2", "badge1_11", "badge2_21", "badge_default", "badge_patriot",
              "badge1_4096", "frame_5", "frame_default", "tag_7", "tag_default"}) {
            art->Add(name);
        }
        panel = PanelBuilder(runtime).Panel(*canvas, "Panel");
        runtime.Step(0.0);
    }
    static NewYear2020GameStartData LineUp(int seat) {
        NewYear2020GameStartData lineup;
        lineup.index = seat;
        // The unit in slot 0 has job 3 and tier 1, the unit in slot 1 has job 4 and tier 2, which
        // matches the sprites registered above.
        lineup.units = {Unit(seat, 0, 3, 1), Unit(seat, 1, 4, 2)};
        return lineup;
    }
    static std::shared_ptr<Kestrane::Network::ChatData> Chat(int speaker, std::string line) {
        auto chat = std::make_shared<Kestrane::Network::ChatData>();
        chat->speakerIndex = speaker;
        chat->context = std::move(line);
        return chat;
    }
    bool glowing() const {
        return panel->insideGlow->gameObject().activeSelf() && panel->outsideGlow->gameObject().activeSelf();
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest whole number of frames, so a quotient that falls just
        // under a whole number does not lose one. For example, 0.1 seconds gives 5.5, cut to 5
        // frames.
        for (int i = 0, n = static_cast<int>(seconds / 0.02 + 0.5); i < n; ++i) runtime.Step(0.02);
    }

    ProfileInfo* panel = nullptr;
};

TEST_F(ProfileInfoTest, InitProfileFillsThePanelForItsSeat) {
    UserRoomMemberData member = Member(2, "Mina");
    member.userCollection = 11;
    member.frame = 5;
    member.userNameTag = 7;
    // The colour is packed as alpha, red, green, blue from the top byte down: FF is the alpha and
    // 33, 66, 99 are the colour. The cast is there because the field is signed.
    member.nickNameColor = static_cast<std::int32_t>(0xFF336699u);
    panel->InitProfile(member, LineUp(2));

    ASSERT_TRUE(panel->memberData);
    EXPECT_EQ(panel->memberData->userName, "Mina");
    // Even seats are Cow and odd seats are Rat; the next test covers an odd one.
    EXPECT_EQ(panel->TeamColor, Team::Cow);
    EXPECT_EQ(panel->CharacterColor, CharacterColor::Yellow);
    EXPECT_EQ(SpriteName(panel->insideGlow->sprite), "cow_inside_glow");
    EXPECT_EQ(SpriteName(panel->outsideGlow->sprite), "cow_outside_glow");
    EXPECT_EQ(SpriteName(panel->backgroundImage->sprite), "cow_background");
    EXPECT_EQ(SpriteName(panel->character1->characterImage->sprite), "thumb_3_2");
    EXPECT_EQ(SpriteName(panel->character1->tierImage->sprite), "tier_1");
    EXPECT_EQ(SpriteName(panel->character2->characterImage->sprite), "thumb_4_2");
    EXPECT_EQ(SpriteName(panel->character2->tierImage->sprite), "tier_2");
    EXPECT_EQ(SpriteName(panel->collectionUI->image->sprite), "badge1_11");
    EXPECT_EQ(SpriteName(panel->frameUI->image->sprite), "frame_5");
    EXPECT_EQ(SpriteName(panel->nametagUI->image->sprite), "tag_7");
    EXPECT_EQ(panel->nametagUI->nicknameText->text(), "Mina");
    EXPECT_EQ(panel->nametagUI->nicknameText->color, glm::vec4(0x33, 0x66, 0x99, 0xFF) / 255.0f);
    // The rating comes from the Member helper, which gives 1200 plus the seat.
    EXPECT_EQ(panel->rpText->text(), "1202");
    // The timer and the throw tiles keep their own copy of the seat, so InitProfile has to pass it
    // on to both.
    EXPECT_EQ(panel->timeBar->gameIndex, 2);
    EXPECT_EQ(panel->diceResult->gameIndex, 2);
}

TEST_F(ProfileInfoTest, RatSeatsTakeTheRatLook) {
    panel->InitProfile(Member(3, "Rat"), LineUp(3));
    EXPECT_EQ(panel->TeamColor, Team::Rat);
    EXPECT_EQ(panel->CharacterColor, CharacterColor::White);
    EXPECT_EQ(SpriteName(panel->insideGlow->sprite), "rat_inside_glow");
    EXPECT_EQ(SpriteName(panel->backgroundImage->sprite), "rat_background");
}

// A per-language background shows the team's picture mirrored in Arabic, where the panel's
// contents are laid out right to left, and as authored in the other languages.
TEST_F(ProfileInfoTest, APerLanguageBackgroundShowsTheMirroredTeamPictureInArabic) {
    // Replaces the plain image the builder made, because the per-language sprites need a
    // LocalizeImage as the background.
    auto* background = PanelBuilder(runtime).Graphic<LocalizeImage>(panel->gameObject(), "LocalizedBackground");
    panel->backgroundImage = background;
    panel->ratBackgroundRightToLeft = NamedSprite("rat_background_rtl");
    panel->cowBackgroundRightToLeft = NamedSprite("cow_background_rtl");
    engine::Localization::SetLanguage("ar");
    panel->InitProfile(Member(3, "Rat"), LineUp(3));
    EXPECT_EQ(SpriteName(background->sprite), "rat_background_rtl");
    engine::Localization::SetLanguage("ja");
    panel->InitProfile(Member(2, "Cow"), LineUp(2));
    EXPECT_EQ(SpriteName(background->sprite), "cow_background");
    // The Arabic source is filled in even while Japanese is shown, and it has changed from the rat
    // picture to the cow one.
    EXPECT_EQ(SpriteName(background->arabicSourceImage), "cow_background_rtl");
}

TEST_F(ProfileInfoTest, MissingCodesFallBackToDefaultsAndMissingArtIsLogged) {
    UserRoomMemberData member = Member(0, "Solo");
    // Neither 99 nor 98 has a registered sprite, so the frame and the name tag fall back
    // separately.
    member.frame = 99;
    member.userNameTag = 98;
    // Alpha 0x80 is 128 of 255 and red is full, which gives the half-transparent red expected
    // below.
    member.nickNameColor = static_cast<std::int32_t>(0x80FF0000u);
    NewYear2020GameStartData lineup = LineUp(0);
    // With one unit left, the second character has no data, and the panel logs the count instead
    // of reading past the end.
    lineup.units.resize(1);
    lineup.units[0].jobCode = 42;  // outside the catalogue
    lineup.units[0].tier = 9;
    panel->InitProfile(member, lineup);

    EXPECT_EQ(SpriteName(panel->frameUI->image->sprite), "frame_default");
    EXPECT_EQ(SpriteName(panel->nametagUI->image->sprite), "tag_default");
    EXPECT_EQ(panel->nametagUI->nicknameText->text(), "Solo");  // written and coloured all the same
    EXPECT_EQ(panel->nametagUI->nicknameText->color, glm::vec4(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(SpriteName(panel->collectionUI->image->sprite), "badge_default");
    // A thumbnail has no default picture, unlike the frame, tag and badge, so the sprite stays
    // null.
    EXPECT_EQ(panel->character1->characterImage->sprite, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "job 42 has no thumbnail for seat 0"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "tier 9 has no icon"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "1 units"));
}

// A member's name is the server's text: the warning that names it quotes it cut and on one line.
TEST_F(ProfileInfoTest, AWarningQuotesTheServersUserNameCutAndOnOneLine) {
    std::string name = "Rat\n12:00:00.000 error forged";
    // The name opens with a line break and text shaped like a log entry, then is padded with "r"
    // to a million bytes. This tests the escaping and the cut together.
    name.resize(1'000'000, 'r');
    panel->InitProfile(Member(7, name), LineUp(3));
    const auto lines = log.Lines();
    const auto warning = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& l) { return l.find("game index 7") != std::string::npos; });
    ASSERT_NE(warning, lines.end());
    // The doubled backslash means that the log holds a backslash and an "n" where the name had a
    // real line break.
    EXPECT_NE(warning->find("member Rat\\n12:00:00.000 error forgedrrr"), std::string::npos);
    EXPECT_EQ(warning->find('\n'), std::string::npos);
    // The limit is for the whole warning, so it holds only if the name was cut.
    EXPECT_LT(warning->size(), 400u);
}

TEST_F(ProfileInfoTest, BadgeLookupFollowsTheRangesAndThePatriotRule) {
    struct Case {
        const char* language;
        std::int64_t c1, c2, c3;
        const char* expected;
    };
    // Code 4096 becomes the patriot badge in Japanese and keeps its own sprite in English. In the
    // last case the first code, 12, has no sprite and the result is the default, although 21 as
    // second code found "badge2_21" when the first was 0.
    const Case cases[] = {
        {"ja", 4096, 0, 0, "badge_patriot"}, {"en", 4096, 0, 0, "badge1_4096"}, {"ko", 0, 21, 0, "badge2_21"},
        {"ko", 0, 0, 7, "badge_default"},    {"ko", 0, 0, 0, "badge_default"},  {"ko", 12, 21, 0, "badge_default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " " << c.c1 << "/" << c.c2 << "/" << c.c3);
        engine::Localization::SetLanguage(c.language);
        UserRoomMemberData member = Member(1, "B");
        member.userCollection = c.c1;
        member.userCollection2 = c.c2;
        member.userCollection3 = c.c3;
        // Calls the badge directly, so the panel needs no member or line-up here.
        panel->collectionUI->SetData(member);
        EXPECT_EQ(SpriteName(panel->collectionUI->image->sprite), c.expected);
    }
}

TEST_F(ProfileInfoTest, GlowPulsesThroughTheOwnTurnAndStopsAtAnotherPlayersPhase) {
    panel->InitProfile(Member(1, "Me"), LineUp(1));
    DeliverState(301, 1);  // not a throw phase: nothing starts
    EXPECT_FALSE(glowing());

    DeliverState(300, 1);
    EXPECT_TRUE(glowing());
    EXPECT_EQ(panel->insideGlow->color, glm::vec4(1, 1, 1, 1));
    // This is 38 frames, about one leg of the pulse, which takes the alpha from 1 down to 0.5. The
    // tolerance covers the step past the turning point.
    Run(0.76);
    EXPECT_NEAR(panel->insideGlow->color.a, 0.5f, 0.02f);
    // 0.75 / 0.02 + 0.5 is 38, so this is again 38 frames and ends close to full alpha.
    Run(0.75);  // and back (yoyo)
    EXPECT_NEAR(panel->insideGlow->color.a, 1.0f, 0.02f);

    // The same message started nothing at the top of the test: a later phase of the own turn keeps
    // a running pulse but does not begin one.
    DeliverState(301, 1);  // own later phase: keeps pulsing
    Run(0.4);
    EXPECT_TRUE(glowing());
    EXPECT_LT(panel->insideGlow->color.a, 0.99f);

    // Seats 1 and 3 are on the same team, yet the glow stops: what counts is the player, not the
    // side.
    DeliverState(300, 3);  // the partner's phase
    EXPECT_FALSE(glowing());
    const float stopped = panel->insideGlow->color.a;
    Run(0.3);
    EXPECT_FLOAT_EQ(panel->insideGlow->color.a, stopped);  // the pulse was killed, not finished
}

TEST_F(ProfileInfoTest, PanelWithoutMemberTreatsEveryPhaseAsAnothers) {
    // Switched on by hand, since a panel without a member does not start its own glow. Player 0 is
    // used to show that a missing member is not taken for seat 0.
    panel->insideGlow->gameObject().SetActive(true);
    DeliverState(300, 0);
    EXPECT_FALSE(panel->insideGlow->gameObject().activeSelf());
}

TEST_F(ProfileInfoTest, ChatOfItsPlayerShowsInTheBalloonOthersLeaveIt) {
    DeliverState(0, 0);
    // Code 6 carries chat. The same record under code 7, at the end of the test, leaves the
    // balloon's text alone.
    Deliver(6, Chat(1, "before the start"));  // no member yet
    EXPECT_FALSE(panel->chatBalloon->gameObject().activeSelf());

    panel->InitProfile(Member(1, "Me"), LineUp(1));
    Deliver(6, Chat(2, "someone else"));
    EXPECT_FALSE(panel->chatBalloon->gameObject().activeSelf());
    Deliver(6, Chat(1, "hi all"));
    EXPECT_TRUE(panel->chatBalloon->gameObject().activeSelf());
    EXPECT_EQ(panel->chatBalloon->balloon->text(), "hi all");
    Deliver(7, Chat(1, "another code"));
    EXPECT_EQ(panel->chatBalloon->balloon->text(), "hi all");
}

// Another server may send a name or a chat line of any length: the panel lays out and draws a
// bounded prefix cut at a code point, whatever arrives.
TEST_F(ProfileInfoTest, AMegabyteNameAndChatLineAreShownCutAtACodePoint) {
    // The one-byte "a" shifts the three-byte syllables so that one of them ends exactly at 64
    // bytes and another at 1,000, neither of which is a multiple of three.
    std::string megabyte = "a";
    while (megabyte.size() < (1u << 20)) megabyte += "\uD55C";
    DeliverState(0, 0);
    panel->InitProfile(Member(1, megabyte), LineUp(1));
    Deliver(6, Chat(1, megabyte));
    Run(0.1);
    // 1 + 21 three-byte code points fit in 64 bytes, 1 + 333 in 1,000.
    EXPECT_EQ(panel->nametagUI->nicknameText->text(), megabyte.substr(0, 64) + "\u2026");
    EXPECT_EQ(panel->chatBalloon->balloon->text(), megabyte.substr(0, 1000) + "\u2026");
}

TEST_F(ProfileInfoTest, SetPositionSlidesToAnchoredXZero) {
    auto* off = PanelBuilder(runtime).Panel(*canvas, "OffPanel", -400);
    // The height of 35 is there to show that the slide changes x and leaves y alone.
    off->gameObject().rectTransform()->SetAnchoredPosition({-400, 35});
    engine::TweenHandle slide = off->SetPosition();
    ASSERT_TRUE(slide.IsActive());
    runtime.Step(0.0);
    // After 5 frames the panel has to be between its start and its goal; after 10 more, 0.3
    // seconds in all, it has to be exactly at the goal.
    Run(0.1);
    const float mid = off->gameObject().rectTransform()->anchoredPosition().x;
    EXPECT_GT(mid, -400);
    EXPECT_LT(mid, 0);
    Run(0.2);
    EXPECT_EQ(off->gameObject().rectTransform()->anchoredPosition(), glm::vec2(0, 35));
}

}  // namespace
}  // namespace yut::test
