// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/system_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace tavrin {
namespace {

// Built on the first call, so it is ready even when Sys() is used during static initialization.
SystemCalls& TheSystem() {
  static SystemCalls system;
  return system;
}

// Null means the real system. No lock guards it, so swap only while no other thread calls Sys().
SystemCalls* current = nullptr;

}  // namespace

int SystemCalls::Open(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}
ssize_t SystemCalls::Write(int fd, const void* data, std::size_t size) {
  return ::write(fd, data, size);
}
ssize_t SystemCalls::Pwrite(int fd, const void* data, std::size_t size, off_t offset) {
  return ::pwrite(fd, data, size, offset);
}
int SystemCalls::Ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int SystemCalls::Fsync(int fd) { return ::fsync(fd); }
int SystemCalls::Fdatasync(int fd) { return ::fdatasync(fd); }
int SystemCalls::Rename(const char* from, const char* to) { return ::rename(from, to); }

SystemCalls& Sys() { return current != nullptr ? *current : TheSystem(); }

// The initializer saves the old pointer before the body replaces it, so scopes nest; calls must
// outlive the scope.
ScopedSystemCalls::ScopedSystemCalls(SystemCalls& calls) : previous_(current) { current = &calls; }
// Scopes must end in reverse order: if A ended before the later B, B would reinstall A's calls.
ScopedSystemCalls::~ScopedSystemCalls() { current = previous_; }

}  // namespace tavrin
