// Decoding speed of the payloads that matter most, each next to a memcpy of the very same bytes in the
// same run (these machines are noisy; compare the pairs, not absolute figures):
//   Login      the account record of the session link (82 fields, dictionaries, a card deck)
//   MoveInfo   a 30145 list of allowed moves
//   Throw      a 30140 list of two numbers
//   Grouping   a 30142-style list of units whose groupUnits hold further units
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "wire/ByteConverter.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/GameRecords.hpp"

namespace {

using Kestrane::Network::ByteConverter;
using Kestrane::Network::Int64ResponseData;
using Kestrane::Network::QuillmoorLoginData;
using yut::NewYear2020MoveInfoData;
using yut::NewYear2020UnitData;

// Builds the record in memory and encodes it with the codec's own writer. Every value is fixed, so
// the decode row and the memcpy row get identical bytes although each calls this for itself.
std::vector<uint8_t> LoginBody() {
    QuillmoorLoginData login;
    login.money = 125000;
    // Above 4294967295, so the value does not fit in 32 bits.
    login.id = 8812345678;
    login.userName = "\xEB\xB0\x94\xEB\x9E\x8C\xEC\x9D\x98 \xEB\x82\x98\xEB\x9D\xBC";
    login.introduce = "Happy new year! Let's play yut together.";
    login.guildInitial = "KR";
    login.guildName = "Moonlight";
    for (int i = 0; i < 12; ++i) login.inventory.TryAdd("item_" + std::to_string(i), i * 3);
    // Six cards with three skills each put a dictionary inside a dictionary's values: 18 inner
    // pairs in all.
    for (int i = 0; i < 6; ++i) {
        yut::JobCardData card;
        card.cardID = 100000 + i;
        card.job = i;
        for (int s = 0; s < 3; ++s) card.skillMap.TryAdd(1000 + s, s);
        login.jobCardDeckMap.TryAdd(i, card);
    }
    for (int i = 0; i < 8; ++i) login.currentSkinMap.TryAdd(i, i * 7);
    login.deathCause = "fell into the pond";
    return ByteConverter::ToByteArray(login);
}

std::vector<NewYear2020MoveInfoData> Moves(int count) {
    std::vector<NewYear2020MoveInfoData> moves;
    // Each entry holds five stations, so the body grows evenly with count. For i = 20 the entry is
    // {0, 0, {2, 3, 4, 5, 6}}.
    for (int i = 0; i < count; ++i)
        moves.push_back({i % 4, i % 4, {1 + i % 19, 2 + i % 19, 3 + i % 19, 4 + i % 19, 5 + i % 19}});
    return moves;
}

std::vector<Int64ResponseData> Throws(int count) {
    std::vector<Int64ResponseData> values(static_cast<std::size_t>(count));
    // Even positions alternate between 0 and 2 and odd ones hold -1, so the list starts 0, -1, 2,
    // -1 and negative numbers are decoded too.
    for (int i = 0; i < count; ++i) values[static_cast<std::size_t>(i)].value = i % 2 == 0 ? i % 4 : -1;
    return values;
}

// Recurses once per level, so depth 3 gives a chain of four units with indexes 0 to 3 and tiers 1,
// 2, 3, 1. The innermost one has an empty groupUnits, which ends the nesting.
NewYear2020UnitData Unit(int player, int index, int depth) {
    NewYear2020UnitData unit;
    unit.playerIndex = player;
    unit.index = index;
    unit.tier = 1 + index % 3;
    unit.jobCode = 7;
    unit.skills = {1016, 1003};
    if (depth > 0) unit.groupUnits.push_back(Unit(player, index + 1, depth - 1));
    return unit;
}

// Two units (carrier and joiner), each carrying a group three levels deep.
std::vector<NewYear2020UnitData> GroupingList(int count) {
    std::vector<NewYear2020UnitData> units;
    // count is the number of outer units only; each brings three nested ones, so 2 means 8 units
    // to decode.
    for (int i = 0; i < count; ++i) units.push_back(Unit(i % 4, 0, 3));
    return units;
}

// Times decode over one ready-made body. The result is created and destroyed inside the loop, so
// building and freeing its strings and lists is part of the figure.
template <class Decode>
void Run(benchmark::State& state, const std::vector<uint8_t>& body, Decode decode) {
    for (auto _ : state) {
        auto decoded = decode(body);
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
    state.counters["body_bytes"] = static_cast<double>(body.size());
}

void Memcpy(benchmark::State& state, const std::vector<uint8_t>& body) {
    // Allocated once, before the loop, so the baseline is the copy alone.
    std::vector<uint8_t> target(body.size());
    for (auto _ : state) {
        std::memcpy(target.data(), body.data(), body.size());
        benchmark::DoNotOptimize(target.data());
        // Makes the compiler treat the copied bytes as read, so it cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
    state.counters["body_bytes"] = static_cast<double>(body.size());
}

void LoginDecode(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count;
    // static builds the body just once.
    static const auto body = LoginBody();
    Run(state, body, [](const auto& b) { return ByteConverter::Decode<QuillmoorLoginData>(b); });
}
void LoginMemcpy(benchmark::State& state) {
    static const auto body = LoginBody();
    Memcpy(state, body);
}

void MoveInfoDecode(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto body = ByteConverter::ListToByteArray(Moves(count));
    // DecodeList takes the number of elements beside the bytes, so count must be the one the body
    // was encoded with.
    Run(state, body, [count](const auto& b) { return ByteConverter::DecodeList<NewYear2020MoveInfoData>(b, count); });
}
void MoveInfoMemcpy(benchmark::State& state) {
    // The temporary body lives until Memcpy returns, so passing it by reference is fine.
    Memcpy(state, ByteConverter::ListToByteArray(Moves(static_cast<int>(state.range(0)))));
}

void ThrowDecode(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto body = ByteConverter::ListToByteArray(Throws(count));
    Run(state, body, [count](const auto& b) { return ByteConverter::DecodeList<Int64ResponseData>(b, count); });
}
void ThrowMemcpy(benchmark::State& state) {
    Memcpy(state, ByteConverter::ListToByteArray(Throws(static_cast<int>(state.range(0)))));
}

void GroupingDecode(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto body = ByteConverter::ListToByteArray(GroupingList(count));
    Run(state, body, [count](const auto& b) { return ByteConverter::DecodeList<NewYear2020UnitData>(b, count); });
}
void GroupingMemcpy(benchmark::State& state) {
    Memcpy(state, ByteConverter::ListToByteArray(GroupingList(static_cast<int>(state.range(0)))));
}

// Real payload sizes first (4 moves, 2 throw values, 2 units), then large lists for throughput.
BENCHMARK(LoginDecode);
BENCHMARK(LoginMemcpy);
BENCHMARK(MoveInfoDecode)->Arg(4)->Arg(1024);
BENCHMARK(MoveInfoMemcpy)->Arg(4)->Arg(1024);
BENCHMARK(ThrowDecode)->Arg(2)->Arg(1024);
BENCHMARK(ThrowMemcpy)->Arg(2)->Arg(1024);
// 256 outer units make 1024 with their nested ones, the element count of the other large lists.
BENCHMARK(GroupingDecode)->Arg(2)->Arg(256);
BENCHMARK(GroupingMemcpy)->Arg(2)->Arg(256);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
