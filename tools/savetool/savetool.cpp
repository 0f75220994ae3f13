// savetool: look into a save directory, and mend it.
//   savetool check DIR              what each of the six files is, and the files kept aside
//   savetool dump DIR               the six files as one JSON object on stdout
//   savetool recover DIR            unusable files replaced by what could be read of them
//   savetool set DIR FIELD=VALUE…   fields changed within the game's ranges
//   savetool help                   this text
// Exit status, the same for every command (kUsage below spells it out): 0 all is well, 1 a
// problem found in the files, 2 a command line it cannot use.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "state/SaveCodec.h"
#include "state/SaveDirReport.h"

namespace {

const char* const kUsage =
    "usage: savetool COMMAND DIR [FIELD=VALUE ...]\n"
    "\n"
    "DIR is a data directory of the game (its six save files, playerInfo.dat to QuestInfo.dat).\n"
    "\n"
    "  check DIR     say what each save file is (good, read with repairs, unusable and why,\n"
    "                missing) and list the files kept aside as NAME.corrupt*\n"
    "  dump DIR      print the records of the files that can be read as one JSON object\n"
    "  recover DIR   move every unusable file aside as NAME.corrupt and write what could be\n"
    "                read of it back as a good file\n"
    "  set DIR FIELD=VALUE ...\n"
    "                change fields, within the ranges the game keeps: player.Gold=500,\n"
    "                option.vib=false, player.coupon.0=true, cats.3.exp=100,\n"
    "                items.catToy.possession=2, quests.0.step=1\n"
    "  help          print this text\n"
    "\n"
    "Exit status, for every command:\n"
    "  0  all is well: check and dump found every file readable, recover left every file\n"
    "     readable (nothing to do, or mended), set made every change\n"
    "  1  a problem found in the files: check or dump met a missing or unusable file, recover\n"
    "     could not move one aside or write it, set found a file missing or unusable or could\n"
    "     not write it (and changed nothing)\n"
    "  2  a command line savetool cannot use: an unknown command, a missing or extra\n"
    "     argument, a DIR that is not a directory, an assignment that is not FIELD=VALUE, names\n"
    "     no field, or gives a value the game does not keep (nothing is changed)\n";

// The exit statuses of the table above.
constexpr int kGood = 0, kFileProblem = 1, kBadCommandLine = 2;

int usage(std::ostream& out, int status) {
    out << kUsage;
    return status;
}

std::string allFiles() {
    std::string s;
    for (const char* f : state::kSaveFiles) s += (s.empty() ? "" : ", ") + std::string(f + 1);
    return s;
}

int check(const std::string& dir) {
    const auto reports = state::reportSaveDirectory(dir);
    size_t present = 0;
    bool bad = false;
    for (const state::FileReport& r : reports) {
        switch (r.status) {
        case state::FileStatus::Missing:
            std::cout << r.file << ": missing\n";
            break;
        case state::FileStatus::Good:
            ++present;
            std::cout << r.file << ": good\n";
            break;
        case state::FileStatus::Repaired: {
            ++present;
            std::cout << r.file << ": readable with repairs (";
            for (size_t i = 0; i < r.repairs.size(); ++i) std::cout << (i ? "; " : "") << r.repairs[i];
            std::cout << ")\n";
            break;
        }
        case state::FileStatus::Unusable:
            ++present;
            bad = true;
            std::cout << r.file << ": unusable: " << r.reason;
            if (!r.kept.empty()) std::cout << " (recover keeps " << r.kept << ")";
            std::cout << "\n";
            break;
        }
    }
    for (const state::FileProblem& p : state::setAsideFiles(dir))
        std::cout << "kept aside: " << p.file << ": " << p.reason << "\n";
    if (present == 0) std::cout << dir << " holds none of the six save files (" << allFiles() << ")\n";
    return bad || present < reports.size() ? kFileProblem : kGood;
}

int dump(const std::string& dir) {
    const state::DirectoryDump d = state::dumpSaveDirectory(dir);
    if (d.missing.size() == state::kSaveFiles.size()) {
        std::cerr << "savetool: " << dir << " holds none of the six save files (" << allFiles() << ")\n";
        return kFileProblem;
    }
    std::cout << d.json.dump() << "\n";
    for (const std::string& m : d.missing) std::cerr << m << ": missing\n";
    for (const auto& p : d.problems) std::cerr << p.file << ": unusable: " << p.reason << "\n";
    return d.problems.empty() && d.missing.empty() ? kGood : kFileProblem;
}

int recover(const std::string& dir) {
    const state::RecoverResult r = state::recoverSaveDirectory(dir);
    for (const std::string& line : r.lines) std::cout << line << "\n";
    if (r.lines.empty()) std::cout << "nothing to recover: no save file there is unusable\n";
    return r.ok ? kGood : kFileProblem;
}

int set(const std::string& dir, const std::vector<std::string>& assignments) {
    if (assignments.empty()) {
        std::cerr << "savetool: set needs at least one FIELD=VALUE\n";
        return usage(std::cerr, kBadCommandLine);
    }
    const state::SetResult r = state::setSaveFields(dir, assignments);
    for (const std::string& line : r.lines) std::cout << line << "\n";
    if (!r.error.empty()) {
        std::cerr << "savetool: " << r.error << "; nothing was changed\n";
        return r.badAssignment ? kBadCommandLine : kFileProblem;
    }
    return kGood;
}

}  // namespace

int main(int argc, char** argv) {
    // The tool says itself what it did; the game's own log lines about the files (a file set
    // aside, a save that failed) would only repeat it, except for errors.
    plat::Log::setSink([](plat::LogLevel level, std::string_view m) {
        if (level == plat::LogLevel::Error) std::cerr << "savetool: " << m << "\n";
    });
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h")
        return usage(std::cout, kGood);
    const std::string& command = args[0];
    if (command != "check" && command != "dump" && command != "recover" && command != "set") {
        std::cerr << "savetool: unknown command \"" << command << "\"\n";
        return usage(std::cerr, kBadCommandLine);
    }
    if (args.size() < 2 || (command != "set" && args.size() != 2)) {
        std::cerr << "savetool: " << command << (args.size() < 2 ? " needs DIR\n" : " takes DIR alone\n");
        return usage(std::cerr, kBadCommandLine);
    }
    const std::string& dir = args[1];
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::cerr << "savetool: " << dir << " is not a directory\n";
        return kBadCommandLine;
    }
    if (command == "check") return check(dir);
    if (command == "dump") return dump(dir);
    if (command == "recover") return recover(dir);
    return set(dir, std::vector<std::string>(args.begin() + 2, args.end()));
}
