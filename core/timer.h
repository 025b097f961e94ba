// SPDX-License-Identifier: GPL-3.0-or-later
// The timer core in one include: modes, timer ids, the records, runs and the arithmetic on seconds.
#pragma once

#include "core/cp932.h"
#include "core/time_arithmetic.h"
#include "core/timer_ids.h"
#include "core/timer_mode.h"
#include "core/timer_records.h"
#include "core/timer_run.h"
