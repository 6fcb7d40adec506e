#pragma once
// A URL-encoded form: an ordered list of name/value fields whose encoded data is
// application/x-www-form-urlencoded text ("name=Kim+Lee&age=7").
#include <string>
#include <utility>
#include <vector>

namespace engine {

class UrlEncodedForm {
public:
    static constexpr const char* kContentType = "application/x-www-form-urlencoded";

    void AddField(std::string name, std::string value);
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }

    // The encoded fields; empty for a form without fields.
    std::string data() const;
    const char* contentType() const { return kContentType; }

    // Percent-encodes text for a form: unreserved characters stay, space becomes '+'.
    static std::string Escape(const std::string& text);

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace engine
