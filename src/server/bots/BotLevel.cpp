/*
 * Converts bot levels to their text names and back; parsing compares against NameOf, so both
 * directions share one spelling and matching is exact and case-sensitive.
 */
#include "server/bots/BotLevel.hpp"

namespace yut::server {

const char* NameOf(BotLevel level) {
    switch (level) {
        case BotLevel::Easy: return "easy";
        case BotLevel::Normal: return "normal";
        case BotLevel::Strong: return "strong";
    }
    return "normal";
}

std::optional<BotLevel> ParseBotLevel(std::string_view text) {
    for (BotLevel level : {BotLevel::Easy, BotLevel::Normal, BotLevel::Strong})
        if (text == NameOf(level)) return level;
    return std::nullopt;
}

}  // namespace yut::server
