#pragma once
// Latencies in microseconds, kept in log-linear buckets (128 per doubling, so a percentile is
// within 1 % of the true value) with the exact maximum. Histograms of several threads or
// processes merge; the text form travels between processes.
//
//   LatencyHistogram h;
//   h.Record(1234);                  // µs
//   h.Percentile(0.99);              // µs
//   other.Merge(LatencyHistogram::Parse(h.ToText()));
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yut::load {

class LatencyHistogram {
public:
    LatencyHistogram();

    void Record(uint64_t micros);
    void Merge(const LatencyHistogram& other);

    uint64_t Count() const { return count_; }
    uint64_t Max() const { return max_; }
    // The smallest recorded value at or above the fraction p (0..1) of all values, to 1 %; 0 when empty.
    uint64_t Percentile(double p) const;

    // "count max index:n index:n ..." of the non-empty buckets.
    std::string ToText() const;
    static std::optional<LatencyHistogram> Parse(std::string_view text);

private:
    static constexpr int SUB_BITS = 7;
    static std::size_t Index(uint64_t micros);
    static uint64_t Middle(std::size_t index);

    std::vector<uint64_t> buckets_;
    uint64_t count_ = 0;
    uint64_t max_ = 0;
};

}  // namespace yut::load
