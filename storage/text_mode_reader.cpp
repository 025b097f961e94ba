// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/text_mode_reader.h"

namespace tavrin {

// Assembles lines byte by byte; NextTranslated folds CR LF into one line feed first, so the pair
// counts once towards the limit.
int TextModeReader::NextTranslated() {
  const int c = std::getc(in_);
  if (c != '\r') return c;
  const int next = std::getc(in_);
  if (next == '\n') return '\n';
  if (next != EOF) std::ungetc(next, in_);
  return c;
}

std::optional<std::string> TextModeReader::ReadLine() {
  std::string line;
  while (line.size() < kMaxReadBytes) {
    const int c = NextTranslated();
    if (c == EOF) break;
    line += static_cast<char>(c);
    if (c == '\n') break;
  }
  if (line.empty()) return std::nullopt;
  if (line.back() == '\n') {
    line.pop_back();
    // "a\r\r\n" is translated to "a\r\n", and the CR still left is dropped here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  return line;
}

}  // namespace tavrin
