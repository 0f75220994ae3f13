// What happens to save files that are damaged, to saves that fail, and to saves that repeat.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "state/StoreFixture.h"

using test::golden;
using test::readBytes;
using test::StoreWorld;
using test::writeBytes;
namespace fs = std::filesystem;

namespace {

const char* const kFirstStart[6][2] = {
    {state::kPlayerFile, "playerInfo.dat"}, {state::kOptionFile, "optionInfo.dat"},
    {state::kCatsFile, "catsInfo.dat"},     {state::kCanFile, "CanInfo.dat"},
    {state::kItemFile, "ItemInfo.dat"},     {state::kQuestFile, "QuestInfo.dat"}};

struct Damage {
    const char* what;
    state::Bytes (*make)(const std::string& goodName);
};

const Damage kDamage[] = {
    {"empty", [](const std::string&) { return state::Bytes{}; }},
    {"truncated",
     [](const std::string& n) {
         state::Bytes b = golden(n);
         b.resize(b.size() / 2);
         return b;
     }},
    {"not a stream", [](const std::string&) {
         const std::string s = "this is not a save file";
         return state::Bytes(s.begin(), s.end());
     }},
    // A valid stream of another file's graph.
    {"wrong graph", [](const std::string& n) {
         return golden(n == "ItemInfo.dat" ? "QuestInfo.dat" : "ItemInfo.dat");
     }},
};

uint64_t inodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_ino) : 0;
}

}  // namespace

TEST(SaveFiles, AnUnusableFileIsSetAsideAndItsRecordsKeepTheirDefaults) {
    for (const Damage& d : kDamage) {
        for (const auto& f : kFirstStart) {
            const std::string dir = test::freshDir("aside");
            const state::Bytes bad = d.make(f[1]);
            writeBytes(dir + f[0], bad);
            StoreWorld w(dir);
            w.start();
            const std::string label = std::string(d.what) + " " + f[1];
            // Moved aside whole, with one line naming it.
            EXPECT_EQ(readBytes(dir + f[0] + ".corrupt"), bad) << label;
            EXPECT_EQ(w.logCount(std::string(f[1]) + " is unusable"), 1u) << label;
            EXPECT_EQ(w.logCount(std::string(f[1]) + ".corrupt"), 1u) << label;
            // Defaults kept, and the start-up save wrote a good file: every file is the first
            // start's again.
            for (const auto& g : kFirstStart)
                EXPECT_EQ(readBytes(dir + g[0]), golden(g[1])) << label << " then " << g[1];
        }
    }
}

TEST(SaveFiles, AFileThatCannotBeReadIsSetAsideToo) {
    const std::string dir = test::freshDir("aside-dir");
    fs::create_directories(dir + state::kOptionFile);   // a directory where the file belongs
    StoreWorld w(dir);
    w.start();
    EXPECT_TRUE(fs::is_directory(dir + state::kOptionFile + ".corrupt"));
    EXPECT_EQ(w.logCount("optionInfo.dat is unusable (it is not a regular file)"), 1u);
    EXPECT_EQ(readBytes(dir + state::kOptionFile), golden("optionInfo.dat"));
}

TEST(SaveFiles, ASaveReplacesTheFileAndNeverWritesIntoIt) {
    const std::string dir = test::freshDir("atomic");
    StoreWorld w(dir);
    w.start();
    const std::string path = w.path(state::kPlayerFile);
    // Keep the old file open: an in-place write would change what this handle reads.
    std::ifstream old(path, std::ios::binary);
    const uint64_t before = inodeOf(path);
    PlayerData::getPlayer().Gold = 4321;
    PlayerData::instance->Save();
    EXPECT_NE(inodeOf(path), before);
    const state::Bytes oldBytes(std::istreambuf_iterator<char>(old), {});
    EXPECT_EQ(oldBytes, golden("playerInfo.dat"));
    EXPECT_EQ(state::decodePlayer(readBytes(path)).value->Gold, 4321);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().extension(), ".dat") << e.path();   // no temporary file left
}

