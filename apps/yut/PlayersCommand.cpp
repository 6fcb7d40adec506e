// `yut players`: an operator's view of the players store the servers share — list the players,
// show one with their recent matches, set the looks they wear (badge, frame, name tag from the
// shipped tables), or export everything as JSON lines.
//
// Names are shown with control bytes, backslashes and malformed UTF-8 written as \xNN escapes; the
// export writes them as JSON strings.
#include "Commands.hpp"
#include "PlayersDbOption.hpp"

#include "base/assets/AssetFile.hpp"
#include "base/text/Utf8.hpp"
#include "server/store/PlayerTables.hpp"
#include "server/store/PlayersDbPath.hpp"
#include "server/store/StoreSchema.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>

namespace yut::app {
namespace {

using server::PlayerLooks;
using server::PlayerProfile;

// One instance serves whichever action runs. The three optional looks tell "not given" (keep what
// the player wears) from the text "none" (take it off).
struct PlayersOptions {
    std::string path;
    int64_t userId = 0;
    std::optional<std::string> badge;
    std::optional<std::string> frame;
    std::optional<std::string> nameTag;
    int recent = 10;
};

// Printable in a terminal whatever the bytes: well-formed UTF-8 stays, everything else is \xNN.
std::string Printable(std::string_view name) {
    // Walks the name one character at a time. Escaping the backslash too keeps the output
    // unambiguous: a name that really holds the four characters \x41 prints as \x5Cx41, so it
    // cannot be taken for an escaped byte.
    std::string out;
    std::size_t at = 0;
    while (at < name.size()) {
        const auto c = static_cast<unsigned char>(name[at]);
        const std::size_t length = base::Utf8::WellFormedLength(name, at);
        if (length == 0 || c < 0x20 || c == 0x7F || c == '\\') {
            // Only one byte is consumed per escape, so after a broken sequence the scan picks up
            // again at the next byte that starts a well-formed character.
            out += fmt::format("\\x{:02X}", c);
            ++at;
            continue;
        }
        out.append(name.substr(at, length));
        at += length;
    }
    return out;
}

// Limits text to a number of code points, stepping by whole characters so the cut never falls
// inside a UTF-8 sequence. The ellipsis comes on top of the limit: Cut("abcdef", 3) gives "abc…",
// while "abc" is returned unchanged.
std::string Cut(const std::string& text, std::size_t codePoints) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < codePoints && at < text.size(); ++n) at = base::Utf8::Next(text, at);
    return at < text.size() ? text.substr(0, at) + "…" : text;
}

// Formats a time in UTC, dropping the milliseconds: 1500 becomes "1970-01-01 00:00:01Z". That form
// is 20 characters long, the width of the LAST SEEN column in List. Zero and negative times read
// "never".
std::string When(int64_t unixMs) {
    if (unixMs <= 0) return "never";
    const std::time_t seconds = unixMs / 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%SZ", &utc);
    return text;
}

// Zero stands for "nothing worn" in each look, and for the badge it is the range that decides,
// whatever the code holds. Range 2, badge 15, frame 0 and name tag 7 give "badge 2:15, frame none,
// name tag 7".
std::string LooksText(const PlayerLooks& looks) {
    const auto code = [](int64_t value) { return value == 0 ? std::string("none") : std::to_string(value); };
    const std::string badge = looks.badgeRange == 0 ? "none" : fmt::format("{}:{}", looks.badgeRange, looks.badge);
    return fmt::format("badge {}, frame {}, name tag {}", badge, code(looks.frame), code(looks.nameTag));
}

// The codes a look may take: those of the shipped tables.
class LooksTables {
public:
    // Stops at the first list that cannot be read, with error saying which table it was. Codes
    // appends to its list, so call this once per object: a second call would add every code again.
    bool Load(std::string& error) {
        return Codes("tables/collections.json", "collections1", badges_[0], error) &&
               Codes("tables/collections.json", "collections2", badges_[1], error) &&
               Codes("tables/collections.json", "collections3", badges_[2], error) &&
               Codes("tables/frames.json", "frames", frames_, error) &&
               Codes("tables/nametags.json", "nametags", nameTags_, error);
    }
    // Maps range 1..3 to index 0..2 without a check; a range of 0 would index far outside the
    // array. ParseBadge checks the range before it calls this.
    const std::vector<int64_t>& Badges(int range) const { return badges_[static_cast<std::size_t>(range - 1)]; }
    const std::vector<int64_t>& Frames() const { return frames_; }
    const std::vector<int64_t>& NameTags() const { return nameTags_; }

private:
    // Appends the "code" of each entry in one named list of a table. An unreadable file, bad JSON,
    // a missing key and a value of the wrong type all end as false with the table's path in error;
    // codes read before the failure stay in out.
    static bool Codes(const char* table, const char* list, std::vector<int64_t>& out, std::string& error) {
        std::string text;
        if (!base::ReadTextFile(base::AssetPath(table), text, error)) return false;
        try {
            // The parsed table outlives the loop (a reference into a temporary would not).
            const auto parsed = nlohmann::json::parse(text);
            // at() throws on a missing key, which the catch below turns into an error message;
            // operator[] on a const value would be undefined behaviour there.
            for (const auto& entry : parsed.at(list)) out.push_back(entry.at("code").get<int64_t>());
        } catch (const nlohmann::json::exception& e) {
            error = fmt::format("{}: {}", base::AssetPath(table), e.what());
            return false;
        }
        return true;
    }
    std::array<std::vector<int64_t>, 3> badges_;
    std::vector<int64_t> frames_;
    std::vector<int64_t> nameTags_;
};

