/*
 * Draws each can type's progress in its row and takes the gold for unlocking or raising a type.
 * Drawing treats row i as can type i + 1, whose progress is entry i of the can data. renderRow()
 * draws a locked type itself and hands an open one to renderUnlocked(). The buttons go through the
 * SystemManager, and press() changes gold and progress first, then redraws only the row concerned.
 */
#include "menus/EnhancementRows.h"

#include "menus/MenuRows.h"
#include "menus/MenuCheer.h"
#include "sound/SoundManager.h"
#include "menus/MenuUi.h"
#include "menus/SystemManager.h"
#include "platform/Image.h"
#include "state/CanPayout.h"
#include "state/ItemData.h"
#include "state/ItemTables.h"
#include "state/PlayerData.h"

#include <optional>
#include <string>

namespace {

// A row number outside the panel gives null, which the callers check before they touch a label.
EnhancementRowParts* rowObject(SystemManager& sm, int row) {
    return row >= 0 && static_cast<size_t>(row) < sm.enhancementPanel.rows.size() ? sm.enhancementPanel.rows[static_cast<size_t>(row)].get()
                                                                         : nullptr;
}

// Looks the type up by its number, not by its place in the table.
const CanTypeData* canType(int type) { return state::findCanType(ItemData::getCanTypeData(), type); }

void setGauge(EnhancementRowParts& row, float fill) {
    if (plat::Image* image = row.gauge.get()) image->setFillAmount(fill);
}

}  // namespace

void EnhancementRows::bind(SystemManager& sm) {
    render(sm);
    const plat::ComponentRef<SystemManager> self(&sm);
    for (int i = 0; i < kRows; ++i) {
        EnhancementRowParts* row = rowObject(sm, i);
        if (!row) continue;
        // The type is read from the table at the moment of the press.
        menus::bind(row->button.get(), [self, i] {
            const auto& table = ItemData::getCanTypeData();
            if (SystemManager* s = self.get(); s && static_cast<size_t>(i) < table.size())
                s->enhanceButtonPressed(table[i].type);
        });
        menus::bind(row->infoButton.get(), [self, i] {
            if (SystemManager* s = self.get()) s->enhancementInfoPressed(i);
        });
    }
}

void EnhancementRows::render(SystemManager& sm) {
    for (int i = 0; i < kRows; ++i) renderRow(sm, i);
}

void EnhancementRows::renderRow(SystemManager& sm, int i) {
    EnhancementRowParts* row = rowObject(sm, i);
    if (!row) return;
    const CanTypeData* type = canType(i + 1);
    if (type) plat::setText(row->name, type->typeName);
    const auto& progress = ItemData::getCanData();
    // The name is already set by now, so a type without a progress entry still shows its name
    // while its other labels stay untouched.
    if (static_cast<size_t>(i) >= progress.size()) return;
    if (progress[i].openFlag) {
        renderUnlocked(sm, i);
        return;
    }
    plat::setText(row->level, "미개방");
    setGauge(*row, 0.f);
    plat::setText(row->payout, "미개방");
    const int openGold = type ? type->openGold : 0;
    plat::setText(row->explanationText, std::to_string(openGold) + " 냥으로 개방");
    plat::setText(row->price, menus::gold(openGold));
    plat::setShown(row->lock, true);
}

void EnhancementRows::renderUnlocked(SystemManager& sm, int i) {
    EnhancementRowParts* row = rowObject(sm, i);
    if (!row) return;
    const auto& progress = ItemData::getCanData();
    // Checked again because press() comes straight here without passing through renderRow().
    if (static_cast<size_t>(i) >= progress.size()) return;
    const int level = progress[i].curLevel;
    // This takes the lock off the row right after press() has unlocked its type.
    plat::setShown(row->lock, false);
    plat::setText(row->explanationText, "강화 단계 : " + std::to_string(level));
    plat::setText(row->level, "레벨 " + std::to_string(level));
    // Both sides become float first; whole-number division would keep the gauge at 0 for every
    // level below the maximum.
    setGauge(*row, static_cast<float>(level) / static_cast<float>(state::kMaxCanLevel));
    // The same payout a won can of this type pays, a damaged level included.
    const int pay = state::canPayout(ItemData::getCanTypeData(), i + 1, level);
    plat::setText(row->payout, "+" + menus::gold(pay));
    if (const CanTypeData* type = canType(i + 1)) {
        const std::optional<int> price = state::upgradePrice(*type, level);
        // No price means there is no further level to buy. press() returns on the same empty
        // result, so the label and the button agree.
        plat::setText(row->price, price ? menus::gold(*price) : std::string("강화 완료"));
    }
}

void EnhancementRows::press(SystemManager& sm, int type) {
    const CanTypeData* entry = canType(type);
    auto& progressList = ItemData::getCanData();
    // Types count from 1 and the progress list from 0: type 5 needs at least five entries and
    // changes progressList[4].
    if (!entry || type < 1 || static_cast<size_t>(type) > progressList.size()) return;
    CanData& progress = progressList[type - 1];
    Player& player = PlayerData::getPlayer();
    if (progress.openFlag) {
        // The price belongs to the level held now, so it is read before curLevel goes up.
        const std::optional<int> next = state::upgradePrice(*entry, progress.curLevel);
        if (!next) return;
        const int price = *next;
        // Having exactly the price is enough: 500 gold buys at 500 and leaves 0, while 499 returns
        // here with no sound and nothing changed.
        if (player.Gold < price) return;
        playSound(SoundCue::StoreUpgraded);
        player.Gold -= price;
        progress.curLevel += 1;
    } else {
        if (player.Gold < entry->openGold) return;
        playSound(SoundCue::StoreCanOpened);
        player.Gold -= entry->openGold;
        progress.openFlag = true;
    }
    // Both branches end with the type open, so the locked drawing is not needed here.
    renderUnlocked(sm, type - 1);
    if (EnhancementRowParts* row = rowObject(sm, type - 1)) {
        const plat::Button* b = row->button.get();
        // Without a button the sparkle falls on the row's own position.
        menus::cheer(&row->object(), b ? &b->object() : nullptr);
    }
}

void EnhancementRows::fold(SystemManager& sm, int row) {
    playSound(SoundCue::ButtonClick);
    EnhancementRowParts* parts = rowObject(sm, row);
    plat::SceneObject* explanation = parts ? parts->explanation.get() : nullptr;
    // The explanation's own shown state is what gets flipped, so no separate folded flag has to be
    // kept in step.
    plat::setShown(explanation, !menus::shown(explanation));
}
