// SPDX-License-Identifier: GPL-3.0-or-later
// A digest of a file's contents, kept instead of the bytes themselves so that a file of any size
// costs nothing to remember: the save compares it with what the file holds then, to tell whether
// someone else changed the file since the program read or wrote it. It takes the file's size and
// its first kFingerprintBytes, which is more than the timer file's loader ever reads: a file of any
// size is fingerprinted as fast as it is loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavrin {

inline constexpr std::size_t kFingerprintBytes = 8192;

struct Fingerprint {
  std::uint64_t size = 0;
  std::uint64_t hash = 0;  // FNV-1a, 64 bits, of the first kFingerprintBytes
  friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
};

Fingerprint FingerprintOf(std::string_view bytes);

// What the open file fd holds, read from its start whatever its offset (which is left alone);
// nullopt, with errno set, when it cannot be read.
std::optional<Fingerprint> FingerprintOfFile(int fd);

}  // namespace tavrin
