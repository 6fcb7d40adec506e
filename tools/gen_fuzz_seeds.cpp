// Writes the seed corpus of the fuzz targets (fuzz/corpus/<target>/) from known-good traffic: the
// frames the reference server sends during a seeded bot match, its link and room frames, a few
// records the server never sends but the client binds, and the requests a client sends.
//
// Usage: gen_fuzz_seeds <corpus dir>     (normally fuzz/corpus; `make fuzz-seeds` runs it)
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "../fuzz/FuzzInput.hpp"
#include "network/ResponseCodeMap.hpp"
#include "server/bots/Bot.hpp"
#include "server/room/RoomFrames.hpp"
#include "server/rules/Game.hpp"
#include "server/session/Base64Url.hpp"
#include "server/session/LinkFrames.hpp"
#include "server/session/TokenSigner.hpp"
#include "wire/ByteConverter.hpp"
#include "wire/Codes.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/GameRecords.hpp"
#include "wire/ReplayWriter.hpp"
#include "wire/RequestFrame.hpp"

namespace {

using namespace Kestrane::Network;
using namespace yut::server;
using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Turns an enumerator of any of the code enumerations into the int32_t that frames and seed names
// use.
template <class E>
constexpr int32_t CodeOf(E code) {
    return static_cast<int32_t>(code);
}

// Writes one seed file, creating its folder if needed and replacing a file of the same name, so
// the tool can be run again over an existing corpus. The stream is tested once after the write,
// which also catches a file that could not be opened. The exception ends the run in main.
void WriteSeed(const fs::path& dir, const std::string& name, std::span<const uint8_t> bytes) {
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + (dir / name).string());
}

// Every frame the server sends during one seeded bot match, in order.
std::vector<Bytes> MatchFrames(uint64_t seed) {
    std::vector<Bytes> frames;
    const auto add = [&](const ActionResult& result) {
        for (const auto& event : result.events) {
            // An event may have no frame, and is then skipped. The first * opens the optional, the
            // second the shared frame it holds, whose bytes are copied.
            if (auto frame = EventFrame(event)) frames.push_back(**frame);
        }
    };
    // Both the game and the bot get their seed from the argument and not from a clock, so the
    // match can be repeated. The one bot supplies the actions for the whole game.
    Game game(GameConfig{}, seed);
    Bot bot(seed + 1);
    add(game.Start());
    // The cap ends the loop even if a game does not come to an end; the frames gathered so far are
    // then still used.
    for (int actions = 0; !game.IsOver() && actions < 5000; ++actions) add(bot.Act(game));
    return frames;
}

std::array<SeatPlayer, SEATS> Seats() {
    std::array<SeatPlayer, SEATS> seats;
    const char* names[] = {"mina", "Bot 1", "준호", "Bot 3"};
    for (int i = 0; i < SEATS; ++i) {
        // Even seats get the ids 1000 and 1002, odd seats the negative ids -1 and -3, matching the
        // seats named as bots.
        seats[static_cast<std::size_t>(i)].userId = i % 2 == 0 ? 1000 + i : -i;
        seats[static_cast<std::size_t>(i)].name = names[i];
    }
    return seats;
}

// Records the client binds that the reference server never sends, with their maps filled.
std::vector<Bytes> ClientOnlyFrames() {
    std::vector<Bytes> frames;
    const auto object = [&](int32_t code, const auto& record) {
        const Bytes body = ByteConverter::ToByteArray(record);
        // An empty body is announced as 0 records, anything else as one.
        frames.push_back(BuildResponseFrame(code, body.empty() ? 0 : 1, body));
    };
    // The dictionaries are filled so that the seeds already contain pairs and a nested card, which
    // random changes to an empty body would hardly produce.
    QuillmoorLoginData login;
    login.id = 1002;
    login.userName = "mina";
    login.guildName = "Yut club";
    login.inventory = {{"ticket", 3}, {"gem", 120}};
    yut::JobCardData card;
    card.cardID = 77;
    card.tier = 2;
    card.skillMap = {{1, 5}, {2, 9}};
    login.jobCardDeckMap = {{0, card}};
    login.currentSkinMap = {{1, 10}, {4, 40}};
    // The same record type is bound to the login success code as well, for which main adds the
    // server's own frame.
    object(CodeOf(QuillmoorResponseCode::RESPONSE_CODE_COMMON_SESSION_LINK), login);

    yut::UserRoomMemberData member;
    member.gameIndex = 2;
    member.userId = 1002;
    member.userName = "mina";
    member.currentSkin = {{3, 30}};
    object(CodeOf(KestraneResponseCode::RESPONSE_CODE_COMMON_USERENTER), member);

    Int64ResponseData left;
    left.value = 1002;
    object(CodeOf(KestraneResponseCode::RESPONSE_CODE_COMMON_USERLEFT), left);

    ChatData chat;
    chat.chatId = 9;
    chat.speaker = "mina";
    chat.context = "윷이다!";
    chat.currentSkin = {{1, 2}};
    object(CodeOf(KestraneResponseCode::RESPONSE_CODE_CHAT), chat);
    return frames;
}

