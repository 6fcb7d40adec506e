// Response bodies of every bound code. The input names a code and a count; an unbound code picks a
// bound one, so every input reaches a decoder. The body is decoded the way the socket client
// decodes it (the binding's record, or the header's count of records) and dumped as the traffic
// log would. A DecodeError is the codec refusing the body, which is fine; anything else escaping is
// a fault. A body that decodes must survive its own wire image: decode(encode(x)) == x, and encode
// is stable from there on.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FuzzCheck.hpp"
#include "FuzzInput.hpp"
#include "network/ResponseCodeMap.hpp"
#include "wire/ByteConverter.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/DecodeError.hpp"
#include "wire/GameRecords.hpp"

namespace {

using namespace Kestrane::Network;
using yut::fuzz::Require;

const ResponseCodeMap& BindingFor(int32_t code) {
    if (const auto* binding = ResponseCodeMap::GetResponseType(code)) return *binding;
    const auto& rows = ResponseCodeMap::GetResponseDataTypes();
    return rows[static_cast<uint32_t>(code) % rows.size()];
}

template <class R>
void CheckRecord(const R& record, std::size_t bodySize) {
    const std::vector<uint8_t> image = ByteConverter::ToByteArray(record);
    // Every value's wire image is no longer than the bytes it was read from (bools read as 0/1,
    // duplicate dictionary keys dropped), and bytes past the last field are ignored.
    Require(image.size() <= bodySize, "a record's wire image is longer than the body it came from");
    const R again = ByteConverter::Decode<R>(image);
    Require(again == record, "decode(encode(record)) differs from the record");
    Require(ByteConverter::ToByteArray(again) == image, "encode is not stable after a round trip");
}

template <class R>
void CheckList(const std::vector<R>& list, int32_t count, std::size_t bodySize) {
    Require(count > 0 ? list.size() == static_cast<std::size_t>(count) : list.empty(),
            "a list payload does not hold the header's count of records");
    const std::vector<uint8_t> image = ByteConverter::ListToByteArray(list);
    Require(image.size() <= bodySize, "a list's wire image is longer than the body it came from");
    const auto again = ByteConverter::DecodeList<R>(image, static_cast<int32_t>(list.size()));
    Require(again == list, "decode(encode(list)) differs from the list");
    Require(ByteConverter::ListToByteArray(again) == image, "encode is not stable after a round trip");
}

// The payload as one of the bound record kinds; false when it is none of them (a kind bound in the
// table but missing here, which the target must learn about).
template <class... R>
bool CheckAnyKind(const ResponsePayload& payload, int32_t count, std::size_t bodySize) {
    const auto one = [&]<class T>() {
        if (auto record = payload.As<T>()) {
            CheckRecord(*record, bodySize);
            return true;
        }
        if (auto list = payload.As<std::vector<T>>()) {
            CheckList(*list, count, bodySize);
            return true;
        }
        return false;
    };
    return (one.template operator()<R>() || ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto input = yut::fuzz::BodyInput::Read(std::span(data, size));
    const ResponseCodeMap& binding = BindingFor(input.code);

    ResponsePayload payload;
    try {
        payload = binding.Decode(input.body, input.count);
    } catch (const DecodeError&) {
        return 0;
    }
    Require(payload.HasValue(), "a decoded body has no payload");
    Require(payload.typeName ==
                (binding.parseType == ResponseDataType::List ? binding.targetType->listName : binding.targetType->name),
            "the payload's kind is not the binding's");
    const std::string json = binding.Dump(payload);
    Require(!json.empty() && json != "null", "a decoded payload dumps as nothing");

    const bool known =
        CheckAnyKind<ChatData, Int64ResponseData, QuillmoorLoginData, EmptyResponseData, StringResponseData,
                     yut::UserRoomDetailData, yut::UserRoomMemberData, yut::EventStateData,
                     yut::NewYear2020GameStartData, yut::NewYear2020MoveData, yut::NewYear2020UnitData,
                     yut::NewYear2020MoveInfoData, yut::EventEndData>(payload, input.count, input.body.size());
    Require(known, "the payload is of a record kind this target does not check; add it to the list");
    return 0;
}