std::string Known(const std::vector<int64_t>& codes) { return fmt::format("{}", fmt::join(codes, ", ")); }

// "none", or a code the table lists.
bool ParseCode(const std::string& text, const std::vector<int64_t>& codes, const char* what, int64_t& out,
               std::string& error) {
    // "none" is stored as 0, the value LooksText prints as "none" again.
    if (text == "none") {
        out = 0;
        return true;
    }
    try {
        std::size_t used = 0;
        // Text that is not a number, or too large for the type, makes stoll throw and ends in the
        // message below. out is written before the table is searched, so it may hold a rejected
        // code when this returns false.
        out = std::stoll(text, &used);
        // stoll stops at the first character it cannot use, so the count must cover the whole
        // text: "12x" parses as 12 with used at 2 of 3 and is refused.
        if (used == text.size() && std::find(codes.begin(), codes.end(), out) != codes.end()) return true;
    } catch (const std::exception&) {
    }
    error = fmt::format("{} '{}' is not in the shipped table (none, or one of: {})", what, text, Known(codes));
    return false;
}

// Splits RANGE:CODE and looks the code up in that range's own list: "2:15" searches Badges(2) for
// 15. On failure looks may be half changed, so the caller must discard it.
bool ParseBadge(const std::string& text, const LooksTables& tables, PlayerLooks& looks, std::string& error) {
    if (text == "none") {
        looks.badgeRange = 0;
        looks.badge = 0;
        return true;
    }
    const auto colon = text.find(':');
    // Without a colon the range is empty and fails the next test, so the substr(colon + 1) further
    // down always has a real colon to start from.
    const std::string range = colon == std::string::npos ? "" : text.substr(0, colon);
    if (range != "1" && range != "2" && range != "3") {
        error = fmt::format("badge '{}' is not RANGE:CODE with RANGE 1, 2 or 3 (or none)", text);
        return false;
    }
    // The test above left one digit, so subtracting '0' gives its value: '2' becomes 2.
    looks.badgeRange = range[0] - '0';
    if (!ParseCode(text.substr(colon + 1), tables.Badges(looks.badgeRange), "badge code", looks.badge, error)) {
        return false;
    }
    // ParseCode also takes "none", so "2:none" gets this far with code 0. Storing it would leave a
    // range set with no badge in it.
    if (looks.badge == 0) {
        error = "a badge of no code is no badge: use --badge none";
        return false;
    }
    return true;
}

// Opens an existing store; the server's own checks refuse a corrupt or foreign file.
std::unique_ptr<server::SqliteConnection> OpenExisting(const std::string& path) {
    // The path is empty when no default could be worked out and --players-db was not given. Both
    // refusals here are exceptions that Guarded turns into exit status 2.
    if (path.empty()) throw server::StoreRefused("no default players store (neither XDG_DATA_HOME nor HOME is set)");
    if (path != server::IN_MEMORY_PLAYERS_DB && !std::filesystem::exists(path)) {
        throw server::StoreRefused("no players store at " + path + " (a server makes it when it starts)");
    }
    return server::OpenPlayerDatabase(path, std::chrono::seconds(5));
}

// The looks are flattened into the player's object, and "type" tells these lines from those of
// MatchJson in the same export. nlohmann::json sorts its keys, so the output does not follow the
// order written here.
nlohmann::json PlayerJson(const PlayerProfile& p) {
    return {{"type", "player"},       {"userId", p.userId},         {"name", p.name},
            {"rating", p.rating},     {"matches", p.matches},       {"wins", p.wins},
            {"catches", p.catches},   {"lastSeenMs", p.lastSeenMs}, {"badgeRange", p.looks.badgeRange},
            {"badge", p.looks.badge}, {"frame", p.looks.frame},     {"nameTag", p.looks.nameTag}};
}

