// The server's request path: RequestParser fed a client's stream in chunks of varying sizes, and
// every frame's body read as the room reads it: as action lines (SplitLines, ActionRequest::Parse)
// and as chat text (ChatTextProblem). Each step is checked against a plain, independent reading of
// the same rules: the frames of the whole stream, the lines of the text, integers of an optional
// minus and digits, and UTF-8 as the well-formed byte sequences of the Unicode standard.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.hpp"
#include "FuzzInput.hpp"
#include "server/net/RequestParser.hpp"
#include "server/room/ActionRequest.hpp"
#include "server/room/ChatText.hpp"
#include "server/rules/GameConfig.hpp"
#include "wire/RequestFrame.hpp"

namespace {

using namespace yut::server;
using yut::fuzz::Require;

// What both readings of a stream produce, so that they can be compared field by field. Frames
// completed before a broken header stay in the list when bad is set.
struct Outcome {
    std::vector<RequestFrame> frames;
    bool bad = false;
};

// The first byte is widened to unsigned before its shift, so a set top bit does not overflow a
// signed int. FF FF FF FF reads as -1, which ReadWhole then refuses as a length below 4.
int32_t Big32(const uint8_t* p) {
    return static_cast<int32_t>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]);
}

// Request frames straight from the layout: length (4 + body), code, body; a frame is at most
// limit bytes, header included.
Outcome ReadWhole(std::span<const uint8_t> stream, std::size_t limit) {
    Outcome outcome;
    std::size_t at = 0;
    // at never passes the end of the stream, so this unsigned subtraction cannot wrap.
    while (stream.size() - at >= RequestParser::HEADER_SIZE) {
        // Held in 64 bits so that adding 4 to the largest length, 2147483647, does not overflow.
        const int64_t length = Big32(stream.data() + at);
        // Judged from the header alone, before asking whether the body has arrived. The test
        // against 4 comes first, so a negative length never reaches the unsigned cast. Length 4 is
        // an empty body: a frame of 8 bytes.
        if (length < 4 || static_cast<uint64_t>(length) + 4 > limit) {
            outcome.bad = true;
            return outcome;
        }
        const auto frameSize = static_cast<std::size_t>(length) + 4;
        // A frame cut off by the end of the stream is not an error. It is left out, just as the
        // parser answers NeedMore for it.
        if (stream.size() - at < frameSize) break;
        RequestFrame frame;
        frame.code = Big32(stream.data() + at + 4);
        frame.body.assign(stream.begin() + static_cast<std::ptrdiff_t>(at + RequestParser::HEADER_SIZE),
                          stream.begin() + static_cast<std::ptrdiff_t>(at + frameSize));
        outcome.frames.push_back(std::move(frame));
        at += frameSize;
    }
    return outcome;
}

// Must give the same Outcome as ReadWhole for any chunkSeed; the seed changes only where the
// stream is cut.
Outcome FeedInChunks(std::span<const uint8_t> stream, std::size_t limit, uint32_t chunkSeed) {
    Outcome outcome;
    RequestParser parser(limit);
    yut::fuzz::ChunkSizes sizes(chunkSeed);
    std::size_t at = 0;
    while (at < stream.size() && !outcome.bad) {
        const auto chunk = stream.subspan(at, std::min(sizes.Next(), stream.size() - at));
        at += chunk.size();
        parser.Append(chunk);
        // One chunk may complete several frames, or none, so the parser is drained until it asks
        // for more. Frames ahead of a broken header in the same chunk are thus still collected, as
        // in ReadWhole.
        for (;;) {
            RequestFrame frame;
            const ParseStatus status = parser.Next(frame);
            if (status == ParseStatus::NeedMore) break;
            if (status == ParseStatus::Bad) {
                Require(!parser.Error().empty(), "a bad stream without an error text");
                outcome.bad = true;
                break;
            }
            outcome.frames.push_back(std::move(frame));
        }
    }
    // Bad has to be final: asking once more, with nothing appended, must give Bad again.
    if (outcome.bad) {
        RequestFrame frame;
        Require(parser.Next(frame) == ParseStatus::Bad, "a bad stream recovered");
    }
    return outcome;
}

// An int written as an optional minus and at least one digit, nothing else.
std::optional<int> ReferenceInt(const std::string& text) {
    std::size_t i = text.starts_with('-') ? 1 : 0;
    // Catches both the empty text and a lone minus, where no digit follows.
    if (i == text.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Stopping here keeps value from overflowing on long digit strings. The bound is one above
        // the largest int so that the magnitude of the smallest one passes: "-2147483648" is
        // accepted, while "2147483648" gets through here and is refused by the range check after
        // the sign is applied.
        if (value > int64_t{std::numeric_limits<int>::max()} + 1) return std::nullopt;
    }
    if (text.starts_with('-')) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

void CheckAction(const std::vector<std::string>& lines, int gaugeMax) {
    const ActionRequest action = ActionRequest::Parse(lines, gaugeMax);
    Require(action.ok() == action.error.empty(), "ok() disagrees with the error text");
    // Stays false for every shape other than the two below, including an unknown first line or a
    // wrong number of lines. The first line is compared as text, so "00" is not a throw.
    bool expectOk = false;
    if (!lines.empty() && lines[0] == "0" && lines.size() == 2) {
        const auto gauge = ReferenceInt(lines[1]);
        expectOk = gauge && *gauge >= 0 && *gauge <= gaugeMax;
        if (expectOk) Require(action.kind == ActionRequest::Kind::Throw && action.gauge == *gauge, "wrong throw");
    } else if (!lines.empty() && lines[0] == "1" && lines.size() == 3) {
        const auto unit = ReferenceInt(lines[1]);
        const auto place = ReferenceInt(lines[2]);
        // Any int will do for unit and place here; only the gauge has a range.
        expectOk = unit && place;
        if (expectOk) {
            Require(action.kind == ActionRequest::Kind::Move && action.unit == *unit && action.place == *place,
                    "wrong move");
        }
    }
    Require(action.ok() == expectOk, "an action accepted or refused against the rules");
}

void CheckLines(std::string_view text, const std::vector<std::string>& lines) {
    // The lines joined back are the text with each line feed's carriage return (and a final one)
    // gone.
    std::string expected;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A carriage return elsewhere is kept: "a\rb" is unchanged, "a\r\nb\r" becomes "a\nb", and
        // "a\r\r\n" loses only the second one.
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] == '\n')) continue;
        expected += text[i];
    }
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined += '\n';
        joined += lines[i];
    }
    Require(joined == expected, "the lines joined back are not the text");
    // The joined text cannot tell an empty list from a single empty line, nor a line feed left
    // inside a line from a real split; the count can. "a\n" must give two lines, and an empty text
    // one.
    Require(lines.size() == static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1,
            "not one line more than line feeds");
}