// Edges of the codec's limits: records nested as deep as it follows and one level deeper,
// dictionaries past the size where they get a hash index, and a duplicate key in one of them.
std::map<std::string, Bytes> LimitBodies() {
    std::map<std::string, Bytes> bodies;
    const auto unitCode = CodeOf(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_UPDATE_UNIT);
    // Builds a chain of depth units from the inside out, where index tells the level. nested(3)
    // starts with index 3, wraps it in 2 and then in 1, and returns the unit with index 1. A depth
    // of 1 gives a single unit without a group.
    const auto nested = [](int depth) {
        yut::NewYear2020UnitData unit;
        unit.index = depth;
        for (int level = 1; level < depth; ++level) {
            yut::NewYear2020UnitData outer;
            outer.index = depth - level;
            // The inner unit is moved into the group, then outer takes its place, so no level is
            // copied on the way out.
            outer.groupUnits.push_back(std::move(unit));
            unit = std::move(outer);
        }
        return unit;
    };
    bodies[std::to_string(unitCode) + "-deepest"] =
        yut::fuzz::BodyInput::Write(unitCode, 1, ByteConverter::ToByteArray(nested(ByteConverter::MaxDepth)));
    bodies[std::to_string(unitCode) + "-too-deep"] =
        yut::fuzz::BodyInput::Write(unitCode, 1, ByteConverter::ToByteArray(nested(ByteConverter::MaxDepth + 1)));

    QuillmoorLoginData login;
    login.id = 1002;
    // Twenty entries in a dictionary with text keys and twenty in one with number keys, so that
    // both kinds grow past the size named above.
    for (int i = 0; i < 20; ++i) login.inventory.TryAdd("item_" + std::to_string(i), i);
    for (int i = 0; i < 20; ++i) login.currentSkinMap.TryAdd(i * 3, i);
    const auto loginCode = CodeOf(KestraneResponseCode::RESPONSE_CODE_COMMON_LOGIN_SUCCESS);
    bodies[std::to_string(loginCode) + "-indexed-maps"] =
        yut::fuzz::BodyInput::Write(loginCode, 1, ByteConverter::ToByteArray(login));

    // The skin map is the chat record's last field: one more pair repeating the first key.
    ChatData chat;
    for (int i = 0; i < 20; ++i) chat.currentSkin.TryAdd(i, i);
    Bytes body = ByteConverter::ToByteArray(chat);
    // Counted back from the end: 20 pairs of 8 bytes, and before them the 4-byte count. This holds
    // only as long as the dictionary stays the record's last field.
    const std::size_t countAt = body.size() - 4 - 20 * 8;
    // The lowest byte of the count goes from 20 to 21. Without this the extra bytes would be left
    // over after the dictionary and not be read as a pair.
    body[countAt + 3] = 21;
    // Key 0 again, now with the value 99 instead of 0, appended as raw bytes.
    for (uint8_t b : {0, 0, 0, 0, 0, 0, 0, 99}) body.push_back(b);
    const auto chatCode = CodeOf(KestraneResponseCode::RESPONSE_CODE_CHAT);
    bodies[std::to_string(chatCode) + "-duplicate-key"] = yut::fuzz::BodyInput::Write(chatCode, 1, body);
    return bodies;
}

// The code is the second field of a frame, in bytes 4 to 7 after the length. The frame must have
// its full header.
int32_t FrameCode(const Bytes& frame) { return static_cast<int32_t>(yut::fuzz::ReadBig(frame, 4, 4)); }

