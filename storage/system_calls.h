// SPDX-License-Identifier: GPL-3.0-or-later
// The system calls the durable save makes on files, behind one object. The program uses the
// system's own; a test installs its own for a while to make any of them fail the way a full disk,
// a failing device or a short write would, on real files otherwise. Each call returns what the
// system call returns and sets errno the same way.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace tavrin {

class SystemCalls {
 public:
  virtual ~SystemCalls() = default;
  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t Write(int fd, const void* data, std::size_t size);
  virtual ssize_t Pwrite(int fd, const void* data, std::size_t size, off_t offset);
  virtual int Ftruncate(int fd, off_t length);
  virtual int Fsync(int fd);
  virtual int Fdatasync(int fd);
  virtual int Rename(const char* from, const char* to);
};

// The calls in use.
SystemCalls& Sys();

// Puts calls in place while it lives (tests only); the ones before come back at its end.
class ScopedSystemCalls {
 public:
  explicit ScopedSystemCalls(SystemCalls& calls);
  ~ScopedSystemCalls();
  ScopedSystemCalls(const ScopedSystemCalls&) = delete;
  ScopedSystemCalls& operator=(const ScopedSystemCalls&) = delete;

 private:
  SystemCalls* previous_;
};

}  // namespace tavrin
