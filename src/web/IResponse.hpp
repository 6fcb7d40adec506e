#pragma once
// Base of the records decoded from web API responses; it has no members.

namespace Kestrane::Network {

struct IResponse {};

}  // namespace Kestrane::Network
