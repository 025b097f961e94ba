// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/timer_accuracy_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace tavrin::bench {
namespace {

// Turns expiry times into the benchmark's millisecond figures. ScheduleTracker gives each expiry a
// signed lateness in nanoseconds, which the caller adds to a LatenessSummary or TickSummary; these
// keep every value and work out a figure only when asked, reading 0 when empty.
constexpr double kNsPerMs = 1e6;

double MeanMs(std::vector<std::int64_t>::const_iterator begin,
              std::vector<std::int64_t>::const_iterator end) {
  if (begin == end) return 0;
  const double sum = std::accumulate(begin, end, 0.0);
  return sum / static_cast<double>(end - begin) / kNsPerMs;
}

}  // namespace

std::int64_t ScheduleTracker::Expired(std::int64_t nowNs) {
  ++expiries_;
  // The index moves on by at least one per expiry, so an early one comes out negative: with start
  // 0 and period 10, a first expiry at 9 has reached 0, is matched to 1 and returns -1. A next one
  // at 35 has reached 3 instead of 2: one missed, 5 late.
  const std::int64_t next = index_ + 1;
  const std::int64_t reached = (nowNs - startNs_) / periodNs_;
  if (reached > next) missed_ += reached - next;
  index_ = std::max(next, reached);
  return nowNs - (startNs_ + index_ * periodNs_);
}

std::size_t LatenessSummary::Early() const {
  return static_cast<std::size_t>(
      std::count_if(lateness_.begin(), lateness_.end(), [](std::int64_t ns) { return ns < 0; }));
}

double LatenessSummary::PercentileMs(double fraction) const {
  if (lateness_.empty()) return 0;
  std::vector<std::int64_t> sorted = lateness_;
  std::sort(sorted.begin(), sorted.end());
  // The rank is cut down, not interpolated: 0.99 of 100 values gives 98.01, so index 98, the
  // second largest.
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
  return static_cast<double>(sorted[at]) / kNsPerMs;
}

double LatenessSummary::MaxMs() const {
  if (lateness_.empty()) return 0;
  return static_cast<double>(*std::max_element(lateness_.begin(), lateness_.end())) / kNsPerMs;
}

double TickSummary::LargestMs() const {
  if (deviations_.empty()) return 0;
  const auto largest = std::max_element(
      deviations_.begin(), deviations_.end(),
      [](std::int64_t a, std::int64_t b) { return std::llabs(a) < std::llabs(b); });
  return static_cast<double>(*largest) / kNsPerMs;
}

double TickSummary::FinalMs() const {
  return deviations_.empty() ? 0 : static_cast<double>(deviations_.back()) / kNsPerMs;
}

double TickSummary::GrowthMs() const {
  // At least one value, so below 20 ticks the last is compared with the first.
  const auto tenth = static_cast<std::ptrdiff_t>(std::max<std::size_t>(1, deviations_.size() / 10));
  if (deviations_.size() < 2) return 0;
  return MeanMs(deviations_.end() - tenth, deviations_.end()) -
         MeanMs(deviations_.begin(), deviations_.begin() + tenth);
}

}  // namespace tavrin::bench
