// What happens to save files that are damaged, to saves that fail, and to saves that repeat.
#include <gtest/gtest.h>

#include <sys/stat.h>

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
    const std::string dir = test::freshDir("stale-temp");
    writeBytes(dir + state::kPlayerFile, golden("varied-playerInfo.dat"));
    writeBytes(dir + state::kPlayerFile + ".tmp", state::Bytes{1, 2, 3});
    StoreWorld w(dir);
    w.start();
    EXPECT_EQ(PlayerData::getPlayer().Gold, 123456);
    EXPECT_FALSE(fs::exists(dir + state::kPlayerFile + ".tmp"));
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

    // Removed or replaced behind the game's back: the next save puts the live values there.
    fs::remove(path);
    PlayerData::instance->Save();
    EXPECT_EQ(state::decodeCats(readBytes(path)).value->at(3).exp, 77);
    writeBytes(path, golden("catsInfo.dat"));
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
