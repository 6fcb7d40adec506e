#pragma once
// The one way a fuzz target reports a broken property: print what failed, then abort, so that the
// fuzzer records the input as a crash. Expected refusals (a DecodeError, a Bad stream) are not
// failures and must not come through here.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace yut::fuzz {

inline void Require(bool holds, std::string_view what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz property broken: %.*s\n", static_cast<int>(what.size()), what.data());
        std::abort();
    }
}

}  // namespace yut::fuzz
