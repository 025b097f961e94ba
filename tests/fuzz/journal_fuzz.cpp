// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the reader of the journal of running timers, as bytes and as the
// journal on disk, and checks what any read must give: a journal whose every field is one the
// panels could have set, that the writer's bytes read back as the same journal, and that the read
// from disk agrees with the parse (or sets the file aside).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/time_arithmetic.h"
#include "storage/run_journal.h"

namespace {

namespace fs = std::filesystem;
using tavrin::Journal;
using tavrin::JournalEntry;
using tavrin::RunJournal;

constexpr char kTimerDat[] = "/home/user/timer.dat";
constexpr std::int64_t kNow = 1'797'000'000'000;

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "journal fuzz: %s\n", what);
  std::abort();
}

// One journal folder for the whole run, in TMPDIR, removed when the run ends.
class ScratchJournal {
 public:
  ScratchJournal() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/tavrin-fuzz-XXXXXX";
    Check(::mkdtemp(pattern.data()) != nullptr, "cannot create the scratch folder");
    folder_ = pattern;
    journal_ = RunJournal::Open(kTimerDat, folder_ / "tavrin");
    Check(journal_.has_value(), "cannot open the scratch journal");
  }
  ~ScratchJournal() {
    journal_.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  RunJournal::ReadResult Read(const std::uint8_t* data, std::size_t size) {
    {
      std::ofstream out(journal_->Path(), std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
      Check(out.good(), "cannot write the scratch journal");
    }
    RunJournal::ReadResult read = journal_->Read(kNow);
    if (!read.setAsidePath.empty()) ::unlink(read.setAsidePath.c_str());
    ::unlink(journal_->Path().c_str());
    return read;
  }

 private:
  fs::path folder_;
  std::optional<RunJournal> journal_;
};

void CheckFields(const Journal& journal) {
  for (const JournalEntry& e : journal.entries) {
    Check(e.setting >= 0 && e.setting < tavrin::kSecondsPerDay, "settings lie within a day");
    Check(e.runLength >= 0 && e.runLength <= tavrin::kSecondsPerDay, "runs last a day at most");
    Check(e.dueUtcMs <= kNow + 2 * tavrin::kMsPerDay, "nothing is due further ahead than a run");
    Check(e.targetLocalMs <= kNow + 2 * tavrin::kMsPerDay, "no target lies further ahead");
    Check(e.dueBootMs >= 0, "boot instants are never negative");
    Check(e.title.ByteLength() <= tavrin::kLongestJournalTitleBytes, "titles fit the fields");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ScratchJournal scratch;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string reason;
  const std::optional<Journal> parsed = tavrin::ParseJournal(bytes, kTimerDat, kNow, &reason);
  if (parsed) {
    CheckFields(*parsed);
    const std::optional<Journal> again =
        tavrin::ParseJournal(tavrin::FormatJournal(*parsed, kTimerDat), kTimerDat, kNow, nullptr);
    Check(again == parsed, "a journal written again reads back the same");
  } else {
    Check(!reason.empty(), "a refused journal says why");
  }
  const RunJournal::ReadResult read = scratch.Read(data, size);
  if (parsed) {
    Check(read.outcome == RunJournal::ReadOutcome::Read && read.journal == *parsed,
          "the journal on disk reads as its bytes parse");
  } else {
    Check(read.outcome == RunJournal::ReadOutcome::SetAside, "a refused journal is set aside");
  }
  return 0;
}
