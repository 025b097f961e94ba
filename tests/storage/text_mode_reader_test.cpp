// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/text_mode_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tavrin {
namespace {

std::vector<std::string> ReadAll(std::string bytes) {
  std::vector<std::string> lines;
  std::FILE* in = ::fmemopen(bytes.data(), bytes.size(), "rb");
  if (bytes.empty()) in = ::fopen("/dev/null", "rb");  // fmemopen refuses an empty buffer
  EXPECT_NE(in, nullptr);
  if (in == nullptr) return lines;
  TextModeReader reader(in);
  while (auto line = reader.ReadLine()) lines.push_back(*line);
  std::fclose(in);
  return lines;
}

TEST(TextModeReaderTest, TranslatesLineEndsAsATextModeStream) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},  // a last line without line end
      {"a\rb\r\n", {"a\rb"}},  // a lone CR stays
      {"a\r", {"a\r"}},        // also at the very end
      {"a\r\r\n", {"a"}},      // CR CR LF: the translated CR LF is removed whole
      {"\r\n\r\n", {"", ""}},
      {"\n", {""}},
      {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadAll(c.bytes), c.lines);
  }
}

TEST(TextModeReaderTest, ReadsLongLinesInPiecesOf249Bytes) {
  const std::string fits(248, 'x');
  const std::string over(249, 'y');
  // 248 bytes and a line end fill one read, CR LF counting as one byte.
  EXPECT_EQ(ReadAll(fits + "\r\nz"), (std::vector<std::string>{fits, "z"}));
  // One byte more and the line end comes as a read of its own.
  EXPECT_EQ(ReadAll(over + "\r\nz"), (std::vector<std::string>{over, "", "z"}));
  const std::string long_line(600, 'w');
  EXPECT_EQ(ReadAll(long_line + "\r\n"),
            (std::vector<std::string>{std::string(249, 'w'), std::string(249, 'w'),
                                      std::string(102, 'w')}));
}

TEST(TextModeReaderTest, ACrAtTheEndOfAReadStillJoinsItsLineFeed) {
  // The CR is byte 249 of the stream; its LF makes it one line end.
  const std::string text(248, 'x');
  EXPECT_EQ(ReadAll(text + "\r" + "\n" + "next\r\n"), (std::vector<std::string>{text, "next"}));
  // A lone CR as byte 249 ends the read and stays in it.
  EXPECT_EQ(ReadAll(text + "\rq\r\n"), (std::vector<std::string>{text + "\r", "q"}));
}

}  // namespace
}  // namespace tavrin
