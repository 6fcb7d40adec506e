/*
 * Plays bot matches on one or more threads, adds up what happened in them and turns the totals
 * into a text report. Each thread takes every n-th match and writes to its own SimulationStats, so
 * the matches need no lock; the parts are merged once the threads have joined. A match's seeds
 * come from the options' seed and the match number, whichever thread plays it. Means, expected
 * odds and chi-square are worked out from the merged totals, and the decision times must be sorted
 * before the report takes quantiles from them.
 */
#include "server/bots/Simulation.hpp"

#include "server/rules/Game.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

namespace yut::server {

namespace {

using Clock = std::chrono::steady_clock;

// Text past 511 characters is cut off by snprintf. The arguments pass through C varargs, so each
// must have exactly the type its format names; that is why callers cast int64_t to long long for
// %lld.
std::string Format(const char* format, auto... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// Counts only the calling thread's time, so both readings of a difference must be taken on the
// thread being measured.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Which of the two levels plays team Cow in match m: the first in even matches.
int CowSlot(int match) { return match % 2; }

// An easy decision takes well under a microsecond, less than reading the clock twice: one in
// this many is timed, and stands for the others. Searches take far longer and are all timed.
constexpr int64_t TIMED_EASY_DECISION_EVERY = 16;

// What one thread plays its matches on: one game, reset for each match, that builds no events.
struct MatchTable {
    // The seed 0 is never played: PlayMatch resets the game with the match's own seed first.
    explicit MatchTable(const GameConfig& config) : game(config, 0) { game.RecordEvents(false); }
    Game game;
};

void PlayMatch(const SimulationOptions& options, int m, MatchTable& table, SimulationStats& stats) {
    // The game takes this seed itself and the bots take it mixed with 1 and 2, so a match can be
    // replayed from the options' seed and its number.
    const uint64_t seed = Random::Mix(options.seed, static_cast<uint64_t>(m));
    Game& game = table.game;
    game.Reset(seed);
    const int cowSlot = CowSlot(m);
    // bots[slot] plays the team of that slot's level this match.
    std::array<Bot, 2> bots{
        Bot(Random::Mix(seed, 1), {options.bot.gaugeLow, options.bot.gaugeHigh, options.levels[0]}),
        Bot(Random::Mix(seed, 2), {options.bot.gaugeLow, options.bot.gaugeHigh, options.levels[1]})};
    // In match 3 cowSlot is 1, so Cow's seats map to slot 1 and the other team's to slot 0.
    auto slotOfSeat = [&](int seat) { return TeamOf(seat) == Team::Cow ? cowSlot : 1 - cowSlot; };
    game.Start();
    int actions = 0;
    // The action limit ends a match that would otherwise run on; it then has no winner and is
    // counted as abandoned below.
    while (!game.IsOver() && actions < options.maxActionsPerMatch) {
        const int slot = slotOfSeat(game.SeatOnTurn());
        Bot& bot = bots[static_cast<std::size_t>(slot)];
        if (game.Phase() == GamePhase::Move) {
            LevelStats& level = stats.levels[static_cast<std::size_t>(slot)];
            const int64_t every = bot.Searches() ? 1 : TIMED_EASY_DECISION_EVERY;
            std::optional<Bot::Choice> choice;
            // The count rises whether or not the decision is timed. With one in 16 timed,
            // decisions 0, 16, 32 and so on are, counted per level and thread across matches.
            if (level.decisions++ % every == 0) {
                const auto began = Clock::now();
                choice = bot.ChooseMove(game);
                const double micros = std::chrono::duration<double, std::micro>(Clock::now() - began).count();
                level.decisionMicros.push_back(static_cast<float>(micros));
                // A timed decision stands for its whole group: 0.5 us at one in 16 adds 8 us to
                // the level's seconds.
                level.decisionSeconds += static_cast<double>(every) * micros * 1e-6;
            } else {
                choice = bot.ChooseMove(game);
            }
            if (choice)
                game.Move(game.SeatOnTurn(), choice->unitIndex, choice->place);
            else
                game.Timeout();
        } else {
            // Actions outside the Move phase are not timed, so the report counts their cost as the
            // engine's, not as thinking.
            bot.Act(game);
        }
        ++actions;
    }
    const GameTally& tally = game.Tally();
    for (int seat = 0; seat < SEATS; ++seat) {
        for (int r = 0; r < 7; ++r) {
            const int count = tally.throwResults[static_cast<std::size_t>(seat)][static_cast<std::size_t>(r)];
            stats.resultCounts[static_cast<std::size_t>(r)] += count;
            // Throws are credited to the level that played the seat, since RunSimulation weighs
            // each level's expected odds by its share of them.
            stats.levels[static_cast<std::size_t>(slotOfSeat(seat))].throws += count;
        }
    }
    stats.moves += tally.moves;
    stats.catches += tally.catches;
    stats.skills += tally.skills;
    ++stats.matches;
    stats.throws += game.ThrowCount();
    stats.turns += game.TurnCount();
    const int first = game.FirstSeat();
    // An abandoned match has already added its throws, turns and moves to the totals, but it stays
    // out of the wins and the starts by seat.
    if (!game.Winner()) {
        ++stats.abandoned;
        return;
    }
    ++stats.winsBySide[static_cast<int>(*game.Winner())];
    ++stats.levels[*game.Winner() == Team::Cow ? cowSlot : 1 - cowSlot].wins;
    ++stats.startsBySeat[first];
    if (*game.Winner() == TeamOf(first)) ++stats.starterSideWins[first];
}

// Adds up only raw counts and times. Means, expected odds, chi-square, wall time and each level's
// name are left for RunSimulation to set, and the joined decision times are no longer in order.
void Merge(SimulationStats& into, SimulationStats&& part) {
    into.matches += part.matches;
    into.abandoned += part.abandoned;
    into.cpuSeconds += part.cpuSeconds;
    into.throws += part.throws;
    into.turns += part.turns;
    into.moves += part.moves;
    into.catches += part.catches;
    into.skills += part.skills;
    for (int i = 0; i < 7; ++i) into.resultCounts[i] += part.resultCounts[i];
    for (int i = 0; i < 2; ++i) into.winsBySide[i] += part.winsBySide[i];
    for (int i = 0; i < 4; ++i) {
        into.startsBySeat[i] += part.startsBySeat[i];
        into.starterSideWins[i] += part.starterSideWins[i];
    }
    for (int i = 0; i < 2; ++i) {
        auto& level = into.levels[i];
        auto& other = part.levels[i];
        level.wins += other.wins;
        level.throws += other.throws;
        level.decisions += other.decisions;
        level.decisionSeconds += other.decisionSeconds;
        level.decisionMicros.insert(level.decisionMicros.end(), other.decisionMicros.begin(),
                                    other.decisionMicros.end());
    }
}

// Nearest rank on an ascending list: for five values and q 0.5, ceil(2.5) - 1 = 2 picks the third.
// q must be above 0, or the subtraction wraps round.
double Quantile(const std::vector<float>& sorted, double q) {
    if (sorted.empty()) return 0;
    const auto i = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size()))) - 1;
    return sorted[std::min(i, sorted.size() - 1)];
}

}  // namespace

