#pragma once
// Looking into a save directory, and mending it, for the save inspection tool: the six files as
// one JSON object; what each file is (missing, good, read with repairs, unusable and what could
// be salvaged from it); the files kept aside as NAME.corrupt*; writing the salvaged records of
// unusable files back as good files; and setting single fields with the game's own ranges.
#include <string>
#include <vector>

#include "platform/Json.h"

namespace state {

struct FileProblem {
    std::string file;     // "playerInfo.dat"
    std::string reason;
};

enum class FileStatus { Missing, Good, Repaired, Unusable };

struct FileReport {
    std::string file;                   // "playerInfo.dat"
    std::string section;                // its JSON key: "player", "option", ...
    FileStatus status = FileStatus::Missing;
    std::string reason;                 // Unusable: why
    std::vector<std::string> repairs;   // Repaired: what was patched
    std::string kept;                   // Unusable: what can be salvaged ("" for nothing)
};

struct DirectoryDump {
    // Keys "player", "option", "cats", "cans", "items", "quests" for the files that decode;
    // a missing file's key is absent.
    plat::Json json;
    std::vector<FileProblem> problems;   // files that exist but do not decode
    std::vector<std::string> missing;    // files that are not there
};

DirectoryDump dumpSaveDirectory(const std::string& dir);
std::vector<FileProblem> checkSaveDirectory(const std::string& dir);

// One report per save file, in the order of kSaveFiles.
std::vector<FileReport> reportSaveDirectory(const std::string& dir);
// The files kept aside (NAME.corrupt, NAME.corrupt.N) in `dir`, sorted, with why each cannot be
// read (or that it now reads).
std::vector<FileProblem> setAsideFiles(const std::string& dir);

// Every unusable file, and every file read only with repairs, is moved aside as NAME.corrupt
// and replaced by a good file (written atomically) of what was read, the rest at the game's
// defaults: a file of which nothing could be read becomes one of defaults alone (a default
// record, an empty list). One line per file touched says what was done; `ok` is false when a
// file could not be written or moved.
struct RecoverResult {
    std::vector<std::string> lines;
    bool ok = true;
};
RecoverResult recoverSaveDirectory(const std::string& dir);

// Sets fields of the records, each "SECTION.FIELD=VALUE" for the player and the options
// ("player.Gold=500", "option.vib=false", "player.coupon.0=true"), "SECTION.INDEX.FIELD=VALUE"
// for the lists ("cats.3.exp=100", "quests.0.step=2") and "items.NAME.FIELD=VALUE" for the
// inventory. Values are checked against the ranges the game keeps; the files must exist and
// decode. Either every assignment is made (each file written atomically) or none: `error`
// says which one failed, and `badAssignment` whether the fault is in an assignment itself
// (not FIELD=VALUE, no such section, record or field, a value the game does not keep) rather
// than in the files (missing, unusable, not written).
struct SetResult {
    std::vector<std::string> lines;   // "player.Gold: 0 -> 500"
    std::string error;
    bool badAssignment = false;
};
SetResult setSaveFields(const std::string& dir, const std::vector<std::string>& assignments);

}  // namespace state
