// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/fingerprint.h"

#include <cerrno>

#include "storage/whole_file.h"

namespace tavrin {
namespace {

constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kPrime = 0x100000001b3ULL;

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
  if (const int error = ReadFromStart(fd, [&digest](std::string_view c) { digest.Add(c); })) {
    errno = error;
    return std::nullopt;
  }
  return digest.Result();
}

}  // namespace tavrin
