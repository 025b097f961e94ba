// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of the timer accuracy benchmark: how late each expiry of a repeating timer came
// against its fixed schedule (start + n x period), and how far a one-second tick strayed. Which
// timers are measured is the benchmark's business.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin::bench {

// The expiries of one repeating timer, matched to its schedule.
class ScheduleTracker {
 public:
  ScheduleTracker(std::int64_t startNs, std::int64_t periodNs)
      : startNs_(startNs), periodNs_(periodNs) {}

  // An expiry at nowNs: matched to the next due time, or to a later one when whole periods were
  // missed. Returns its lateness (negative when early).
  std::int64_t Expired(std::int64_t nowNs);

  std::int64_t Missed() const { return missed_; }
  std::int64_t Expiries() const { return expiries_; }

 private:
  std::int64_t startNs_;
  std::int64_t periodNs_;
  std::int64_t index_ = 0;  // schedule index of the last expiry
  std::int64_t missed_ = 0;
  std::int64_t expiries_ = 0;
};

// Lateness of many expiries, summed up.
class LatenessSummary {
 public:
  void Add(std::int64_t latenessNs) { lateness_.push_back(latenessNs); }
  std::size_t Count() const { return lateness_.size(); }
  std::size_t Early() const;
  double PercentileMs(double fraction) const;  // of the lateness, early ones counted as negative
  double MaxMs() const;

 private:
  std::vector<std::int64_t> lateness_;
};

// The deviations of a tick from start + n x period.
class TickSummary {
 public:
  void Add(std::int64_t deviationNs) { deviations_.push_back(deviationNs); }
  std::size_t Count() const { return deviations_.size(); }
  double LargestMs() const;  // largest in size, with its sign
  double FinalMs() const;
  // Mean of the last tenth minus the mean of the first tenth: how much the tick drifted.
  double GrowthMs() const;

 private:
  std::vector<std::int64_t> deviations_;
};

}  // namespace tavrin::bench
