// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own folders under the user's XDG base folders (data, state), and how they are
// made: only their owner may open them. What goes into them is their users' business.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tavrin {

inline constexpr char kProgramFolderName[] = "tavrin";

// <xdgValue>/tavrin, or <home>/<underHome>/tavrin when xdgValue is unset, empty or relative (as
// the XDG base directory rules say); nullopt when neither gives an absolute path. Either value may
// be null.
std::optional<std::filesystem::path> XdgProgramFolder(const char* xdgValue, const char* home,
                                                      const std::filesystem::path& underHome);

// Creates folder and any missing parents with mode 0700 (an existing folder is used as it is);
// true when it is a folder after. On failure, reason (when given) says which folder and why.
bool MakePrivateFolder(const std::filesystem::path& folder, std::string* reason = nullptr);

}  // namespace tavrin
