// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/system_reason.h"

#include <langinfo.h>
#include <locale.h>
#include <string.h>

#include <string_view>
#include <system_error>

namespace tavrin {
namespace {

// The locale the environment names, or nullptr where it is not installed or does not write UTF-8:
// the program's texts are UTF-8, so a reason in another encoding would show as noise.
locale_t UserLocale() {
  locale_t user = ::newlocale(LC_ALL_MASK, "", nullptr);
  if (user == nullptr) return nullptr;
  if (std::string_view(::nl_langinfo_l(CODESET, user)) == "UTF-8") return user;
  ::freelocale(user);
  return nullptr;
}

}  // namespace

// Made for each reason rather than kept: failures are rare, and the environment is read as it is.
std::string SystemReason(int error) {
  locale_t locale = UserLocale();
  if (locale == nullptr) return std::system_category().message(error);  // the C locale: English
  std::string reason = ::strerror_l(error, locale);
  ::freelocale(locale);
  return reason;
}

std::string PathReason(const std::filesystem::path& path, int error) {
  return PathReason(path, SystemReason(error));
}

std::string PathReason(const std::filesystem::path& path, std::string_view reason) {
  return path.string() + ": " + std::string(reason);
}

}  // namespace tavrin
