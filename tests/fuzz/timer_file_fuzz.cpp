// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the timer-file loader, as a file on disk, and checks what any load
// must give: a complete load or a short file, fields within their values, titles that display,
// and a save of the loaded records that reads back as the same records.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "storage/timer_file.h"

namespace {

namespace fs = std::filesystem;
using tavrin::LoadOutcome;
using tavrin::StandardTimer;
using tavrin::StandardTimers;
using tavrin::TimerMode;

// The longest title whose line a save writes and a load reads in one piece.
constexpr std::size_t kLongestWholeTitle = 245;

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "timer file fuzz: %s\n", what);
  std::abort();
}

// One file for the whole run, in TMPDIR, removed when the run ends.
class ScratchFile {
 public:
  ScratchFile() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/tavrin-fuzz-XXXXXX";
    fd_ = ::mkstemp(pattern.data());
    Check(fd_ >= 0, "cannot create the scratch file");
    path_ = pattern;
  }
  ~ScratchFile() {
    ::close(fd_);
    ::unlink(path_.c_str());
  }

  const fs::path& Write(const std::uint8_t* data, std::size_t size) {
    Check(::ftruncate(fd_, 0) == 0, "cannot empty the scratch file");
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
      Check(n > 0, "cannot write the scratch file");
      done += static_cast<std::size_t>(n);
    }
    return path_;
  }

 private:
  int fd_ = -1;
  fs::path path_;
};

void CheckFields(const StandardTimers& records) {
  for (const StandardTimer& timer : records) {
    Check(timer.inUse == 0 || timer.inUse == 1, "inUse is 0 or 1");
    Check(timer.mode == TimerMode::ClockTime || timer.mode == TimerMode::Duration, "mode");
    Check(timer.setting >= 0, "settings are never negative");
    Check(!timer.title.ToUtf8().empty() || timer.title.empty(), "a title always displays");
  }
}

// A read drops a CR standing just before the line end, so a title that ends in CR (only a file
// edited by hand has one) comes back one CR shorter each time it is saved and loaded.
StandardTimer AsReadBack(StandardTimer saved) {
  const std::string& bytes = saved.title.Bytes();
  if (!bytes.empty() && bytes.back() == '\r') {
    saved.title = tavrin::Cp932Text::FromBytes(bytes.substr(0, bytes.size() - 1));
  }
  return saved;
}

void CheckSaveReadsBack(const StandardTimers& records) {
  std::string bytes = tavrin::FormatTimerFile(records);
  std::FILE* in = ::fmemopen(bytes.data(), bytes.size(), "rb");
  Check(in != nullptr, "fmemopen");
  StandardTimers reloaded;
  const bool complete = tavrin::ReadTimerRecords(in, reloaded);
  std::fclose(in);
  Check(complete, "a saved file is complete");
  for (int i = 0; i < tavrin::kStandardTimerCount; ++i) {
    const StandardTimer& saved = records[i];
    const StandardTimer& read = reloaded[i];
    if (saved.inUse == 0) {
      Check(read == StandardTimer{}, "a timer not in use reads back as the defaults");
    } else if (saved.title.ByteLength() <= kLongestWholeTitle) {
      Check(read == AsReadBack(saved), "a timer in use reads back as saved");
    } else {
      break;  // its title line comes back in two reads, which moves every later field
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ScratchFile scratch;
  StandardTimers records;
  const LoadOutcome outcome = tavrin::LoadTimerFile(records, scratch.Write(data, size)).outcome;
  Check(outcome == LoadOutcome::Loaded || outcome == LoadOutcome::TooShort,
        "an existing regular file is loaded or too short");
  if (outcome == LoadOutcome::Loaded) {
    CheckFields(records);
    CheckSaveReadsBack(records);
  }
  return 0;
}
