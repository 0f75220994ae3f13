#include "EnhancementRows.h"

#include "menus/MenuSound.h"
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

plat::SceneObject* rowObject(SystemManager& sm, int row) {
    plat::SceneObject* content = sm.IntemsionContent.get();
    return content && row >= 0 ? content->child(static_cast<size_t>(row)) : nullptr;
}

const CanTypeData* canType(int type) { return state::findCanType(ItemData::getCanTypeData(), type); }

void setGauge(plat::SceneObject* row, float fill) {
    plat::SceneObject* upgrade = menus::part(row, "ImageBox/Upgrade");
    plat::SceneObject* gauge = upgrade ? upgrade->child(size_t{0}) : nullptr;
    if (auto* image = gauge ? gauge->getComponent<plat::Image>() : nullptr) image->setFillAmount(fill);
}

}  // namespace

void EnhancementRows::bind(SystemManager& sm) {
    render(sm);
    const plat::ComponentRef<SystemManager> self(&sm);
    for (int i = 0; i < kRows; ++i) {
        plat::SceneObject* row = rowObject(sm, i);
        // The type is read from the table at the moment of the press.
        menus::bind(menus::part(row, "Button"), [self, i] {
            const auto& table = ItemData::getCanTypeData();
            if (SystemManager* s = self.get(); s && static_cast<size_t>(i) < table.size())
                s->setIntemsionObjButton(table[i].type);
        });
        menus::bind(menus::part(row, "InfoButton"), [self, i] {
            if (SystemManager* s = self.get()) s->setIntInfoButton(i);
        });
    }
}

void EnhancementRows::render(SystemManager& sm) {
    for (int i = 0; i < kRows; ++i) renderRow(sm, i);
}

void EnhancementRows::renderRow(SystemManager& sm, int i) {
    plat::SceneObject* row = rowObject(sm, i);
    if (!row) return;
    const CanTypeData* type = canType(i + 1);
    if (type) menus::setLabel(menus::part(row, "ImageBox/NameText"), type->typeName);
    const auto& progress = ItemData::getCanData();
    if (static_cast<size_t>(i) >= progress.size()) return;
    if (progress[i].openFlag) {
        renderUnlocked(sm, i);
        return;
    }
    menus::setLabel(menus::part(row, "ImageBox/LevelText"), "미개방");
    setGauge(row, 0.f);
    menus::setLabel(menus::part(row, "ImageBox/GetGold"), "미개방");
    const int openGold = type ? type->openGold : 0;
    menus::setLabel(menus::part(row, "Explanation/ExplanationText"), std::to_string(openGold) + " 냥으로 개방");
    menus::setLabel(menus::part(row, "Button"), menus::gold(openGold));
    menus::setShown(menus::part(row, "ImageBox/Lock"), true);
}

void EnhancementRows::renderUnlocked(SystemManager& sm, int i) {
    plat::SceneObject* row = rowObject(sm, i);
    if (!row) return;
    const auto& progress = ItemData::getCanData();
    if (static_cast<size_t>(i) >= progress.size()) return;
    const int level = progress[i].curLevel;
    menus::setShown(menus::part(row, "ImageBox/Lock"), false);
    menus::setLabel(menus::part(row, "Explanation/ExplanationText"), "강화 단계 : " + std::to_string(level));
    menus::setLabel(menus::part(row, "ImageBox/LevelText"), "레벨 " + std::to_string(level));
    setGauge(row, static_cast<float>(level) / static_cast<float>(state::kMaxCanLevel));
    // The same payout a won can of this type pays, a damaged level included.
    const int pay = state::canPayout(ItemData::getCanTypeData(), i + 1, level);
    menus::setLabel(menus::part(row, "ImageBox/GetGold"), "+" + menus::gold(pay));
    if (const CanTypeData* type = canType(i + 1)) {
        const std::optional<int> price = state::upgradePrice(*type, level);
        menus::setLabel(menus::part(row, "Button"), price ? menus::gold(*price) : std::string("강화 완료"));
    }
}

void EnhancementRows::press(SystemManager& sm, int type) {
    const CanTypeData* entry = canType(type);
    auto& progressList = ItemData::getCanData();
    if (!entry || type < 1 || static_cast<size_t>(type) > progressList.size()) return;
    CanData& progress = progressList[type - 1];
    Player& player = PlayerData::getPlayer();
    if (progress.openFlag) {
        const std::optional<int> next = state::upgradePrice(*entry, progress.curLevel);
        if (!next) return;
        const int price = *next;
        if (player.Gold < price) return;
        menus::sound(&SoundManager::UIstore_upgrade);
        player.Gold -= price;
        progress.curLevel += 1;
    } else {
        if (player.Gold < entry->openGold) return;
        menus::sound(&SoundManager::UIstore_can_open);
        player.Gold -= entry->openGold;
        progress.openFlag = true;
    }
    renderUnlocked(sm, type - 1);
}

void EnhancementRows::fold(SystemManager& sm, int row) {
    menus::sound(&SoundManager::UIbut_click);
    plat::SceneObject* explanation = menus::part(rowObject(sm, row), "Explanation");
    menus::setShown(explanation, !menus::shown(explanation));
}
