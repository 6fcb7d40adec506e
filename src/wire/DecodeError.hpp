#pragma once
// The failure of a whole response body: a read past its end, a negative string length, a count that
// the bytes left cannot hold, or records nested deeper than the codec follows. No record of a body
// that raised it is delivered.
#include <stdexcept>
#include <string>

namespace Kestrane::Network {

class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Kestrane::Network
