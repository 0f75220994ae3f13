#pragma once
// The six save files of a data directory as the hardening runs see them: read, decoded with the
// game's own codec, and as the JSON sections that the driver's dump prints for the live records.
#include <array>
#include <string>

#include "platform/Json.h"
#include "state/SaveCodec.h"

namespace hardening {

struct FileState {
    std::string file;         // "playerInfo.dat"
    std::string section;      // the dump's key: "player", "option", "cats", "cans", "items", "quests"
    bool exists = false;
    state::Bytes bytes;
    bool decodes = false;
    std::string error;        // why it does not decode
    plat::Json json;          // the decoded records, when it decodes
    plat::Json salvaged;      // what was salvaged, when it does not decode (null: nothing)
};

using SaveSet = std::array<FileState, 6>;   // in the order of state::kSaveFiles

// Decodes `bytes` as the file kSaveFiles[index] into `out`.
void decodeInto(size_t index, const state::Bytes& bytes, FileState& out);
SaveSet readSaveSet(const std::string& dir);

// The bytes of each of the six files for a lived-in profile (every record away from its
// default), and for the defaults of a first start.
std::array<state::Bytes, 6> livedInFiles();
std::array<state::Bytes, 6> firstStartFiles();
void writeFiles(const std::string& dir, const std::array<state::Bytes, 6>& files);

state::Bytes readBytes(const std::string& path);
void writeBytes(const std::string& path, const state::Bytes& bytes);
// A new, empty directory of this process's own under the test temporary directory (several
// checkouts on one machine may run these tests at once), removed when it goes out of scope
// unless the test failed, so that what went wrong can be looked at.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
std::string hex(const state::Bytes& bytes, size_t limit = 4096);

}  // namespace hardening
