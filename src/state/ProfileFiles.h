#pragma once
// The profile's six save files as a set, for moving it between devices: read from a data
// directory, summed up for the player (gold, diamonds, stage, best run, cats befriended), and
// put in place of another set. Whatever a set replaces is kept aside as NAME.replaced (or the
// first free NAME.replaced.N), never deleted.
#include <string>
#include <vector>

#include "platform/OnlineAccount.h"
#include "state/SaveArchive.h"

namespace state {

// The save files of `dataDir` that exist, in the order of kSaveFiles.
std::vector<ArchiveFile> readProfileFiles(const std::string& dataDir);

// What a set holds; an empty set, or one without a readable player file, holds no progress.
plat::ProfileSummary summarizeProfile(const std::vector<ArchiveFile>& files);

// Writes `files` as the profile of `dataDir`: each save file there first moves aside as
// NAME.replaced, then the set's files are written (atomically, each). False, with `error`, when
// a file could not be moved or written.
bool replaceProfileFiles(const std::string& dataDir, const std::vector<ArchiveFile>& files, std::string* error);

// Keeps a set that was not chosen beside the profile, each file as NAME.replaced.
bool keepAsideProfileFiles(const std::string& dataDir, const std::vector<ArchiveFile>& files, std::string* error);

// The first of PATH.replaced, PATH.replaced.1, ... that does not exist.
std::string freeReplacedName(const std::string& path);

}  // namespace state
