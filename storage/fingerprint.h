// SPDX-License-Identifier: GPL-3.0-or-later
// A digest of a file's whole contents, kept instead of the bytes themselves so that a file of any
// size costs nothing to remember: the save compares it with what the file holds then, to tell
// whether someone else changed the file since the program read or wrote it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavrin {

struct Fingerprint {
  std::uint64_t size = 0;
  std::uint64_t hash = 0;  // FNV-1a, 64 bits
  friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
};

Fingerprint FingerprintOf(std::string_view bytes);

// What the open file fd holds, read from its start whatever its offset (which is left alone);
// nullopt, with errno set, when it cannot be read.
std::optional<Fingerprint> FingerprintOfFile(int fd);

}  // namespace tavrin