// Length of the well-formed UTF-8 sequence at text[i], or 0.
std::size_t WellFormedLength(std::string_view text, std::size_t i) {
    // Past the end this gives -1, which lies in no byte range, so a truncated sequence fails like
    // a wrong byte.
    const auto at = [&](std::size_t k) -> int {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : -1;
    };
    const auto in = [](int b, int low, int high) { return b >= low && b <= high; };
    const int b0 = at(0);
    if (in(b0, 0x00, 0x7F)) return 1;
    if (in(b0, 0xC2, 0xDF)) return in(at(1), 0x80, 0xBF) ? 2 : 0;
    // Bounds of the second byte, narrowed below for four lead bytes: E0 and F0 exclude overlong
    // forms, ED the surrogates, F4 anything above U+10FFFF. For example, ED A0 80 would be U+D800
    // and gives 0.
    int low = 0x80, high = 0xBF;
    std::size_t length = 0;
    if (b0 == 0xE0) {
        low = 0xA0;
        length = 3;
    } else if (in(b0, 0xE1, 0xEC) || in(b0, 0xEE, 0xEF)) {
        length = 3;
    } else if (b0 == 0xED) {
        high = 0x9F;
        length = 3;
    } else if (b0 == 0xF0) {
        low = 0x90;
        length = 4;
    } else if (in(b0, 0xF1, 0xF3)) {
        length = 4;
    } else if (b0 == 0xF4) {
        high = 0x8F;
        length = 4;
    } else
        return 0;
    if (!in(at(1), low, high)) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (!in(at(k), 0x80, 0xBF)) return 0;
    }
    return length;
}

void CheckChat(std::string_view text) {
    bool acceptable = text.size() <= MAX_CHAT_BYTES;
    bool blank = true;
    for (std::size_t i = 0; acceptable && i < text.size();) {
        const std::size_t length = WellFormedLength(text, i);
        const auto c = static_cast<unsigned char>(text[i]);
        // Only single-byte control characters are refused; C2 80 is a sequence of length 2 and
        // passes.
        if (length == 0 || (length == 1 && (c < 0x20 || c == 0x7F))) acceptable = false;
        // Only the ASCII space counts as blank, so a text of one ideographic space (E3 80 80) is
        // acceptable.
        if (length != 1 || c != ' ') blank = false;
        i += std::max<std::size_t>(length, 1);
    }
    // An empty text never enters the loop, so blank is still true and it must be refused.
    acceptable = acceptable && !blank;
    const auto problem = ChatTextProblem(text);
    Require(problem.has_value() != acceptable, "a chat text accepted or refused against the rules");
    Require(!problem || !problem->empty(), "a refusal without a reason");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const int gaugeMax = GameConfig{}.gaugeMax;
    const auto input = yut::fuzz::StreamInput::Read(std::span(data, size));
    const Outcome whole = ReadWhole(input.stream, input.limit);
    const Outcome chunked = FeedInChunks(input.stream, input.limit, input.chunkSeed);
    // Equal counts are required first because the loop below indexes the chunked frames by the
    // whole reading's count.
    Require(whole.bad == chunked.bad && whole.frames.size() == chunked.frames.size(),
            "chunked feeding found other frames than reading the whole stream");

    // Offset of the current frame in the stream. Frames lie back to back, so adding each rebuilt
    // size leads to the next one.
    std::size_t at = 0;
    for (std::size_t i = 0; i < whole.frames.size(); ++i) {
        const RequestFrame& frame = chunked.frames[i];
        Require(frame.code == whole.frames[i].code && frame.body == whole.frames[i].body,
                "chunked feeding cut a frame differently");
        const auto rebuilt = Kestrane::Network::BuildRequestFrame(frame.code, frame.body);
        Require(std::equal(rebuilt.begin(), rebuilt.end(), input.stream.begin() + static_cast<std::ptrdiff_t>(at)),
                "a frame's bytes differ from its rebuilt image");
        at += rebuilt.size();

        // Whatever its code, a body is read both ways here: the fuzzer need not find the codes.
        const std::string_view text(reinterpret_cast<const char*>(frame.body.data()), frame.body.size());
        const auto lines = SplitLines(text);
        CheckLines(text, lines);
        CheckAction(lines, gaugeMax);
        CheckChat(text);
    }
    return 0;
}
