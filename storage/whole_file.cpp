// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/whole_file.h"

#include <unistd.h>

#include <array>
#include <cerrno>

namespace tavrin {
namespace {

// Appends chunks to the caller's string until a read returns nothing; a short read only moves the
// offset on by what arrived.
constexpr std::size_t kChunkBytes = 64 * 1024;

}  // namespace

int ReadAll(int fd, std::string& bytes, std::size_t maxBytes) {
  bytes.clear();
  std::array<char, kChunkBytes> chunk;
  for (off_t offset = 0;;) {
    const ssize_t got = ::pread(fd, chunk.data(), chunk.size(), offset);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return 0;
    bytes.append(chunk.data(), static_cast<std::size_t>(got));
    // Checked after appending, so on EFBIG bytes already holds more than the limit.
    if (bytes.size() > maxBytes) return EFBIG;
    offset += got;
  }
}

}  // namespace tavrin
