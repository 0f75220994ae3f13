#pragma once
// Looking into a save directory without changing it: the six files as one JSON object, and the
// list of files that do not decode. The save inspection tool prints these.
#include <string>
#include <vector>

#include "platform/Json.h"

namespace state {

struct FileProblem {
    std::string file;     // "playerInfo.dat"
    std::string reason;
};

struct DirectoryDump {
    // Keys "player", "option", "cats", "cans", "items", "quests" for the files that decode;
    // a missing file's key is absent.
    plat::Json json;
    std::vector<FileProblem> problems;   // files that exist but do not decode
};

DirectoryDump dumpSaveDirectory(const std::string& dir);
std::vector<FileProblem> checkSaveDirectory(const std::string& dir);

}  // namespace state
