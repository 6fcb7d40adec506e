// Fits the win-chance model (src/server/bots/WinChance) to bot matches: plays seeded matches
// between two levels, records every position where a seat is to act with the features of the
// team on turn and whether that team went on to win, fits a logistic regression by Newton's
// method, and prints the weights file to standard output.
//
//   train_win_chance --matches 40000 --levels normal,easy > src/server/bots/WinChanceWeights.cpp
#include "server/bots/Bot.hpp"
#include "server/bots/PositionValue.hpp"
#include "server/bots/WinChance.hpp"
#include "server/rules/Game.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace yut::server;
using yut::Team;
using yut::TeamOf;
using Features = PositionValue::Features;
constexpr int N = PositionValue::FEATURES;

// One position as seen by the team about to act there, so both teams of the same match add samples
// with opposite labels.
struct Sample {
    Features f;
    bool won;
};

struct Options {
    int matches = 20000;
    uint64_t seed = 77;
    int threads = 4;
    // Indexed by bot slot, not by team: which slot plays Cow changes from match to match.
    BotLevel levels[2] = {BotLevel::Normal, BotLevel::Easy};
    // Strength of the penalty on squared weights in Fit; it is compared with averages over
    // samples, so it does not need rescaling when the number of matches changes.
    double ridge = 1e-3;
};

// One match's positions, labelled once the match is over.
void PlayMatch(const Options& options, int m, std::vector<Sample>& out) {
    // The seed depends only on the base seed and the match number, not on which thread plays the
    // match.
    const uint64_t seed = Random::Mix(options.seed, static_cast<uint64_t>(m));
    Game game(GameConfig{}, seed);
    const PositionValue value(game.Config(), game.BoardLayout());
    // Swaps sides between neighbouring matches so that neither level is tied to one team: slot 0
    // plays Cow in match 0, slot 1 in match 1.
    const int cowSlot = m % 2;
    Bot bots[2] = {Bot(Random::Mix(seed, 1), {.level = options.levels[0]}),
                   Bot(Random::Mix(seed, 2), {.level = options.levels[1]})};
    game.Start();
    std::vector<std::pair<Features, Team>> seen;
    int lastTurn = -1;
    for (int actions = 0; !game.IsOver() && actions < 20000; ++actions) {
        // True when the previous action left the turn count unchanged, so the same turn is still
        // going on. It must be read before lastTurn is updated.
        const bool extra = game.TurnCount() == lastTurn;
        lastTurn = game.TurnCount();
        const int seat = game.SeatOnTurn();
        // Recorded before the bot acts, since Act changes the game and the features must describe
        // the position faced.
        seen.emplace_back(value.FeaturesOf(game, extra), TeamOf(seat));
        const int slot = TeamOf(seat) == Team::Cow ? cowSlot : 1 - cowSlot;
        // A refused action falls back to a timeout instead of asking the bot again; the cap of
        // 20000 actions ends the loop in any case.
        if (!bots[slot].Act(game).Accepted()) game.Timeout();
    }
    // Without a winner there is no label, so the whole match adds nothing to out.
    if (!game.Winner()) return;
    for (const auto& [f, team] : seen) out.push_back({f, team == *game.Winner()});
}

double Logit(const double* w, const Features& f) {
    double z = 0;
    for (int i = 0; i < N; ++i) z += w[i] * f[static_cast<std::size_t>(i)];
    return z;
}

// Solves a * x = b in place (Gaussian elimination with partial pivoting).
void Solve(std::vector<double> a, std::vector<double> b, double* x) {
    // The matrix is stored row by row, with entry (r, c) at r * N + c. Both arguments are copies,
    // so the caller's matrix and vector stay as they were.
    for (int c = 0; c < N; ++c) {
        int pivot = c;
        for (int r = c + 1; r < N; ++r)
            if (std::abs(a[static_cast<std::size_t>(r * N + c)]) > std::abs(a[static_cast<std::size_t>(pivot * N + c)]))
                pivot = r;
        for (int k = 0; k < N; ++k)
            std::swap(a[static_cast<std::size_t>(c * N + k)], a[static_cast<std::size_t>(pivot * N + k)]);
        std::swap(b[static_cast<std::size_t>(c)], b[static_cast<std::size_t>(pivot)]);
        for (int r = c + 1; r < N; ++r) {
            const double factor = a[static_cast<std::size_t>(r * N + c)] / a[static_cast<std::size_t>(c * N + c)];
            // Columns left of c are already eliminated in both rows, so the subtraction can start
            // at c.
            for (int k = c; k < N; ++k)
                a[static_cast<std::size_t>(r * N + k)] -= factor * a[static_cast<std::size_t>(c * N + k)];
            b[static_cast<std::size_t>(r)] -= factor * b[static_cast<std::size_t>(c)];
        }
    }
    // Back substitution runs from the last row up, because each x[r] needs the x[k] of the rows
    // below it.
    for (int r = N - 1; r >= 0; --r) {
        double sum = b[static_cast<std::size_t>(r)];
        for (int k = r + 1; k < N; ++k) sum -= a[static_cast<std::size_t>(r * N + k)] * x[k];
        x[r] = sum / a[static_cast<std::size_t>(r * N + r)];
    }
}

// Mean negative log-likelihood, lower being better; samples must not be empty. A win predicted at
// 0.8 costs about 0.223, a loss predicted at 0.8 about 1.609.
double LogLoss(const std::vector<Sample>& samples, const double* w) {
    double loss = 0;
    for (const auto& s : samples) {
        // The clamp keeps both logarithms finite when the exponential drives p to exactly 0 or 1.
        const double p = std::clamp(1 / (1 + std::exp(-Logit(w, s.f))), 1e-12, 1 - 1e-12);
        loss -= s.won ? std::log(p) : std::log(1 - p);
    }
    return loss / static_cast<double>(samples.size());
}

