#include "server/bots/Simulation.hpp"

#include "server/rules/Game.hpp"

#include <chrono>
#include <cstdio>
#include <string>
#include <variant>

namespace yut::server {

namespace {

template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

std::string Format(const char* format, auto... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

}  // namespace

SimulationStats RunSimulation(const SimulationOptions& options) {
    SimulationStats stats;
    const auto began = std::chrono::steady_clock::now();
    for (int m = 0; m < options.matches; ++m) {
        const uint64_t seed = Random::Mix(options.seed, static_cast<uint64_t>(m));
        Game game(options.game, seed);
        Bot bot(Random::Mix(seed, 1), options.bot);
        auto tally = [&](const ActionResult& r) {
            for (const auto& e : r.events) {
                std::visit(Overload{
                               [&](const ThrowResult& t) { ++stats.resultCounts[ResultSlot(t.result)]; },
                               [&](const UnitMoved&) { ++stats.moves; },
                               [&](const Caught&) { ++stats.catches; },
                               [&](const SkillActivated&) { ++stats.skills; },
                               [](const auto&) {},
                           },
                           e);
            }
        };
        tally(game.Start());
        int actions = 0;
        while (!game.IsOver() && actions < options.maxActionsPerMatch) {
            tally(bot.Act(game));
            ++actions;
        }
        ++stats.matches;
        stats.throws += game.ThrowCount();
        stats.turns += game.TurnCount();
        const int first = game.FirstSeat();
        if (!game.Winner()) {
            ++stats.abandoned;
            continue;
        }
        ++stats.winsBySide[static_cast<int>(*game.Winner())];
        ++stats.startsBySeat[first];
        if (*game.Winner() == TeamOf(first)) ++stats.starterSideWins[first];
    }
    stats.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    stats.matchesPerSecond = stats.seconds > 0 ? stats.matches / stats.seconds : 0;
    if (stats.matches > 0) {
        stats.meanThrows = static_cast<double>(stats.throws) / stats.matches;
        stats.meanTurns = static_cast<double>(stats.turns) / stats.matches;
    }
    stats.expected = ExpectedOdds(options.game, Bot(0, options.bot).GaugeWeights());
    int64_t total = 0;
    for (auto c : stats.resultCounts) total += c;
    for (size_t i = 0; i < stats.expected.size() && total > 0; ++i) {
        const double want = stats.expected[i] * static_cast<double>(total);
        if (want > 0) stats.chiSquare += (stats.resultCounts[i] - want) * (stats.resultCounts[i] - want) / want;
    }
    return stats;
}

std::string FormatSimulation(const SimulationStats& s) {
    std::string text;
    text += Format("Simulated %d matches in %.2f s: %.0f matches per second", s.matches, s.seconds, s.matchesPerSecond);
    if (s.abandoned > 0) text += Format(" (%d abandoned unfinished)", s.abandoned);
    text += "\n";
    const double n = s.matches > 0 ? s.matches : 1;
    text += Format("Per match: %.1f throws, %.1f turns, %.1f moves, %.2f catches, %.2f skills\n", s.meanThrows,
                   s.meanTurns, s.moves / n, s.catches / n, s.skills / n);
    int64_t total = 0;
    for (auto c : s.resultCounts) total += c;
    text += Format("Throw results over %lld throws:\n", static_cast<long long>(total));
    text += "  result     count   observed  expected\n";
    for (int slot = 0; slot < 7; ++slot) {
        const double observed = total > 0 ? static_cast<double>(s.resultCounts[slot]) / total : 0;
        text += Format("  %-8s %8lld   %6.2f%%   %6.2f%%\n", NameOf(ResultOfSlot(slot)),
                       static_cast<long long>(s.resultCounts[slot]), 100 * observed, 100 * s.expected[slot]);
    }
    text += Format("  chi-square %.2f with 6 degrees of freedom (12.59 at the 5%% level)\n", s.chiSquare);
    const int decided = s.winsBySide[0] + s.winsBySide[1];
    const double d = decided > 0 ? decided : 1;
    text += Format("Wins by team: Cow %.1f%%, Rat %.1f%%\n", 100 * s.winsBySide[0] / d, 100 * s.winsBySide[1] / d);
    int starterWins = 0;
    for (int w : s.starterSideWins) starterWins += w;
    text += Format("Wins by first player: the first player's team won %.1f%%;", 100 * starterWins / d);
    for (int seat = 0; seat < 4; ++seat) {
        const double started = s.startsBySeat[seat] > 0 ? s.startsBySeat[seat] : 1;
        text += Format(" seat %d first %d times, won %.1f%%%s", seat, s.startsBySeat[seat],
                       100 * s.starterSideWins[seat] / started, seat < 3 ? ";" : "\n");
    }
    return text;
}

}  // namespace yut::server
