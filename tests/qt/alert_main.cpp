// SPDX-License-Identifier: GPL-3.0-or-later
// The expiry alert's tests run on a session bus of their own, started here before the
// QApplication and ended after it, so they never meet the desktop's notification service. The bus
// reads no service folder: a notification daemon the machine has installed is never started on it.
#include <gtest/gtest.h>
#include <signal.h>

#include <QtGlobal>
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/qt/qt_platform.h"
#include "tests/qt/qt_test_support.h"

namespace {

// dbus-daemon prints its address and its pid, one a line, and leaves.
struct PrivateBus {
  PrivateBus() {
    const std::string command = std::string("dbus-daemon --config-file='") +
                                TAVRIN_TEST_BUS_CONFIG + "' --fork --print-address=1 --print-pid=1";
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) return;
    char line[512];
    if (std::fgets(line, sizeof line, out) != nullptr) address = line;
    if (std::fgets(line, sizeof line, out) != nullptr) pid = std::atoi(line);
    pclose(out);
    while (!address.empty() && (address.back() == '\n' || address.back() == '\r')) {
      address.pop_back();
    }
  }
  ~PrivateBus() {
    if (pid > 0) kill(pid, SIGTERM);
  }
  std::string address;
  pid_t pid = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  PrivateBus bus;
  if (bus.address.empty()) {
    std::fprintf(stderr, "dbus-daemon could not be started\n");
    return 1;
  }
  qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.c_str());
  return tavrin::qt::test::RunAllTestsOnQtPlatform(argc, argv);
}