// Maximises the mean log-likelihood minus ridge / 2 times the sum of squared weights. From zero
// weights every p starts at 0.5.
void Fit(const std::vector<Sample>& samples, double ridge, double* w) {
    for (int i = 0; i < N; ++i) w[i] = 0;
    for (int iteration = 0; iteration < 25; ++iteration) {
        std::vector<double> hessian(N * N, 0.0);
        std::vector<double> gradient(N, 0.0);
        for (const auto& s : samples) {
            const double p = 1 / (1 + std::exp(-Logit(w, s.f)));
            const double weight = p * (1 - p);
            for (int i = 0; i < N; ++i) {
                const double fi = s.f[static_cast<std::size_t>(i)];
                // The label counts as 1 or 0: with p = 0.7 a win pushes by 0.3 and a loss by -0.7,
                // each scaled by the feature.
                gradient[static_cast<std::size_t>(i)] += (s.won - p) * fi;
                for (int k = 0; k < N; ++k)
                    hessian[static_cast<std::size_t>(i * N + k)] += weight * fi * s.f[static_cast<std::size_t>(k)];
            }
        }
        const double n = static_cast<double>(samples.size());
        for (int i = 0; i < N; ++i) {
            gradient[static_cast<std::size_t>(i)] = gradient[static_cast<std::size_t>(i)] / n - ridge * w[i];
            for (int k = 0; k < N; ++k) hessian[static_cast<std::size_t>(i * N + k)] /= n;
            // A positive ridge on the diagonal keeps the matrix invertible even if some features
            // are always zero or depend on each other.
            hessian[static_cast<std::size_t>(i * N + i)] += ridge;
        }
        double step[N];
        Solve(hessian, gradient, step);
        double largest = 0;
        for (int i = 0; i < N; ++i) {
            // The step is added because the matrix holds the negated second derivatives of the
            // maximised function.
            w[i] += step[i];
            largest = std::max(largest, std::abs(step[i]));
        }
        if (largest < 1e-7) break;
    }
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        // Every option takes a value, so a name standing last is refused.
        if (!next) return false;
        if (arg == "--matches") {
            options.matches = std::atoi(next);
        } else if (arg == "--seed") {
            options.seed = std::strtoull(next, nullptr, 10);
        } else if (arg == "--threads") {
            // At least one thread is needed, as main also uses this number as its loop stride;
            // unreadable text gives 0 and so becomes 1.
            options.threads = std::max(1, std::atoi(next));
        } else if (arg == "--ridge") {
            options.ridge = std::atof(next);
        } else if (arg == "--levels") {
            const std::string text = next;
            const auto comma = text.find(',');
            const auto a = ParseBotLevel(text.substr(0, comma));
            // A single name without a comma sets both levels, since the substr above then takes
            // the whole text too.
            const auto b = ParseBotLevel(comma == std::string::npos ? text : text.substr(comma + 1));
            if (!a || !b) return false;
            options.levels[0] = *a;
            options.levels[1] = *b;
        } else {
            return false;
        }
        ++i;
    }
    return options.matches > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: train_win_chance [--matches N] [--levels A,B] [--seed S] [--threads T] [--ridge R]\n");
        return 2;
    }
    // Matches with an odd number go to the check set, the others to the fit.
    std::vector<Sample> fit;
    std::vector<Sample> check;
    std::mutex mutex;
    std::vector<std::thread> pool;
    for (int t = 0; t < options.threads; ++t) {
        pool.emplace_back([&, t] {
            // Threads share out the matches by stride: with 4 threads, thread 1 plays 1, 5, 9 and
            // so on.
            for (int m = t; m < options.matches; m += options.threads) {
                std::vector<Sample> samples;
                PlayMatch(options, m, samples);
                // Taken only after the match is played, so threads wait for each other just while
                // copying samples.
                std::lock_guard lock(mutex);
                // Matches are split in pairs: 0 and 1 go to fit, 2 and 3 to check. Each full pair
                // holds both side assignments, and positions of one match never land in both sets.
                auto& into = (m / 2) % 2 ? check : fit;
                into.insert(into.end(), samples.begin(), samples.end());
            }
        });
    }
    for (auto& thread : pool) thread.join();
    if (fit.empty() || check.empty()) return 1;
    double w[N];
    Fit(fit, options.ridge, w);
    // Zero weights give p = 0.5 everywhere, a log loss of ln 2 or about 0.6931, as the baseline to
    // beat.
    double constant[N] = {};
    // The report goes to standard error so that redirected standard output holds only the
    // generated source.
    std::fprintf(stderr, "%zu positions fitted, %zu checked; log loss on the check set %.4f (a coin: %.4f)\n",
                 fit.size(), check.size(), LogLoss(check, w), LogLoss(check, constant));
    std::printf(
        "// Written by tools/train_win_chance.cpp (%d matches, %s against %s); refit with it after\n"
        "// changing the features.\n",
        options.matches, NameOf(options.levels[0]), NameOf(options.levels[1]));
    std::printf("#include \"server/bots/WinChance.hpp\"\n\nnamespace yut::server {\n\n");
    std::printf("const PositionValue::Features WIN_CHANCE_WEIGHTS{");
    // Weights are written in feature order, so reordering the features calls for a new fit.
    for (int i = 0; i < N; ++i) std::printf("%s%.6g", i ? ", " : "", w[i]);
    std::printf("};\n\n}  // namespace yut::server\n");
    return 0;
}
