#pragma once
// A request that waits for its answer: any of responseCode answers it, in the caller's order.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace Kestrane::Network {

struct SocketRequest {
    int32_t requestCode = 0;
    std::vector<int32_t> responseCode;

    bool IsAnsweredBy(int32_t code) const {
        return std::find(responseCode.begin(), responseCode.end(), code) != responseCode.end();
    }
};

}  // namespace Kestrane::Network
