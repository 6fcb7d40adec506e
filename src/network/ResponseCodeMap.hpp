#pragma once
// The binding of response codes to payload kinds. Each bound code names the record kind its body is
// decoded into and whether the body is one record (Object) or the header's count of records (List).
// The rows are fixed; the map keyed by code is built at the first lookup, from whichever thread asks.
//
//   if (auto* binding = ResponseCodeMap::GetResponseType(code)) {
//       ResponsePayload payload = binding->Decode(body, count);     // throws DecodeError
//       engine::Log::Info(binding->Dump(payload));
//       binding->Notify(code, payload);                              // on the main thread
//   }
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "network/ResponseDataType.hpp"
#include "network/ResponsePayload.hpp"
#include "wire/Codes.hpp"

namespace Kestrane::Network {

// A record kind as the binding table sees it: its name and the decode, dump and delivery steps for
// it as one record and as a list of records.
struct RecordKind {
    std::string_view name;      // "NewYear2020UnitData"
    std::string_view listName;  // "List<NewYear2020UnitData>"
    ResponsePayload (*decodeObject)(std::span<const uint8_t> body);
    ResponsePayload (*decodeList)(std::span<const uint8_t> body, int32_t count);
    std::string (*dump)(const ResponsePayload& payload);
    // Main thread: delivers the payload to the observers of the code at the hub of its kind.
    void (*notify)(int code, const ResponsePayload& payload);
};

struct ResponseCodeMap {
    int code = 0;
    ResponseDataType parseType = ResponseDataType::Object;
    const RecordKind* targetType = nullptr;

    // Decodes a body with the cursor at 0. A list with a count of 0 or below is empty.
    ResponsePayload Decode(std::span<const uint8_t> body, int32_t count) const;
    // The payload as indented JSON, field names as keys.
    std::string Dump(const ResponsePayload& payload) const;
    void Notify(int code, const ResponsePayload& payload) const { targetType->notify(code, payload); }

    // The binding row of a code, or nullptr.
    static const ResponseCodeMap* GetResponseType(int code);
    template <ResponseCodeEnum Code>
    static const ResponseCodeMap* GetResponseType(Code code) {
        return GetResponseType(CodeValue(code));
    }

    // Every binding row, grouped by record kind.
    static const std::vector<ResponseCodeMap>& GetResponseDataTypes();
    static std::unordered_map<int, ResponseCodeMap> BuildResponseTable();
};

}  // namespace Kestrane::Network
