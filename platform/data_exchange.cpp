// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/data_exchange.h"

#include <charconv>
#include <limits>

#include "platform/app.h"
#include "platform/dialog.h"

namespace tavrin::platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Length of the UTF-8 sequence that starts with lead (1 for a stray byte).
std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Title fields only take characters code page 932 can hold, so this normally converts whole; a
// character without a form (a U+FFFD shown for a byte that did not decode, say) becomes '?'.
Cp932Text EncodeTitle(std::string_view utf8) {
  if (std::optional<Cp932Text> whole = Cp932Text::FromUtf8(utf8)) return *whole;
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t n =
        std::min(Utf8SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    std::optional<Cp932Text> one = Cp932Text::FromUtf8(utf8.substr(i, n));
    bytes += one ? one->Bytes() : std::string("?");
    i += n;
  }
  return Cp932Text::FromBytes(std::move(bytes));
}

}  // namespace

bool ParseWholeNumber(std::string_view text, std::int32_t& value) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  std::int32_t parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

void DDX_Text(DataExchange& dx, int controlId, std::int32_t& value) {
  if (dx.Failed()) return;
  CDialog& dialog = dx.Dialog();
  if (!dx.SaveAndValidate()) {
    dialog.SetDlgItemText(controlId, std::to_string(value));
    return;
  }
  if (!ParseWholeNumber(dialog.GetDlgItemText(controlId), value)) {
    AfxMessageBox(kIntegerRequiredMessage, MB_OK | MB_ICONEXCLAMATION);
    dialog.GetDlgItem(controlId).SetFocus();
    dx.Fail();
  }
}

void DDX_Text(DataExchange& dx, int controlId, std::string& value) {
  if (dx.Failed()) return;
  CDialog& dialog = dx.Dialog();
  if (dx.SaveAndValidate()) {
    value = dialog.GetDlgItemText(controlId);
  } else {
    dialog.SetDlgItemText(controlId, value);
  }
}

void DDX_Text(DataExchange& dx, int controlId, Cp932Text& value) {
  if (dx.Failed()) return;
  CDialog& dialog = dx.Dialog();
  const std::string shown = value.ToUtf8();
  if (!dx.SaveAndValidate()) {
    dialog.SetDlgItemText(controlId, shown);
    return;
  }
  // An untouched field keeps its stored bytes, also those that could not be shown.
  const std::string text = dialog.GetDlgItemText(controlId);
  if (text != shown) value = EncodeTitle(text);
}

void DDX_Control(DataExchange& dx, int controlId, BoundControl& control) {
  control.Bind(dx.Dialog().GetWindow(), controlId);
}

}  // namespace tavrin::platform