// The server's login frame with its login time fixed, so that the seeds are the same on every run.
Bytes FixedLoginTime(const Bytes& frame) {
    // Decodes the body behind the 12-byte header, changes one field and builds the frame anew, so
    // the other fields stay as the server filled them.
    auto login = ByteConverter::Decode<QuillmoorLoginData>(std::span(frame).subspan(12));
    login.lastLoginTime = 1'700'000'000'000;
    const Bytes body = ByteConverter::ToByteArray(login);
    return BuildResponseFrame(FrameCode(frame), 1, body);
}

void ResponseBodySeeds(const fs::path& dir, const std::vector<Bytes>& frames) {
    // Per code: the first frame seen and the longest one, so seeds stay few but varied.
    std::map<int32_t, std::vector<Bytes>> byCode;
    for (const Bytes& frame : frames) {
        // For sizes 20, 16, 30 and 40 under one code, the frames of 20 and 40 are kept: the first
        // always stays, and the second slot takes a later frame only if it is longer than what is
        // there.
        auto& kept = byCode[FrameCode(frame)];
        if (kept.empty()) {
            kept.push_back(frame);
        } else if (kept.size() == 1 && frame != kept[0] && frame.size() > kept[0].size()) {
            kept.push_back(frame);
        } else if (kept.size() == 2 && frame.size() > kept[1].size()) {
            kept[1] = frame;
        }
    }
    // Each code bound to a record type needs at least one frame. Binding a new one without adding
    // a frame in main stops the tool here, before it has written anything.
    for (const auto& row : ResponseCodeMap::GetResponseDataTypes()) {
        if (!byCode.contains(row.code)) {
            throw std::runtime_error("no seed frame for bound response code " + std::to_string(row.code));
        }
    }
    for (const auto& [code, kept] : byCode) {
        for (std::size_t i = 0; i < kept.size(); ++i) {
            // These seeds begin at the code, so a file holds code, count and body. The index in
            // the name is 0 for the first frame and 1 for the longer one.
            const auto withoutLength = std::span(kept[i]).subspan(4);
            WriteSeed(dir, std::to_string(code) + "-" + std::to_string(i), withoutLength);
        }
    }
    // Their names have a word after the code where the others have a number, so they cannot
    // overwrite one another.
    for (const auto& [name, input] : LimitBodies()) WriteSeed(dir, name, input);
}

// Joins whole frames from index from on, and stops at the first that would pass maxBytes. With a
// limit of 600 and frames of 300, 200 and 150 bytes the result has 500; a smaller frame further on
// is not tried. If the first is already too large, the stream is empty.
Bytes Concat(const std::vector<Bytes>& frames, std::size_t from, std::size_t maxBytes) {
    Bytes stream;
    for (std::size_t i = from; i < frames.size() && stream.size() + frames[i].size() <= maxBytes; ++i) {
        stream.insert(stream.end(), frames[i].begin(), frames[i].end());
    }
    return stream;
}

void ResponseStreamSeeds(const fs::path& dir, const std::vector<Bytes>& frames) {
    using yut::fuzz::StreamInput;
    WriteSeed(dir, "match-start", StreamInput::Write(65535, 1, Concat(frames, 0, 6000)));
    // Starts halfway through the list of frames, still on a frame boundary, so the stream opens
    // with messages from later in the match.
    WriteSeed(dir, "match-middle", StreamInput::Write(4096, 7, Concat(frames, frames.size() / 2, 3000)));
    // A body over the limit, and a length below the header's 8 bytes after a good frame.
    WriteSeed(dir, "over-limit", StreamInput::Write(16, 3, Concat(frames, 0, 600)));
    Bytes broken = frames.front();
    // A complete 12-byte header with length 3, code 0 and count 0. Code and count alone take 8
    // bytes, so no valid frame can state a length of 3.
    for (uint8_t b : {0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0}) broken.push_back(b);
    WriteSeed(dir, "short-length", StreamInput::Write(65535, 5, broken));
}

