/*
 * Reads binary PPM and PAM pictures into RGBA bitmaps and writes PAM. The first two bytes select
 * the format; a header reader then walks the text part token by token, and its final position
 * marks where the pixel bytes begin. Both formats share the size check and the pixel copy, in that
 * order, because the copy multiplies the sides without checking them. A failure fills the error
 * text and returns no bitmap.
 */
#include "engine/image/PortablePixmapDecoder.hpp"

#include <charconv>
#include <limits>

namespace engine {

namespace {

constexpr long kMaxSide = 16384;

// Reads the header tokens of a PPM or PAM file, skipping comments.
class HeaderReader {
public:
    explicit HeaderReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    // The view points into the input bytes, so it lives only as long as they do. At the end of the
    // input it is empty, which callers see as a failed number or a missing key.
    std::string_view Token() {
        SkipSpaceAndComments();
        const std::size_t start = at_;
        while (at_ < bytes_.size() && !IsSpace(bytes_[at_])) ++at_;
        return {reinterpret_cast<const char*>(bytes_.data()) + start, at_ - start};
    }
    // The rest of the current line (PAM's TUPLTYPE value).
    std::string_view RestOfLine() {
        while (at_ < bytes_.size() && (bytes_[at_] == ' ' || bytes_[at_] == '\t')) ++at_;
        const std::size_t start = at_;
        while (at_ < bytes_.size() && bytes_[at_] != '\n') ++at_;
        return {reinterpret_cast<const char*>(bytes_.data()) + start, at_ - start};
    }
    // The whole token must be a number: "12x" and an empty token fail. "-5" passes here and is
    // refused later by the size or maximum-value check.
    bool Number(std::string_view token, long& value) const {
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        return ec == std::errc() && end == token.data() + token.size();
    }
    // Skips the single white-space byte that ends a PPM header.
    void SkipOneSpace() {
        if (at_ < bytes_.size() && IsSpace(bytes_[at_])) ++at_;
    }
    void SkipLine() {
        while (at_ < bytes_.size() && bytes_[at_] != '\n') ++at_;
        if (at_ < bytes_.size()) ++at_;
    }
    std::size_t position() const { return at_; }

private:
    static bool IsSpace(unsigned char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }
    // Loops because spaces and comments can alternate. A comment stops at its newline, which the
    // next round skips as white space. A '#' inside a token does not start a comment, since this
    // runs only between tokens.
    void SkipSpaceAndComments() {
        while (at_ < bytes_.size()) {
            if (IsSpace(bytes_[at_])) {
                ++at_;
            } else if (bytes_[at_] == '#') {
                while (at_ < bytes_.size() && bytes_[at_] != '\n') ++at_;
            } else {
                break;
            }
        }
    }

    std::span<const unsigned char> bytes_;
    std::size_t at_ = 0;
};

bool SizeOk(long width, long height, std::string& error) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = "image size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 1.." +
                std::to_string(kMaxSide);
        return false;
    }
    return true;
}

std::optional<Bitmap> Pixels(std::span<const unsigned char> bytes, std::size_t at, long width, long height,
                             int channels, std::string& error) {
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The first test keeps the subtraction from wrapping below zero. A 2x2 picture with 3 channels
    // needs 12 bytes after the header; extra bytes are ignored.
    if (bytes.size() < at || bytes.size() - at < count * static_cast<std::size_t>(channels)) {
        error = "the pixel data ends early";
        return std::nullopt;
    }
    std::vector<std::uint8_t> rgba(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* p = bytes.data() + at + i * static_cast<std::size_t>(channels);
        rgba[i * 4 + 0] = p[0];
        rgba[i * 4 + 1] = p[1];
        rgba[i * 4 + 2] = p[2];
        // Three-channel sources carry no alpha, so their pixels become opaque.
        rgba[i * 4 + 3] = channels == 4 ? p[3] : 255;
    }
    return Bitmap(static_cast<int>(width), static_cast<int>(height), std::move(rgba));
}

