// savetool: look into a save directory.
//   savetool dump DIR    the six save files as one JSON object on stdout
//   savetool check DIR   every file that does not decode, and why; exit status 1 if any
#include <filesystem>
#include <iostream>
#include <string>

#include "state/SaveDirReport.h"

namespace {

int usage() {
    std::cerr << "usage: savetool dump DIR\n"
                 "       savetool check DIR\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usage();
    const std::string command = argv[1];
    const std::string dir = argv[2];
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::cerr << "savetool: " << dir << " is not a directory\n";
        return 2;
    }
    if (command == "dump") {
        const state::DirectoryDump d = state::dumpSaveDirectory(dir);
        std::cout << d.json.dump() << "\n";
        for (const auto& p : d.problems) std::cerr << p.file << ": " << p.reason << "\n";
        return d.problems.empty() ? 0 : 1;
    }
    if (command == "check") {
        const auto problems = state::checkSaveDirectory(dir);
        for (const auto& p : problems) std::cout << p.file << ": " << p.reason << "\n";
        return problems.empty() ? 0 : 1;
    }
    return usage();
}