void RequestStreamSeeds(const fs::path& dir, const std::string& token) {
    using yut::fuzz::StreamInput;
    // The order matters, because the session seed below joins the requests as listed, with the
    // link first. The bodies range from none at all to text outside ASCII, and one action has its
    // lines split by CR LF.
    const std::vector<std::pair<std::string, Bytes>> requests{
        {"link", BuildRequestFrame(CodeOf(QuillmoorRequestCode::REQUEST_CODE_SESSION_LINK), TextBody(token))},
        {"heartbeat", BuildRequestFrame(CodeOf(KestraneRequestCode::REQUEST_CODE_TELLTIME), {})},
        {"chat", BuildRequestFrame(CodeOf(KestraneRequestCode::REQUEST_CODE_CHAT), TextBody("잘 부탁해요 :)"))},
        {"throw", BuildRequestFrame(CodeOf(QuillmoorRequestCode::REQUEST_CODE_EVENT_ACTION), JoinLines({"0", "57"}))},
        {"move",
         BuildRequestFrame(CodeOf(QuillmoorRequestCode::REQUEST_CODE_EVENT_ACTION), JoinLines({"1", "2", "5"}))},
        {"move-crlf",
         BuildRequestFrame(CodeOf(QuillmoorRequestCode::REQUEST_CODE_EVENT_ACTION), TextBody("1\r\n0\r\n-1"))},
        {"exit", BuildRequestFrame(CodeOf(KestraneRequestCode::REQUEST_CODE_EXITROOM), {})},
    };
    Bytes session;
    for (const auto& [name, frame] : requests) {
        WriteSeed(dir, name, StreamInput::Write(65535, 2, frame));
        // Each request becomes a seed of its own and also part of one long stream, in which a
        // reader has to find the boundaries itself.
        session.insert(session.end(), frame.begin(), frame.end());
    }
    WriteSeed(dir, "session", StreamInput::Write(65535, 9, session));
    // The same bytes with 12 in place of 65535, a limit that the token in the first request
    // exceeds.
    WriteSeed(dir, "over-limit", StreamInput::Write(12, 4, session));
}

