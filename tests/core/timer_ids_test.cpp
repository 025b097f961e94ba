// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/timer_ids.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

// The ids are routed by range, so the ranges must not meet and must map back to their slots.
TEST(TimerIdsTest, RangesAreDisjointAndMapBack) {
  for (int slot = 0; slot < kSimpleTimerCount; ++slot) {
    const int id = SimpleTimerId(slot);
    EXPECT_TRUE(IsSimpleTimerId(id));
    EXPECT_FALSE(IsStandardTimerId(id));
    EXPECT_EQ(SimpleSlotOf(id), slot);
  }
  for (int index = 0; index < kStandardTimerCount; ++index) {
    const int id = StandardTimerId(index);
    EXPECT_TRUE(IsStandardTimerId(id));
    EXPECT_FALSE(IsSimpleTimerId(id));
    EXPECT_EQ(StandardIndexOf(id), index);
  }
  EXPECT_EQ(SimpleTimerId(0), 1);
  EXPECT_EQ(SimpleTimerId(49), 50);
  EXPECT_EQ(StandardTimerId(4), 105);
  for (const int id : {0, 51, 100, 106, kTickTimer, kFlashTimer, kStatusTimer}) {
    EXPECT_FALSE(IsSimpleTimerId(id)) << id;
    EXPECT_FALSE(IsStandardTimerId(id)) << id;
  }
}

}  // namespace
}  // namespace tavrin
