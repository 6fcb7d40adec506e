/*
 * Checks the wire records against byte layouts: values go through ByteConverter into bytes and
 * back, and bodies written by hand with WireBody or HexBytes show that the layout itself is right.
 * The two kinds of test complement each other, since a plain round trip would still pass if
 * encoder and decoder shared the same mistake. Field lists come from ForEachField, and the closing
 * tests compare the ToJson text with the same field and dictionary order. The tests share no state
 * and can run in any order.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>

#include "support/HexBytes.hpp"
#include "support/WireBody.hpp"
#include "wire/ByteConverter.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/GameRecords.hpp"
#include "wire/JsonDump.hpp"

namespace yut {
namespace {

using Kestrane::Common::OrderedMap;
using Kestrane::Network::ByteConverter;
using Kestrane::Network::ChatData;
using Kestrane::Network::DecodeError;
using Kestrane::Network::EmptyResponseData;
using Kestrane::Network::Int64ResponseData;
using Kestrane::Network::QuillmoorLoginData;
using Kestrane::Network::StringResponseData;
using Kestrane::Network::ToJson;
using support::HexBytes;
using support::WireBody;

// Joins the field names of T in the order ForEachField visits them. No object of T is needed. The
// space goes in front of a name once the string is non-empty, so there is none at either end.
template <class T>
std::string FieldNames() {
    std::string names;
    Kestrane::Network::ForEachField<T>([&](const auto& field) {
        if (!names.empty()) names += ' ';
        names += field.name;
    });
    return names;
}

// The protocol's field order of the two long records, as the server lists them.
TEST(RecordsTest, LongRecordsDeclareTheirFieldsInProtocolOrder) {
    // A body carries no names or tags, so this order is the layout. Swapping two neighbours of the
    // same type would keep the record's size and still round-trip, which is why the names are
    // compared as text.
    EXPECT_EQ(FieldNames<QuillmoorLoginData>(),
              "money luna fame nicknameColor maxFriend newFriendChat tmpInt1 tmpInt2 guildInitialColor "
              "guildInitialBackgroundColor guildId guildPoint frame randomBoxAmount state guildLevel "
              "id nameTag curNameTag collection curCollection collection2 curCollection2 collection3 curCollection3 "
              "emoticon lastLoginTime facebookId isFriend isPostcardSended userName introduce guildInitial guildName "
              "inventory exp win lose rankPoint officialJob questValue questMaxValue questReward coupleId coupleColor "
              "coupleDateCount officialJobScore hasNewGuildChat questCount maxPostcard mileage ranking levelReward "
              "deathCauseType mainJobCardTier maxJobCard rankPointDuel roomSkinType mentorId rankQuestCount "
              "rankQuestMaxCount collectingPoint profileFrame currentQuest recentEnteredJob currentGem userTitle "
              "currentBubble skin curSkinTheme mainJobCardId curNameTagBgColor registrationTime isHiddenGem isDeckOpen "
              "isGuildRewardReceived isMentor deathCause coupleNickname mentorNickname jobCardDeckMap currentSkinMap");
    EXPECT_EQ(FieldNames<ChatData>(),
              "chatId speakerIndex nickNameColor chatType bubbleType emoticonIndex emoticonCode chatTime speaker "
              "context frame collection collection2 collection3 skin gem currentSkin");
    EXPECT_EQ(FieldNames<UserRoomMemberData>(),
              "gameIndex nickNameColor frame bubbleType userId userCollection userCollection2 userCollection3 "
              "userNameTag userNameTagBgColor curSkinTheme currentGem userName currentSkin");
}

// 16 ints (64 bytes), 12 longs (96 bytes), two bools, four strings, then the rest.
TEST(RecordsTest, LoginRecordBodyFollowsTheAccountLayout) {
    // The plain integers count up with the field's position in the record, counted from 1: money
    // is 1, guildLevel 16, exp 36, currentBubble 68. A wrong value in a failed check therefore
    // tells which field was read instead.
    WireBody body;
    for (int32_t i = 1; i <= 16; ++i) body.Int(i);
    ASSERT_EQ(body.Size(), 64u);
    // Scaled by 10^12 so the values need more than 32 bits: 17 becomes 17,000,000,000,000. A field
    // read as an int by mistake could not give the right number.
    for (int64_t i = 17; i <= 28; ++i) body.Long(i * 1'000'000'000'000);
    ASSERT_EQ(body.Size(), 160u);
    body.Bool(true).Bool(false);
    body.Str("nick").Str("hello").Str("GI").Str("guild");
    // A dictionary is a count followed by its key and value pairs. "potion" stands before "key",
    // so re-encoding in sorted order would change the bytes compared at the end.
    body.Count(2).Str("potion").Int(3).Str("key").Int(1);
    // Positions 29 to 35 were the two bools, the four strings and the inventory, so the numbering
    // resumes at 36 and covers 33 ints.
    for (int32_t i = 36; i <= 68; ++i) body.Int(i);
    for (int64_t i = 69; i <= 73; ++i) body.Long(i);
    body.Bool(false).Bool(true).Bool(false).Bool(true);
    body.Str("fell").Str("partner").Str("teacher");
    // One deck entry: the first Int(5) is the dictionary key, and the card follows inline from
    // cardID 900. The last of its six ints is lose, 2, then come two bools and the card's own
    // skill dictionary with the pair 1001 and 2.
    body.Count(1)
        .Int(5)
        .Long(900)
        .Int(42)
        .Int(3)
        .Int(120)
        .Int(7)
        .Int(10)
        .Int(2)
        .Bool(true)
        .Bool(false)
        .Count(1)
        .Int(1001)
        .Int(2);
    body.Count(1).Int(4).Int(40);

    const auto bytes = body.Bytes();
    const auto login = ByteConverter::Decode<QuillmoorLoginData>(bytes);
    EXPECT_EQ(login.money, 1);
    EXPECT_EQ(login.guildLevel, 16);
    EXPECT_EQ(login.id, 17'000'000'000'000);
    EXPECT_EQ(login.facebookId, 28'000'000'000'000);
    EXPECT_TRUE(login.isFriend);
    EXPECT_FALSE(login.isPostcardSended);
    EXPECT_EQ(login.userName, "nick");
    EXPECT_EQ(login.guildName, "guild");
    EXPECT_EQ(login.inventory, (OrderedMap<std::string, int32_t>{{"potion", 3}, {"key", 1}}));
    EXPECT_EQ(login.exp, 36);
    EXPECT_EQ(login.hasNewGuildChat, 48);
    EXPECT_EQ(login.currentBubble, 68);
    EXPECT_EQ(login.skin, 69);
    EXPECT_EQ(login.registrationTime, 73);
    EXPECT_TRUE(login.isDeckOpen);
    EXPECT_TRUE(login.isMentor);
    EXPECT_EQ(login.mentorNickname, "teacher");
    ASSERT_EQ(login.jobCardDeckMap.size(), 1u);
    const JobCardData& card = login.jobCardDeckMap.at(5);
    EXPECT_EQ(card.cardID, 900);
    EXPECT_EQ(card.lose, 2);
    EXPECT_TRUE(card.isImputed);
    EXPECT_EQ(card.skillMap, (OrderedMap<int32_t, int32_t>{{1001, 2}}));
    EXPECT_EQ(login.currentSkinMap, (OrderedMap<int32_t, int32_t>{{4, 40}}));

    // Covers the fields not checked one by one above: a value lost or changed on the way would
    // alter the bytes. Dictionary order is compared here too.
    EXPECT_EQ(ByteConverter::ToByteArray(login), bytes);
    // Three bytes less leaves one byte of the final int, the skin value 40. A body that ends
    // inside a field must throw and not give a partly filled record.
    EXPECT_THROW(ByteConverter::Decode<QuillmoorLoginData>(std::span(bytes).first(bytes.size() - 3)), DecodeError);
}

TEST(RecordsTest, NewLoginRecordIsEmptyAndZero) {
    // The size expected below comes to 196 + 136 + 6 + 28 + 12 = 378 bytes. Empty strings and
    // dictionaries are not left out of a body: they still take four bytes for their zero length or
    // count.
    const QuillmoorLoginData login;
    EXPECT_TRUE(login.inventory.empty() && login.jobCardDeckMap.empty() && login.currentSkinMap.empty());
    EXPECT_TRUE(login.deathCause.empty() && login.coupleNickname.empty() && login.mentorNickname.empty());
    EXPECT_EQ(login.id, 0);
    // 16 + 33 ints, 12 + 5 longs, 6 bools, 7 empty strings, 3 empty dictionaries.
    EXPECT_EQ(ByteConverter::ToByteArray(login).size(), 49u * 4 + 17u * 8 + 6 + 7 * 4 + 3 * 4);
}

TEST(RecordsTest, CommonPayloadsDecodeFromTheirBodies) {
    // Eight bytes, most significant first, so the 7 sits in the last one.
    EXPECT_EQ(ByteConverter::Decode<Int64ResponseData>(HexBytes("00 00 00 00 00 00 00 07")).value, 7);
    EXPECT_EQ(ByteConverter::Decode<StringResponseData>(WireBody().Str("token-2").Bytes()).context, "token-2");
    // A record without fields has an empty body, which must not count as a truncated one.
    EXPECT_NO_THROW(ByteConverter::Decode<EmptyResponseData>({}));

    // The body holds two longs and no count of its own, so the number of records has to be passed
    // to DecodeList separately.
    const auto two = ByteConverter::DecodeList<Int64ResponseData>(WireBody().Long(2).Long(-1).Bytes(), 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].value, 2);
    // A throw result BACK_DO arrives as the long -1 and is read as the 32-bit -1.
    EXPECT_EQ(static_cast<YutResult>(static_cast<int32_t>(two[1].value)), YutResult::BACK_DO);
}

TEST(RecordsTest, ChatMessageRoundTrips) {
    ChatData chat;
    // 2^40 does not fit into 32 bits, so a chatId cut to an int would come back as 0.
    chat.chatId = 1LL << 40;
    chat.speakerIndex = 3;
    // Two Hangul syllables in UTF-8, three bytes apiece. The length on the wire counts bytes,
    // hence the 4 + 6 in the size below.
    chat.speaker = "\xEC\xB2\xA0\xEC\x88\x98";
    chat.context = "gg";
    chat.gem = -9;
    // Key 2 goes in before key 1, so the order of insertion differs from the sorted one.
    chat.currentSkin.TryAdd(2, 20);
    chat.currentSkin.TryAdd(1, 10);
    const auto bytes = ByteConverter::ToByteArray(chat);
    // The terms follow the field order and add up to 124: chatId, five ints, two longs, speaker,
    // context, frame, five longs from collection to gem, then the dictionary's count and its two
    // pairs of eight bytes.
    EXPECT_EQ(bytes.size(), 8 + 5 * 4 + 8 + 8 + (4 + 6) + (4 + 2) + 4 + 5 * 8 + 4 + 2 * 8);
    EXPECT_EQ(ByteConverter::Decode<ChatData>(bytes), chat);
}

TEST(RecordsTest, RoomDetailCarriesItsMembersInline) {
    UserRoomDetailData room;
    room.roodId = 77;
    room.roomName = "event";
    room.myIndex = 2;
    room.isMumbleRoom = true;
    // Values derived from the seat make the four members differ, so a member repeated, skipped or
    // read from the wrong place breaks the comparison.
    for (int32_t seat = 0; seat < 4; ++seat) {
        UserRoomMemberData member;
        member.gameIndex = seat;
        member.userId = 1000 + seat;
        member.userName = "p" + std::to_string(seat);
        member.currentSkin.TryAdd(seat, seat * 10);
        room.userList.push_back(member);
    }
    const auto bytes = ByteConverter::ToByteArray(room);
    const auto decoded = ByteConverter::Decode<UserRoomDetailData>(bytes);
    EXPECT_EQ(decoded, room);
    EXPECT_EQ(decoded.userList[3].userName, "p3");
    // roodId, roomName, six ints, the bool, then the member count.
    ByteConverter at;
    // 8 + 9 + 24 + 1 puts the reader at byte 42, past the five letters of "event" and their
    // length. Finding 4 there shows that the list starts with its count, which comparing the
    // decoded room alone would not prove.
    at.CurrentIndex = 8 + (4 + 5) + 6 * 4 + 1;
    EXPECT_EQ(at.GetInt32(bytes), 4);
}

TEST(RecordsTest, EventStateReadsItsTurnInline) {
    // The turn record has no count or marker before it: its two ints and bool directly follow the
    // duration, for 21 bytes in total.
    const auto bytes = WireBody().Int(300).Long(15000).Int(2).Int(7).Bool(true).Bytes();
    const auto state = ByteConverter::Decode<EventStateData>(bytes);
    EXPECT_EQ(state.state, 300);
    EXPECT_EQ(state.duration, 15000);
    EXPECT_EQ(state.turnData.turnIndex, 2);
    EXPECT_EQ(state.turnData.turnCount, 7);
    EXPECT_TRUE(state.turnData.isReverse);
    // The missing byte is the bool of the nested turn, so the end of the body is also noticed
    // inside an inner record.
    EXPECT_THROW(ByteConverter::Decode<EventStateData>(std::span(bytes).first(bytes.size() - 1)), DecodeError);
}

// Writes a unit up to and including the count of its group, with tier 1, job code 4 and not
// escaped. The caller must go on with that many units and then the skills, or the body is
// incomplete.
WireBody& Unit(WireBody& body, int32_t player, int32_t index, int32_t groupCount) {
    return body.Int(player).Int(index).Int(1).Int(4).Bool(false).Count(groupCount);
}

// A unit whose group holds a unit that holds another: every level is read in field order.
TEST(RecordsTest, UnitDescendsThroughNestedGroups) {
    WireBody body;
    // A group comes before the skills of the unit that owns it. The three heads are therefore
    // written from the outside in, and the three skill lists from the inside out.
    Unit(body, 0, 0, 1);
    Unit(body, 0, 1, 1);
    Unit(body, 0, 2, 0).Count(1).Int(1016);  // innermost: no group, one skill
    body.Count(0);                           // skills of unit 0_1
    body.Count(2).Int(7).Int(8);             // skills of unit 0_0
    const auto bytes = body.Bytes();

    const auto unit = ByteConverter::Decode<NewYear2020UnitData>(bytes);
    ASSERT_EQ(unit.groupUnits.size(), 1u);
    ASSERT_EQ(unit.groupUnits[0].groupUnits.size(), 1u);
    const auto& innermost = unit.groupUnits[0].groupUnits[0];
    // Player 0 and index 2 identify the third head written, so the decoder went down two levels
    // before it read any skills.
    EXPECT_EQ(UnitKey(innermost), "0_2");
    EXPECT_EQ(innermost.skills, std::vector<int32_t>{1016});
    EXPECT_TRUE(unit.groupUnits[0].skills.empty());
    EXPECT_EQ(unit.skills, (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(ByteConverter::ToByteArray(unit), bytes);
}

TEST(RecordsTest, GameListPayloadsDecodeRecordsBackToBack) {
    // Four players with four units, whose tiers run 1, 2, 3, 1. Lists inside records carry their
    // own counts, while the outer list does not, so the 4 is given to DecodeList by hand.
    std::vector<NewYear2020GameStartData> lineUps(4);
    for (int32_t player = 0; player < 4; ++player) {
        lineUps[player].index = player;
        for (int32_t i = 0; i < 4; ++i) {
            NewYear2020UnitData unit;
            unit.playerIndex = player;
            unit.index = i;
            unit.tier = 1 + i % 3;
            lineUps[player].units.push_back(unit);
        }
    }
    EXPECT_EQ(ByteConverter::DecodeList<NewYear2020GameStartData>(ByteConverter::ListToByteArray(lineUps), 4), lineUps);

    std::vector<NewYear2020MoveInfoData> moves = {{0, 1, {1, 2, 3}}, {0, 2, {40}}};
    const auto movesBody = ByteConverter::ListToByteArray(moves);
    // The second record's Int(0) directly follows the path value 3, with no padding or separator:
    // 24 bytes for the first move and 16 for the second.
    EXPECT_EQ(movesBody, WireBody().Int(0).Int(1).Count(3).Int(1).Int(2).Int(3).Int(0).Int(2).Count(1).Int(40).Bytes());
    EXPECT_EQ(ByteConverter::DecodeList<NewYear2020MoveInfoData>(movesBody, 2), moves);

    // Three results keep their defaults and the second alone is filled, so a reading that slips by
    // one record cannot compare equal.
    std::vector<EventEndData> results(4);
    results[1] = {{}, 0, 1, 1, -12, 300, 50, true};  // the first braces are the (empty) ResponseData base
    EXPECT_EQ(ByteConverter::DecodeList<EventEndData>(ByteConverter::ListToByteArray(results), 4), results);

    // A single record that holds a unit and then a list, decoded without a record count.
    NewYear2020MoveData move;
    move.unit.playerIndex = 3;
    move.unit.index = 1;
    move.movePath = {5, 6, 42};
    EXPECT_EQ(ByteConverter::Decode<NewYear2020MoveData>(ByteConverter::ToByteArray(move)), move);
}

TEST(RecordsTest, EnumerationsCarryTheirProtocolValues) {
    // The numbers are what travels in a body, so reordering the enumerators would change the
    // protocol without any compile error.
    EXPECT_EQ(static_cast<int32_t>(YutResult::BACK_DO), -1);
    EXPECT_EQ(static_cast<int32_t>(YutResult::MO), 5);
    EXPECT_EQ(static_cast<int32_t>(CharacterColor::White), 3);
    EXPECT_EQ(static_cast<int32_t>(YutType::Back), 1);
    // Seats 2 and 3 are on different teams, while 1 and 3 are partners: team mates do not sit next
    // to each other.
    EXPECT_EQ(TeamOf(2), Team::Cow);
    EXPECT_EQ(TeamOf(3), Team::Rat);
    EXPECT_TRUE(ArePartners(1, 3));
    EXPECT_FALSE(ArePartners(0, 1));
    // The underscore keeps keys apart: without it, player 1 with unit 12 and player 11 with unit 2
    // would both give "112".
    EXPECT_EQ(UnitKey(2, 1), "2_1");
    EXPECT_EQ(UnitKey(0, 12), "0_12");
}

TEST(RecordsTest, JsonDumpIsIndentedAndKeepsFieldAndDictionaryOrder) {
    NewYear2020MoveData move;
    move.unit.playerIndex = 1;
    move.unit.skills = {1016};
    move.movePath = {3};
    // Compared as whole text, which fixes the two-space indent, the empty list kept as [] on one
    // line, and a filled list spread over several lines.
    EXPECT_EQ(ToJson(move),
              "{\n"
              "  \"unit\": {\n"
              "    \"playerIndex\": 1,\n"
              "    \"index\": 0,\n"
              "    \"tier\": 0,\n"
              "    \"jobCode\": 0,\n"
              "    \"isEscaped\": false,\n"
              "    \"groupUnits\": [],\n"
              "    \"skills\": [\n"
              "      1016\n"
              "    ]\n"
              "  },\n"
              "  \"movePath\": [\n"
              "    3\n"
              "  ]\n"
              "}");

    ChatData chat;
    // 0xFF can never occur in UTF-8. The dump has to replace it and carry on, since chat text may
    // hold any bytes.
    chat.context = "bad \xFF byte";
    chat.currentSkin.TryAdd(9, 1);
    chat.currentSkin.TryAdd(2, 1);
    const std::string json = ToJson(chat);
    EXPECT_NE(json.find("\"context\": \"bad \xEF\xBF\xBD byte\""), std::string::npos);  // replacement character
    // 9 was added before 2, so sorted keys would fail here. The quotes make the search match the
    // keys, as the numeric values are written without them.
    EXPECT_LT(json.find("\"9\""), json.find("\"2\""));
    EXPECT_LT(json.find("\"chatId\""), json.find("\"currentSkin\""));
}

// A dictionary as large as a body may carry dumps every pair, in the dictionary's order, inside
// records nested in lists (the dump appends members; it once searched them on every insertion).
TEST(RecordsTest, JsonDumpOfLargeDictionariesHoldsEveryPairInOrder) {
    constexpr int pairs = 20000;
    UserRoomDetailData room;
    room.roomName = "big";
    for (int m = 0; m < 2; ++m) {
        UserRoomMemberData member;
        member.gameIndex = m;
        // Keys run downwards, from 140000 to 7 in the first member and from 140001 to 8 in the
        // second. Multiples of 7 plus m never coincide between the two members, which the text
        // search below depends on.
        for (int k = pairs; k > 0; --k) member.currentSkin.TryAdd(k * 7 + m, k);
        room.userList.push_back(member);
    }
    const std::string json = ToJson(room);

    // nlohmann::json sorts object keys, so the parsed form can confirm the pairs but not their
    // order. The order is checked in the raw text.
    const auto parsed = nlohmann::json::parse(json);
    ASSERT_EQ(parsed.at("userList").size(), 2u);
    EXPECT_EQ(parsed.at("roomName"), "big");
    for (int m = 0; m < 2; ++m) {
        const auto& skins = parsed.at("userList").at(m).at("currentSkin");
        ASSERT_EQ(skins.size(), static_cast<std::size_t>(pairs));
        // Restarting at 0 for the second member is fine, because its keys do not occur in the
        // first one.
        std::size_t last = 0;
        for (int k = pairs; k > 0; --k) {
            const std::string key = std::to_string(k * 7 + m);
            ASSERT_EQ(skins.at(key), k) << key;
            // The search starts at the previous hit, so a key written too early is not found. It
            // also avoids scanning the text from the beginning 20000 times.
            const auto at = json.find("\"" + key + "\": ", last);
            ASSERT_NE(at, std::string::npos) << key << " out of order";
            last = at;
        }
    }
}

}  // namespace
}  // namespace yut
