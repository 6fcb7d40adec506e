// The code enumerations: the protocol's fixed values, the log names, and the families' disjointness.
#include "wire/Codes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace Kestrane::Network {
namespace {

// Pins single codes to their numbers, so an enumerator that is added, removed or moved and thereby
// shifts others is reported by name. The table holds only a selection; the counts and ranges of
// the whole enumerations are checked further down. Some numbers appear twice, such as 1 for both
// RESPONSE_CODE_LOGIN and RESPONSE_PROCESSOR_PROCESS, because the two groups live in one
// enumeration.
TEST(CodesTest, ProtocolValuesAreFixed) {
    struct Case {
        int actual;
        int expected;
        const char* name;
    };
    const Case cases[] = {
        {static_cast<int>(KestraneRequestCode::REQUEST_CODE_CHAT), 3, "REQUEST_CODE_CHAT"},
        {static_cast<int>(KestraneRequestCode::REQUEST_CODE_EXITROOM), 12, "REQUEST_CODE_EXITROOM"},
        {static_cast<int>(KestraneRequestCode::REQUEST_CODE_TELLTIME), 16, "REQUEST_CODE_TELLTIME"},
        {static_cast<int>(QuillmoorRequestCode::REQUEST_CODE_EVENT_ACTION), 310, "REQUEST_CODE_EVENT_ACTION"},
        {static_cast<int>(QuillmoorRequestCode::REQUEST_CODE_SESSION_LINK), 338, "REQUEST_CODE_SESSION_LINK"},
        {static_cast<int>(KestraneResponseCode::RESPONSE_CODE_CHAT), 6, "RESPONSE_CODE_CHAT"},
        {static_cast<int>(KestraneResponseCode::RESPONSE_CODE_COMMON_ROOMENTER_SUCCESS), 10001,
         "RESPONSE_CODE_COMMON_ROOMENTER_SUCCESS"},
        {static_cast<int>(KestraneResponseCode::RESPONSE_CODE_COMMON_LOGIN_SUCCESS), 10003,
         "RESPONSE_CODE_COMMON_LOGIN_SUCCESS"},
        {static_cast<int>(KestraneResponseCode::RESPONSE_CODE_COMMON_USERENTER), 10006,
         "RESPONSE_CODE_COMMON_USERENTER"},
        {static_cast<int>(KestraneResponseCode::RESPONSE_CODE_COMMON_USERLEFT), 10007, "RESPONSE_CODE_COMMON_USERLEFT"},
        {static_cast<int>(KestraneResponseCode::RESPONSE_CODE_COMMON_BAN), 10012, "RESPONSE_CODE_COMMON_BAN"},
        {static_cast<int>(KestraneResponseCode::RESPONSE_CODE_LOGIN), 1, "RESPONSE_CODE_LOGIN"},
        {static_cast<int>(KestraneResponseCode::RESPONSE_CODE_ERROR), 2, "RESPONSE_CODE_ERROR"},
        {static_cast<int>(KestraneResponseCode::RESPONSE_CODE_VERSIONCHECK), 4, "RESPONSE_CODE_VERSIONCHECK"},
        {static_cast<int>(KestraneResponseCode::RESPONSE_CODE_LOGOUT), 8, "RESPONSE_CODE_LOGOUT"},
        {static_cast<int>(KestraneResponseCode::RESPONSE_PROCESSOR_NONE), 0, "RESPONSE_PROCESSOR_NONE"},
        {static_cast<int>(KestraneResponseCode::RESPONSE_PROCESSOR_PROCESS), 1, "RESPONSE_PROCESSOR_PROCESS"},
        {static_cast<int>(KestraneResponseCode::RESPONSE_PROCESSOR_UI), 2, "RESPONSE_PROCESSOR_UI"},
        {static_cast<int>(KestraneResponseCode::RESPONSE_PROCESSOR_PINGCHECK), 4, "RESPONSE_PROCESSOR_PINGCHECK"},
        {static_cast<int>(KestraneResponseCode::RESPONSE_PROCESSOR_UNDEFINED), 8, "RESPONSE_PROCESSOR_UNDEFINED"},
        {static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_ERROR_GAME_START_FAIL), 20097,
         "RESPONSE_CODE_ERROR_GAME_START_FAIL"},
        {static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE), 30102,
         "RESPONSE_CODE_GAME_EVENT_STATE"},
        {static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_GAME_START), 30138,
         "RESPONSE_CODE_NEWYEAR2020_GAME_START"},
        {static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_THROW_YUT), 30140,
         "RESPONSE_CODE_NEWYEAR2020_THROW_YUT"},
        {static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_MOVE_UNIT), 30141,
         "RESPONSE_CODE_NEWYEAR2020_MOVE_UNIT"},
        {static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_GROUPING_UNIT), 30142,
         "RESPONSE_CODE_NEWYEAR2020_GROUPING_UNIT"},
        {static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_CATCH_UNIT), 30143,
         "RESPONSE_CODE_NEWYEAR2020_CATCH_UNIT"},
        {static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_ACTIVATE_SKILL), 30144,
         "RESPONSE_CODE_NEWYEAR2020_ACTIVATE_SKILL"},
        {static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_MOVE_INFO), 30145,
         "RESPONSE_CODE_NEWYEAR2020_MOVE_INFO"},
        {static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_UPDATE_UNIT), 30146,
         "RESPONSE_CODE_NEWYEAR2020_UPDATE_UNIT"},
        {static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_TELEPORT_UNIT), 30147,
         "RESPONSE_CODE_NEWYEAR2020_TELEPORT_UNIT"},
        {static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_EVENT_GAME_END), 30148, "RESPONSE_CODE_EVENT_GAME_END"},
        {static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_COMMON_SESSION_LINK_TOKEN), 100416,
         "RESPONSE_CODE_COMMON_SESSION_LINK_TOKEN"},
        {static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_COMMON_SESSION_LINK), 100417,
         "RESPONSE_CODE_COMMON_SESSION_LINK"},
    };
    for (const auto& c : cases) {
        // Without the name, a failure would show two bare numbers and not the row they came from.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

// Compares the number of entries and the smallest and largest value. The size check must come
// first and must be fatal: it ends the helper before the iterators are dereferenced, which an
// empty list would not survive. A fatal assertion also requires the function to return void, and
// it leaves only this helper, so the caller goes on with its next enumeration.
template <typename Enum>
void ExpectShape(const std::vector<Enum>& values, std::size_t count, int low, int high) {
    ASSERT_EQ(values.size(), count);
    auto [min, max] = std::minmax_element(values.begin(), values.end());
    EXPECT_EQ(static_cast<int>(*min), low);
    EXPECT_EQ(static_cast<int>(*max), high);
}

// The counts are of names, not of distinct values: the 127 Kestrane response names cover 123
// values, because four of them repeat. Adding or removing a code means changing its count here,
// and the range too if the code lies at an end. The ranges overlap, for example 1 to 217 with 54
// to 30001, so they say nothing about shared values; the next test looks at those.
TEST(CodesTest, EnumerationsHaveTheirNameCountsAndRanges) {
    ExpectShape(RequestCode::KestraneRequestCodes(), 81, 1, 217);
    ExpectShape(ResponseCode::KestraneResponseCodes(), 127, 0, 836136122);
    ExpectShape(RequestCode::QuillmoorRequestCodes(), 276, 54, 30001);
    ExpectShape(ResponseCode::QuillmoorResponseCodes(), 530, 20, 100423);
}

// Adds to what the set already holds, so two calls pool two enumerations. Repeated values merge
// without notice, which is why repeats need a test of their own.
template <typename Enum>
void Collect(std::set<int>& into, const std::vector<Enum>& values) {
    for (auto v : values) into.insert(static_cast<int>(v));
}

// Requests and responses of one family are pooled before the comparison, so a Kestrane request may
// not equal a Quillmoor response either. Within a family the same number may serve both
// directions: 1 is the lowest Kestrane request and also RESPONSE_CODE_LOGIN. One loop is enough,
// since a shared value would be found from either side.
TEST(CodesTest, FamiliesShareNoValueInEitherDirection) {
    std::set<int> kestrane, quillmoor;
    Collect(kestrane, RequestCode::KestraneRequestCodes());
    Collect(kestrane, ResponseCode::KestraneResponseCodes());
    Collect(quillmoor, RequestCode::QuillmoorRequestCodes());
    Collect(quillmoor, ResponseCode::QuillmoorResponseCodes());
    for (int value : kestrane) EXPECT_FALSE(quillmoor.contains(value)) << value;
}

TEST(CodesTest, OnlyTheProcessorGroupRepeatsAValue) {
    // 0 is the processor group's own value; 1, 2, 4, 8 are shared with the first response codes.
    std::set<int> responses;
    int repeats = 0;
    // The second part of insert's result is false when the value was already in the set, so each
    // repeat adds one. The four expected repeats are 1, 2, 4 and 8.
    for (auto v : ResponseCode::KestraneResponseCodes()) repeats += !responses.insert(static_cast<int>(v)).second;
    EXPECT_EQ(repeats, 4);
    std::set<int> requests;
    for (auto v : RequestCode::KestraneRequestCodes()) EXPECT_TRUE(requests.insert(static_cast<int>(v)).second);
    // Emptied so that the next enumeration is judged by itself; the other three may not repeat a
    // value at all.
    requests.clear();
    for (auto v : RequestCode::QuillmoorRequestCodes()) EXPECT_TRUE(requests.insert(static_cast<int>(v)).second);
    responses.clear();
    for (auto v : ResponseCode::QuillmoorResponseCodes()) EXPECT_TRUE(responses.insert(static_cast<int>(v)).second);
}

// One lookup per direction serves both families: 16 and 338 are requests from different
// enumerations, yet both go through ToStringFromRequestCode. A number without a name gives a fixed
// text with the number in parentheses, so a log line still tells which code arrived. The direction
// matters, as 30140 has a name as a response but none as a request.
TEST(CodesTest, NamesCodesForTheLogs) {
    struct Case {
        bool request;
        int code;
        const char* name;
    };
    const Case cases[] = {
        {true, 16, "REQUEST_CODE_TELLTIME"},
        {true, 338, "REQUEST_CODE_SESSION_LINK"},
        {true, 310, "REQUEST_CODE_EVENT_ACTION"},
        {true, 3, "REQUEST_CODE_CHAT"},
        {true, 12, "REQUEST_CODE_EXITROOM"},
        {false, 30140, "RESPONSE_CODE_NEWYEAR2020_THROW_YUT"},
        {false, 100416, "RESPONSE_CODE_COMMON_SESSION_LINK_TOKEN"},
        {false, 10003, "RESPONSE_CODE_COMMON_LOGIN_SUCCESS"},
        {false, 20097, "RESPONSE_CODE_ERROR_GAME_START_FAIL"},
        // A shared value shows the name declared first.
        {false, 1, "RESPONSE_CODE_LOGIN"},
        {false, 8, "RESPONSE_CODE_LOGOUT"},
        {false, 0, "RESPONSE_PROCESSOR_NONE"},
        {false, 12345, "해당하는 코드가 없습니다. (12345)"},
        {false, -1, "해당하는 코드가 없습니다. (-1)"},
        // Request names come from the request enumerations only.
        {true, 30140, "해당하는 코드가 없습니다. (30140)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(
            c.request ? RequestCode::ToStringFromRequestCode(c.code) : ResponseCode::ToStringFromResponseCode(c.code),
            c.name);
    }
}

}  // namespace
}  // namespace Kestrane::Network
