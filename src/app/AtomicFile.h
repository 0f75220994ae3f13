#pragma once
// Small files of the desktop's services clients beside the saves (an account, a queue, a
// remembered board): read whole with a size bound, written whole through a temporary file and a
// rename, so a crash leaves the old file or the new one, never half of one. Neither logs: the
// online client's worker thread uses them, and its log lines go through the main thread.
#include <sys/types.h>

#include <optional>
#include <string>

namespace atomicfile {

// The file's text; empty when it is missing, unreadable or larger than `maxBytes`.
std::optional<std::string> read(const std::string& path, size_t maxBytes);

// Writes `text` as the file, created with `mode` from the start (a token file is never readable
// by others, not even for a moment).
bool write(const std::string& path, const std::string& text, mode_t mode = 0644);

}  // namespace atomicfile
