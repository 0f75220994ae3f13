// The save inspection tool's view of a directory: one JSON object, and the files that fail.
#include <gtest/gtest.h>

#include "platform/DumpRegistry.h"
#include "state/SaveDirReport.h"
#include "state/StoreFixture.h"

using test::golden;
using test::writeBytes;

namespace {

// Copies the varied golden files under the names the game loads. The directory is emptied first,
// so tests that change its files need a name of their own.
std::string variedDir(const std::string& name) {
    const std::string dir = test::freshDir(name);
    for (const char* f : {"playerInfo.dat", "optionInfo.dat", "catsInfo.dat", "CanInfo.dat",
                          "ItemInfo.dat", "QuestInfo.dat"})
        writeBytes(dir + "/" + f, golden(std::string("varied-") + f));
    return dir;
}

}  // namespace

TEST(SaveDirReport, DumpsEveryFileAsJsonKeyedByMemberName) {
    const auto d = state::dumpSaveDirectory(variedDir("inspect-all"));
    EXPECT_TRUE(d.problems.empty());
    const plat::Json& j = d.json;
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.asObject()) keys.push_back(k);
    // Compared as a vector, so the order of the keys is fixed too, not just their presence.
    EXPECT_EQ(keys, (std::vector<std::string>{"player", "option", "cats", "cans", "items", "quests"}));

    const plat::Json& p = *j.find("player");
    // The 24 members match the 24 arguments of Player::Load but not their order: newPlayer comes
    // first here and seventeenth there.
    EXPECT_EQ(p.size(), 24u);
    EXPECT_EQ(p.asObject().front().first, "newPlayer");
    EXPECT_EQ(p.asObject().back().first, "coupon");
    EXPECT_EQ(p.find("TotalGold")->asInt(), 987654);
    EXPECT_EQ(p.find("TotalDia")->asInt(), 321);
    EXPECT_EQ(p.find("Dia")->asInt(), -7);
    // Only the flags are dumped; the list's capacity and change counter, which the save file does
    // hold, are left out.
    EXPECT_EQ(p.find("coupon")->dump(), "[true,true,true]");

    // Floats in their shortest round-trip form: 0.1f is "0.1", not 0.100000001490116.
    EXPECT_EQ(j.find("option")->dump(),
              "{\"bgmVol\":0.1,\"seVol\":0,\"uiseVol\":0.75,\"vib\":false,\"uiGuide\":false}");
    EXPECT_EQ(j.find("cats")->size(), 20u);
    EXPECT_EQ(j.find("cats")->at(3).dump(), "{\"exp\":300,\"level\":1,\"maxExp\":1997,\"openFlag\":false}");
    EXPECT_EQ(j.find("cans")->at(4).dump(), "{\"openFlag\":true,\"curLevel\":10}");
    EXPECT_EQ(j.find("items")->at(7).dump(), "{\"name\":\"map1\",\"type\":\"map\",\"possession\":22}");
    EXPECT_EQ(j.find("quests")->size(), 31u);
    // A null name must be JSON null, so the dump keeps it apart from an empty string.
    EXPECT_EQ(j.find("quests")->at(0).dump(), "{\"name\":null,\"step\":0,\"clear\":true}");
    EXPECT_EQ(j.find("quests")->at(5).find("name")->asString(), "용사님의 퀘스트");
}

TEST(SaveDirReport, MissingFilesAreAbsentAndBadOnesAreNamed) {
    const std::string dir = variedDir("inspect-bad");
    std::filesystem::remove(dir + "/optionInfo.dat");
    writeBytes(dir + "/catsInfo.dat", state::Bytes{0, 1, 2});
    // A well-formed stream holding the wrong list, so the decoder has to check the element type as
    // well as the stream.
    writeBytes(dir + "/QuestInfo.dat", golden("ItemInfo.dat"));
    const auto d = state::dumpSaveDirectory(dir);
    // Missing and unreadable files look the same in the JSON; the problem list is what tells them
    // apart.
    EXPECT_FALSE(d.json.contains("option"));
    EXPECT_FALSE(d.json.contains("cats"));
    EXPECT_FALSE(d.json.contains("quests"));
    EXPECT_TRUE(d.json.contains("player"));
    const auto problems = state::checkSaveDirectory(dir);
    // Two problems for three absent keys: a missing optionInfo.dat is not a problem, since a
    // directory may lack a file. The entries follow the order of the keys, cats before quests.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].file, "catsInfo.dat");
    EXPECT_NE(problems[0].reason.find("past the end"), std::string::npos) << problems[0].reason;
    EXPECT_EQ(problems[1].file, "QuestInfo.dat");
    EXPECT_NE(problems[1].reason.find("not a list of Quest"), std::string::npos) << problems[1].reason;
    // Looking changes nothing: the bad file is still where it was.
    EXPECT_EQ(test::readBytes(dir + "/catsInfo.dat"), (state::Bytes{0, 1, 2}));
    EXPECT_TRUE(state::checkSaveDirectory(variedDir("inspect-good")).empty());
}

TEST(SaveDirReport, TheDriverDumpShowsTheLiveRecords) {
    test::StoreWorld w(test::freshDir("inspect-live"));
    // The stores start in this frame, so the changes to their records below must come after it.
    w.start();
    PlayerData::getPlayer().Gold = 55;
    ItemData::getInventoryItem()[1].possession = 3;
    QuestManager::instance->questList[10].step = 2;
    const plat::Json d = plat::DumpRegistry::dump(w.world);
    EXPECT_EQ(d.find("player")->find("Gold")->asInt(), 55);
    // Option was not touched, so this is the default volume, written in its shortest form.
    EXPECT_EQ(d.find("option")->find("bgmVol")->dump(), "0.5");
    EXPECT_EQ(d.find("cats")->size(), 20u);
    EXPECT_EQ(d.find("cans")->at(0).find("openFlag")->asBool(), true);
    EXPECT_EQ(d.find("items")->at(1).find("possession")->asInt(), 3);
    EXPECT_EQ(d.find("quests")->at(10).find("step")->asInt(), 2);
    // The same conversion as the tool's: after a save, the tool sees what the driver sees.
    PlayerData::instance->Save();
    ItemData::instance->Save();
    QuestManager::instance->Save();
    // Start-up already saved the defaults, so all three saves have to come before this read or the
    // file would lack the 55, 3 and 2 set above. Comparing dumped text also catches differences in
    // key order and number format.
    const auto file = state::dumpSaveDirectory(w.world.app().dataDir());
    for (const char* key : {"player", "option", "cats", "cans", "items", "quests"})
        EXPECT_EQ(file.json.find(key)->dump(), d.find(key)->dump()) << key;
}
