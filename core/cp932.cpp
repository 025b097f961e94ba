// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace tavrin {
namespace {

constexpr const char* kCp932 = "CP932";
constexpr const char* kUtf8 = "UTF-8";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// One conversion descriptor for the length of one conversion.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != kInvalid; }

  // Converts as much of in as it can into out (appending), stopping at the first input that does
  // not convert. Returns 0 when all of in was taken, otherwise the errno that stopped it.
  int Convert(std::string_view& in, std::string& out) {
    char* src = const_cast<char*>(in.data());  // iconv's signature; it does not write the input
    std::size_t srcLeft = in.size();
    char buffer[256];
    int error = 0;
    while (srcLeft > 0) {
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      const std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, dst);
      if (rc != static_cast<std::size_t>(-1)) break;
      if (errno != E2BIG) {
        error = errno;
        break;
      }
    }
    in.remove_prefix(in.size() - srcLeft);
    return error;
  }

 private:
  static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);
  iconv_t cd_;
};

bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// How many bytes one undecodable character takes: a lead byte swallows a trail byte outside
// ASCII, while an ASCII byte after it is read again as a character of its own.
std::size_t UndecodableLength(std::string_view rest) {
  const auto lead = static_cast<unsigned char>(rest[0]);
  if (rest.size() >= 2 && IsLeadByte(lead)) {
    const auto trail = static_cast<unsigned char>(rest[1]);
    if (trail >= 0x80 && trail <= 0xFC) return 2;
  }
  return 1;
}

std::string AsciiOnly(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) < 0x80) {
      out += c;
    } else {
      out += kReplacement;
    }
  }
  return out;
}

}  // namespace

Cp932Text Cp932Text::FromBytes(std::string bytes) { return Cp932Text(std::move(bytes)); }

std::optional<Cp932Text> Cp932Text::FromUtf8(std::string_view utf8) {
  Converter converter(kCp932, kUtf8);
  if (!converter.ok()) return std::nullopt;
  std::string bytes;
  if (converter.Convert(utf8, bytes) != 0) return std::nullopt;
  return Cp932Text(std::move(bytes));
}

std::string Cp932Text::ToUtf8() const {
  Converter converter(kUtf8, kCp932);
  if (!converter.ok()) return AsciiOnly(bytes_);
  std::string out;
  std::string_view rest = bytes_;
  while (!rest.empty()) {
    if (converter.Convert(rest, out) == 0) break;
    out += kReplacement;
    rest.remove_prefix(UndecodableLength(rest));
  }
  return out;
}

bool IsCp932Representable(std::string_view utf8) { return Cp932Text::FromUtf8(utf8).has_value(); }

}  // namespace tavrin
