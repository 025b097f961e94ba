// SPDX-License-Identifier: GPL-3.0-or-later
// Titles as the code page 932 (Shift-JIS, Windows-31J) bytes they are stored with, and their
// conversion to and from UTF-8 for display and entry. The bytes are kept exactly as read; every
// length limit counts them. Which texts are titles, and where they are shown, is the ui's business.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tavrin {

class Cp932Text {
 public:
  Cp932Text() = default;

  // Takes the bytes as they are, whether or not they decode.
  static Cp932Text FromBytes(std::string bytes);

  // nullopt when the text is not valid UTF-8 or some character has no code page 932 form.
  static std::optional<Cp932Text> FromUtf8(std::string_view utf8);

  const std::string& Bytes() const { return bytes_; }
  std::size_t ByteLength() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }

  // Bytes that do not decode are shown as U+FFFD; the stored bytes stay as they are.
  std::string ToUtf8() const;

  friend bool operator==(const Cp932Text&, const Cp932Text&) = default;

 private:
  explicit Cp932Text(std::string bytes) : bytes_(std::move(bytes)) {}

  std::string bytes_;
};

// Whether every character of utf8 has a code page 932 form (so a title field can refuse it).
bool IsCp932Representable(std::string_view utf8);

}  // namespace tavrin
