// SPDX-License-Identifier: GPL-3.0-or-later
// What the user may put into a single-line edit: digits only in a number field; in a text field
// only characters that code page 932 can hold, so that what a title field shows is what is stored,
// and no more of them than the longest title the program keeps (kLongestTitleBytes).
// The check looks at what a keystroke, a paste or a drop adds, as the Windows edit control does,
// so a text the program wrote (which may hold anything) never locks the field. Texts the program
// writes are not checked; the window tells the validator about them through Accept.
#pragma once

#include <QString>
#include <QValidator>

namespace tavrin::qt {

enum class EntryRule {
  Digits,  // 0 to 9
  Cp932,   // printable characters with a code page 932 form
};

class EntryValidator : public QValidator {
  Q_OBJECT

 public:
  EntryValidator(EntryRule rule, QObject* parent) : QValidator(parent), rule_(rule) {}

  State validate(QString& input, int& pos) const override;

  // The field's text as it stands now (after a change, or before the program writes it), against
  // which the next edit is compared.
  void Accept(const QString& text) { accepted_ = text; }

  EntryRule Rule() const { return rule_; }

 private:
  bool Allows(QStringView added) const;

  EntryRule rule_;
  QString accepted_;
};

// The part of after that is not in before, between their common start and their common end;
// a surrogate pair is never split.
QStringView AddedPart(QStringView before, QStringView after);

}  // namespace tavrin::qt
