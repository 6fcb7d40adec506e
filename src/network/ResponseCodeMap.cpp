/*
 * Turns a response code and its body bytes into a typed payload and hands that to the hub of its
 * type. Each record type has one set of function pointers, filled from the templates below; the
 * rows tie codes to these sets, and a map built once from the rows answers lookups. A caller finds
 * the binding first, then decodes, and passes the payload back to the same binding to dump or
 * deliver it, so it never has to name the record type.
 */
#include "network/ResponseCodeMap.hpp"

#include "engine/log/Log.hpp"
#include "network/DataNotificationManager.hpp"
#include "wire/ByteConverter.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/GameRecords.hpp"
#include "wire/JsonDump.hpp"

#include <type_traits>

namespace Kestrane::Network {
namespace {

using namespace yut;

template <class R>
ResponsePayload DecodeObject(std::span<const uint8_t> body);
template <class R>
ResponsePayload DecodeList(std::span<const uint8_t> body, int32_t count);

template <class R>
struct Kind {
    // Declared without a general definition: a record type used in a row also needs its
    // YUT_RECORD_KIND line, or the build fails.
    static const RecordKind value;
};

template <class R>
ResponsePayload DecodeObject(std::span<const uint8_t> body) {
    // The last argument tells whether R derives from ResponseData; a list passes false whatever
    // its element type.
    return ResponsePayload::Of(Kind<R>::value.name, std::make_shared<R>(ByteConverter::Decode<R>(body)),
                               std::is_base_of_v<ResponseData, R>);
}

template <class R>
ResponsePayload DecodeList(std::span<const uint8_t> body, int32_t count) {
    // A count of 0 or below gives an empty list without reading the body, so observers still
    // receive a list object rather than null.
    auto list =
        std::make_shared<std::vector<R>>(count > 0 ? ByteConverter::DecodeList<R>(body, count) : std::vector<R>{});
    return ResponsePayload::Of(Kind<R>::value.listName, std::move(list), false);
}

template <class R>
std::string Dump(const ResponsePayload& payload) {
    // As yields null when the payload holds another type, so the single record is tried first and
    // then the list.
    if (auto record = payload.As<R>()) return ToJson(*record);
    if (auto list = payload.As<std::vector<R>>()) return ToJson(*list);
    return "null";
}

// A record and a list of the same record go to different hubs. An observer of a List code must
// therefore register with the hub of std::vector<R>; on the hub of R it would not be called.
template <class R>
void Notify(int code, const ResponsePayload& payload) {
    if (auto record = payload.As<R>()) {
        DataNotificationManager<R>::GetInstance().Notify(code, std::move(record));
    } else {
        DataNotificationManager<std::vector<R>>::GetInstance().Notify(code, payload.As<std::vector<R>>());
    }
}

// The type's name is also its text: ChatData gives the names "ChatData" and "List<ChatData>".
#define YUT_RECORD_KIND(R) \
    template <>            \
    const RecordKind Kind<R>::value{#R, "List<" #R ">", &DecodeObject<R>, &DecodeList<R>, &Dump<R>, &Notify<R>};

YUT_RECORD_KIND(ChatData)
YUT_RECORD_KIND(Int64ResponseData)
YUT_RECORD_KIND(QuillmoorLoginData)
YUT_RECORD_KIND(EmptyResponseData)
YUT_RECORD_KIND(StringResponseData)
YUT_RECORD_KIND(UserRoomDetailData)
YUT_RECORD_KIND(UserRoomMemberData)
YUT_RECORD_KIND(EventStateData)
YUT_RECORD_KIND(NewYear2020GameStartData)
YUT_RECORD_KIND(NewYear2020MoveData)
YUT_RECORD_KIND(NewYear2020UnitData)
YUT_RECORD_KIND(NewYear2020MoveInfoData)
YUT_RECORD_KIND(EventEndData)

#undef YUT_RECORD_KIND

constexpr auto Object = ResponseDataType::Object;
constexpr auto List = ResponseDataType::List;

// Codes of both enumerations become plain ints here and share one key space, so equal numbers from
// the two would clash in the map.
template <class R, ResponseCodeEnum Code>
ResponseCodeMap Row(Code code, ResponseDataType parse) {
    return {CodeValue(code), parse, &Kind<R>::value};
}

using K = KestraneResponseCode;
using Q = QuillmoorResponseCode;

}  // namespace

const std::vector<ResponseCodeMap>& ResponseCodeMap::GetResponseDataTypes() {
    // The second argument picks the decoder and, through the payload's type, the receiving hub:
    // changing Object to List means changing the code's observers too.
    static const std::vector<ResponseCodeMap> rows{
        // Common records.
        Row<ChatData>(K::RESPONSE_CODE_CHAT, Object),
        Row<Int64ResponseData>(K::RESPONSE_CODE_COMMON_USERLEFT, Object),
        Row<Int64ResponseData>(Q::RESPONSE_CODE_NEWYEAR2020_THROW_YUT, List),
        Row<Int64ResponseData>(Q::RESPONSE_CODE_NEWYEAR2020_ACTIVATE_SKILL, List),
        Row<Int64ResponseData>(Q::RESPONSE_CODE_NEWYEAR2020_TELEPORT_UNIT, List),
        Row<QuillmoorLoginData>(K::RESPONSE_CODE_COMMON_LOGIN_SUCCESS, Object),
        Row<QuillmoorLoginData>(Q::RESPONSE_CODE_COMMON_SESSION_LINK, Object),
        Row<EmptyResponseData>(Q::RESPONSE_CODE_ERROR_GAME_START_FAIL, Object),
        Row<EmptyResponseData>(K::RESPONSE_CODE_COMMON_BAN, Object),
        Row<StringResponseData>(Q::RESPONSE_CODE_COMMON_SESSION_LINK_TOKEN, Object),
        // Room and game records.
        Row<UserRoomDetailData>(K::RESPONSE_CODE_COMMON_ROOMENTER_SUCCESS, Object),
        Row<UserRoomMemberData>(K::RESPONSE_CODE_COMMON_USERENTER, Object),
        Row<EventStateData>(Q::RESPONSE_CODE_GAME_EVENT_STATE, Object),
        Row<NewYear2020GameStartData>(Q::RESPONSE_CODE_NEWYEAR2020_GAME_START, List),
        Row<NewYear2020MoveData>(Q::RESPONSE_CODE_NEWYEAR2020_MOVE_UNIT, Object),
        Row<NewYear2020UnitData>(Q::RESPONSE_CODE_NEWYEAR2020_GROUPING_UNIT, List),
        Row<NewYear2020UnitData>(Q::RESPONSE_CODE_NEWYEAR2020_CATCH_UNIT, List),
        Row<NewYear2020UnitData>(Q::RESPONSE_CODE_NEWYEAR2020_UPDATE_UNIT, Object),
        Row<NewYear2020MoveInfoData>(Q::RESPONSE_CODE_NEWYEAR2020_MOVE_INFO, List),
        Row<EventEndData>(Q::RESPONSE_CODE_EVENT_GAME_END, List),
    };
    return rows;
}

std::unordered_map<int, ResponseCodeMap> ResponseCodeMap::BuildResponseTable() {
    std::unordered_map<int, ResponseCodeMap> responseMap;
    for (const auto& row : GetResponseDataTypes()) {
        // emplace leaves an existing entry untouched, so row order decides which binding wins.
        if (!responseMap.emplace(row.code, row).second) {
            engine::Log::Error("ResponseCodeMap: code {} is bound twice; the first binding is kept", row.code);
        }
    }
    return responseMap;
}

const ResponseCodeMap* ResponseCodeMap::GetResponseType(int code) {
    // Built once, under the language's thread-safe initialization of local statics, and not
    // changed afterwards, so the returned pointers stay valid between calls.
    static const auto responseMap = BuildResponseTable();
    auto it = responseMap.find(code);
    return it == responseMap.end() ? nullptr : &it->second;
}

ResponsePayload ResponseCodeMap::Decode(std::span<const uint8_t> body, int32_t count) const {
    // The count matters only for List; an Object row ignores it and decodes one record.
    return parseType == ResponseDataType::List ? targetType->decodeList(body, count) : targetType->decodeObject(body);
}

std::string ResponseCodeMap::Dump(const ResponsePayload& payload) const { return targetType->dump(payload); }

}  // namespace Kestrane::Network
