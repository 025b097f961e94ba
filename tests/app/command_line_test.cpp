// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line, run as a user runs it: each option with and without a display, its
// exit status, what goes to which stream, and that no window opens (the program ends by itself)
// and no timer.dat or data folder appears.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/run_program.h"

namespace tavrin::app::test {
namespace {
namespace fs = std::filesystem;
using std::chrono::seconds;

// Runs the built program once for each CommandCase and checks its exit status, its two output
// streams and the folders it could have written to. Cases() builds the table, mostly as pairs of
// one command line without a display and on X11. The single test body turns a row into an
// environment and a Scratch folder, calls RunProgram and compares the Outcome. The X server is
// shared by the whole run: XServerEnvironment creates it before the tests and publishes it through
// g_xserver, which the X11 cases read.
enum class Display { None, X11 };
enum class Stream { Out, Err };

struct CommandCase {
  const char* name;
  std::vector<std::string> arguments;
  Display display;
  int exitStatus;
  Stream speaksOn;       // the stream with the text; the other stays empty
  const char* mustHold;  // a piece of that text
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CommandCase; failures then show the case's name instead of raw bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

// Not owning: the server belongs to XServerEnvironment, and this is null before SetUp and after
// TearDown.
PrivateXServer* g_xserver = nullptr;

class XServerEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { g_xserver = (server_ = std::make_unique<PrivateXServer>()).get(); }
  void TearDown() override {
    g_xserver = nullptr;
    server_.reset();
  }

 private:
  std::unique_ptr<PrivateXServer> server_;
};

// Initialised before main, so the environment is registered before the tests run. GoogleTest takes
// ownership and deletes it, so nothing here may.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new XServerEnvironment);

// A fresh current folder, home and XDG_DATA_HOME for each run, removed afterwards.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "tavrin-cli-XXXXXX").string();
    // mkdtemp replaces the X's in place, which is why the pattern is a modifiable string.
    root_ = ::mkdtemp(pattern.data());
    fs::create_directory(Work());
    fs::create_directory(Home());
  }
  ~Scratch() { fs::remove_all(root_); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  fs::path Work() const { return root_ / "work"; }
  fs::path Home() const { return root_ / "home"; }
  // Unlike the other two, this folder is not created: the test expects it to be still missing
  // after the run.
  fs::path DataHome() const { return root_ / "data"; }

 private:
  fs::path root_;
};

class CommandLineTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineTest, EndsAtOnceWithoutTouchingTimerDat) {
  const CommandCase& c = GetParam();
  Environment env{{"HOME", ""},
                  {"XDG_DATA_HOME", ""},
                  {"DISPLAY", ""},
                  {"WAYLAND_DISPLAY", ""},
                  {"QT_QPA_PLATFORM", ""},
                  // No session bus: nothing runs to hand over to, and nothing is started.
                  {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tavrin-test-bus"}};
  if (c.display == Display::X11) {
    // A pointer alone does not mean there is a display, so an empty name is checked too; the case
    // is then skipped rather than failed.
    if (g_xserver == nullptr || g_xserver->Display().empty()) GTEST_SKIP() << "no Xvfb";
    env["DISPLAY"] = g_xserver->Display();
    env["QT_QPA_PLATFORM"] = "xcb";
  }
  Scratch scratch;
  env["HOME"] = scratch.Home().string();
  env["XDG_DATA_HOME"] = scratch.DataHome().string();

  const Outcome outcome = RunProgram(TAVRIN_BINARY, c.arguments, env, scratch.Work(), seconds(10));

  EXPECT_EQ(outcome.exitStatus, c.exitStatus) << "-1: still running (a window?)\n" << outcome.err;
  const std::string& spoken = c.speaksOn == Stream::Out ? outcome.out : outcome.err;
  const std::string& silent = c.speaksOn == Stream::Out ? outcome.err : outcome.out;
  EXPECT_NE(spoken.find(c.mustHold), std::string::npos) << spoken;
  EXPECT_EQ(silent, "");
  EXPECT_TRUE(fs::is_empty(scratch.Work()));
  EXPECT_TRUE(fs::is_empty(scratch.Home()));
  EXPECT_FALSE(fs::exists(scratch.DataHome()));
}

// The cases keep pointers into this string, so it has to outlive them and stay unmodified; a local
// in Cases() would leave them dangling.
const std::string kVersionLine = std::string("tavrin ") + TAVRIN_VERSION + "\n";
constexpr char kUsage[] = "[オプション]";
constexpr char kNoBus[] = "セッションバスに接続できない";
constexpr char kNoDisplay[] = "ディスプレイを開くことができませんでした。";

std::vector<CommandCase> Cases() {
  std::vector<CommandCase> cases;
  for (Display display : {Display::None, Display::X11}) {
    const bool x = display == Display::X11;
    auto add = [&](const char* none, const char* x11, std::vector<std::string> args, int status,
                   Stream stream, const char* text) {
      // Each call adds one row for the display of the current round, so both names are given at
      // once and the flag picks one.
      cases.push_back({x ? x11 : none, std::move(args), display, status, stream, text});
    };
    add("HelpWithoutDisplay", "HelpOnX11", {"--help"}, 0, Stream::Out, "--user-data");
    add("ShortHelpWithoutDisplay", "ShortHelpOnX11", {"-h"}, 0, Stream::Out, kUsage);
    add("VersionWithoutDisplay", "VersionOnX11", {"--version"}, 0, Stream::Out,
        kVersionLine.c_str());
    add("ShortVersionWithoutDisplay", "ShortVersionOnX11", {"-v"}, 0, Stream::Out,
        kVersionLine.c_str());
    add("VersionWithTheLauncherOptionWithoutDisplay", "VersionWithTheLauncherOptionOnX11",
        {"--user-data", "--version"}, 0, Stream::Out, kVersionLine.c_str());
    add("UnknownOptionWithoutDisplay", "UnknownOptionOnX11", {"--bogus"}, 2, Stream::Err,
        "'bogus'");
    // The later "--help" must not win: an unknown option still means status 2 and the usage on the
    // error stream.
    add("UnknownOptionShowsTheUsageWithoutDisplay", "UnknownOptionShowsTheUsageOnX11",
        {"--user-data", "--bogus", "--help"}, 2, Stream::Err, kUsage);
    add("ExtraArgumentWithoutDisplay", "ExtraArgumentOnX11", {"timer.dat"}, 2, Stream::Err,
        "'timer.dat'");
    add("BadLengthWithoutDisplay", "BadLengthOnX11", {"--add", "5"}, 2, Stream::Err, "'5'");
    // The same option as above with a length that is accepted, so the run gets as far as the bus
    // and is expected to end with 1 instead of 2.
    add("CommandWithoutBusWithoutDisplay", "CommandWithoutBusOnX11", {"--add", "5m"}, 1,
        Stream::Err, kNoBus);
    add("ListWithoutBusWithoutDisplay", "ListWithoutBusOnX11", {"--list"}, 1, Stream::Err, kNoBus);
  }
  // The window itself cannot open: the user reads why in the program's words.
  for (const char* launcher : {"", "--user-data"}) {
    std::vector<std::string> args;
    // The empty entry stands for a start with no arguments, not for one empty argument.
    if (*launcher != '\0') args.push_back(launcher);
    cases.push_back({*launcher != '\0' ? "LauncherStartWithoutDisplay" : "StartWithoutDisplay",
                     args, Display::None, 1, Stream::Err, kNoDisplay});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<CommandCase>& info) {
                           // The name becomes part of the test's name, so it must be unique in the
                           // table and hold only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tavrin::app::test
