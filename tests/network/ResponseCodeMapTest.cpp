// The binding table: which record each bound code decodes into, as one record or a list, and the
// JSON dump of the traffic log.
#include "network/ResponseCodeMap.hpp"

#include <gtest/gtest.h>

#include <set>

#include "support/WireBody.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/DecodeError.hpp"
#include "wire/GameRecords.hpp"

namespace Kestrane::Network {
namespace {

TEST(ResponseCodeMapTest, BindsEveryCodeOfTheProtocolOnce) {
    struct Case {
        int code;
        const char* kind;
        ResponseDataType parse;
    };
    const auto O = ResponseDataType::Object;
    const auto L = ResponseDataType::List;
    const Case cases[] = {
        {6, "ChatData", O},
        {10001, "UserRoomDetailData", O},
        {10003, "QuillmoorLoginData", O},
        {10006, "UserRoomMemberData", O},
        {10007, "Int64ResponseData", O},
        {10012, "EmptyResponseData", O},
        {20097, "EmptyResponseData", O},
        {30102, "EventStateData", O},
        {30138, "NewYear2020GameStartData", L},
        {30140, "Int64ResponseData", L},
        {30141, "NewYear2020MoveData", O},
        {30142, "NewYear2020UnitData", L},
        {30143, "NewYear2020UnitData", L},
        {30144, "Int64ResponseData", L},
        {30145, "NewYear2020MoveInfoData", L},
        {30146, "NewYear2020UnitData", O},
        {30147, "Int64ResponseData", L},
        {30148, "EventEndData", L},
        {100416, "StringResponseData", O},
        {100417, "QuillmoorLoginData", O},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto* row = ResponseCodeMap::GetResponseType(c.code);
        // The row is dereferenced right below, so a missing code has to stop the test here; the
        // trace names the code.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->code, c.code);
        EXPECT_EQ(row->targetType->name, c.kind);
        EXPECT_EQ(row->parseType, c.parse);
    }
    std::set<int> codes;
    // The set catches a code bound twice, and the size check catches a bound code that the cases
    // leave out. With the loop above, which finds a row for each case, the table must match the
    // cases exactly.
    for (const auto& row : ResponseCodeMap::GetResponseDataTypes())
        EXPECT_TRUE(codes.insert(row.code).second) << row.code;
    EXPECT_EQ(codes.size(), std::size(cases));
    EXPECT_EQ(ResponseCodeMap::GetResponseType(12345), nullptr);
    EXPECT_EQ(ResponseCodeMap::GetResponseType(16), nullptr);
    // Looks up by the enumerator instead of the number, tying that name to code 30141.
    EXPECT_EQ(ResponseCodeMap::GetResponseType(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_MOVE_UNIT)->code,
              30141);
}

TEST(ResponseCodeMapTest, AListBodyHoldsTheHeadersCountOfRecordsBackToBack) {
    const auto* row = ResponseCodeMap::GetResponseType(30140);
    const auto body = support::WireBody().Long(1).Long(2).Long(3).Bytes();
    auto payload = row->Decode(body, 3);
    EXPECT_EQ(payload.typeName, "List<Int64ResponseData>");
    // The flag stays false for a list even though its elements are response records.
    EXPECT_FALSE(payload.isResponseRecord);
    auto list = payload.As<std::vector<Int64ResponseData>>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[2].value, 3);
    // The payload holds a vector, so asking for the bare element type gives null and not the first
    // element.
    EXPECT_EQ(payload.As<Int64ResponseData>(), nullptr);

    // A count of zero or below reads nothing and still yields a list, so observers get an empty
    // vector and not a null pointer.
    for (int count : {0, -4}) {
        auto empty = row->Decode(std::span<const uint8_t>{}, count).As<std::vector<Int64ResponseData>>();
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(empty->empty());
    }
    // The body holds three longs, so a count of four runs out of bytes on the last record. That
    // throws, and no shortened list of three is returned.
    EXPECT_THROW(row->Decode(body, 4), DecodeError);
}

TEST(ResponseCodeMapTest, AnObjectBodyIsOneRecordOfTheResponseFamilyOrNot) {
    // An object row reads one record whatever the header's count, which is 0 here; only list rows
    // take their length from it.
    auto unit = ResponseCodeMap::GetResponseType(30146)->Decode(
        support::WireBody().Int(2).Int(1).Int(3).Int(7).Bool(false).Count(0).Count(0).Bytes(), 0);
    EXPECT_TRUE(unit.isResponseRecord);
    ASSERT_NE(unit.As<yut::NewYear2020UnitData>(), nullptr);

    // EventStateData is a plain record outside the response family.
    auto state = ResponseCodeMap::GetResponseType(30102)->Decode(
        support::WireBody().Int(300).Long(10000).Int(1).Int(0).Bool(false).Bytes(), 0);
    EXPECT_FALSE(state.isResponseRecord);
    ASSERT_NE(state.As<yut::EventStateData>(), nullptr);
    EXPECT_EQ(state.As<yut::EventStateData>()->state, 300);
}

TEST(ResponseCodeMapTest, DumpsThePayloadAsIndentedJsonWithFieldNames) {
    const auto* row = ResponseCodeMap::GetResponseType(100416);
    const auto payload = row->Decode(support::WireBody().Str("abc").Bytes(), 0);
    const auto json = row->Dump(payload);
    // Only the fragment with the field name and its value is searched for, so the test does not
    // depend on indentation or line breaks.
    EXPECT_NE(json.find("\"context\": \"abc\""), std::string::npos) << json;
    const auto* list = ResponseCodeMap::GetResponseType(30140);
    const auto listJson = list->Dump(list->Decode(support::WireBody().Long(9).Bytes(), 1));
    EXPECT_NE(listJson.find("\"value\": 9"), std::string::npos) << listJson;
    // A list is dumped as a JSON array even when it holds a single record, as it does here.
    EXPECT_EQ(listJson.front(), '[');
}

}  // namespace
}  // namespace Kestrane::Network
