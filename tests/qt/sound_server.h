// SPDX-License-Identifier: GPL-3.0-or-later
// What the alarm's tests know of their sound server: why they are skipped, when they are, and
// the streams playing on it as pactl lists them.
#pragma once

#include <string>
#include <vector>

namespace tavrin::qt::test {

void SetSoundSkipReason(std::string reason);
const std::string& SoundSkipReason();  // empty: the server runs

struct SinkInput {
  int index = -1;
  std::string mediaRole, applicationName, iconName;
};
std::vector<SinkInput> SinkInputs();

}  // namespace tavrin::qt::test
