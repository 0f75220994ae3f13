/*
 * Each update draws values from the world's random generator, writes them straight into the live
 * player, option, cat, can, item and quest records, and then has the three stores save. All
 * changes come before the first save, so each file is written from a finished set of values.
 */
#include "hardening/SaveChurn.h"

#include <string>

#include "platform/World.h"
#include "quests/QuestManager.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"

void SaveChurn::update() {
    plat::Random& r = world().random();
    // The upper bound is left out, so an index runs from 0 to n - 1; the list users below test for
    // empty first because n = 0 has no valid index.
    auto pick = [&r](size_t n) { return static_cast<size_t>(r.rangeExclusive(0, static_cast<int>(n))); };

    Player& p = PlayerData::getPlayer();
    p.Gold += r.rangeInclusive(0, 120);
    p.setTotalGold(r.rangeInclusive(0, 120));
    p.Dia = r.rangeInclusive(0, 500);
    // Drawn up to this player's own maxLife, so hearts stay in range, while Gold and stage build
    // on their previous values.
    p.Life = r.rangeInclusive(0, p.maxLife);
    p.curCan = r.rangeInclusive(0, 40);
    p.stage += r.rangeInclusive(0, 1);
    p.awareness = r.rangeInclusive(0, 2000000);
    p.newPlayer = false;
    p.coupon.set(pick(p.coupon.size()), r.value() < 0.5f);

    Option& o = PlayerData::getOption();
    o.bgmVol = r.value();
    o.vib = r.value() < 0.5f;

    auto& cats = PlayerData::getCats();
    if (!cats.empty()) {
        Cats& c = cats[pick(cats.size())];
        c.exp = r.rangeInclusive(0, c.maxExp);
        c.level = r.rangeInclusive(1, 3);
        c.openFlag = true;
    }
    auto& cans = ItemData::getCanData();
    if (!cans.empty()) {
        CanData& c = cans[pick(cans.size())];
        c.openFlag = true;
        c.curLevel = r.rangeInclusive(1, 10);
    }
    auto& items = ItemData::getInventoryItem();
    if (!items.empty()) items[pick(items.size())].possession = r.rangeInclusive(0, 99);

    if (QuestManager* q = QuestManager::instance.get(); q && !q->questList.empty()) {
        Quest& quest = q->questList[pick(q->questList.size())];
        quest.step = r.rangeInclusive(0, 3);
        quest.clear = r.value() < 0.5f;
        // A string member of changing length moves every later record in the file.
        quest.name = r.value() < 0.3f ? std::optional<std::string>()
                                      : std::optional<std::string>(
                                            std::string(pick(40), 'x') + "냥");
    }

    // A store without an instance is skipped; its records may still have been changed above.
    if (PlayerData* s = PlayerData::instance.get()) s->Save();
    if (ItemData* s = ItemData::instance.get()) s->Save();
    if (QuestManager* s = QuestManager::instance.get()) s->Save();
}
