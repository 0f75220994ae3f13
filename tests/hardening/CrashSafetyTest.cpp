// Crash safety: a headless process that changes its records and saves all six files every frame
// is killed with SIGKILL at random moments, again and again on the same data directory. After
// every kill each of the six files decodes, and the next start resumes from exactly what they
// hold: it sets nothing aside, loads every record, and writes the same bytes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "Counts.h"
#include "Process.h"
#include "SaveDir.h"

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

TEST(CrashSafety, EveryKillLeavesSixFilesThatDecodeAndTheNextStartResumesFromThem) {
    const long long kills = count(10, 100);
    const ScratchDir scratch("crash");
    const std::string& root = scratch.path();
    const std::string data = root + "/data";
    fs::create_directories(data);
    // One frame for the stores to start, a dump to say so, then churn until killed.
    const std::string churnScript = scriptFile(root, "churn.txt", "frames 1\ndump\nframes 100000000\n");
    const std::string resumeScript = scriptFile(root, "resume.txt", "frames 1\ndump\n");

    std::mt19937_64 rng(20241223);
    int midSave = 0;   // kills that left a temporary file behind: the kill hit a write
    for (long long k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        {
            Child churn = Child::start({HARDENING_SUBJECT, "churn", data, std::to_string(k), churnScript},
                                       root + "/churn.err");
            // The first kill waits for the first save, so that there is something to resume;
            // later ones may land anywhere, start-up included.
            if (k == 0) {
                ASSERT_TRUE(churn.readLine(60000)) << readTextFile(root + "/churn.err");
            }
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 400000));
            churn.kill();
            const int status = churn.wait(10000);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "the churning run ended by itself: " << describeStatus(status) << "\n"
                << readTextFile(root + "/churn.err");
        }
        if (!filesWithSuffix(data, ".tmp").empty()) ++midSave;

        const SaveSet killed = readSaveSet(data);
        for (const FileState& f : killed) {
            ASSERT_TRUE(f.exists) << f.file << " is missing after the kill";
            ASSERT_TRUE(f.decodes) << f.file << " does not decode after the kill: " << f.error
                                   << "\n" << hex(f.bytes);
        }

        Child resume = Child::start({HARDENING_SUBJECT, "stores", data, "1", resumeScript},
                                    root + "/resume.err");
        const auto line = resume.readLine(60000);
        const int status = resume.wait(60000);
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
    std::cout << kills << " kills, " << midSave << " of them in the middle of a save\n";
    ::testing::Test::RecordProperty("kills", static_cast<int>(kills));
    ::testing::Test::RecordProperty("kills_mid_save", midSave);
}

}  // namespace
}  // namespace hardening
