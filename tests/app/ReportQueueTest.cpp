// The online client's queue of unanswered reports: what waits as one entry, what survives the
// game's end in its file, and a damaged file set aside rather than trusted.
#include "app/ReportQueue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Gives a test its own empty directory and returns the queue file's path in it. Removing the old
// directory first keeps a file from an earlier run from being loaded.
std::string freshPath(const std::string& name) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("queue_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return (dir / "gameservices-queue.json").string();
}

using Kind = QueuedReport::Kind;

}  // namespace

TEST(ReportQueue, ReportsOfOneThingWaitAsOneAndTheFileKeepsThem) {
    const std::string path = freshPath("merge");
    ReportQueue q(path);
    // The number passed in is 0; add returns the one the entry really goes by, which remove takes
    // below.
    const uint64_t first = q.add({0, Kind::Achievement, "a1", 0});
    EXPECT_EQ(q.add({0, Kind::Achievement, "a1", 0}), first);          // unlocked once
    const uint64_t score = q.add({0, Kind::Score, "board", 25});
    // A higher score updates the waiting entry in place, so its number stays the same.
    EXPECT_EQ(q.add({0, Kind::Score, "board", 30}), score);            // the higher one waits
    EXPECT_EQ(q.add({0, Kind::Score, "board", 10}), score);
    q.add({0, Kind::Score, "other", 5});
    q.add({0, Kind::Achievement, "board", 0});                        // another kind, another entry
    // Seven adds leave four entries: achievement a1, score board at 30, score other, and
    // achievement board.
    ASSERT_EQ(q.entries().size(), 4u);
    EXPECT_EQ(q.entries()[1].score, 30);

    q.remove(first);
    // Opened on the same path without any save call on the first queue, so add and remove must
    // have written the file themselves.
    ReportQueue again(path);
    again.load();
    ASSERT_EQ(again.entries().size(), 3u);
    EXPECT_EQ(again.entries()[0].kind, Kind::Score);
    EXPECT_EQ(again.entries()[0].id, "board");
    EXPECT_EQ(again.entries()[0].score, 30);
    EXPECT_EQ(again.entries()[2].kind, Kind::Achievement);
    // New numbers never repeat one still waiting.
    const uint64_t next = again.add({0, Kind::Achievement, "a2", 0});
    // The loop stops before the last entry, which is the new one and would equal itself.
    for (size_t i = 0; i + 1 < again.entries().size(); ++i) EXPECT_NE(again.entries()[i].seq, next);
}

TEST(ReportQueue, AFileThatIsNotAQueueIsSetAsideAndEntriesOfNoUseAreLeftOut) {
    struct Case {
        const char* text;
        size_t kept;
        bool setAside;
    };
    // The first two texts fail as a whole: one is no JSON, the other has a number where the list
    // belongs. The third is a proper list, so just its unusable entries go: a score without a
    // value, an empty id and an unknown kind.
    for (const Case& c : {Case{"not json", 0, true}, Case{"{\"reports\": 3}", 0, true},
                          Case{"{\"reports\": [{\"kind\": \"score\", \"id\": \"b\"}, {\"kind\": \"achievement\", \"id\": \"\"},"
                               " {\"kind\": \"medal\", \"id\": \"m\"}, {\"kind\": \"achievement\", \"id\": \"ok\"}]}",
                               1, false}}) {
        SCOPED_TRACE(c.text);
        const std::string path = freshPath("damaged");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // load reads it.
        std::ofstream(path) << c.text;
        ReportQueue q(path);
        q.load();
        EXPECT_EQ(q.entries().size(), c.kept);
        EXPECT_EQ(fs::exists(path + ".corrupt"), c.setAside);
    }
}
