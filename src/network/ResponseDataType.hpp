#pragma once
// How a response body is read: one record, or the header's count of records back to back.
namespace Kestrane::Network {

enum class ResponseDataType { Object = 0, List = 1 };

}  // namespace Kestrane::Network
