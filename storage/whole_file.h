// SPDX-License-Identifier: GPL-3.0-or-later
// Reading an open file whole, from its start whatever its offset (which is left alone), in
// chunks: for the digest of a file and for the bytes a save compares.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tavrin {

// Hands each chunk of fd, in order, to take; 0 at the end, or the errno of a failed read.
int ReadFromStart(int fd, const std::function<void(std::string_view)>& take);

// The whole of fd into bytes; 0 or the errno of the read.
int ReadAll(int fd, std::string& bytes);

}  // namespace tavrin
