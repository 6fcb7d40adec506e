/*
 * Counts latencies in a fixed array of buckets that grow wider with the value, so memory stays
 * constant however many are recorded. Index maps a value to its bucket and Middle maps a bucket
 * back to a representative value, so the two must change together. Percentile walks the buckets in
 * rising order, and ToText and Parse carry the same counts as text.
 */
#include "load/LatencyHistogram.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>

namespace yut::load {

namespace {
// The 7 is SUB_BITS and must change with it. This gives 57 * 128 + 256 = 7552 buckets, above the
// highest index Index can return, 56 * 128 + 255 = 7423.
constexpr std::size_t BUCKETS = (64 - 7) * (std::size_t{1} << 7) + (std::size_t{1} << 8);

// Takes one number off the front of text after skipping spaces. A sign, a missing digit or a value
// beyond 64 bits returns false.
bool ReadNumber(std::string_view& text, uint64_t& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (error != std::errc{} || end == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}
}  // namespace

LatencyHistogram::LatencyHistogram() : buckets_(BUCKETS, 0) {}

// Values below 2^(SUB_BITS+1) have a bucket each; above, each doubling is cut into 2^SUB_BITS
// buckets by the value's top SUB_BITS+1 bits.
std::size_t LatencyHistogram::Index(uint64_t micros) {
    constexpr uint64_t linear = uint64_t{1} << (SUB_BITS + 1);
    if (micros < linear) return static_cast<std::size_t>(micros);
    // For 1000 the top bit is bit 9, so shift is 2 and the index is 2 * 128 + 250 = 506, shared by
    // 1000 to 1003.
    const int shift = (63 - std::countl_zero(micros)) - SUB_BITS;
    return static_cast<std::size_t>(shift) * (std::size_t{1} << SUB_BITS) + static_cast<std::size_t>(micros >> shift);
}

uint64_t LatencyHistogram::Middle(std::size_t index) {
    constexpr std::size_t linear = std::size_t{1} << (SUB_BITS + 1);
    if (index < linear) return index;
    // The top bits are 128 to 255 and add one to the quotient, hence the minus 1. Index 506 gives
    // shift 2 and top 250, so the middle is 1000 + 2 = 1002.
    const std::size_t shift = index / (std::size_t{1} << SUB_BITS) - 1;
    const uint64_t top = index - shift * (std::size_t{1} << SUB_BITS);
    return (top << shift) + ((uint64_t{1} << shift) >> 1);
}

void LatencyHistogram::Record(uint64_t micros) {
    ++buckets_[std::min(Index(micros), BUCKETS - 1)];
    ++count_;
    max_ = std::max(max_, micros);
}

void LatencyHistogram::Merge(const LatencyHistogram& other) {
    for (std::size_t i = 0; i < BUCKETS; ++i) buckets_[i] += other.buckets_[i];
    count_ += other.count_;
    max_ = std::max(max_, other.max_);
}

uint64_t LatencyHistogram::Percentile(double p) const {
    if (count_ == 0) return 0;
    // The rank counts from 1: with 10 values, p = 0.99 gives ceil(9.9) = 10, and p = 0 still asks
    // for the first value.
    const auto rank =
        std::max<uint64_t>(1, static_cast<uint64_t>(std::ceil(std::clamp(p, 0.0, 1.0) * static_cast<double>(count_))));
    uint64_t seen = 0;
    for (std::size_t i = 0; i < BUCKETS; ++i) {
        seen += buckets_[i];
        // A bucket's middle can lie above what was recorded: a lone 1000 has the middle 1002, and
        // the cap returns 1000.
        if (seen >= rank) return std::min(Middle(i), max_);
    }
    return max_;
}

// A single 1000 is written as "1 1000 506:1".
std::string LatencyHistogram::ToText() const {
    std::string text = std::to_string(count_) + " " + std::to_string(max_);
    for (std::size_t i = 0; i < BUCKETS; ++i) {
        if (buckets_[i] != 0) text += " " + std::to_string(i) + ":" + std::to_string(buckets_[i]);
    }
    return text;
}

std::optional<LatencyHistogram> LatencyHistogram::Parse(std::string_view text) {
    LatencyHistogram h;
    if (!ReadNumber(text, h.count_) || !ReadNumber(text, h.max_)) return std::nullopt;
    uint64_t total = 0;
    for (;;) {
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        if (text.empty()) break;
        uint64_t index = 0;
        uint64_t n = 0;
        if (!ReadNumber(text, index) || text.empty() || text.front() != ':') return std::nullopt;
        text.remove_prefix(1);
        if (!ReadNumber(text, n) || index >= BUCKETS) return std::nullopt;
        h.buckets_[index] += n;
        total += n;
    }
    // The counts must add up to the leading total, so text that lost some of its buckets is
    // refused.
    if (total != h.count_) return std::nullopt;
    return h;
}

}  // namespace yut::load
