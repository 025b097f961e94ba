// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the command line as they are read: the forms of a length and a time of day,
// the standard timer numbers, titles, and what is a usage error (status 2, the reason and the
// usage on standard error) rather than something for the running program to judge.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/time_forms.h"

namespace tavrin::app::test {
namespace {

using Kind = TimerCommand::Kind;
using Time = std::optional<HoursMinutesSeconds>;

// Two tables of cases are run against the readers of the command line. In the first, one text goes
// to both ParseLength and ParseTimeOfDay, so a row fixes what each makes of the same characters,
// with nullopt for a refusal. In the second, a whole argument list goes to ParseCommandLine, and
// the Launch that comes back is held against an expected TimerCommand or an expected refusal. Only
// the parsed result is looked at; no command is carried out.
struct FormCase {
  const char* name;
  const char* text;
  // Two fields mean minutes and seconds here, so 5:07 gives 0:5:7.
  Time length;     // as --add reads it
  // Two fields mean hours and minutes here, so the same 5:07 gives 5:7:0. A text with units, such
  // as 90s, is refused.
  Time timeOfDay;  // as --add-at reads it
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FormCase; without it a failure would show the bytes of the struct.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class TimeFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(TimeFormTest, ReadsTheFieldsThePanelGets) {
  const FormCase& c = GetParam();
  EXPECT_EQ(ParseLength(c.text), c.length);
  EXPECT_EQ(ParseTimeOfDay(c.text), c.timeOfDay);
}

constexpr Time kNone = std::nullopt;
// Nothing is normalized, so a row can expect 99:99:99 as it stands. In the row of 999999999h the
// seconds pass 32 bits and are held at 2147483647, which splits into 596523 * 3600 + 14 * 60 + 7.
// The row 1234567890s is refused although its value would fit.
constexpr HoursMinutesSeconds Hms(int h, int m, int s) { return {h, m, s}; }

// Fields between colons go to the panel as typed, its ranges unchecked here; a length with
// units is split first, so 90s is 0:1:30 and a day or more keeps its hours for the panel to refuse.
const FormCase kForms[] = {
    {"HoursMinutesSeconds", "1:30:00", Hms(1, 30, 0), Hms(1, 30, 0)},
    {"MinutesSecondsOrHoursMinutes", "5:07", Hms(0, 5, 7), Hms(5, 7, 0)},
    {"SingleDigits", "0:0:2", Hms(0, 0, 2), Hms(0, 0, 2)},
    {"Zero", "0:00:00", Hms(0, 0, 0), Hms(0, 0, 0)},
    {"LastSecondOfTheDay", "23:59:59", Hms(23, 59, 59), Hms(23, 59, 59)},
    {"TwentyFourGoesToThePanel", "24:00", Hms(0, 24, 0), Hms(24, 0, 0)},
    {"NinetyNinesGoToThePanel", "99:99:99", Hms(99, 99, 99), Hms(99, 99, 99)},
    {"Seconds", "90s", Hms(0, 1, 30), kNone},
    {"Minutes", "5m", Hms(0, 5, 0), kNone},
    {"HoursAndMinutes", "1h30m", Hms(1, 30, 0), kNone},
    {"HoursAndSeconds", "2h5s", Hms(2, 0, 5), kNone},
    {"ZeroSeconds", "0s", Hms(0, 0, 0), kNone},
    {"ADayInSeconds", "86400s", Hms(24, 0, 0), kNone},
    {"NineDigitsOfHours", "999999999h", Hms(596523, 14, 7), kNone},  // clamped to 32 bits
    {"BareNumber", "0", kNone, kNone},
    {"BareMinutes", "90", kNone, kNone},
    {"ThreeDigitField", "100:00:00", kNone, kNone},
    {"FourFields", "1:2:3:4", kNone, kNone},
    {"EmptyField", "1::3", kNone, kNone},
    {"TrailingColon", "5:", kNone, kNone},
    {"Empty", "", kNone, kNone},
    {"Negative", "-5m", kNone, kNone},
    {"Sign", "+5:00", kNone, kNone},
    {"Spaces", " 5m", kNone, kNone},
    {"UnitsOutOfOrder", "30m1h", kNone, kNone},
    {"UnitTwice", "5m5m", kNone, kNone},
    {"UnitWithoutNumber", "h", kNone, kNone},
    {"UnknownUnit", "5d", kNone, kNone},
    {"UpperCaseUnit", "5M", kNone, kNone},
    {"TenDigits", "1234567890s", kNone, kNone},
    {"FullWidthDigits", "５:００", kNone, kNone},
    {"Decimal", "1.5h", kNone, kNone},
};

// The case name becomes part of the test name, so it must be unique in the table and hold only
// ASCII letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Forms, TimeFormTest, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<FormCase>& info) {
                           return std::string(info.param.name);
                         });

struct ParseCase {
  const char* name;
  std::vector<std::string> arguments;
  // nullopt without usageError is a start that carries no command, as with no arguments or with
  // --user-data alone.
  std::optional<TimerCommand> command;  // nullopt with usage: a usage error
  // Needed beside command, since an empty command alone does not tell a refusal from a plain
  // start.
  bool usageError;
  // Usually the quoted argument at fault: for --add 5m --list it is '--list', the second command,
  // not the first. Rows that succeed leave it empty and it is not read.
  const char* errorHolds;  // a piece of the error (usage errors)
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

// The defaults stand for what a kind does not use. As the test compares all four fields, --start 1
// must also come back with a zero time and an empty title.
TimerCommand Command(Kind kind, HoursMinutesSeconds time = {}, std::string title = {},
                     int number = 0) {
  TimerCommand c;
  c.kind = kind;
  c.time = time;
  c.title = std::move(title);
  c.number = number;
  return c;
}

class CommandParseTest : public ::testing::TestWithParam<ParseCase> {
 protected:
  // Qt allows one application object in a process, so an existing one is kept. The new one is not
  // deleted and lives until the process ends.
  static void SetUpTestSuite() {
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are static rather than locals that end with this function.
    static int argc = 1;
    static char name[] = "tavrin";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
  }
};

TEST_P(CommandParseTest, ReadsTheCommandOrRefusesTheForm) {
  const ParseCase& c = GetParam();
  // The program's name comes first, as in QCoreApplication::arguments(); the case lists only what
  // follows it.
  QStringList arguments{QStringLiteral("tavrin")};
  // fromStdString reads UTF-8, so a title such as 起床 can be compared with the bytes of the case
  // afterwards.
  for (const std::string& a : c.arguments) arguments << QString::fromStdString(a);

  const Launch launch = ParseCommandLine(arguments);

  // A refusal must not run the program and must give both the reason and the usage; the command in
  // the Launch is not examined.
  if (c.usageError) {
    EXPECT_FALSE(launch.run);
    EXPECT_EQ(launch.exitStatus, 2);
    EXPECT_NE(launch.err.find(c.errorHolds), std::string::npos) << launch.err;
    EXPECT_NE(launch.err.find("--add"), std::string::npos) << "the usage follows";
    return;
  }
  EXPECT_TRUE(launch.run) << launch.err;
  EXPECT_EQ(launch.err, "");
  // ASSERT rather than EXPECT: with a command on one side only, the comparisons below would
  // dereference an empty optional.
  ASSERT_EQ(launch.command.has_value(), c.command.has_value());
  if (!c.command) return;
  EXPECT_EQ(launch.command->kind, c.command->kind);
  EXPECT_EQ(launch.command->time, c.command->time);
  EXPECT_EQ(launch.command->title, c.command->title);
  EXPECT_EQ(launch.command->number, c.command->number);
}

// Expected back whole, so a title is neither cut nor refused for its length when it is read.
const std::string kLongTitle(100000, 'x');

// The rows fix these rules: options come in any order, a command or title is given once, two
// commands do not go together, and a title needs --add or --add-at. Timer numbers run from 1 to 5,
// so 0 and 6 are usage errors, while --add 0:0:0 and --add-at 24:00 are well formed and pass.
std::vector<ParseCase> ParseCases() {
  return {
      {"NoCommand", {}, std::nullopt, false, ""},
      {"LauncherOption", {"--user-data"}, std::nullopt, false, ""},
      {"AddLength", {"--add", "5m"}, Command(Kind::AddLength, Hms(0, 5, 0)), false, ""},
      {"AddLengthWithEquals",
       {"--add=0:0:2", "--title=tea"},
       Command(Kind::AddLength, Hms(0, 0, 2), "tea"),
       false,
       ""},
      {"AddTimeOfDayWithTitle",
       {"--add-at", "7:30", "--title", "起床"},
       Command(Kind::AddTimeOfDay, Hms(7, 30, 0), "起床"),
       false,
       ""},
      {"TitleBeforeTheAdd",
       {"--title", "tea", "--add", "3m"},
       Command(Kind::AddLength, Hms(0, 3, 0), "tea"),
       false,
       ""},
      {"EmptyTitle",
       {"--add", "3m", "--title", ""},
       Command(Kind::AddLength, Hms(0, 3, 0)),
       false,
       ""},
      {"LongTitle",
       {"--add", "3m", "--title", kLongTitle},
       Command(Kind::AddLength, Hms(0, 3, 0), kLongTitle),
       false,
       ""},
      {"AddZeroGoesToThePanel", {"--add", "0:0:0"}, Command(Kind::AddLength), false, ""},
      {"AddAtTwentyFourGoesToThePanel",
       {"--add-at", "24:00"},
       Command(Kind::AddTimeOfDay, Hms(24, 0, 0)),
       false,
       ""},
      {"AddWithTheLauncherOption",
       {"--user-data", "--add", "10m"},
       Command(Kind::AddLength, Hms(0, 10, 0)),
       false,
       ""},
      {"StartOne", {"--start", "1"}, Command(Kind::Start, {}, {}, 1), false, ""},
      {"StopFive", {"--stop", "5"}, Command(Kind::Stop, {}, {}, 5), false, ""},
      {"StopAll", {"--stop-all"}, Command(Kind::StopAll), false, ""},
      {"List", {"--list"}, Command(Kind::List), false, ""},
      {"BareNumber", {"--add", "5"}, std::nullopt, true, "'5'"},
      {"AddAtWithUnits", {"--add-at", "7h"}, std::nullopt, true, "'7h'"},
      {"AddWithoutValue", {"--add"}, std::nullopt, true, "add"},
      {"AddTwice", {"--add", "5m", "--add", "3m"}, std::nullopt, true, "'--add'"},
      {"ListTwice", {"--list", "--list"}, std::nullopt, true, "'--list'"},
      {"TitleTwice",
       {"--add", "5m", "--title", "a", "--title", "b"},
       std::nullopt,
       true,
       "'--title'"},
      {"TwoCommands", {"--add", "5m", "--list"}, std::nullopt, true, "'--list'"},
      {"TitleAlone", {"--title", "tea"}, std::nullopt, true, "'--title'"},
      {"TitleWithAStart", {"--start", "1", "--title", "tea"}, std::nullopt, true, "'--title'"},
      {"StartZero", {"--start", "0"}, std::nullopt, true, "'0'"},
      {"StartSix", {"--start", "6"}, std::nullopt, true, "'6'"},
      {"StopWord", {"--stop", "one"}, std::nullopt, true, "'one'"},
      {"StartWithSpace", {"--start", " 1"}, std::nullopt, true, "' 1'"},
      {"ExtraArgumentAfterACommand", {"--list", "now"}, std::nullopt, true, "'now'"},
  };
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandParseTest, ::testing::ValuesIn(ParseCases()),
                         [](const ::testing::TestParamInfo<ParseCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tavrin::app::test
