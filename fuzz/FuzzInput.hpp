#pragma once
// The layouts of the fuzz targets' inputs, shared by the targets and the seed generator so that
// seeds always mean what the targets read.
//
//   response body:    code (4, big-endian) | count (4) | body          (a response frame minus its length)
//   response stream:  limit (2) | chunk seed (4) | stream of frames
//   request stream:   limit (2) | chunk seed (4) | stream of frames
//   token:            mode (1) | text   (mode even: a token as received; odd: a payload the target signs)
//   replay file:      the file's bytes
//   game layer:       messages, each: code (4) | count (4) | frames (1) | body size (2) | body
//                     (frames: how many 0.02 s frames the module runs after the message, mod 4)
//
// A stream target cuts its stream into chunks whose sizes come from the chunk seed, so that the
// fuzzer explores how frames split across reads as well as what they hold.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace yut::fuzz {

// The token target's signing secret; the seed generator signs its token seeds with it.
inline constexpr std::string_view TokenSecret = "fuzzing-secret-not-for-any-server";

inline uint32_t ReadBig(std::span<const uint8_t> bytes, std::size_t at, std::size_t width) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | (at + i < bytes.size() ? bytes[at + i] : 0);
    return value;
}

inline void WriteBig(std::vector<uint8_t>& out, uint32_t value, std::size_t width) {
    for (std::size_t i = width; i-- > 0;) out.push_back(static_cast<uint8_t>(value >> (i * 8)));
}

struct BodyInput {
    static constexpr std::size_t HeaderSize = 8;
    int32_t code = 0;
    int32_t count = 0;
    std::span<const uint8_t> body;

    static BodyInput Read(std::span<const uint8_t> input) {
        const std::size_t skip = input.size() < HeaderSize ? input.size() : HeaderSize;
        return {static_cast<int32_t>(ReadBig(input, 0, 4)), static_cast<int32_t>(ReadBig(input, 4, 4)),
                input.subspan(skip)};
    }
    static std::vector<uint8_t> Write(int32_t code, int32_t count, std::span<const uint8_t> body) {
        std::vector<uint8_t> out;
        WriteBig(out, static_cast<uint32_t>(code), 4);
        WriteBig(out, static_cast<uint32_t>(count), 4);
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
};

struct StreamInput {
    static constexpr std::size_t HeaderSize = 6;
    std::size_t limit = 0;
    uint32_t chunkSeed = 0;
    std::span<const uint8_t> stream;

    static StreamInput Read(std::span<const uint8_t> input) {
        const std::size_t skip = input.size() < HeaderSize ? input.size() : HeaderSize;
        return {ReadBig(input, 0, 2), ReadBig(input, 2, 4), input.subspan(skip)};
    }
    static std::vector<uint8_t> Write(uint16_t limit, uint32_t chunkSeed, std::span<const uint8_t> stream) {
        std::vector<uint8_t> out;
        WriteBig(out, limit, 2);
        WriteBig(out, chunkSeed, 4);
        out.insert(out.end(), stream.begin(), stream.end());
        return out;
    }
};

struct MessageInput {
    static constexpr std::size_t HeaderSize = 11;
    int32_t code = 0;
    int32_t count = 0;
    int frames = 0;
    std::span<const uint8_t> body;

    // The next message of `input`, moving past it; false when none is left.
    static bool Next(std::span<const uint8_t>& input, MessageInput& out) {
        if (input.size() < HeaderSize) return false;
        out.code = static_cast<int32_t>(ReadBig(input, 0, 4));
        out.count = static_cast<int32_t>(ReadBig(input, 4, 4));
        out.frames = static_cast<int>(input[8] % 4);
        const std::size_t size = ReadBig(input, 9, 2);
        input = input.subspan(HeaderSize);
        out.body = input.first(size < input.size() ? size : input.size());
        input = input.subspan(out.body.size());
        return true;
    }
    static void Append(std::vector<uint8_t>& out, int32_t code, int32_t count, uint8_t frames,
                       std::span<const uint8_t> body) {
        WriteBig(out, static_cast<uint32_t>(code), 4);
        WriteBig(out, static_cast<uint32_t>(count), 4);
        out.push_back(frames);
        WriteBig(out, static_cast<uint32_t>(body.size()), 2);
        out.insert(out.end(), body.begin(), body.end());
    }
};

// Chunk sizes from a seed: mostly a few bytes (splitting headers and fields), sometimes up to 4 KiB
// (several frames in one read). Never 0.
class ChunkSizes {
public:
    explicit ChunkSizes(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {}

    std::size_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const uint32_t r = state;
        switch (r & 3) {
            case 0: return 1;
            case 1: return 1 + ((r >> 2) & 15);
            case 2: return 1 + ((r >> 2) & 255);
            default: return 1 + ((r >> 2) & 4095);
        }
    }

private:
    uint32_t state;
};

}  // namespace yut::fuzz
