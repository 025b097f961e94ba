// SPDX-License-Identifier: GPL-3.0-or-later
// An LD_PRELOAD shim that makes every fsync and fdatasync take FSYNC_DELAY_MS longer, as on a hard
// disk or an SD card, for bench/journal_costs. With the release build:
//   FSYNC_DELAY_MS=50 LD_PRELOAD=bench/libfsync_delay.so bench/journal_costs
#include <dlfcn.h>

#include <cstdlib>
#include <ctime>

namespace {

using SyncFn = int (*)(int);

void Delay() {
  const char* value = std::getenv("FSYNC_DELAY_MS");
  const long ms = value != nullptr ? std::atol(value) : 0;
  if (ms <= 0) return;
  timespec pause{ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&pause, &pause) != 0) {
  }
}

int Delayed(const char* name, int fd) {
  const auto real = reinterpret_cast<SyncFn>(dlsym(RTLD_NEXT, name));
  const int rc = real(fd);
  Delay();
  return rc;
}

}  // namespace

extern "C" int fsync(int fd) { return Delayed("fsync", fd); }
extern "C" int fdatasync(int fd) { return Delayed("fdatasync", fd); }