std::optional<Bitmap> DecodePpm(std::span<const unsigned char> bytes, std::string& error) {
    HeaderReader header(bytes);
    header.Token();  // "P6"
    long width = 0, height = 0, maxValue = 0;
    // The || operator runs left to right, which fixes the reading order as width, height, maximum
    // value and stops at the first bad token.
    if (!header.Number(header.Token(), width) || !header.Number(header.Token(), height) ||
        !header.Number(header.Token(), maxValue)) {
        error = "the PPM header is malformed";
        return std::nullopt;
    }
    if (maxValue != 255) {
        error = "only 8-bit PPM files are read (maximum value 255, not " + std::to_string(maxValue) + ")";
        return std::nullopt;
    }
    if (!SizeOk(width, height, error)) return std::nullopt;
    // Exactly one byte is skipped: the first pixel byte may itself equal a space or newline, and
    // skipping more would shift the whole picture.
    header.SkipOneSpace();
    return Pixels(bytes, header.position(), width, height, 3, error);
}

std::optional<Bitmap> DecodePam(std::span<const unsigned char> bytes, std::string& error) {
    HeaderReader header(bytes);
    header.Token();  // "P7"
    long width = 0, height = 0, depth = 0, maxValue = 0;
    // Keys may come in any order, and a repeated key overwrites the earlier value. A key that
    // never appears leaves its zero, which the checks after the loop refuse.
    for (;;) {
        const std::string_view key = header.Token();
        if (key.empty()) {
            error = "the PAM header has no ENDHDR";
            return std::nullopt;
        }
        if (key == "ENDHDR") break;
        if (key == "TUPLTYPE") {
            // The tuple type is read past and not used; DEPTH alone decides between RGB and RGBA.
            header.RestOfLine();
            continue;
        }
        long* target = key == "WIDTH"    ? &width
                       : key == "HEIGHT" ? &height
                       : key == "DEPTH"  ? &depth
                       : key == "MAXVAL" ? &maxValue
                                         : nullptr;
        // An unknown key is an error, not skipped, and the null test comes first so the pointer is
        // never dereferenced for one.
        if (target == nullptr || !header.Number(header.Token(), *target)) {
            error = "the PAM header is malformed near \"" + std::string(key) + "\"";
            return std::nullopt;
        }
    }
    // Moves past the newline that ends the ENDHDR line, so the position is at the first pixel
    // byte.
    header.SkipLine();
    if (maxValue != 255 || (depth != 3 && depth != 4)) {
        error = "only 8-bit RGB and RGB_ALPHA PAM files are read";
        return std::nullopt;
    }
    if (!SizeOk(width, height, error)) return std::nullopt;
    return Pixels(bytes, header.position(), width, height, static_cast<int>(depth), error);
}

}  // namespace

std::optional<Bitmap> PortablePixmapDecoder::Decode(std::span<const unsigned char> bytes, std::string_view format,
                                                    std::string& error) const {
    // The bytes alone select the reader; the format only shapes the error message when neither
    // signature matches.
    if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] == '6') return DecodePpm(bytes, error);
    if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] == '7') return DecodePam(bytes, error);
    error = format.empty() || format == ".ppm" || format == ".pam"
                ? "the data is not a PPM (P6) or PAM (P7) image"
                : "no decoder for " + std::string(format) +
                      " images is installed (the SDL backend brings one for PNG and SVG)";
    return std::nullopt;
}

// The bitmap's bytes are already in the order of a four-channel PAM, so they follow the header
// unchanged. An empty bitmap gives a header with zero sides, which Decode refuses.
std::vector<unsigned char> PortablePixmapDecoder::EncodePam(const Bitmap& bitmap) {
    const std::string header = "P7\nWIDTH " + std::to_string(bitmap.width()) + "\nHEIGHT " +
                               std::to_string(bitmap.height()) + "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    std::vector<unsigned char> out(header.begin(), header.end());
    out.insert(out.end(), bitmap.pixels().begin(), bitmap.pixels().end());
    return out;
}

}  // namespace engine
