#include "storage/system_reason.h"

#include <langinfo.h>
#include <locale.h>
#include <string.h>

#include <string_view>
#include <system_error>

namespace tavrin {
namespace {

// The program's texts are UTF-8, so a reason in any other encoding would show as noise.
locale_t UserLocale() {
  locale_t user = ::newlocale(LC_ALL_MASK, "", nullptr);
  if (user != nullptr && std::string_view(::nl_langinfo_l(CODESET, user)) == "UTF-8") return user;
  if (user != nullptr) ::freelocale(user);
  return ::newlocale(LC_ALL_MASK, "C", nullptr);
}

}  // namespace

std::string SystemReason(int error) {
  static const locale_t locale = UserLocale();  // made once, kept for the whole run
  if (locale == nullptr) return std::system_category().message(error);
  return ::strerror_l(error, locale);
}

}  // namespace tavrin
