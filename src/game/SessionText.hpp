#pragma once
// The session text a host hands the module: lines separated by a single line feed, nothing
// trimmed, lines after the sixth ignored.
//
//   1 session token          4 sound-effects switch (boolean text)
//   2 game server host       5 language code
//   3 music switch (boolean) 6 game server port (decimal text)
//
// Boolean text is "True" or "False" in any letter case, with white space allowed around it.
// Error texts name the line at fault and never quote the text itself: the token is a secret and a
// shifted line may carry it.
//
//   auto parsed = yut::SessionText::Parse(text);
//   if (!parsed.ok()) engine::Log::Error(parsed.error);
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yut {

struct SessionText {
    static constexpr std::size_t kLineCount = 6;

    std::string token;
    std::string host;
    bool music = true;
    bool soundEffects = true;
    std::string language;
    std::string port;

    static struct SessionTextParse Parse(std::string_view text);
    // Every line feed splits: empty lines count, and a text without line feeds is one line.
    static std::vector<std::string_view> SplitLines(std::string_view text);
    static std::optional<bool> ParseBoolean(std::string_view text);
};

struct SessionTextParse {
    std::optional<SessionText> value;
    std::string error;  // empty when value is set
    int line = 0;       // the line at fault (1-based); 0 when the text is too short

    bool ok() const { return value.has_value(); }
};

}  // namespace yut
