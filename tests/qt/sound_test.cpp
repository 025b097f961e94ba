// SPDX-License-Identifier: GPL-3.0-or-later
// The alarm on a real sound server (the tests' own PulseAudio with a null sink): an event sound
// labelled as Tavrin's, played again after it ends while an alert box is open, gone within
// 200 ms of the last box's close, and silent after its time limit.
#include <gtest/gtest.h>
#include <stdio.h>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QPointer>
#include <chrono>
#include <set>

#include "platform/qt/alert_sound.h"
#include "tests/qt/qt_test_support.h"
#include "tests/qt/sound_server.h"

namespace tavrin::qt::test {
namespace {

std::string& SkipReason() {
  static std::string reason;
  return reason;
}

// The value of `key = "value"` on a line of pactl's listing, or nothing.
std::string PropertyOf(const std::string& line, const std::string& key) {
  const std::string start = key + " = \"";
  const std::size_t at = line.find(start);
  if (at == std::string::npos) return {};
  const std::size_t from = at + start.size();
  return line.substr(from, line.rfind('"') - from);
}

class AlarmSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SoundSkipReason().empty()) GTEST_SKIP() << SoundSkipReason();
    ASSERT_TRUE(SpinUntil([] { return SinkInputs().empty(); }));  // nothing left from before
  }

  static void PressOk(QWidget* box) { BoxButton(box, QStringLiteral("OK"))->click(); }
};

TEST_F(AlarmSoundTest, RingsAsTavrinsEventSoundAgainAndAgainUntilTheBoxCloses) {
  std::vector<SinkInput> first;
  std::set<int> streams;
  QElapsedTimer clock;
  // Every check inside the box is an EXPECT: the box must close whatever they find.
  WhenModalOpens([&](QWidget* box) {
    EXPECT_TRUE(SpinUntil([&] {
      first = SinkInputs();
      return !first.empty();
    }));
    // Played to its end and started again: a new stream after the first has gone.
    EXPECT_TRUE(SpinUntil([&] {
      for (const SinkInput& s : SinkInputs()) streams.insert(s.index);
      return streams.size() >= 3;
    }));
    EXPECT_TRUE(SpinUntil([&] { return !SinkInputs().empty(); }));  // in the middle of a sound
    clock.start();
    PressOk(box);
  });
  Platform().AlertBox(nullptr, "本文", "tavrin", {"茶", "本文"});
  while (!SinkInputs().empty() && clock.elapsed() < 2000) {
  }
  const qint64 goneAfterMs = clock.elapsed();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].mediaRole, "event");
  EXPECT_EQ(first[0].applicationName, "Tavrin");
  EXPECT_EQ(first[0].iconName, "tavrin");
  EXPECT_GE(streams.size(), 3u);
  EXPECT_LE(goneAfterMs, 200);
}

TEST_F(AlarmSoundTest, NestedBoxesShareOneRingingThatEndsWithTheLast) {
  WhenModalOpens([&](QWidget* outer) {
    EXPECT_TRUE(SpinUntil([] { return !SinkInputs().empty(); }));
    WhenModalOpens([&](QWidget* inner) {
      for (int i = 0; i < 20; ++i) {
        EXPECT_LE(SinkInputs().size(), 1u);  // never two sounds at once
        SpinFor(std::chrono::milliseconds(50));
      }
      PressOk(inner);
    });
    Platform().AlertBox(nullptr, "内", "tavrin", {"内", "本文"});
    EXPECT_TRUE(SpinUntil([] { return !SinkInputs().empty(); }));  // the outer one still rings
    PressOk(outer);
  });
  Platform().AlertBox(nullptr, "外", "tavrin", {"外", "本文"});
  EXPECT_TRUE(SpinUntil([] { return SinkInputs().empty(); }, std::chrono::milliseconds(500)));
}

TEST_F(AlarmSoundTest, StopsByItselfAtItsTimeLimit) {
  using namespace std::chrono_literals;
  AlertSound sound(1500ms, 200ms);
  sound.Ring("");
  ASSERT_TRUE(SpinUntil([] { return !SinkInputs().empty(); }));
  SpinFor(1600ms);
  EXPECT_TRUE(SpinUntil([] { return SinkInputs().empty(); }, 300ms));
  bool heardAgain = false;
  for (int i = 0; i < 20 && !heardAgain; ++i) {
    heardAgain = !SinkInputs().empty();
    SpinFor(50ms);
  }
  EXPECT_FALSE(heardAgain);
}

}  // namespace

void SetSoundSkipReason(std::string reason) { SkipReason() = std::move(reason); }
const std::string& SoundSkipReason() { return SkipReason(); }

std::vector<SinkInput> SinkInputs() {
  std::vector<SinkInput> inputs;
  // pactl's headings are translated; the tests run in other languages too.
  FILE* out = popen("LC_ALL=C pactl list sink-inputs 2>/dev/null", "r");
  if (out == nullptr) return inputs;
  char buffer[1024];
  while (std::fgets(buffer, sizeof buffer, out) != nullptr) {
    const std::string line(buffer);
    if (line.rfind("Sink Input #", 0) == 0) {
      inputs.push_back({std::atoi(line.c_str() + 12), "", "", ""});
    } else if (!inputs.empty()) {
      if (std::string v = PropertyOf(line, "media.role"); !v.empty()) inputs.back().mediaRole = v;
      if (std::string v = PropertyOf(line, "application.name"); !v.empty()) {
        inputs.back().applicationName = v;
      }
      if (std::string v = PropertyOf(line, "application.icon_name"); !v.empty()) {
        inputs.back().iconName = v;
      }
    }
  }
  pclose(out);
  return inputs;
}

}  // namespace tavrin::qt::test
