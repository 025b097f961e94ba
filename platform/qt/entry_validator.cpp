// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/entry_validator.h"

#include <algorithm>

#include "core/cp932.h"
#include "platform/qt/qt_text.h"

namespace tavrin::qt {
namespace {

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Line breaks, tabs and other control characters have no place in a one-line title: a pasted
// line break would even end the title's line in the timer file.
bool IsControl(QChar c) { return c.category() == QChar::Other_Control; }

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
  return Allows(AddedPart(accepted_, input)) ? Acceptable : Invalid;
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
