#pragma once
// Reading and writing one save file in the data directory, safely:
// - a missing file is the normal first-run case;
// - a file that exists but cannot be read or does not decode to the expected records is moved
//   aside as NAME.corrupt (never destroyed), with one log line naming it, and the caller keeps
//   its defaults;
// - a save replaces the file atomically (a temporary file in the same directory, then a
//   rename), so a crash mid-save never leaves a torn file;
// - a save that fails leaves the game running; only the first failure is logged, since saves
//   repeat every frame.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "state/SaveCodec.h"

namespace state {

// Larger files are refused unread: a save file is well under a kilobyte.
inline constexpr size_t kMaxSaveFileSize = 1 << 20;

enum class ReadStatus { Missing, Read, Unreadable };

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    Bytes bytes;
    std::string error;   // Unreadable: why
};

ReadResult readSaveFile(const std::string& path);

// Moves `path` to `path + ".corrupt"` and logs one line with the reason.
void setAside(const std::string& path, const std::string& reason);

// The file name without its directory, for messages ("playerInfo.dat").
std::string baseName(const std::string& path);

// Reads and decodes a save file. Empty when the file is missing or was set aside as corrupt.
template <class T>
std::optional<T> loadSaveFile(const std::string& path, Decoded<T> (*decode)(ByteView)) {
    ReadResult r = readSaveFile(path);
    if (r.status == ReadStatus::Missing) return std::nullopt;
    if (r.status == ReadStatus::Unreadable) {
        setAside(path, r.error);
        return std::nullopt;
    }
    Decoded<T> d = decode(r.bytes);
    if (!d) {
        setAside(path, d.error);
        return std::nullopt;
    }
    return std::move(d.value);
}

// Writes save files for one store. It remembers what it last wrote to each path, so a save
// whose bytes did not change, to a file that is still the one it wrote, costs no disk write.
class SaveWriter {
public:
    // True when the file now holds `bytes`.
    bool write(const std::string& path, const Bytes& bytes);
    // Forget what was written (the next write of every path goes to disk).
    void forget() { written_.clear(); }

private:
    struct Stamp {
        uint64_t device = 0;
        uint64_t inode = 0;
        int64_t size = -1;
        int64_t mtimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Written {
        Bytes bytes;
        Stamp stamp;
    };
    static std::optional<Stamp> stampOf(const std::string& path);

    std::unordered_map<std::string, Written> written_;
};

}  // namespace state
