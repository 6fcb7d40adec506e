/*
 * Reads strings, writes count prefixes and builds the errors that the header's inline checks raise
 * once they have failed. Malformed input ends in DecodeError, a value too long to write in
 * std::length_error. Offsets in the messages come from CurrentIndex, so the text is built before
 * BodyScope rewinds the cursor during unwinding.
 */
#include "wire/ByteConverter.hpp"

#include <string>

namespace Kestrane::Network {

std::string ByteConverter::GetString(Body body) {
    // GetInt32 moves the cursor past the prefix, so a bad length at offset 10 would otherwise be
    // reported at 14.
    const std::size_t lengthAt = CurrentIndex;
    const int32_t length = GetInt32(body);
    if (length < 0) {
        throw DecodeError("negative string length " + std::to_string(length) + " at offset " +
                          std::to_string(lengthAt));
    }
    // Runs before the string is built, so a bogus length allocates nothing; the sign check comes
    // earlier because -1 would cast to a huge width.
    Require(static_cast<std::size_t>(length), body, "string");
    std::string text(reinterpret_cast<const char*>(body.data() + CurrentIndex), static_cast<std::size_t>(length));
    CurrentIndex += static_cast<std::size_t>(length);
    return text;
}

void ByteConverter::ThrowPastEnd(std::size_t width, std::size_t bodySize, const char* what) const {
    throw DecodeError("reading " + std::string(what) + " of " + std::to_string(width) + " bytes at offset " +
                      std::to_string(CurrentIndex) + " passes the end of the " + std::to_string(bodySize) +
                      "-byte body");
}

void ByteConverter::ThrowCountTooLarge(int32_t count, std::size_t minSize, std::size_t left, const char* what,
                                       bool fromHeader) const {
    // A body count was just read (4 bytes before the cursor); a header count has no body offset.
    const std::string where =
        fromHeader ? " from the response header" : " at offset " + std::to_string(CurrentIndex - 4);
    throw DecodeError(std::string(what) + " count " + std::to_string(count) + where + " needs at least " +
                      std::to_string(minSize) + " bytes per element but only " + std::to_string(left) +
                      " bytes are left");
}

// The levels already entered are not counted down on this path; BodyScope resets depth.
void ByteConverter::ThrowTooDeep() const {
    throw DecodeError("records nested deeper than " + std::to_string(MaxDepth) + " levels at offset " +
                      std::to_string(CurrentIndex));
}

void ByteConverter::ThrowTooLong(std::size_t size, const char* what) {
    throw std::length_error(std::string(what) + " of " + std::to_string(size) +
                            " elements is too long for a 32-bit wire count");
}

void ByteConverter::AppendCount(std::vector<uint8_t>& out, std::size_t count, const char* what) {
    // 2147483648 would wrap to a negative count in the cast below, which GetList and GetDictionary
    // read as empty.
    if (count > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        ThrowTooLong(count, what);
    }
    AppendScalar(out, static_cast<int32_t>(count));
}

std::vector<uint8_t> ByteConverter::Combine(std::span<const uint8_t> first, std::span<const uint8_t> second) {
    std::vector<uint8_t> combined;
    combined.reserve(first.size() + second.size());
    combined.insert(combined.end(), first.begin(), first.end());
    combined.insert(combined.end(), second.begin(), second.end());
    return combined;
}

}  // namespace Kestrane::Network
