/*
 * Checks the line that tells who has joined a room, both as shown in a label and as built
 * directly. The fixture puts the component and its label on a panel; a test stores a room in the
 * status, steps, then reads the label. The language is set before the text is built, since wording
 * and separator depend on it.
 */
#include "screens/WaitingRoomList.hpp"

#include "ScreenFixture.hpp"
#include "engine/ui/Text.hpp"
#include "screens/LocalizeText.hpp"

namespace yut::test {
namespace {

class WaitingRoomListTest : public ScreenFixture {
protected:
    WaitingRoomListTest() {
        Object& panel = MakeRect(*canvas, "Waiting", {0, 0, 1280, 720});
        line = Make<LocalizeText>(panel, "Members", {300, 100, 680, 70});
        panel.AddComponent<WaitingRoomList>()->membersText = line;
    }
    // Replaces the whole room record, so a second call drops the earlier members. Members are
    // numbered from 0 in name order.
    void Join(std::vector<std::string> names, int maxUser = 4) {
        auto room = std::make_shared<UserRoomDetailData>();
        room->maxUser = maxUser;
        for (std::size_t i = 0; i < names.size(); ++i) room->userList.push_back(Member(static_cast<int>(i), names[i]));
        status->room = room;
    }
    LocalizeText* line = nullptr;
};

TEST_F(WaitingRoomListTest, ShowsWhoHasJoinedFromEachRoomRecord) {
    engine::Localization::SetLanguage("en");
    Step();
    EXPECT_EQ(line->text(), "") << "no room yet";
    Join({"Mina"});
    Step();
    EXPECT_EQ(line->text(), "1/4 here: Mina");
    Join({"Mina", "Bot 1", "Sora"});
    Step();
    EXPECT_EQ(line->text(), "3/4 here: Mina, Bot 1, Sora");
    // The room pointer does not change here, so a line rebuilt only for a new record would still
    // read 3/4.
    status->room->userList.push_back(Member(3, "Kim"));  // the same record, grown
    Step();
    EXPECT_EQ(line->text(), "4/4 here: Mina, Bot 1, Sora, Kim");
}

TEST_F(WaitingRoomListTest, EveryLanguageHasItsLineAndSeparator) {
    Join({"A", "B"}, 0);  // a room that does not say its size has the four seats
    for (const auto& [code, expected] : std::vector<std::pair<std::string, std::string>>{
             {"ko", "2/4명 입장: A, B"}, {"ja", "2/4人 入室: A、B"}, {"en", "2/4 here: A, B"}}) {
        engine::Localization::SetLanguage(code);
        // Line takes the room directly, so no Step is needed after a language change.
        EXPECT_EQ(WaitingRoomList::Line(status->room.get()), expected) << code;
    }
    engine::Localization::SetLanguage("ar");
    const std::string arabic = WaitingRoomList::Line(status->room.get());
    EXPECT_NE(arabic.find("2/4"), std::string::npos) << arabic;
    EXPECT_NE(arabic.find("، "), std::string::npos) << arabic;
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "waiting_")) << "every language has the terms";
}

}  // namespace
}  // namespace yut::test
