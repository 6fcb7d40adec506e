/*
 * Builds the bytes of a multipart/form-data body from a list of sections. A caller makes sections
 * with the two factories, draws a boundary and hands both to the serializer, which copies
 * everything into one buffer in list order. The same boundary has to appear in the request's
 * Content-Type and in the closing delimiter, or the receiver cannot split the body.
 */
#include "engine/http/MultipartSection.hpp"

#include <random>

namespace engine {
namespace {

// Quotes, CR and LF cannot stand in a quoted parameter; forms percent-encode them.
std::string QuoteParameter(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') {
            out += "%22";
        } else if (c == '\r') {
            out += "%0D";
        } else if (c == '\n') {
            out += "%0A";
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

void Append(std::vector<std::uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

}  // namespace

MultipartSection MultipartSection::Field(std::string name, std::string_view value) {
    return {std::move(name), std::vector<std::uint8_t>(value.begin(), value.end()), std::nullopt, {}};
}

MultipartSection MultipartSection::File(std::string name, std::vector<std::uint8_t> data, std::string fileName,
                                        std::string contentType) {
    return {std::move(name), std::move(data), std::move(fileName), std::move(contentType)};
}

std::string GenerateMultipartBoundary() {
    static const char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    thread_local std::mt19937 engine{std::random_device{}()};
    // Both bounds are inclusive and sizeof counts the terminating NUL: 62 characters give a sizeof
    // of 63, so the indexes run 0 to 61 and the NUL is never picked.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof(kAlphabet)) - 2);
    std::string boundary(40, '0');
    for (char& c : boundary) c = kAlphabet[pick(engine)];
    return boundary;
}

std::vector<std::uint8_t> SerializeMultipartSections(const std::vector<MultipartSection>& sections,
                                                     std::string_view boundary) {
    std::vector<std::uint8_t> out;
    bool first = true;
    for (const auto& section : sections) {
        // The CRLF belongs to the delimiter, not to the data before it, so the first section goes
        // without one. An empty list yields no bytes at all.
        Append(out, first ? "--" : "\r\n--");
        first = false;
        Append(out, boundary);
        Append(out, "\r\nContent-Disposition: form-data; name=");
        Append(out, QuoteParameter(section.name));
        // Presence decides, not length: a file section with an empty name still writes
        // filename="".
        if (section.fileName) {
            Append(out, "; filename=");
            Append(out, QuoteParameter(*section.fileName));
        }
        Append(out, "\r\n");
        if (!section.contentType.empty()) {
            Append(out, "Content-Type: ");
            Append(out, section.contentType);
            Append(out, "\r\n");
        }
        // This blank line ends the part headers; the data follows unescaped.
        Append(out, "\r\n");
        out.insert(out.end(), section.data.begin(), section.data.end());
    }
    return out;
}

}  // namespace engine
