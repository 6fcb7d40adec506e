#pragma once
// The terms of one language: term name -> text, read from assets/locale/<code>.json:
//
//   { "language": "ko", "terms": { "윷놀이/dice_result_do_image": "dice_result_do_ko", ... } }
//
// Texts may hold parameters written "{name}" (see Localization::ApplyParameters).
#include <map>
#include <string>
#include <string_view>

namespace engine {

struct ResourceType;

class TermTable {
public:
    TermTable(std::string language, std::map<std::string, std::string, std::less<>> terms)
        : language_(std::move(language)), terms_(std::move(terms)) {}

    const std::string& language() const { return language_; }
    // The term's text, or nullptr when this language does not have it.
    const std::string* Find(std::string_view term) const;
    const std::map<std::string, std::string, std::less<>>& terms() const { return terms_; }

    // "locale/en" -> assets/locale/en.json.
    static ResourceType ResourceDescription();

private:
    std::string language_;
    std::map<std::string, std::string, std::less<>> terms_;
};

}  // namespace engine