// With no matches decided nothing is known, so the interval is the whole range. Unlike a plain
// normal interval it keeps a width at the extremes: 0 wins in 10 gives 0 to about 0.28.
Interval WilsonInterval(int wins, int n) {
    if (n <= 0) return {0, 1};
    const double z = 1.959963984540054;
    const double p = static_cast<double>(wins) / n;
    const double denominator = 1 + z * z / n;
    const double centre = (p + z * z / (2.0 * n)) / denominator;
    // 4.0 * n is multiplied first, which keeps the product in double; n * n as ints would overflow
    // from 46341 on.
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4.0 * n * n)) / denominator;
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

SimulationStats RunSimulation(const SimulationOptions& options) {
    SimulationStats stats;
    // No more threads than matches: 8 threads for 3 matches become 3. The inner max keeps the
    // upper bound at 1 or more, as std::clamp requires when there are no matches.
    const int threads = std::clamp(options.threads, 1, std::max(1, options.matches));
    stats.threads = threads;
    const auto began = Clock::now();
    std::vector<SimulationStats> parts(static_cast<std::size_t>(threads));
    auto work = [&](int t) {
        const double cpu = ThreadCpuSeconds();
        MatchTable table(options.game);
        // With 3 threads, thread 1 plays matches 1, 4, 7 and so on, so no match is played twice or
        // left out.
        for (int m = t; m < options.matches; m += threads)
            PlayMatch(options, m, table, parts[static_cast<std::size_t>(t)]);
        parts[static_cast<std::size_t>(t)].cpuSeconds = ThreadCpuSeconds() - cpu;
    };
    if (threads == 1) {
        work(0);
    } else {
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t) pool.emplace_back(work, t);
        for (auto& thread : pool) thread.join();
    }
    for (int i = 0; i < 2; ++i) stats.levels[i].level = options.levels[i];
    for (auto& part : parts) Merge(stats, std::move(part));
    // Sorting has to follow the merge; Quantile and the report's maximum, read from the back, rely
    // on it.
    for (auto& level : stats.levels) std::sort(level.decisionMicros.begin(), level.decisionMicros.end());
    stats.seconds = std::chrono::duration<double>(Clock::now() - began).count();
    stats.matchesPerSecond = stats.seconds > 0 ? stats.matches / stats.seconds : 0;
    if (stats.matches > 0) {
        stats.meanThrows = static_cast<double>(stats.throws) / stats.matches;
        stats.meanTurns = static_cast<double>(stats.turns) / stats.matches;
    }
    // Each level's throws follow its own gauges.
    int64_t total = 0;
    for (auto c : stats.resultCounts) total += c;
    for (int i = 0; i < 2; ++i) {
        // This bot never plays; it is built only to ask for its level's gauge weights.
        const Bot bot(0, {options.bot.gaugeLow, options.bot.gaugeHigh, options.levels[i]});
        const auto odds = ExpectedOdds(options.game, bot.GaugeWeights());
        // The expected odds are a mix by throws made: if the first level threw 60% of them, its
        // odds count 0.6 and the second's 0.4.
        const double share = total > 0 ? static_cast<double>(stats.levels[i].throws) / total : 0.5;
        for (int slot = 0; slot < 7; ++slot) stats.expected[slot] += share * odds[slot];
    }
    for (size_t i = 0; i < stats.expected.size() && total > 0; ++i) {
        const double want = stats.expected[i] * static_cast<double>(total);
        // A result expected 100 times and seen 110 times adds 10 * 10 / 100 = 1. Results with no
        // expected throws are skipped, which avoids dividing by zero.
        if (want > 0) stats.chiSquare += (stats.resultCounts[i] - want) * (stats.resultCounts[i] - want) / want;
    }
    return stats;
}