nlohmann::json MatchJson(const server::MatchRecord& m) {
    // Made an array explicitly so that a match without seats exports [] rather than null.
    nlohmann::json seats = nlohmann::json::array();
    for (const auto& s : m.seats) {
        seats.push_back({{"seat", s.seat},
                         {"userId", s.userId},
                         {"name", s.name},
                         {"team", s.team},
                         {"ranking", s.ranking},
                         {"rankPoint", s.rankPoint},
                         {"catches", s.catches},
                         {"winner", s.winner}});
    }
    return {{"type", "match"},
            {"matchId", m.matchId},
            {"roomId", m.roomId},
            {"startedAtMs", m.startedAtMs},
            {"endedAtMs", m.endedAtMs},
            {"lengthMs", m.lengthMs},
            {"turns", m.turns},
            {"winnerTeam", m.winnerTeam},
            {"seats", seats}};
}

// Malformed UTF-8 in a name must not stop the export: it is written as U+FFFD.
std::string Line(const nlohmann::json& value) {
    // An indent of -1 puts the value on one line, and a line break inside a name is escaped, so
    // one value is always one line. The false keeps non-ASCII names as UTF-8. The default error
    // handler would throw on malformed bytes.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int List(const PlayersOptions& options) {
    auto db = OpenExisting(options.path);
    server::PlayerTables tables(*db);
    const auto players = tables.All();
    std::cout << fmt::format("{:>12}  {:>7}  {:>7}  {:>5}  {:>7}  {:<20}  {}\n", "ID", "RATING", "MATCHES", "WINS",
                             "CATCHES", "LAST SEEN", "NAME");
    for (const auto& p : players) {
        // Escaping comes before cutting, so the limit of 40 counts what is really printed: an
        // escaped byte takes four of them. The name is the last column, so its varying width
        // shifts nothing.
        std::cout << fmt::format("{:>12}  {:>7}  {:>7}  {:>5}  {:>7}  {:<20}  {}\n", p.userId, p.rating, p.matches,
                                 p.wins, p.catches, When(p.lastSeenMs), Cut(Printable(p.name), 40));
    }
    std::cout << players.size() << " player" << (players.size() == 1 ? "" : "s") << ", " << tables.MatchCount()
              << " matches\n";
    return 0;
}

int Show(const PlayersOptions& options) {
    auto db = OpenExisting(options.path);
    server::PlayerTables tables(*db);
    const auto found = tables.Find(options.userId);
    if (!found) {
        std::cerr << "yut players show: no player " << options.userId << " in " << options.path << "\n";
        return 1;
    }
    const PlayerProfile& p = *found;
    std::cout << "user " << p.userId << "\n"
              << "name: " << Printable(p.name) << "\n"
              << "rating: " << p.rating << "\n"
              << fmt::format("matches: {} ({} won), catches: {}\n", p.matches, p.wins, p.catches)
              << "last seen: " << When(p.lastSeenMs) << "\n"
              << "looks: " << LooksText(p.looks) << "\n";
    auto matches = tables.Matches(p.userId);
    // Takes the tail of the list, so it relies on Matches giving the oldest first. With 25 matches
    // and --recent 10 it starts at index 15; with 4 it starts at 0, the comparison keeping the
    // unsigned subtraction from wrapping. --recent 0 starts at the end, which also leaves out the
    // heading.
    const std::size_t from = matches.size() > static_cast<std::size_t>(options.recent)
                                 ? matches.size() - static_cast<std::size_t>(options.recent)
                                 : 0;
    if (from < matches.size()) std::cout << "recent matches:\n";
    for (std::size_t i = from; i < matches.size(); ++i) {
        const auto& m = matches[i];
        for (const auto& s : m.seats) {
            // A match record holds every seat, so the other players' seats are passed over.
            if (s.userId != p.userId) continue;
            // A negative number brings its own sign, so only zero and above get a "+": 12 prints
            // as "+12 RP", -8 as "-8 RP". A length of 83456 ms prints as 83.5 s.
            std::cout << fmt::format("  match {} ({}): seat {}, {}, {}{} RP, {} caught, {} turns, {:.1f} s\n",
                                     m.matchId, When(m.endedAtMs), s.seat, s.winner ? "won" : "lost",
                                     s.rankPoint >= 0 ? "+" : "", s.rankPoint, s.catches, m.turns,
                                     static_cast<double>(m.lengthMs) / 1000.0);
        }
    }
    return 0;
}

