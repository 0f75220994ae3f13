/*
 * Carries a profile between disk and memory as a list of file names with their bytes.
 * readProfileFiles fills the list and summarizeProfile decodes two of its files into figures. The
 * list can then go to replaceProfileFiles, which swaps it in, or to keepAsideProfileFiles, which
 * stores it next to the live files. Both take spare names from freeReplacedName and stop at the
 * first failure.
 */
#include "state/ProfileFiles.h"

#include "state/SaveFile.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace state {

namespace {

// How many copies of one file are kept aside before the last name is used again.
constexpr int kMaxReplaced = 100;

std::string pathIn(const std::string& dataDir, const std::string& name) { return (fs::path(dataDir) / name).string(); }

}  // namespace

std::vector<ArchiveFile> readProfileFiles(const std::string& dataDir) {
    std::vector<ArchiveFile> files;
    for (const char* f : kSaveFiles) {
        ReadResult r = readSaveFile(dataDir + f);
        // A file with any other status is left out without an error. The stored name drops the
        // leading slash that the kSaveFiles entries carry.
        if (r.status == ReadStatus::Read) files.push_back({f + 1, std::move(r.bytes)});
    }
    return files;
}

plat::ProfileSummary summarizeProfile(const std::vector<ArchiveFile>& files) {
    plat::ProfileSummary s;
    for (const auto& f : files) {
        if ("/" + f.name == kPlayerFile) {
            auto d = decodePlayer(f.bytes);
            // An undecodable player file leaves its figures at their defaults; the cats file is
            // still counted.
            if (!d) continue;
            const Player& p = *d.value;
            s.gold = p.Gold;
            s.diamonds = p.Dia;
            s.stage = p.stage;
            s.bestRun = p.bestCan;
            // Lifetime gold counts here, not the balance: Gold 0 with a total of 500 is still
            // progress.
            s.progress = s.progress || p.totalCan > 0 || p.stage > 0 || p.bestCan > 0 || p.getTotalGold() > 0;
        } else if ("/" + f.name == kCatsFile) {
            auto d = decodeCats(f.bytes);
            if (!d) continue;
            for (const Cats& c : *d.value) s.cats += c.openFlag ? 1 : 0;
        }
    }
    s.progress = s.progress || s.cats > 0;
    return s;
}

std::string freeReplacedName(const std::string& path) {
    std::error_code ec;
    std::string name = path + ".replaced";
    // Each pass tests the previous name, so with .replaced and .replaced.1 taken the result is
    // .replaced.2. The last candidate, .replaced.99, is returned untested.
    for (int i = 1; i < kMaxReplaced && fs::exists(name, ec); ++i) name = path + ".replaced." + std::to_string(i);
    return name;
}

bool replaceProfileFiles(const std::string& dataDir, const std::vector<ArchiveFile>& files, std::string* error) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // Goes through kSaveFiles, not the new set, so a file the set lacks also moves aside and does
    // not mix with the new ones.
    for (const char* f : kSaveFiles) {
        const std::string path = dataDir + f;
        if (!fs::exists(path, ec)) continue;
        fs::rename(path, freeReplacedName(path), ec);
        if (ec) {
            if (error) *error = "cannot keep " + baseName(path) + " aside: " + ec.message();
            return false;
        }
    }
    SaveWriter writer;
    for (const auto& file : files) {
        if (!writer.write(pathIn(dataDir, file.name), file.bytes)) {
            if (error) *error = "cannot write " + file.name;
            return false;
        }
    }
    return true;
}

bool keepAsideProfileFiles(const std::string& dataDir, const std::vector<ArchiveFile>& files, std::string* error) {
    SaveWriter writer;
    for (const auto& file : files) {
        const std::string path = freeReplacedName(pathIn(dataDir, file.name));
        if (!writer.write(path, file.bytes)) {
            if (error) *error = "cannot keep " + file.name + " aside";
            return false;
        }
    }
    return true;
}

}  // namespace state
