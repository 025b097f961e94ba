// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/fingerprint.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace tavrin {
namespace {

// Reduces contents to their size plus a hash of the leading bytes, taken from memory or from a
// descriptor. Both routes end in HashOf, so equal bytes in a plain file and in memory compare
// equal.
constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kPrime = 0x100000001b3ULL;
std::uint64_t HashOf(std::string_view bytes) {
  std::uint64_t hash = kOffsetBasis;
  for (const char c : bytes.substr(0, kFingerprintBytes)) {
    // Without the cast, a byte from 0x80 up could sign-extend and flip the upper hash bits too.
    hash = (hash ^ static_cast<unsigned char>(c)) * kPrime;
  }
  return hash;
}

}  // namespace

Fingerprint FingerprintOf(std::string_view bytes) { return {bytes.size(), HashOf(bytes)}; }

std::optional<Fingerprint> FingerprintOfFile(int fd) {
  std::array<char, kFingerprintBytes> head;
  std::size_t have = 0;
  // pread may return less than asked, so reading resumes at offset have until the buffer fills or
  // the file ends.
  while (have < head.size()) {
    const ssize_t got =
        ::pread(fd, head.data() + have, head.size() - have, static_cast<off_t>(have));
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  // A file that is not a plain one has no size of its own: what was read is all there is.
  const std::uint64_t size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size)
                                                 : static_cast<std::uint64_t>(have);
  // A plain file of 20000 bytes gives size 20000 but a hash of its first 8192.
  return Fingerprint{size, HashOf(std::string_view(head.data(), have))};
}

}  // namespace tavrin