int SetLooks(const PlayersOptions& options) {
    if (!options.badge && !options.frame && !options.nameTag) {
        std::cerr << "yut players set-looks: give at least one of --badge, --frame, --name-tag\n";
        return 2;
    }
    // The shipped tables are loaded before the store is opened, so a missing or broken table ends
    // the command without touching the store.
    LooksTables shipped;
    std::string error;
    if (!shipped.Load(error)) {
        std::cerr << "yut players set-looks: " << error << "\n";
        return 1;
    }
    auto db = OpenExisting(options.path);
    server::PlayerTables tables(*db);
    const auto found = tables.Find(options.userId);
    if (!found) {
        std::cerr << "yut players set-looks: no player " << options.userId << " in " << options.path
                  << " (a player is added by their first match)\n";
        return 1;
    }
    // Starts from what the player wears now, because the looks are written back as a whole: a look
    // with no option keeps its stored value.
    PlayerLooks looks = found->looks;
    // The chain stops at the first bad option, so error describes that one. Nothing is written
    // until all given options have passed, so a good --badge with a bad --frame changes neither.
    const bool ok =
        (!options.badge || ParseBadge(*options.badge, shipped, looks, error)) &&
        (!options.frame || ParseCode(*options.frame, shipped.Frames(), "frame", looks.frame, error)) &&
        (!options.nameTag || ParseCode(*options.nameTag, shipped.NameTags(), "name tag", looks.nameTag, error));
    if (!ok) {
        std::cerr << "yut players set-looks: " << error << "\n";
        return 2;
    }
    tables.SetLooks(options.userId, looks);
    std::cout << "user " << options.userId << ": " << LooksText(looks) << " (from their next match)\n";
    return 0;
}

// Writes only data lines to standard output, all players before the first match. The store is
// opened first, so a refused file gives no output at all.
int Export(const PlayersOptions& options) {
    auto db = OpenExisting(options.path);
    server::PlayerTables tables(*db);
    for (const auto& p : tables.All()) std::cout << Line(PlayerJson(p)) << '\n';
    for (const auto& m : tables.Matches()) std::cout << Line(MatchJson(m)) << '\n';
    std::cout << std::flush;
    return 0;
}

// Runs an action and turns the store's exceptions into the exit statuses listed in the command's
// footer: 2 for a refused file, 1 for an SQLite failure, where the path is added to the message.
int Guarded(const char* name, int (*run)(const PlayersOptions&), const PlayersOptions& options) {
    try {
        return run(options);
    } catch (const server::StoreRefused& e) {
        std::cerr << "yut players " << name << ": " << e.what() << "\n";
        return 2;
    } catch (const server::SqliteError& e) {
        std::cerr << "yut players " << name << ": " << options.path << ": " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

void AddPlayersCommand(CLI::App& root, int& exitCode) {
    // The callbacks run during parsing, after this function has returned, so each holds a share of
    // the options. exitCode is captured by reference and must outlive the parse.
    auto options = std::make_shared<PlayersOptions>();
    auto* cmd = root.add_subcommand("players", "Read and edit the players store the servers share");
    // Exactly one action is required, so `show` and `set-looks` can both bind their ID to the same
    // userId.
    cmd->require_subcommand(1);
    cmd->fallthrough();  // --players-db may come after the action too
    cmd->footer(
        "Exit status: 0 done; 1 no such player, or the store could not be read or written; 2 a bad option, a look\n"
        "that is not in the shipped tables, or a file that is not a players store (left untouched).");
    AddPlayersDbOption(*cmd, options->path);

    auto* list = cmd->add_subcommand("list", "List every player: rating, matches, wins, catches, last seen, name");
    list->callback([options, &exitCode] { exitCode = Guarded("list", List, *options); });

    auto* show = cmd->add_subcommand("show", "Show one player, their looks and their recent matches");
    show->add_option("ID", options->userId, "user id")->required();
    // The range check also matters to Show, which casts this number to an unsigned size: a
    // negative one would become huge.
    show->add_option("--recent", options->recent, "how many recent matches to show")
        ->check(CLI::Range(0, 100000))
        ->capture_default_str();
    show->callback([options, &exitCode] { exitCode = Guarded("show", Show, *options); });

    auto* looks = cmd->add_subcommand("set-looks", "Set the badge, frame and name tag a player wears");
    looks->add_option("ID", options->userId, "user id")->required();
    // Bound to std::optional fields, which stay empty unless the option is given; SetLooks depends
    // on that.
    looks->add_option("--badge", options->badge,
                      "RANGE:CODE, a badge of tables/collections.json (range 1, 2 or 3), or none");
    looks->add_option("--frame", options->frame, "CODE of tables/frames.json, or none");
    looks->add_option("--name-tag", options->nameTag, "CODE of tables/nametags.json, or none");
    looks->callback([options, &exitCode] { exitCode = Guarded("set-looks", SetLooks, *options); });

    // `export` is a C++ keyword, hence the variable's name.
    auto* exported = cmd->add_subcommand(
        "export",
        "Write every player, then every match, as JSON lines ({\"type\":\"player\",...}, {\"type\":\"match\",...})");
    exported->callback([options, &exitCode] { exitCode = Guarded("export", Export, *options); });
}

}  // namespace yut::app
