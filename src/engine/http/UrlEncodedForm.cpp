/*
 * Collects name/value pairs in insertion order, duplicates included, and escapes them only when
 * the encoded text is asked for.
 */
#include "engine/http/UrlEncodedForm.hpp"

namespace engine {

void UrlEncodedForm::AddField(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
}

std::string UrlEncodedForm::Escape(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (alnum || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(c);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            // The unsigned copy keeps the shift in 0..15 for bytes above 127: 0xC3 gives 12 and 3,
            // so "%C3".
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 0x0F]);
        }
    }
    return out;
}

std::string UrlEncodedForm::data() const {
    std::string out;
    for (const auto& [name, value] : fields_) {
        // Every field adds at least its '=', so a non-empty output means a field came before, even
        // one with empty name and value.
        if (!out.empty()) out.push_back('&');
        out += Escape(name);
        out.push_back('=');
        out += Escape(value);
    }
    return out;
}

}  // namespace engine
