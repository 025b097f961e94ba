// SPDX-License-Identifier: GPL-3.0-or-later
// Reading an open file whole, from its start whatever its offset (which is left alone), in chunks:
// for the bytes a save compares and for the journal of running timers.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace tavrin {

// The whole of fd into bytes; 0, the errno of a failed read, or EFBIG once it holds more than
// maxBytes.
int ReadAll(int fd, std::string& bytes,
            std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

}  // namespace tavrin