TEST(SaveFiles, AStaleTemporaryFileFromACrashIsHarmless) {
    // Names in the data directory beside playerInfo.dat; `old`: last written an hour ago.
    struct Leftover {
        const char* name;
        bool old;
        bool removed;   // by the start-up
    };
    const Leftover kLeftovers[] = {
        {"playerInfo.dat.tmp", true, true},          // the one shared name of older builds
        {"playerInfo.dat.tmp-a1B2c3", true, true},   // a writer's own
        {"playerInfo.dat.tmp-Zz9Yy8", true, true},
        // Fresh: another process may be in the middle of saving through it.
        {"playerInfo.dat.tmp-Q1w2E3", false, false},
        // Not a temporary of ours, however old.
        {"playerInfo.dat.tmp-a1B2c", true, false},
        {"playerInfo.dat.tmp-a1B2c3d", true, false},
        {"playerInfo.dat.tmp-a1B2c3.bak", true, false},
        {"playerInfo.dat.tmp-a1B.c3", true, false},
        {"playerInfo.dat.backup", true, false},
        {"playerInfo.dat.corrupt", true, false},
        {"notes.dat.tmp-a1B2c3", true, false},
    };
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const std::string dir = test::freshDir("stale-temp");
    writeBytes(dir + state::kPlayerFile, golden("varied-playerInfo.dat"));
    for (const Leftover& l : kLeftovers) {
        writeBytes(dir + "/" + l.name, state::Bytes{1, 2, 3});
        if (l.old) fs::last_write_time(dir + "/" + l.name, anHourAgo);
    }
    // The other stores' files are cleaned up as well.
    const std::string questTemp = dir + state::kQuestFile + ".tmp-x0X0x0";
    writeBytes(questTemp, state::Bytes{9});
    fs::last_write_time(questTemp, anHourAgo);

    StoreWorld w(dir);
    w.start();
    EXPECT_EQ(PlayerData::getPlayer().Gold, 123456);
    for (const Leftover& l : kLeftovers) {
        EXPECT_EQ(fs::exists(dir + "/" + l.name), !l.removed) << l.name;
        EXPECT_EQ(w.logCount(std::string("removed ") + l.name + ","), l.removed ? 1u : 0u) << l.name;
    }
    EXPECT_FALSE(fs::exists(questTemp));
}

TEST(SaveFiles, AnUnchangedSaveSkipsTheDiskButAMissingFileIsWrittenAgain) {
    const std::string dir = test::freshDir("unchanged");
    StoreWorld w(dir);
    w.start();
    const std::string path = w.path(state::kCatsFile);
    const uint64_t first = inodeOf(path);
    PlayerData::instance->Save();
    EXPECT_EQ(inodeOf(path), first);   // same bytes, same file: not rewritten

    PlayerData::getCats()[3].exp = 77;
    PlayerData::instance->Save();
    EXPECT_NE(inodeOf(path), first);
    EXPECT_EQ(state::decodeCats(readBytes(path)).value->at(3).exp, 77);

    // Removed or replaced behind the game's back: a save once a second of game time has passed
    // puts the live values there (the file is not looked at on every save).
    fs::remove(path);
    w.backend.runSeconds(1.05);
    PlayerData::instance->Save();
    EXPECT_EQ(state::decodeCats(readBytes(path)).value->at(3).exp, 77);
    writeBytes(path, golden("catsInfo.dat"));
    w.backend.runSeconds(1.05);
    PlayerData::instance->Save();
    EXPECT_EQ(state::decodeCats(readBytes(path)).value->at(3).exp, 77);
}

TEST(SaveFiles, AnUnwritableDataDirectoryIsLoggedOnceAndPlayGoesOn) {
    const std::string base = test::freshDir("unwritable");
    writeBytes(base + "/blocker", state::Bytes{0});
    // A directory that cannot exist: its parent is a file (root can write anywhere else).
    StoreWorld w(base + "/blocker/data");
    w.start();
    ASSERT_TRUE(PlayerData::instance);
    for (int frame = 0; frame < 30; ++frame) {
        PlayerData::getPlayer().Gold = frame;   // changed every frame, so every save tries
        PlayerData::instance->Save();
        ItemData::instance->Save();
        QuestManager::instance->Save();
        w.backend.runFrames(1);
    }
    EXPECT_EQ(w.logCount("saving failed"), 1u);
    EXPECT_EQ(PlayerData::getPlayer().Gold, 29);
    EXPECT_EQ(PlayerData::getCatData().size(), 20u);
}

TEST(SaveFiles, AFileChangedBehindTheWriterIsWrittenAgainAtTheNextLookAtIt) {
    // What someone else does to the file after the first write of `mine`.
    struct Change {
        const char* what;
        void (*apply)(const std::string& path);
    };
    const Change kChanges[] = {
        {"removed", [](const std::string& p) { fs::remove(p); }},
        {"replaced", [](const std::string& p) { writeBytes(p, state::Bytes(700, 0x11)); }},
        // Same size: only the file's identity and time tell it from ours.
        {"replaced by as many other bytes", [](const std::string& p) { writeBytes(p, state::Bytes(700, 0x22)); }},
    };
    const state::Bytes mine(700, 0x2a);
    for (const Change& c : kChanges) {
        const std::string dir = test::freshDir("recheck");
        const std::string path = dir + state::kCanFile;
        double now = 10;
        state::SaveWriter writer([&now] { return now; });
        ASSERT_TRUE(writer.write(path, mine)) << c.what;
        c.apply(path);
        const uint64_t theirs = inodeOf(path);   // 0 when removed
        // Within a second of the last look the writer trusts what it wrote.
        now += 0.5;
        EXPECT_TRUE(writer.write(path, mine)) << c.what;
        EXPECT_EQ(inodeOf(path), theirs) << c.what;
        now += 0.5;
        EXPECT_TRUE(writer.write(path, mine)) << c.what;
        EXPECT_EQ(readBytes(path), mine) << c.what;
        // Written again once, then left alone while it stays ours (a rewrite would show as a
        // new inode: the temporary is made while this file still exists).
        const uint64_t rewritten = inodeOf(path);
        EXPECT_NE(rewritten, theirs) << c.what;
        for (int i = 0; i < 5; ++i) {
            now += 1.5;
            EXPECT_TRUE(writer.write(path, mine)) << c.what;
            EXPECT_EQ(inodeOf(path), rewritten) << c.what;
        }
    }
}

