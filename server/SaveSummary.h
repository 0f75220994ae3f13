#pragma once
// What the game shows of a cloud save before it takes it: read from the archive with the game's
// own save reader (state/SaveArchive), which refuses a damaged archive with its message.
#include <cstdint>
#include <string>
#include <vector>

namespace services {

struct SaveSummary {
    int64_t gold = 0;
    int64_t diamonds = 0;
    int64_t stage = 0;
    int64_t bestRun = 0;
    int64_t catsBefriended = 0;
    std::string json() const;   // {"gold":..,"diamonds":..,"stage":..,"best_run":..,"cats_befriended":..}
};

struct SaveReading {
    SaveSummary summary;
    std::string error;   // the reader's message when the archive was refused
    bool ok() const { return error.empty(); }
};

SaveReading readSaveArchive(const std::vector<uint8_t>& archive);

}  // namespace services
