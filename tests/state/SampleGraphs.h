/*
 * Builds save records in memory in two states, those of a first start and others moved away from
 * it, and pairs each with the encoder that turns it into a file's bytes. Small builders make the
 * individual records, and sampleFiles gathers them into a list of closures. Each closure holds its
 * own copy of a record, so encoding can run later, repeatedly and in any order. The varied items
 * start from the first-start list, so a change there reaches both item files.
 */
#pragma once
// The record graphs that the golden files and the interop test hold: the first start of the game
// and one graph per file with every member away from its default. They are built exactly as
// tests/interop/Interop.cs builds them for the reference serializer.
#include <functional>
#include <string>
#include <vector>

#include "state/SaveCodec.h"

namespace samples {

inline std::vector<Items> firstStartInventory() {
    const char* names[] = {"catToy",      "GoldChuhr",   "GoldChuhr2", "GreatChuhr", "Tablecloth0",
                           "Tablecloth1", "Tablecloth2", "map1",       "map2",       "map3",
                           "map4",        "map5",        "map6"};
    std::vector<Items> items;
    // The kind follows from the position alone: 0 to 3 are items, 4 to 6 tablecloths, 7 to 12
    // maps. The first tablecloth and the first map get a 1, the rest 0. Adding or moving a name
    // means changing these bounds and the 13 with it.
    for (int i = 0; i < 13; ++i)
        items.emplace_back(names[i], i < 4 ? "item" : i < 7 ? "tablecloth" : "map",
                           (i == 4 || i == 7) ? 1 : 0);
    return items;
}

inline std::vector<CanData> firstStartCans() {
    std::vector<CanData> cans(5);
    cans[0].openFlag = true;
    return cans;
}

inline Player variedPlayer() {
    Player p;
    p.newPlayer = false;
    p.tutorial = true;
    p.Gold = 123456;
    p.Dia = -7;
    p.setTotalGold(987654);
    p.setTotalDia(321);
    p.Life = 2;
    p.maxLife = 7;
    p.curCan = 33;
    p.totalCan = 4444;
    p.bestCan = 55;
    p.failCan = 66;
    p.brokenheart = 77;
    p.exp = 8888;
    p.awareness = 2000000;
    p.achRate = 9;
    p.resetGameFlag = true;
    p.stage = 12;
    p.catNum = 3;
    p.maxCatNum = 25;
    p.tablecloth = 2;
    p.curMap = 4;
    p.curDay = 2;
    p.coupon.set(0, true);
    p.coupon.set(1, true);
    p.coupon.set(2, true);
    return p;
}

inline Option variedOption() {
    Option o;
    // 0.1f has no exact binary form, so a codec that rounded through decimal text could show up
    // here.
    o.Load(0.1f, 0.0f, 0.75f, false, false);
    return o;
}

inline std::vector<Cats> variedCats() {
    std::vector<Cats> cats(20);
    for (int i = 0; i < 20; ++i) {
        // Cat 0 gets exp 0, level 1, maxExp 2000 and is open; cat 19 gets 1900, 2, 1981 and is
        // closed.
        cats[i].exp = i * 100;
        cats[i].level = 1 + i % 3;
        cats[i].maxExp = 2000 - i;
        cats[i].openFlag = i % 2 == 0;
    }
    return cats;
}

inline std::vector<CanData> variedCans() {
    std::vector<CanData> cans(5);
    for (int i = 0; i < 5; ++i) {
        cans[i].openFlag = true;
        cans[i].curLevel = 2 + 2 * i;
    }
    return cans;
}

inline std::vector<Items> variedItems() {
    std::vector<Items> items = firstStartInventory();
    // Gives 1, 4, 7 up to 37, so no count is zero and no two are alike.
    for (int i = 0; i < 13; ++i) items[i].possession = i * 3 + 1;
    return items;
}

inline std::vector<Quest> variedQuests() {
    std::vector<Quest> quests(31);
    for (int i = 0; i < 31; ++i) {
        // The two cycles of 4 and 3 run against each other, so steps and clear flags meet in every
        // pairing within 12 quests.
        quests[i].step = i % 4;
        quests[i].clear = i % 3 == 0;
    }
    // In UTF-8 this is 22 bytes for 8 characters, so a length counted in characters would give a
    // different file.
    quests[5].name = "용사님의 퀘스트";
    return quests;
}

struct SampleFile {
    std::string name;   // file name in tests/state/golden and in the interop directory
    std::function<state::Bytes()> encode;   // the records are built once, when the list is made
};

inline std::vector<SampleFile> sampleFiles() {
    using namespace state;
    return {
        {"playerInfo.dat", [p = Player{}] { return encodePlayer(p); }},
        {"optionInfo.dat", [o = Option{}] { return encodeOption(o); }},
        {"catsInfo.dat", [c = std::vector<Cats>(20)] { return encodeCats(c); }},
        {"CanInfo.dat", [c = firstStartCans()] { return encodeCans(c); }},
        {"ItemInfo.dat", [i = firstStartInventory()] { return encodeItems(i); }},
        {"QuestInfo.dat", [q = std::vector<Quest>(31)] { return encodeQuests(q); }},
        {"varied-playerInfo.dat", [p = variedPlayer()] { return encodePlayer(p); }},
        {"varied-optionInfo.dat", [o = variedOption()] { return encodeOption(o); }},
        {"varied-catsInfo.dat", [c = variedCats()] { return encodeCats(c); }},
        {"varied-CanInfo.dat", [c = variedCans()] { return encodeCans(c); }},
        {"varied-ItemInfo.dat", [i = variedItems()] { return encodeItems(i); }},
        {"varied-QuestInfo.dat", [q = variedQuests()] { return encodeQuests(q); }},
    };
}

}  // namespace samples