void TokenSeeds(const fs::path& dir, const TokenSigner& signer) {
    // Puts a mode byte in front of the text: 0 for a complete token, 1 for the decoded payload
    // alone. The second form reaches the payload's parsing without a matching signature.
    const auto seed = [&](const std::string& name, uint8_t mode, std::string_view text) {
        Bytes bytes{mode};
        bytes.insert(bytes.end(), text.begin(), text.end());
        WriteSeed(dir, name, bytes);
    };
    // Expiry times are constants and not counted from now, so the tokens do not change from run to
    // run. The resume claim also sets the kind and the nonce, which the other two leave at their
    // defaults.
    const std::vector<std::pair<std::string, TokenClaims>> claims{
        {"session", {.userId = 1002, .name = "mina", .expiresAt = 1'800'000'000}},
        {"expired", {.userId = 7, .name = "준호", .expiresAt = 1'600'000'000}},
        {"resume",
         {.userId = 1002,
          .name = "mina",
          .expiresAt = 1'800'000'000,
          .kind = TokenKind::Resume,
          .nonce = "00112233445566778899aabbccddeeff"}},
    };
    for (const auto& [name, claim] : claims) {
        const std::string token = signer.Issue(claim);
        seed(name, 0, token);
        // The part before the first dot is the encoded payload. The result is used without a test
        // because Issue has just produced that text.
        const auto payload = Base64UrlDecode(token.substr(0, token.find('.')));
        seed(name + "-payload", 1, std::string(payload->begin(), payload->end()));
    }
}

// Replay files as a recording of the match leaves them, and the damage `yut replay` must refuse.
void ReplayFileSeeds(const fs::path& dir, const std::vector<Bytes>& frames) {
    std::string error;
    const Bytes header = ReplayWriter::EncodeHeader({{"recorder", "gen_fuzz_seeds"}, {"language", "en"}}, error);
    // An empty header is the failure signal, with the reason in error.
    if (header.empty()) throw std::runtime_error("replay header: " + error);
    Bytes file = header;
    uint64_t time = 0;
    for (const Bytes& frame : frames) {
        // The time advances before it is used, so the records are stamped 40,000, 80,000 and so
        // on. A replay file must not go back in time.
        const Bytes record = ReplayWriter::EncodeRecord(time += 40'000, frame);
        file.insert(file.end(), record.begin(), record.end());
        // Tested after the append, so the file ends with a complete record and may pass 16,000
        // bytes by part of that record.
        if (file.size() > 16'000) break;
    }
    WriteSeed(dir, "match", file);
    // A frame has at least 12 bytes, so taking away 5 cuts into the last one and leaves the
    // earlier records whole.
    WriteSeed(dir, "cut-short", std::span(file).first(file.size() - 5));
    WriteSeed(dir, "header-only", header);
    Bytes oversized = header;
    // A record header with time 1 and frame size 0x00011170, which is 70,000. Only 64 bytes
    // follow, so the stated size is wrong for the file as well.
    for (uint8_t b : {0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0x11, 0x70}) oversized.push_back(b);
    oversized.resize(oversized.size() + 64, 0);
    WriteSeed(dir, "oversized-record", oversized);
}

// Message sequences for the game layer: a match as the client sees it, from the room to the end.
void GameLayerSeeds(const fs::path& dir, const std::vector<Bytes>& match, const std::vector<Bytes>& extras) {
    // Repacks a response frame as a message: the code from bytes 4 to 7, the count from bytes 8 to
    // 11 and the body from byte 12. The length is dropped.
    const auto append = [](Bytes& out, const Bytes& frame, uint8_t frames) {
        const auto count = static_cast<int32_t>(yut::fuzz::ReadBig(frame, 8, 4));
        yut::fuzz::MessageInput::Append(out, FrameCode(frame), count, frames, std::span(frame).subspan(12));
    };
    Bytes whole;
    // The extras go first because they hold the login and the room, which the match messages build
    // on.
    for (const Bytes& frame : extras) append(whole, frame, 1);
    for (const Bytes& frame : match) append(whole, frame, 1);
    WriteSeed(dir, "match", whole);
    Bytes start;
    for (const Bytes& frame : extras) append(start, frame, 0);
    // At most the first 24 frames, which keeps this seed short beside the whole match.
    for (std::size_t i = 0; i < match.size() && i < 24; ++i) append(start, match[i], 3);
    WriteSeed(dir, "match-start", start);
}

}  // namespace

int main(int argc, char** argv) {
    // argv[1] is read only when there is exactly one argument. Otherwise arg is empty and the
    // usage text is printed.
    const std::string_view arg = argc == 2 ? argv[1] : "";
    if (argc != 2 || arg == "--help" || arg == "-h") {
        std::cout << "Usage: gen_fuzz_seeds <corpus dir>\n"
                     "Writes the fuzz targets' seed inputs from known-good frames into <corpus dir>/<target>/.\n";
        // Asking for help is a success; a wrong number of arguments gives 2, distinct from the 1
        // of a failed run.
        return argc == 2 ? 0 : 2;
    }
    try {
        const fs::path root(arg);
        std::vector<Bytes> frames = MatchFrames(7);
        // Copied before the other frames are added, so that the game layer gets the match alone
        // and places its own login, room and chat before it.
        const std::vector<Bytes> match = frames;
        frames.push_back(*RoomEnterFrame(3, 0, Seats()));
        frames.push_back(*ChatFrame(1, 2, "준호", "안녕하세요", 1'700'000'000'000));
        // The login frame holds the time of the login, which would otherwise change the seeds on
        // each run. The chat frame is given a constant time for the same reason.
        frames.push_back(FixedLoginTime(*LoginSuccessFrame(1002, "mina")));
        frames.push_back(*SessionTokenFrame("token-text"));
        frames.push_back(*EmptyFrame(CodeOf(KestraneResponseCode::RESPONSE_CODE_COMMON_BAN)));
        frames.push_back(*EmptyFrame(CodeOf(QuillmoorResponseCode::RESPONSE_CODE_ERROR_GAME_START_FAIL)));
        // Added last, so where a code occurs twice the server's frame comes first and is the one
        // sure to be kept by ResponseBodySeeds.
        for (Bytes& frame : ClientOnlyFrames()) frames.push_back(std::move(frame));

        // The signer uses the token target's secret, so that its seeds verify there.
        const TokenSigner signer{std::string(yut::fuzz::TokenSecret)};
        ResponseBodySeeds(root / "fuzz_response_body", frames);
        ResponseStreamSeeds(root / "fuzz_response_stream", frames);
        RequestStreamSeeds(root / "fuzz_request_stream",
                           signer.Issue({.userId = 1002, .name = "mina", .expiresAt = 1'800'000'000}));
        TokenSeeds(root / "fuzz_token", signer);
        ReplayFileSeeds(root / "fuzz_replay_file", frames);
        GameLayerSeeds(root / "fuzz_game_layer", match,
                       {FixedLoginTime(*LoginSuccessFrame(1002, "mina")), *RoomEnterFrame(3, 0, Seats()),
                        *ChatFrame(1, 2, "준호", "안녕하세요", 1'700'000'000'000)});
        std::cout << "gen_fuzz_seeds: wrote seeds under " << root.string() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "gen_fuzz_seeds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
