// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/entry_validator.h"

#include <algorithm>
#include <optional>

#include "core/cp932.h"
#include "core/timer_records.h"
#include "platform/qt/qt_text.h"

namespace tavrin::qt {
namespace {

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Line breaks, tabs and other control characters have no place in a one-line title: a pasted
// line break would even end the title's line in the timer file.
bool IsControl(QChar c) { return c.category() == QChar::Other_Control; }

// The title's length in code page 932 bytes; a text the program wrote may hold characters without a
// code page 932 form, which count as two bytes each.
std::size_t Cp932Bytes(const QString& text) {
  if (const std::optional<Cp932Text> bytes = Cp932Text::FromUtf8(ToUtf8(text))) {
    return bytes->ByteLength();
  }
  return 2 * static_cast<std::size_t>(text.size());
}

}  // namespace

QStringView AddedPart(QStringView before, QStringView after) {
  const qsizetype shorter = std::min(before.size(), after.size());
  qsizetype prefix = 0;
  while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
  qsizetype suffix = 0;
  while (suffix < shorter - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  qsizetype begin = prefix;
  qsizetype end = after.size() - suffix;
  if (begin > 0 && begin < after.size() && after[begin].isLowSurrogate()) --begin;
  if (end < after.size() && end > begin && after[end].isLowSurrogate()) ++end;
  return after.sliced(begin, end - begin);
}

QValidator::State EntryValidator::validate(QString& input, int&) const {
  const QStringView added = AddedPart(accepted_, input);
  if (!Allows(added)) return Invalid;
  // A title field takes no more than the longest title the program keeps; taking away is free.
  if (rule_ == EntryRule::Cp932 && !added.isEmpty() && Cp932Bytes(input) > kLongestTitleBytes) {
    return Invalid;
  }
  return Acceptable;
}

bool EntryValidator::Allows(QStringView added) const {
  switch (rule_) {
    case EntryRule::Digits:
      return std::all_of(added.begin(), added.end(), IsAsciiDigit);
    case EntryRule::Cp932:
      return std::none_of(added.begin(), added.end(), IsControl) &&
             IsCp932Representable(ToUtf8(added.toString()));
  }
  return false;
}

}  // namespace tavrin::qt
