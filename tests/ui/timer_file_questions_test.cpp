// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window tells and asks about timer.dat besides the save question: a file it could
// not read at start-up, told once the window is shown and asked about before a save replaces it;
// a file changed elsewhere since start-up; a save that may not survive a crash of the machine;
// and quits that come from outside (a signal, the session's logout).
#include <sys/stat.h>

#include "storage/system_calls.h"
#include "storage/system_reason.h"
#include "ui_fixture.h"

namespace tavrin::test {
namespace {

using ::testing::IsEmpty;

constexpr unsigned kWarningOk = MB_OK | MB_ICONEXCLAMATION;
constexpr unsigned kWarningYesNo = MB_YESNO | MB_ICONEXCLAMATION;

class TimerFileQuestionTest : public UiTest {
 protected:
  std::filesystem::path File() const { return cwd.Path() / kTimerFileName; }

  // The records as the editor would leave them after OK.
  void Edit() {
    State().Standard()[1] = InUse(TimerMode::Duration, 180, "abc");
    State().Modified() = 1;
  }
  static std::string EditedBytes() {
    StandardTimers expected;
    expected[1] = InUse(TimerMode::Duration, 180, "abc");
    return FormatTimerFile(expected);
  }

  // Answers the next box after checking its text and its buttons and icon.
  void ExpectBoxOfType(std::string text, unsigned type, int answer) {
    sim.ExpectModal([text = std::move(text), type, answer](SimModal& box) {
      EXPECT_EQ(box.Text(), text);
      EXPECT_EQ(box.Type(), type);
      box.Press(answer);
    });
  }
};

const std::string kOtherBytes = FormatTimerFile(StandardTimers{{InUse(TimerMode::ClockTime, 60)}});

// --- start-up ------------------------------------------------------------------------------------

TEST_F(TimerFileQuestionTest, AFileThatCannotBeReadIsToldOnceTheWindowIsShown) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    std::string reason;  // empty: nothing is told
  };
  const Case cases[] = {
      {"no file", [](const std::filesystem::path&) {}, ""},
      {"a readable file", [](const std::filesystem::path& f) { WriteFileBytes(f, kOtherBytes); },
       ""},
      {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
       SystemReason(EISDIR)},
      {"a pipe", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
       kNotARegularFileReason},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    std::filesystem::remove_all(File(), ignored);
    c.make(File());
    sim.ClearCalls();
    RunMain([&](SimWindow& w) {
      EXPECT_THAT(sim.BoxTexts(), IsEmpty());  // nothing before the window is on screen
      if (!c.reason.empty()) {
        sim.ExpectModal([&](SimModal& box) {
          EXPECT_TRUE(w.IsShown());
          EXPECT_EQ(box.Text(), std::string(texts::kTimerFileUnreadable) + "\n" + File().string() +
                                    "\n" + c.reason);
          EXPECT_EQ(box.Type(), kWarningOk);
          box.Press(IDOK);
        });
      }
      sim.Advance(0);  // the first turn of the window's loop
      EXPECT_FALSE(w.HasTimer(kAfterShownTimer));
      sim.Advance(10'000);  // told once only
      EXPECT_EQ(sim.BoxTexts().size(), c.reason.empty() ? 0u : 1u);
      for (const auto& row : mainids::kMainRows) EXPECT_EQ(w.GetText(row.title), "");
      w.PressEscape();
    });
    EXPECT_EQ(sim.PendingSteps(), 0u);
  }
}

// A folder stood where the file should be at start-up; the user has since put a file there.
class UnreadableAtStartUpTest : public TimerFileQuestionTest {
 protected:
  void QuitAnswering(int saveAnswer, std::optional<int> replaceAnswer) {
    std::filesystem::remove_all(File());
    std::filesystem::create_directory(File());
    RunMain([&](SimWindow& w) {
      std::filesystem::remove(File());
      WriteFileBytes(File(), kOtherBytes);
      Edit();
      ExpectBox(texts::kSaveQuestion, saveAnswer);
      if (replaceAnswer) {
        ExpectBoxOfType(std::string(texts::kReplaceUnreadableQuestion), kWarningYesNo,
                        *replaceAnswer);
      }
      w.Click(mainids::kQuit);
      if (saveAnswer == IDCANCEL) {
        ExpectBox(texts::kSaveQuestion, IDNO);
        w.Click(mainids::kQuit);
      }
    });
    EXPECT_EQ(sim.PendingSteps(), 0u);
  }
};

TEST_F(UnreadableAtStartUpTest, YesToReplacingWritesTheEdits) {
  QuitAnswering(IDYES, IDYES);
  EXPECT_EQ(ReadFileBytes(File()), EditedBytes());
}

TEST_F(UnreadableAtStartUpTest, NoToReplacingWritesNothingAndQuits) {
  QuitAnswering(IDYES, IDNO);
  EXPECT_EQ(ReadFileBytes(File()), kOtherBytes);
}

TEST_F(UnreadableAtStartUpTest, NoOrCancelToSavingAsksNothingMore) {
  QuitAnswering(IDNO, std::nullopt);
  QuitAnswering(IDCANCEL, std::nullopt);
  EXPECT_EQ(ReadFileBytes(File()), kOtherBytes);
}

// --- changed elsewhere ---------------------------------------------------------------------------

TEST_F(TimerFileQuestionTest, AFileChangedElsewhereIsOverwrittenOnlyWhenTheUserAgrees) {
  struct Case {
    const char* name;
    std::string meanwhile;      // what another program leaves in the file
    std::optional<int> answer;  // to the overwrite question; nullopt: not asked
    std::string after;
  };
  const std::string loaded = FormatTimerFile(StandardTimers{});
  const Case cases[] = {
      {"changed, Yes", kOtherBytes, IDYES, EditedBytes()},
      {"changed, No", kOtherBytes, IDNO, kOtherBytes},
      {"the same bytes written back", loaded, std::nullopt, EditedBytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(File(), loaded);
    RunMain([&](SimWindow& w) {
      WriteFileBytes(File(), c.meanwhile);
      Edit();
      ExpectBox(texts::kSaveQuestion, IDYES);
      if (c.answer) {
        ExpectBoxOfType(std::string(texts::kOverwriteChangedQuestion), kWarningYesNo, *c.answer);
      }
      w.Click(mainids::kQuit);
    });
    EXPECT_EQ(sim.PendingSteps(), 0u);
    EXPECT_EQ(ReadFileBytes(File()), c.after);
  }
}

// --- a save the machine may still lose ----------------------------------------------------------

class FolderSyncFails : public SystemCalls {
 public:
  int Fsync(int fd) override {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      errno = EIO;
      return -1;
    }
    return SystemCalls::Fsync(fd);
  }
};

TEST_F(TimerFileQuestionTest, AFolderThatCouldNotBeSyncedIsToldAsWrittenAndTheWindowCloses) {
  FolderSyncFails calls;
  const ScopedSystemCalls installed(calls);
  RunMain([&](SimWindow& w) {
    Edit();
    ExpectBox(texts::kSaveQuestion, IDYES);
    ExpectBoxOfType(std::string(texts::kSavedUnsynced) + "\n" + File().string() + "\n" +
                        cwd.Path().string() + ": " + SystemReason(EIO),
                    kWarningOk, IDOK);
    w.Click(mainids::kQuit);
  });
  EXPECT_EQ(sim.PendingSteps(), 0u);
  EXPECT_EQ(ReadFileBytes(File()), EditedBytes());
}

// --- quits from outside --------------------------------------------------------------------------

TEST_F(TimerFileQuestionTest, AQuitFromOutsideTakesTheCloseBoxsPath) {
  struct Case {
    const char* name;
    bool edited;
    std::optional<int> answer;  // to the save question; nullopt: not asked
    QuitRequestResult result;
    bool saved;
  };
  const Case cases[] = {
      {"no edits", false, std::nullopt, QuitRequestResult::Ending, false},
      {"はい", true, IDYES, QuitRequestResult::Ending, true},
      {"いいえ", true, IDNO, QuitRequestResult::Ending, false},
      {"キャンセル", true, IDCANCEL, QuitRequestResult::Staying, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteTimers(StandardTimers{});
    RunMain([&](SimWindow& w) {
      if (c.edited) Edit();
      if (c.answer) ExpectBox(texts::kSaveQuestion, *c.answer);
      EXPECT_EQ(RequestQuit(), c.result);
      if (c.result == QuitRequestResult::Staying) {
        ExpectBox(texts::kSaveQuestion, IDNO);  // the next quit asks again
        w.Click(mainids::kQuit);
      }
    });
    EXPECT_EQ(sim.PendingSteps(), 0u);
    EXPECT_EQ(ReadFileBytes(File()) == EditedBytes(), c.saved);
  }
}

TEST_F(TimerFileQuestionTest, ASecondQuitFromOutsideOrOneWithoutAWindowEndsAtOnce) {
  EXPECT_EQ(RequestQuit(), QuitRequestResult::EndAtOnce);  // nothing is open to ask
  RunMain([&](SimWindow& w) {
    Edit();
    sim.ExpectModal([](SimModal& box) {
      EXPECT_EQ(RequestQuit(), QuitRequestResult::EndAtOnce);
      box.Press(IDCANCEL);
    });
    EXPECT_EQ(RequestQuit(), QuitRequestResult::Staying);
    ExpectBox(texts::kSaveQuestion, IDNO);
    w.PressEscape();
  });
  EXPECT_EQ(ReadFileBytes(File()), FormatTimerFile(StandardTimers{}));
}

}  // namespace
}  // namespace tavrin::test
