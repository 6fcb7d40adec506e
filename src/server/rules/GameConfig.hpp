#pragma once
// Settings of one game: line-up size, stick odds, nak curve, phase durations, results, and
// optional fixed choices (first seat, jobs) that tests and tools use instead of the draw.
#include <cstdint>
#include <optional>
#include <vector>

namespace yut::server {

struct GameConfig {
    int unitsPerPlayer = 2;

    // Each stick shows its counted (flat) side with this probability.
    double flatProbability = 0.6;
    // Nak risk by gauge: lowest at the centre of the gauge, rising linearly to the ends.
    double nakAtCentre = 0.05;
    double nakAtEnds = 0.20;
    int gaugeCentre = 50;
    int gaugeMax = 100;
    // Gauge used for a throw the seat did not make in time.
    int timeoutGauge = 50;

    int64_t startDurationMs = 3000;
    int64_t throwDurationMs = 10000;
    int64_t moveDurationMs = 15000;
    int64_t teleportDurationMs = 1000;

    bool skillsEnabled = true;

    // Results.
    int winRankPoint = 20;
    int loseRankPoint = -10;
    int winReward = 100;
    int loseReward = 30;
    int rewardPerCatch = 10;

    // Fixed choices instead of the seeded draw.
    std::optional<int> firstSeat;
    std::vector<std::vector<int>> jobs;   // jobs[seat][unit]; empty = dealt from the job table
    std::vector<std::vector<int>> tiers;  // tiers[seat][unit]; empty = drawn 1..3

    // Nak probability for a gauge value (0..gaugeMax).
    double NakProbability(int gauge) const;
};

}  // namespace yut::server
