// SPDX-License-Identifier: GPL-3.0-or-later
// Line reads as the timer file has always been read: a text-mode stream (CR LF becomes LF, a lone
// CR stays) taken in reads of at most 249 bytes, each ending after a line feed. A longer line thus
// comes in several pieces, each a line of its own. What the lines mean is left to the caller.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

namespace tavrin {

class TextModeReader {
 public:
  // The bytes one read takes at most, its line feed included (a buffer of 250 bytes).
  static constexpr std::size_t kMaxReadBytes = 249;

  // Reads from in, which stays open and owned by the caller.
  explicit TextModeReader(std::FILE* in) : in_(in) {}

  // The next read with its line end (a line feed, and a CR before it) removed; nullopt when the
  // stream ends or fails before any byte.
  std::optional<std::string> ReadLine();

 private:
  int NextTranslated();

  std::FILE* in_;
};

}  // namespace tavrin
