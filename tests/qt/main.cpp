// SPDX-License-Identifier: GPL-3.0-or-later
// One QApplication for the whole run, owned by the Qt backend under test, on the offscreen
// platform unless the caller chose another.
#include <gtest/gtest.h>

#include <QtGlobal>

#include "platform/icon_resources.h"
#include "platform/platform.h"
#include "platform/qt/qt_platform.h"
#include "resources/icons.h"
#include "tests/qt/qt_test_support.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef TAVRIN_TEST_SCALE_FACTOR
  qputenv("QT_SCALE_FACTOR", TAVRIN_TEST_SCALE_FACTOR);  // the binary of the scale tests
#endif
  ::testing::InitGoogleTest(&argc, argv);
  tavrin::qt::QtPlatform platform(argc, argv);
  tavrin::platform::InstallPlatform(&platform);
  tavrin::platform::InstallIconResources(tavrin::resources::IconResources());
  tavrin::qt::test::SetPlatform(&platform);
  const int status = RUN_ALL_TESTS();
  tavrin::platform::InstallPlatform(nullptr);
  return status;
}
