/*
 * Splits a multipart/form-data body into parts, stopping at the first breach of the format.
 * MultipartBoundary takes the boundary from the content type, and ParseMultipart then walks the
 * body from delimiter to delimiter with one offset. The result turns valid only at the closing
 * delimiter; on failure it carries the reason and the parts completed so far.
 */
#include "support/MultipartParser.hpp"

#include <algorithm>
#include <cctype>

namespace support {
namespace {

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The value of `name="..."` in a Content-Disposition; false when absent.
bool QuotedParameter(const std::string& header, const std::string& name, std::string& value) {
    // The leading "; " keeps a search for name from matching inside filename=.
    std::string key = "; " + name + "=\"";
    auto at = header.find(key);
    if (at == std::string::npos) return false;
    at += key.size();
    auto end = header.find('"', at);
    if (end == std::string::npos) return false;
    value = header.substr(at, end - at);
    return true;
}

}  // namespace

std::string MultipartBoundary(const std::string& contentType) {
    if (Lower(contentType).rfind("multipart/form-data", 0) != 0) return {};
    auto at = contentType.find("boundary=");
    if (at == std::string::npos) return {};
    // Skips the 9 characters of "boundary=". From boundary="ab"; charset=x the next steps leave
    // "ab" in quotes, then ab.
    std::string boundary = contentType.substr(at + 9);
    if (auto end = boundary.find(';'); end != std::string::npos) boundary.resize(end);
    if (boundary.size() >= 2 && boundary.front() == '"' && boundary.back() == '"')
        boundary = boundary.substr(1, boundary.size() - 2);
    return boundary;
}

ParsedMultipart ParseMultipart(const std::string& body, const std::string& boundary) {
    ParsedMultipart result;
    auto fail = [&](std::string why) {
        result.error = std::move(why);
        return result;
    };
    if (boundary.empty() || boundary.size() > 70) return fail("boundary must have 1 to 70 characters");
    const std::string dashBoundary = "--" + boundary;
    // Between parts the CRLF belongs to the delimiter, not to the content before it; the first
    // delimiter opens the body and has none.
    const std::string delimiter = "\r\n" + dashBoundary;
    if (body.rfind(dashBoundary, 0) != 0) return fail("body does not open with the boundary delimiter");
    std::size_t at = dashBoundary.size();
    while (true) {
        // Here `at` is just past a boundary: "--" closes the body, CRLF opens another part. With
        // boundary X the first check is at offset 3.
        if (body.compare(at, 2, "--") == 0) {
            std::string rest = body.substr(at + 2);
            if (!rest.empty() && rest.rfind("\r\n", 0) != 0)
                return fail("bytes after the closing delimiter without CRLF");
            if (result.parts.empty()) return fail("no parts");
            result.valid = true;
            return result;
        }
        if (body.compare(at, 2, "\r\n") != 0) return fail("delimiter not followed by CRLF");
        at += 2;
        auto headersEnd = body.find("\r\n\r\n", at);
        if (headersEnd == std::string::npos) return fail("part headers do not end");
        RecordedPart part;
        bool disposition = false;
        std::size_t line = at;
        // headersEnd is where the last header's own CRLF starts, so the bound of headersEnd + 2
        // takes in that header and every search for a line end succeeds.
        while (line < headersEnd + 2) {
            auto lineEnd = body.find("\r\n", line);
            std::string text = body.substr(line, lineEnd - line);
            line = lineEnd + 2;
            auto colon = text.find(':');
            if (colon == std::string::npos) return fail("part header without colon: " + text);
            std::string name = Lower(Trim(text.substr(0, colon)));
            std::string value = Trim(text.substr(colon + 1));
            if (name == "content-disposition") {
                if (Lower(value).rfind("form-data", 0) != 0) return fail("part is not form-data: " + value);
                if (!QuotedParameter(value, "name", part.name)) return fail("part has no name: " + value);
                // The result is ignored because a plain form field has no filename.
                QuotedParameter(value, "filename", part.fileName);
                disposition = true;
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        if (!disposition) return fail("part without Content-Disposition");
        at = headersEnd + 4;
        // The search starts right after the blank line, so an empty part, whose delimiter follows
        // at once, gets empty content.
        auto next = body.find(delimiter, at);
        if (next == std::string::npos) return fail("part " + part.name + " does not reach a delimiter");
        part.content = body.substr(at, next - at);
        result.parts.push_back(std::move(part));
        at = next + delimiter.size();
    }
}

}  // namespace support
