// SPDX-License-Identifier: GPL-3.0-or-later
// The alarm's tests run against a PulseAudio server of their own with a null sink, started here in
// a runtime folder of its own (so two runs side by side never meet, and the desktop's sound server
// is never reached), and a sound theme of the tests whose alarm is a short tone. Without
// pulseaudio installed every test is skipped with a message.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtGlobal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/qt/qt_platform.h"
#include "tests/qt/qt_test_support.h"
#include "tests/qt/sound_server.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void WriteLe(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A theme "freedesktop" in the data folder that comes first, whose alarm is 0.3 s of a tone, so
// that a test hears it end and start again in well under a second.
void WriteTestTheme(const fs::path& dataHome) {
  const fs::path theme = dataHome / "sounds" / "freedesktop";
  fs::create_directories(theme / "stereo");
  std::ofstream(theme / "index.theme")
      << "[Sound Theme]\nName=Tests\nDirectories=stereo\n\n[stereo]\nOutputProfile=stereo\n";
  constexpr std::uint32_t kRate = 44100, kSamples = kRate * 3 / 10;
  std::ofstream wav(theme / "stereo" / "alarm-clock-elapsed.wav", std::ios::binary);
  wav << "RIFF";
  WriteLe(wav, 36 + kSamples * 2, 4);
  wav << "WAVEfmt ";
  WriteLe(wav, 16, 4);
  WriteLe(wav, 1, 2);  // PCM
  WriteLe(wav, 1, 2);  // mono
  WriteLe(wav, kRate, 4);
  WriteLe(wav, kRate * 2, 4);
  WriteLe(wav, 2, 2);
  WriteLe(wav, 16, 2);
  wav << "data";
  WriteLe(wav, kSamples * 2, 4);
  for (std::uint32_t i = 0; i < kSamples; ++i) WriteLe(wav, (i / 50) % 2 ? 0x2000 : 0xe000, 2);
}

class PrivateSoundServer {
 public:
  PrivateSoundServer() {
    char pattern[] = "/tmp/tavrin-sound-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    folder_ = pattern;
    const std::string socket = (folder_ / "native").string();
    pid_ = fork();
    if (pid_ == 0) {
      setenv("HOME", folder_.c_str(), 1);
      setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
      std::freopen("/dev/null", "w", stderr);
      const std::string protocol = "module-native-protocol-unix auth-anonymous=1 socket=" + socket;
      execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
             "--use-pid-file=no", "--disable-shm=yes", "-L", "module-null-sink sink_name=tests",
             "-L", protocol.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
    for (int i = 0; i < 100 && !fs::exists(socket); ++i) std::this_thread::sleep_for(50ms);
    ready_ = fs::exists(socket);
  }
  ~PrivateSoundServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }
  bool Ready() const { return ready_; }
  const fs::path& Folder() const { return folder_; }

 private:
  fs::path folder_;
  pid_t pid_ = -1;
  bool ready_ = false;
};

bool Installed(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  std::unique_ptr<PrivateSoundServer> server;
  if (!Installed("pulseaudio") || !Installed("pactl")) {
    tavrin::qt::test::SetSoundSkipReason(
        "pulseaudio and pactl are not installed (Debian: pulseaudio, pulseaudio-utils): the "
        "alarm's sound tests are skipped");
  } else {
    server = std::make_unique<PrivateSoundServer>();
    if (!server->Ready()) {
      std::fprintf(stderr, "the tests' PulseAudio server did not start\n");
      return 1;
    }
    // The session bus of the desktop is not this test's: no notifications are posted.
    setenv("XDG_RUNTIME_DIR", server->Folder().c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_DATA_HOME", (server->Folder() / "data").c_str(), 1);
    WriteTestTheme(server->Folder() / "data");
  }
  return tavrin::qt::test::RunAllTestsOnQtPlatform(argc, argv);
}
