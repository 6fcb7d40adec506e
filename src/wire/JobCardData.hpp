#pragma once
// A job card of the user's deck: the value type of the login record's card deck map. The module
// carries it for the wire image only; nothing reads it.
#include <cstdint>

#include "base/collections/OrderedMap.hpp"
#include "wire/Fields.hpp"

namespace yut {

struct JobCardData {
    int64_t cardID = 0;
    int32_t userID = 0;
    int32_t tier = 0;
    int32_t experience = 0;
    int32_t job = 0;
    int32_t win = 0;
    int32_t lose = 0;
    bool isImputed = false;
    bool bookMark = false;
    Kestrane::Common::OrderedMap<int32_t, int32_t> skillMap;
    YUT_FIELDS(JobCardData, cardID, userID, tier, experience, job, win, lose, isImputed, bookMark, skillMap);
};

}  // namespace yut