// Expects statistics as RunSimulation leaves them. Divisors that could be zero are replaced by 1,
// so an empty run prints zeros.
std::string FormatSimulation(const SimulationStats& s) {
    std::string text;
    text += Format("Simulated %d matches in %.2f s: %.0f matches per second", s.matches, s.seconds, s.matchesPerSecond);
    if (s.threads > 1) text += Format(" on %d threads", s.threads);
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
    // Win shares are taken over decided matches only, while the per-match averages above also
    // include abandoned ones.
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
    // Head to head: the first level plays Cow in even matches, the second in odd ones.
    const double cpu = s.cpuSeconds > 0 ? s.cpuSeconds : 1;
    text += Format("Speed per core: %.0f matches per second (%.2f s of the simulation threads' time)\n",
                   s.matches / cpu, s.cpuSeconds);
    double thinking = 0;
    for (const auto& level : s.levels) thinking += level.decisionSeconds;
    // What the threads spent outside move decisions. Thinking time is partly an estimate and may
    // exceed the measured total, hence the floor at zero.
    const double enginePerMatch = std::max(0.0, s.cpuSeconds - thinking) / n;
    text += "Levels (first plays Cow in even matches, Rat in odd ones):\n";
    for (int i = 0; i < 2; ++i) {
        const auto& level = s.levels[i];
        const auto ci = WilsonInterval(level.wins, decided);
        const auto& times = level.decisionMicros;
        // One level's thinking per match covers one team's two seats, so four such seats cost
        // twice that. With 0.1 ms of engine and 0.2 ms of thinking, a match takes 0.5 ms, or 2000
        // per second.
        const double thinkPerMatch = level.decisionSeconds / n;
        text += Format(
            "  %s %-6s won %5d of %d: %.1f%% (95%% interval %.1f%% to %.1f%%); move decisions %lld: median %.1f us, "
            "p99 %.1f us, max %.1f us; about %.0f matches per second per core with four %s seats\n",
            i == 0 ? "first " : "second", NameOf(level.level), level.wins, decided, 100.0 * level.wins / d,
            100 * ci.low, 100 * ci.high, static_cast<long long>(level.decisions), Quantile(times, 0.5),
            Quantile(times, 0.99), times.empty() ? 0.0 : static_cast<double>(times.back()),
            1.0 / std::max(1e-12, enginePerMatch + 2 * thinkPerMatch), NameOf(level.level));
    }
    return text;
}

}  // namespace yut::server
