#pragma once
// How well a bot plays: easy moves by a fixed preference; normal and strong look ahead over the
// sticks' odds (SearchBot), strong further and with a larger budget.
#include <optional>
#include <string_view>

namespace yut::server {

enum class BotLevel { Easy, Normal, Strong };

const char* NameOf(BotLevel level);
// "easy", "normal" or "strong"; nothing for any other text.
std::optional<BotLevel> ParseBotLevel(std::string_view text);

}  // namespace yut::server
