// SPDX-License-Identifier: GPL-3.0-or-later
// The system's reason for an error number, as the failure messages show it: in the user's
// language where the system has a translation (the locale the environment names), in English
// where it has none or where that locale does not write UTF-8.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavrin {

std::string SystemReason(int error);

// "path: reason", the form every failure message about a file gives.
std::string PathReason(const std::filesystem::path& path, int error);
std::string PathReason(const std::filesystem::path& path, std::string_view reason);

}  // namespace tavrin
