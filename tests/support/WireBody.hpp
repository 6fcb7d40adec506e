#pragma once
// Hand-built protocol bodies for tests, written independently of the codec's own writer:
//
//   auto body = support::WireBody().Int(258).Long(42).Bool(true).Str("hi").Bytes();
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace support {

class WireBody {
public:
    WireBody& Int(int32_t value) { return BigEndian(static_cast<uint32_t>(value), 4); }
    WireBody& Count(int32_t value) { return Int(value); }
    WireBody& Long(int64_t value) { return BigEndian(static_cast<uint64_t>(value), 8); }
    WireBody& Double(double value) {
        // The bit pattern is copied with memcpy because reading a double through an integer
        // pointer is undefined.
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return BigEndian(bits, 8);
    }
    WireBody& Bool(bool value) { return Byte(value ? 1 : 0); }
    WireBody& Byte(uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    WireBody& Str(std::string_view text) {
        // The prefix counts bytes, not characters, and no terminator follows: "hi" becomes 00 00
        // 00 02 68 69.
        Int(static_cast<int32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    WireBody& Raw(const std::vector<uint8_t>& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }

    std::vector<uint8_t> Bytes() const { return bytes; }
    std::size_t Size() const { return bytes.size(); }

private:
    WireBody& BigEndian(uint64_t value, int width) {
        // The highest byte goes first: 258 at width 4 uses shifts 24, 16, 8 and 0 and gives 00 00
        // 01 02.
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<uint8_t>(value >> shift));
        }
        return *this;
    }

    std::vector<uint8_t> bytes;
};

// A login record body (10003) whose id is `id`, user name `userName` and every other field zero or empty.
inline std::vector<uint8_t> LoginBody(int64_t id, const std::string& userName = "") {
    WireBody body;
    for (int i = 0; i < 16; ++i) body.Int(0);
    body.Long(id);
    for (int i = 0; i < 11; ++i) body.Long(0);
    body.Bool(false).Bool(false);
    body.Str(userName);
    for (int i = 0; i < 3; ++i) body.Str("");
    body.Count(0);  // inventory
    for (int i = 0; i < 33; ++i) body.Int(0);
    for (int i = 0; i < 5; ++i) body.Long(0);
    for (int i = 0; i < 4; ++i) body.Bool(false);
    for (int i = 0; i < 3; ++i) body.Str("");
    body.Count(0).Count(0);  // jobCardDeckMap, currentSkinMap
    return body.Bytes();
}

}  // namespace support
