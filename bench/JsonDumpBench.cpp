// The traffic log's JSON dump of a payload with one large dictionary (a chat record whose skin map
// holds N pairs), next to encoding the same record to its wire image in the same run. Both must grow
// linearly with N: the fitted complexity is printed after each series.
#include <benchmark/benchmark.h>

#include "wire/ByteConverter.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/JsonDump.hpp"

namespace {

using Kestrane::Network::ByteConverter;
using Kestrane::Network::ChatData;

ChatData ChatWithSkins(int pairs) {
    ChatData chat;
    chat.speaker = "mina";
    chat.context = "hello";
    for (int k = pairs; k > 0; --k) chat.currentSkin.TryAdd(k * 7, k);
    return chat;
}

void DumpDictionary(benchmark::State& state) {
    const ChatData chat = ChatWithSkins(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto json = Kestrane::Network::ToJson(chat);
        benchmark::DoNotOptimize(json);
    }
    state.SetComplexityN(state.range(0));
}

void EncodeDictionary(benchmark::State& state) {
    const ChatData chat = ChatWithSkins(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto bytes = ByteConverter::ToByteArray(chat);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(DumpDictionary)->RangeMultiplier(8)->Range(64, 32768)->Complexity();
BENCHMARK(EncodeDictionary)->RangeMultiplier(8)->Range(64, 32768)->Complexity();

}  // namespace

BENCHMARK_MAIN();
