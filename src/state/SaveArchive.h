#pragma once
// A profile as one file: the save files in a tar archive (POSIX ustar), so that a profile moves
// between the desktop and the browser, and the desktop side needs nothing but `tar`:
//   tar -cf profile.tar -C ~/.local/share/catcounter playerInfo.dat optionInfo.dat ...
// The reader trusts nothing: every header's checksum and size are checked against the input,
// only the six save-file names are taken (each once), and every file taken must decode with
// the save codec before the archive is accepted; nothing is written here.
#include <string>
#include <vector>

#include "state/SaveCodec.h"

namespace state {

struct ArchiveFile {
    std::string name;   // "playerInfo.dat": the save file's name without the directory
    Bytes bytes;
};

// The files as a ustar archive, in the order given.
Bytes packSaveArchive(const std::vector<ArchiveFile>& files);

struct UnpackedArchive {
    std::vector<ArchiveFile> files;   // in the order of kSaveFiles; empty when refused
    std::string error;                // why it was refused (for the player), empty when accepted
    bool ok() const { return error.empty(); }
};

// Accepts an archive holding at least playerInfo.dat and any of the other five save files,
// each of which decodes; entries with other names (folders, a system's own metadata files) are
// passed over. Refuses anything else with a message.
UnpackedArchive unpackSaveArchive(ByteView archive);

// The archive's largest accepted input and file (far above any real profile).
inline constexpr size_t kMaxArchiveBytes = 8u << 20;
inline constexpr size_t kMaxArchivedFileBytes = 2u << 20;

}  // namespace state
