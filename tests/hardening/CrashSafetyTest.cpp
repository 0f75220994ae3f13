// Crash safety: a headless run is killed with SIGKILL at random moments, again and again on the
// same data directory. After every kill each of the six files decodes, and the next start
// resumes from exactly what they hold: it sets nothing aside, loads every record, and writes the
// same bytes back. Two runs are killed:
//   - the game itself (catcounter --headless) on a lived-in profile, driven by a script through
//     play and the options panel, which saves whenever a record changes;
//   - a process of the three stores that changes records and saves all six files every frame
//     (SaveChurn), so that most kills land in the middle of writing a file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "hardening/Counts.h"
#include "hardening/Process.h"
#include "hardening/SaveDir.h"

namespace hardening {
namespace {
namespace fs = std::filesystem;

std::string scriptFile(const std::string& dir, const std::string& name, const std::string& text) {
    const std::string path = dir + "/" + name;
    writeBytes(path, state::Bytes(text.begin(), text.end()));
    return path;
}

std::vector<std::string> filesWithSuffix(const std::string& dir, const std::string& suffix) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(n);
    }
    return out;
}

// The temporaries a save writes through: NAME.tmp-XXXXXX. Start-up removes only those old
// enough that no running save can own them, so the ones a kill leaves stay a while.
std::set<std::string> temporaries(const std::string& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if (n.find(".tmp-") != std::string::npos) out.insert(n);
    }
    return out;
}

struct Subject {
    const char* name;
    bool game;   // the game's own program, else the churning stores
};

const Subject kSubjects[] = {{"Game", true}, {"ChurningStores", false}};

void PrintTo(const Subject& s, std::ostream* os) { *os << s.name; }

std::vector<std::string> command(const Subject& s, const std::string& data, const std::string& seed,
                                 const std::string& script, bool resume) {
    if (s.game) return {CATCOUNTER_PROGRAM, "--headless", "--data-dir", data, "--seed", seed, "--script", script};
    return {HARDENING_SUBJECT, resume ? "stores" : "churn", data, seed, script};
}

// One frame for the stores to start, a dump to say so, then play until killed. The game's
// script goes into play and, over and over, drags the music volume bar in the options panel
// (a change of the options, saved at the end of each frame of the drag), closes the panel and
// taps the counter.
std::string playScript(const Subject& s) {
    if (!s.game) return "frames 1\ndump\nframes 100000000\n";
    std::string text = "frames 1\ndump\nclick StartButton\nseconds 1\n";
    const char* bar = " 4.583\nframes 1\n";   // the bar's height in world units
    for (int i = 0; i < 2000; ++i) {
        text += "click OptionButton\npress -1";
        text += bar;
        for (int x = -2; x <= 8; ++x) text += "move " + std::to_string(x * 0.5) + bar;
        text += "release\nframes 1\nclick OptionCloseButton\n";
        for (int t = 0; t < 5; ++t) text += "press 0 -2.2\nframes 1\nrelease\nframes 4\n";
    }
    return text;
}

class CrashSafety : public ::testing::TestWithParam<Subject> {};

TEST_P(CrashSafety, EveryKillLeavesSixFilesThatDecodeAndTheNextStartResumesFromThem) {
    const Subject& subject = GetParam();
    const long long kills = count(10, 100);
    const ScratchDir scratch(std::string("crash-") + subject.name);
    const std::string& root = scratch.path();
    const std::string data = root + "/data";
    fs::create_directories(data);
    if (subject.game) writeFiles(data, livedInFiles());
    const std::string play = scriptFile(root, "play.txt", playScript(subject));
    const std::string resume = scriptFile(root, "resume.txt", "frames 1\ndump\n");

    std::mt19937_64 rng(20241223);
    int midSave = 0;    // kills that left a new temporary file behind: the kill hit a write
    std::set<std::string> leftBehind;
    int finished = 0;   // runs that ended before their kill came
    for (long long k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        {
            Child run = Child::start(command(subject, data, std::to_string(k), play, false), root + "/play.err");
            // Over an empty directory the first kill waits for the first save (the dump after
            // it), so that there is something to resume; later ones may land anywhere, start-up
            // included. (The game starts on lived-in files.)
            if (k == 0 && !subject.game) {
                ASSERT_TRUE(run.readLine(60000)) << readTextFile(root + "/play.err");
            }
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 400000));
            run.kill();
            const int status = run.wait(10000);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                ++finished;
            } else {
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                    << "the run ended by itself: " << describeStatus(status) << "\n" << readTextFile(root + "/play.err");
            }
        }
        bool newTemporary = false;
        for (const std::string& t : temporaries(data)) newTemporary |= leftBehind.insert(t).second;
        if (newTemporary) ++midSave;

        const SaveSet killed = readSaveSet(data);
        for (const FileState& f : killed) {
            ASSERT_TRUE(f.exists) << f.file << " is missing after the kill";
            ASSERT_TRUE(f.decodes) << f.file << " does not decode after the kill: " << f.error << "\n" << hex(f.bytes);
        }

        Child next = Child::start(command(subject, data, "1", resume, true), root + "/resume.err");
        const auto line = next.readLine(60000);
        const int status = next.wait(60000);
        const std::string err = readTextFile(root + "/resume.err");
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describeStatus(status) << "\n" << err;
        ASSERT_TRUE(line) << err;
        const auto dump = plat::Json::parse(*line);
        ASSERT_TRUE(dump) << *line;
        EXPECT_TRUE(filesWithSuffix(data, ".corrupt").empty()) << err;
        const SaveSet resumed = readSaveSet(data);
        for (size_t i = 0; i < killed.size(); ++i) {
            const plat::Json* live = dump->find(killed[i].section);
            ASSERT_TRUE(live) << "the dump lacks " << killed[i].section;
            EXPECT_EQ(live->dump(), killed[i].json.dump()) << "the restart did not load " << killed[i].file;
            EXPECT_EQ(resumed[i].bytes, killed[i].bytes) << "the restart wrote " << killed[i].file << " differently";
        }
        if (::testing::Test::HasFailure()) return;
    }
    std::cout << subject.name << ": " << kills << " kills, " << midSave << " of them in the middle of a save, "
              << finished << " runs finished before their kill\n";
}

INSTANTIATE_TEST_SUITE_P(Runs, CrashSafety, ::testing::ValuesIn(kSubjects),
                         [](const ::testing::TestParamInfo<Subject>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace hardening
