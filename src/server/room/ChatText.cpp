/*
 * Walks a chat text one UTF-8 character at a time and returns the first reason to refuse it, or
 * nullopt when it may be sent.
 */
#include "server/room/ChatText.hpp"

#include "base/text/Utf8.hpp"

namespace yut::server {
std::optional<std::string> ChatTextProblem(std::string_view text) {
    if (text.size() > MAX_CHAT_BYTES) {
        return "longer than " + std::to_string(MAX_CHAT_BYTES) + " bytes";
    }
    bool blank = true;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = base::Utf8::WellFormedLength(text, i);
        if (length == 0) return "not valid UTF-8 at byte " + std::to_string(i);
        const auto c = static_cast<unsigned char>(text[i]);
        // Tab and line feed fall below 0x20 and are refused too.
        if (length == 1 && (c < 0x20 || c == 0x7F)) return "control character at byte " + std::to_string(i);
        if (length > 1 || c != ' ') blank = false;
        i += length;
    }
    if (blank) return std::string("empty or only spaces");
    return std::nullopt;
}

}  // namespace yut::server
