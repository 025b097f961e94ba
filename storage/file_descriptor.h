// SPDX-License-Identifier: GPL-3.0-or-later
// An open file descriptor that closes itself, for the file work of storage/.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tavrin {

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

  // Gives the descriptor up to a new owner (a stream) without closing it.
  int Release() { return std::exchange(fd_, -1); }

  // Closes now, so that an error of the close itself is seen; 0 or the errno.
  int Close() {
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0 ? 0 : errno;
  }

 private:
  int fd_ = -1;
};

}  // namespace tavrin
