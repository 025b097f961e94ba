// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/fingerprint.h"

#include <unistd.h>

#include <array>
#include <cerrno>

namespace tavrin {
namespace {

constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kPrime = 0x100000001b3ULL;
constexpr std::size_t kChunkBytes = 64 * 1024;

class Digest {
 public:
  void Add(std::string_view bytes) {
    for (const char c : bytes) {
      hash_ = (hash_ ^ static_cast<unsigned char>(c)) * kPrime;
    }
    size_ += bytes.size();
  }
  Fingerprint Result() const { return {size_, hash_}; }

 private:
  std::uint64_t size_ = 0;
  std::uint64_t hash_ = kOffsetBasis;
};

}  // namespace

Fingerprint FingerprintOf(std::string_view bytes) {
  Digest digest;
  digest.Add(bytes);
  return digest.Result();
}

std::optional<Fingerprint> FingerprintOfFile(int fd) {
  Digest digest;
  std::array<char, kChunkBytes> chunk;
  for (off_t offset = 0;;) {
    const ssize_t got = ::pread(fd, chunk.data(), chunk.size(), offset);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (got == 0) return digest.Result();
    digest.Add(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
    offset += got;
  }
}

}  // namespace tavrin
