// SPDX-License-Identifier: GPL-3.0-or-later
// One program per timer.dat, as users meet it: the real program on a private X server and a
// private session bus. A second start on the same file hands over and ends without touching the
// file or the journal; another folder gets a program of its own; a start from the menu meets one
// from a terminal in the same folder; the name of a killed program is taken by the next start;
// two starts at once leave one program.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "tests/app/run_program.h"

namespace tavrin::app::test {
namespace {
namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every file below folder with its contents, to tell whether anything changed there.
std::string Snapshot(const fs::path& folder) {
  std::string all;
  if (!fs::exists(folder)) return all;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    all += entry.path().string() + "\n";
    if (entry.is_regular_file()) all += Contents(entry.path());
  }
  return all;
}

bool WaitFor(const std::function<bool()>& done, milliseconds allowed) {
  const auto end = std::chrono::steady_clock::now() + allowed;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(milliseconds(20));
  }
  return true;
}

class OneProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (xserver_.Display().empty()) GTEST_SKIP() << "no Xvfb";
    ASSERT_FALSE(bus_.Address().empty()) << "no dbus-daemon";
    std::string pattern = (fs::temp_directory_path() / "tavrin-one-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    for (const char* folder : {"a", "b", "home", "data", "state"})
      fs::create_directory(root_ / folder);
    env_ = {{"DISPLAY", xserver_.Display()},
            {"QT_QPA_PLATFORM", "xcb"},
            {"WAYLAND_DISPLAY", ""},
            {"DBUS_SESSION_BUS_ADDRESS", bus_.Address()},
            {"HOME", (root_ / "home").string()},
            {"XDG_DATA_HOME", (root_ / "data").string()},
            {"XDG_STATE_HOME", (root_ / "state").string()},
            {"XDG_ACTIVATION_TOKEN", ""},
            {"DESKTOP_STARTUP_ID", ""}};
  }
  void TearDown() override {
    programs_.clear();
    if (!root_.empty()) fs::remove_all(root_);
  }

  BackgroundProgram& Start(const fs::path& folder, std::vector<std::string> arguments = {}) {
    programs_.push_back(
        std::make_unique<BackgroundProgram>(TAVRIN_BINARY, std::move(arguments), env_, folder));
    return *programs_.back();
  }

  // The program has taken its name once it has written the default timer.dat into its folder,
  // and it is done with its files once it holds its place among the journals.
  void StartAndWait(const fs::path& folder, std::vector<std::string> arguments = {},
                    const fs::path& fileFolder = {}) {
    BackgroundProgram& program = Start(folder, std::move(arguments));
    const fs::path file = (fileFolder.empty() ? folder : fileFolder) / "timer.dat";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(file) && HoldsAJournalPlace(); }, seconds(20)));
    ASSERT_TRUE(program.Running());
  }

  bool HoldsAJournalPlace() const {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root_ / "state" / "tavrin", ec)) {
      if (entry.path().extension() == ".lock") return true;
    }
    return false;
  }

  Outcome SecondStart(const fs::path& folder, std::vector<std::string> arguments = {}) {
    return RunProgram(TAVRIN_BINARY, arguments, env_, folder, seconds(15));
  }

  PrivateXServer xserver_;
  PrivateSessionBus bus_;
  fs::path root_;
  Environment env_;
  std::vector<std::unique_ptr<BackgroundProgram>> programs_;
};

TEST_F(OneProgramTest, ASecondStartOnTheSameFileHandsOverAndTouchesNothing) {
  StartAndWait(root_ / "a");
  const std::string files = Snapshot(root_ / "a") + Snapshot(root_ / "state");
  env_["XDG_ACTIVATION_TOKEN"] = "token-of-the-second-start";

  const Outcome second = SecondStart(root_ / "a");

  EXPECT_EQ(second.exitStatus, 0) << second.err;
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(Snapshot(root_ / "a") + Snapshot(root_ / "state"), files);
  EXPECT_TRUE(programs_.front()->Running());
}

TEST_F(OneProgramTest, AnotherFolderRunsAProgramOfItsOwn) {
  StartAndWait(root_ / "a");
  StartAndWait(root_ / "b");
  EXPECT_TRUE(programs_.front()->Running());
}

