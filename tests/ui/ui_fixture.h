// SPDX-License-Identifier: GPL-3.0-or-later
// What every ui test needs: a fresh simulated backend, a temporary current folder for timer.dat,
// the main window run as the program runs it, and a look at the state a user cannot see.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "platform/app.h"
#include "platform/sim/sim_platform.h"
#include "platform/sim/sim_window.h"
#include "resources/resource_ids.h"
#include "storage/timer_file.h"
#include "ui/texts.h"
#include "ui/timer_dlg.h"

namespace tavrin {

// The main window's fields, for assertions on what the screen does not show.
class CTimerDlgTestAccess {
 public:
  explicit CTimerDlgTestAccess(CTimerDlg& dialog) : d_(dialog) {}
  StandardTimers& Standard() { return d_.m_standard; }
  SimpleTimers& Simple() { return d_.m_simple; }
  std::int32_t& SimpleCount() { return d_.m_simpleCount; }
  Flag& EntryComplete() { return d_.m_entryComplete; }
  Flag& Alerting() { return d_.m_alerting; }
  Flag& FlashOn() { return d_.m_flashOn; }
  Flag& StatusShown() { return d_.m_statusShown; }
  Flag& Modified() { return d_.m_modified; }
  std::string& DataFilePath() { return d_.m_dataFilePath; }
  LoadResult& DataFileLoad() { return d_.m_dataFileLoad; }
  int EntryChangesSeen() const { return d_.m_entryChanges.Seen(); }
  CTimerDlg& Window() { return d_; }
  // Waits until the journal's thread has written what it was given.
  void FlushJournal() {
    if (d_.m_journalWriter) d_.m_journalWriter->Flush();
  }

 private:
  CTimerDlg& d_;
};

namespace test {

using namespace platform;
using sim::SimModal;
using sim::SimWindow;
using ::testing::ElementsAre;

// A fresh empty folder, removed at the end; under base when given.
inline std::filesystem::path MakeTempFolder(const std::filesystem::path& base) {
  std::string pattern = (base / "tavrin-ui-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

// The folder for the journal of running timers, in memory where the machine has a place for
// that: the journal's durable save syncs the disk on every start and stop, and the long ui runs
// start and stop thousands of timers.
class TempStateFolder {
 public:
  TempStateFolder() {
    const std::filesystem::path memory = "/dev/shm";
    std::error_code ec;
    if (std::filesystem::is_directory(memory, ec)) dir_ = MakeTempFolder(memory);
    if (dir_.empty()) dir_ = MakeTempFolder(std::filesystem::temp_directory_path());
  }
  ~TempStateFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  const std::filesystem::path& Path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// Runs the test in a fresh empty folder and goes back afterwards.
class TempCwd {
 public:
  TempCwd() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-ui-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  ~TempCwd() {
    std::filesystem::current_path(old_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  const std::filesystem::path& Path() const { return dir_; }

 private:
  std::filesystem::path dir_, old_;
};

inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A standard timer in use, as the editor would store it.
inline StandardTimer InUse(TimerMode mode, std::int32_t setting, std::string_view utf8Title = "") {
  StandardTimer t;
  t.inUse = 1;
  t.mode = mode;
  t.setting = setting;
  t.title = *Cp932Text::FromUtf8(utf8Title);
  return t;
}

class UiTest : public ::testing::Test {
 protected:
  using Step = std::function<void(SimWindow&)>;

  UiTest() {
    InstallPlatform(&sim);
    // The journal of running timers goes to the test's folder, never the user's.
    setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
  }
  ~UiTest() override { InstallPlatform(nullptr); }

  // Writes timer.dat in the test's folder with these records (others not in use).
  void WriteTimers(const StandardTimers& records) {
    ASSERT_TRUE(SaveTimerFile(records, cwd.Path() / kTimerFileName).ok());
  }

  // Runs the program as it starts: the main window modally, with step as the user's part while
  // it is open. Returns the program's exit status.
  int RunMain(Step step) {
    sim.ExpectModal([step = std::move(step)](SimModal& m) { step(m.Window()); });
    return RunApplication(app_);
  }

  // The main window while RunMain runs.
  CTimerDlgTestAccess State() { return CTimerDlgTestAccess(*app_.dialog); }

  // Waits for the journal's thread of the last window, if there was one, to write what it has.
  void FlushJournal() {
    if (app_.dialog) State().FlushJournal();
  }

  // Answers the next box with result, after checking its text.
  void ExpectBox(std::string_view text, int result = IDOK) {
    sim.ExpectModal([text = std::string(text), result](SimModal& box) {
      EXPECT_EQ(box.Text(), text);
      box.Press(result);
    });
  }

  // Answers every one of the next n boxes with OK.
  void AcceptBoxes(int n) {
    for (int i = 0; i < n; ++i) sim.AnswerNextBox(IDOK);
  }

  TempCwd cwd;
  TempStateFolder state;
  sim::SimPlatform sim;

 private:
  // The application object of the program, keeping the window reachable for State().
  class App : public CWinApp {
   public:
    bool InitInstance() override {
      dialog = std::make_unique<CTimerDlg>();
      m_pMainWnd = dialog.get();
      dialog->DoModal();
      m_pMainWnd = nullptr;
      return false;
    }
    std::unique_ptr<CTimerDlg> dialog;
  };
  App app_;
};

namespace mainids = ids::main;

}  // namespace test
}  // namespace tavrin