TEST(SaveFiles, ChangedBytesAreWrittenAtOnceWhateverTheClock) {
    const std::string dir = test::freshDir("changed-bytes");
    const std::string path = dir + state::kItemFile;
    const double now = 0;
    state::SaveWriter writer([&now] { return now; });
    for (uint8_t v = 1; v <= 5; ++v) {
        ASSERT_TRUE(writer.write(path, state::Bytes(300 + v, v)));
        EXPECT_EQ(readBytes(path), state::Bytes(300 + v, v));
    }
}

TEST(SaveFiles, ASaveLeavesAnotherWritersTemporaryAlone) {
    // An older build saving into the same directory writes through NAME.tmp; a save of ours
    // never opens it, so the other's rename still moves its whole file in.
    const std::string dir = test::freshDir("other-temp");
    const std::string path = dir + state::kQuestFile;
    const state::Bytes theirs(500, 0x33);
    writeBytes(path + ".tmp", theirs);
    state::SaveWriter writer;
    ASSERT_TRUE(writer.write(path, state::Bytes(400, 0x44)));
    EXPECT_EQ(readBytes(path + ".tmp"), theirs);
    EXPECT_EQ(readBytes(path), state::Bytes(400, 0x44));
}

TEST(SaveFiles, TwoWritersOnOneDirectoryNeverLeaveATornFile) {
    // Two writers (two game processes on one data directory) save the same file over and over,
    // each bytes of its own; whoever reads the file meanwhile finds one writer's bytes whole.
    const std::string dir = test::freshDir("two-writers");
    const std::string path = dir + state::kItemFile;
    constexpr size_t kSize = 4000;
    constexpr int kSaves = 400;
    state::SaveWriter first;
    ASSERT_TRUE(first.write(path, state::Bytes(kSize, 0)));
    std::atomic<int> running{2};
    std::atomic<int> failed{0};
    auto saveLoop = [&](uint8_t base) {
        state::SaveWriter writer;
        for (int i = 0; i < kSaves; ++i) {
            // Every save differs from the writer's last, so each one goes to disk.
            state::Bytes b(kSize, static_cast<uint8_t>(base + i % 2));
            if (!writer.write(path, b)) ++failed;
        }
        --running;
    };
    std::thread a(saveLoop, uint8_t{10});
    std::thread b(saveLoop, uint8_t{20});
    int reads = 0;
    std::string torn;
    while (running > 0 && torn.empty()) {
        const state::Bytes now = readBytes(path);
        ++reads;
        const bool whole = now.size() == kSize &&
                           std::all_of(now.begin(), now.end(), [&](uint8_t x) { return x == now[0]; });
        if (!whole) torn = "a read of " + std::to_string(now.size()) + " bytes";
    }
    a.join();
    b.join();
    EXPECT_EQ(torn, "") << "after " << reads << " reads";
    EXPECT_EQ(failed, 0);
    const state::Bytes last = readBytes(path);
    ASSERT_EQ(last.size(), kSize);
    EXPECT_TRUE(last[0] == 10 || last[0] == 11 || last[0] == 20 || last[0] == 21);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string(), "ItemInfo.dat");   // no temporary left
}

TEST(SaveFiles, EachFileSetAsideIsKeptUnderTheFirstFreeName) {
    const std::string dir = test::freshDir("aside-many");
    const std::string path = dir + state::kPlayerFile;
    plat::Log::resetOnce();
    for (uint8_t n = 0; n < 4; ++n) {
        writeBytes(path, state::Bytes{n, n});
        state::setAside(path, "damaged");
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(readBytes(path + ".corrupt"), (state::Bytes{0, 0}));
    EXPECT_EQ(readBytes(path + ".corrupt.1"), (state::Bytes{1, 1}));
    EXPECT_EQ(readBytes(path + ".corrupt.2"), (state::Bytes{2, 2}));
    EXPECT_EQ(readBytes(path + ".corrupt.3"), (state::Bytes{3, 3}));

    // A gap is filled first; once every name is taken the last one is replaced, and nothing
    // else is touched.
    fs::remove(path + ".corrupt.1");
    writeBytes(path, state::Bytes{7});
    state::setAside(path, "damaged");
    EXPECT_EQ(readBytes(path + ".corrupt.1"), (state::Bytes{7}));
    for (int n = 4; n < state::kMaxSetAside; ++n) writeBytes(path + ".corrupt." + std::to_string(n), state::Bytes{1});
    writeBytes(path, state::Bytes{8});
    state::setAside(path, "damaged");
    const std::string last = path + ".corrupt." + std::to_string(state::kMaxSetAside - 1);
    EXPECT_EQ(readBytes(last), (state::Bytes{8}));
    EXPECT_EQ(readBytes(path + ".corrupt"), (state::Bytes{0, 0}));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path + ".corrupt." + std::to_string(state::kMaxSetAside)));
}