TEST_F(OneProgramTest, TheMenusStartAndATerminalInTheSameFolderMeet) {
  const fs::path userData = root_ / "data" / "tavrin";
  StartAndWait(root_ / "a", {"--user-data"}, userData);  // from anywhere: it moves there itself
  EXPECT_EQ(SecondStart(userData).exitStatus, 0);
  EXPECT_EQ(SecondStart(root_ / "b", {"--user-data"}).exitStatus, 0);
  EXPECT_FALSE(fs::exists(root_ / "a" / "timer.dat"));
  EXPECT_FALSE(fs::exists(root_ / "b" / "timer.dat"));
}

TEST_F(OneProgramTest, TheNextStartTakesTheNameOfAKilledProgram) {
  StartAndWait(root_ / "a");
  programs_.front()->Kill();
  BackgroundProgram& next = Start(root_ / "a");
  EXPECT_EQ(next.WaitForExit(seconds(3)), -1) << "it ran instead of handing over";
  ASSERT_TRUE(next.Running());
  EXPECT_EQ(SecondStart(root_ / "a").exitStatus, 0) << "the new one owns the name";
}

TEST_F(OneProgramTest, TwoStartsAtOnceLeaveOneProgram) {
  BackgroundProgram& first = Start(root_ / "a");
  BackgroundProgram& second = Start(root_ / "a");
  ASSERT_TRUE(WaitFor([&] { return !first.Running() || !second.Running(); }, seconds(20)));
  std::this_thread::sleep_for(seconds(1));
  EXPECT_NE(first.Running(), second.Running());
  BackgroundProgram& ended = first.Running() ? second : first;
  EXPECT_EQ(ended.WaitForExit(milliseconds(0)), 0);
}

TEST_F(OneProgramTest, ACommandThatStartsATimerStartsTheProgramFirst) {
  const Outcome add = SecondStart(root_ / "a", {"--add", "5m", "--title", "tea"});
  ASSERT_EQ(add.exitStatus, 0) << add.err;
  EXPECT_EQ(add.out + add.err, "");
  const Outcome list = SecondStart(root_ / "a", {"--list"});
  EXPECT_EQ(list.exitStatus, 0) << list.err;
  EXPECT_EQ(list.out.rfind("simple\t\ttea\t時間\t", 0), 0u) << list.out;
  EXPECT_EQ(SecondStart(root_ / "a").exitStatus, 0) << "the started program owns the name";
  // The program is on its own: the command's end and its pipes did not end it.
  std::this_thread::sleep_for(seconds(1));
  EXPECT_EQ(SecondStart(root_ / "a", {"--list"}).out.rfind("simple\t\ttea\t", 0), 0u);
}

TEST_F(OneProgramTest, CommandsThatStartNothingLeaveAFolderWithoutAProgramAlone) {
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {"--list"}, {"--stop", "1"}, {"--stop-all"}, {"--user-data", "--list"}}) {
    const Outcome outcome = SecondStart(root_ / "a", arguments);
    EXPECT_EQ(outcome.exitStatus, 0) << arguments.front() << outcome.err;
    EXPECT_EQ(outcome.out + outcome.err, "") << arguments.front();
  }
  EXPECT_TRUE(fs::is_empty(root_ / "a"));
  EXPECT_TRUE(fs::is_empty(root_ / "data"));
  EXPECT_TRUE(fs::is_empty(root_ / "state"));
}

TEST_F(OneProgramTest, ARefusalIsSaidOnTheCommandLineWithThePanelsMessage) {
  StartAndWait(root_ / "a");
  const Outcome start = SecondStart(root_ / "a", {"--start", "1"});
  EXPECT_EQ(start.exitStatus, 1);
  EXPECT_EQ(start.err, "タイマー情報が入力されておりません。\n");
  const Outcome add = SecondStart(root_ / "a", {"--add", "0:99:00"});
  EXPECT_EQ(add.exitStatus, 1);
  EXPECT_EQ(add.err,
            "入力された値がおかしいです。\n1つの入力欄が23時間、59分、59秒を超えている可能性があり"
            "ます。\n");
  EXPECT_EQ(SecondStart(root_ / "a", {"--list"}).out, "");
}

}  // namespace
}  // namespace tavrin::app::test
