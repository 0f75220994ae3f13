// The quest panel's list and the claims behind its buttons. Fourteen rows: the tutorial quest,
// the five can purchases, the four level quests of two steps each, and one row per quest chain
// (cans opened, misses, game overs, gold gathered) that offers the chain's current quest.
#include "quests/QuestManager.h"

#include "platform/Bump.h"
#include "platform/Button.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "quests/QuestRowParts.h"
#include "quests/QuestTable.h"
#include "sound/SoundManager.h"
#include "state/Counter.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"

#include <array>

namespace {

// Gold of the second level step: used for both the label and the payment, in place of the quest's
// own rewardGold.
constexpr int kLevelStepGold = 500;
// Rows 6 to 9 belong to cans 0 to 3, so row minus this constant indexes both the can data and
// kSecondStepInfo.
constexpr int kFirstLevelRow = 6;
constexpr std::array<const char*, 4> kSecondStepInfo{"1번 캔 강화레벨10 달성", "2번 캔 강화레벨10 달성",
                                                     "3번 캔 강화레벨10 달성", "4번 캔 강화레벨10 달성"};

// Rows are found by their position among the content's children, so the order in which
// setQuestDataList creates them must match the row numbers used here.
plat::SceneObject* rowAt(const plat::ObjectRef& content, int row) {
    plat::SceneObject* c = content.get();
    return c && row >= 0 ? c->child(static_cast<size_t>(row)) : nullptr;
}

// The row's parts, made with the row template (nullptr for no row).
const QuestRowParts* partsOf(plat::SceneObject* row) { return row ? row->getComponent<QuestRowParts>() : nullptr; }

plat::Button* buttonOf(plat::SceneObject* row) {
    const QuestRowParts* parts = partsOf(row);
    return parts ? parts->button.get() : nullptr;
}

void setName(plat::SceneObject* row, const std::string& s) {
    if (const QuestRowParts* parts = partsOf(row)) plat::setText(parts->name, s);
}
void setInfo(plat::SceneObject* row, const std::string& s) {
    if (const QuestRowParts* parts = partsOf(row)) plat::setText(parts->info, s);
}
void setReward(plat::SceneObject* row, const std::string& s) {
    if (const QuestRowParts* parts = partsOf(row)) plat::setText(parts->reward, s);
}

void attach(plat::SceneObject* row, std::function<void()> handler) {
    if (plat::Button* b = buttonOf(row)) {
        // A row is attached again when it moves to its next step. The old handler must go first,
        // or one press would also claim the earlier step again.
        b->removeProgramHandlers();
        b->addClickHandler(std::move(handler));
    }
}

// A row claimed for good: "Clear" shows and the button takes no more presses.
void markCleared(plat::SceneObject* row) {
    if (!row) return;
    if (const QuestRowParts* parts = partsOf(row)) plat::setShown(parts->clear, true);
    if (plat::Button* b = buttonOf(row)) b->interactable = false;
}

// A claimed reward: the row swells and a sparkle flashes over its button (presentation only).
void cheer(plat::SceneObject* row) {
    if (!row) return;
    const plat::Button* b = buttonOf(row);
    // The button's offset from the row; without a button the sparkle sits at the row's own
    // position.
    const plat::Vec2 at = b ? b->object().worldPosition() - row->worldPosition() : plat::Vec2{};
    plat::Bump::cheer(*row, "Images/Effect/Sparkle", at, {200.f, 200.f}).amount = 0.06f;
}

void click() {
    playSound(SoundCue::ButtonClick);
}

// Changes the live player record in place. The sums saturate, so a large purse does not overflow.
void pay(const QuestData& quest) {
    Player& p = PlayerData::getPlayer();
    counter::addSaturated(p.awareness, quest.rewardAwa);
    counter::addSaturated(p.Gold, quest.rewardGold);
    counter::addSaturated(p.Dia, quest.rewardDia);
}

std::string levelTenLabel(const QuestData& quest, const char* goldPrefix) {
    return QuestManager::awarenessLabel(quest) + goldPrefix + std::to_string(kLevelStepGold);
}

}  // namespace

// Parts worth 0 are left out: awareness 5, gold 100 and no diamonds give "보상", a line break, then
// "인지도+5 냥+100 ".
std::string QuestManager::rewardLabel(const QuestData& quest) {
    std::string label = "보상\n";
    if (quest.rewardAwa != 0) label += "인지도+" + std::to_string(quest.rewardAwa) + " ";
    if (quest.rewardGold != 0) label += "냥+" + std::to_string(quest.rewardGold) + " ";
    if (quest.rewardDia != 0) label += "다이아+" + std::to_string(quest.rewardDia) + " ";
    return label;
}

std::string QuestManager::awarenessLabel(const QuestData& quest) {
    std::string label = "보상\n";
    if (quest.rewardAwa != 0) label += "인지도+" + std::to_string(quest.rewardAwa) + " ";
    return label;
}

namespace {

// The gold chain reads the gold the player holds now, as its texts say ("5000냥을 모았다.").
int cansOpened(const Player& p) { return p.totalCan; }
int misses(const Player& p) { return p.failCan; }
int gameOvers(const Player& p) { return p.brokenheart; }
int goldHeld(const Player& p) { return p.Gold; }

// One quest chain: its row, its entries in the table, the counter it compares and its thresholds.
struct Chain {
    int row;
    // Index of the chain's first quest in questDataList. The record at the same index in questList
    // holds the progress of the whole chain.
    int first;
    int last;
    int (*counter)(const Player&);
    // One value per step; shorter chains leave the remaining entries at 0.
    std::array<int, 8> thresholds;
    // Called with the step, the quest index (first + step) and the content, to put that quest on
    // the row.
    void (QuestManager::*setup)(int, int, plat::ObjectRef);

    // A step outside the chain has the threshold 0.
    int threshold(int step) const {
        const int steps = last - first + 1;
        return step >= 0 && step < steps ? thresholds[static_cast<size_t>(step)] : 0;
    }
};

// The position in this table is the number that canSuccess, canFailure, gameOverNum and totalGold
// pass to setupChain, so entries and those calls must stay in the same order.
const std::array<Chain, 4> kChains{{
    {10, quests::kCansChain, 17, &cansOpened, {10, 100, 500, 1000, 2000, 5000, 10000, 50000}, &QuestManager::canSuccess},
    {11, quests::kMissesChain, 23, &misses, {1, 10, 50, 100, 500, 2000}, &QuestManager::canFailure},
    {12, quests::kGameOverChain, 27, &gameOvers, {1, 10, 100, 1000}, &QuestManager::gameOverNum},
    {13, quests::kGoldChain, 30, &goldHeld, {5000, 100000, 1000000}, &QuestManager::totalGold},
}};

}  // namespace

// Expects a content object without children: rows are addressed from child 0, so rows left from an
// earlier build would be the ones updated. Creates the rows with their first texts, then goes over
// them again to apply the saved progress.
void QuestManager::setQuestDataList(plat::ObjectRef questPref, plat::ObjectRef QuestContent) {
    plat::SceneObject* content = QuestContent.get();
    if (!content || !questPref || questDataList.size() < static_cast<size_t>(quests::kQuestCount) ||
        questList.size() < static_cast<size_t>(quests::kQuestCount))
        return;

    for (int i = 0; i < quests::kQuestCount; ++i) {
        // Later quests of a chain get no row of their own; they replace the texts on the row of
        // the chain's first quest.
        if (i > quests::kCansChain && i != quests::kMissesChain && i != quests::kGameOverChain && i != quests::kGoldChain)
            continue;
        plat::SceneObject* row = world().instantiate(questPref, QuestContent);
        if (!row) continue;
        row->setActive(true);
        row->setLocalScale(1.f);
        const QuestData& quest = questDataList[static_cast<size_t>(i)];
        setName(row, quest.name);
        setInfo(row, quest.info);
        setReward(row, rewardLabel(quest));
    }

    if (plat::SceneObject* sized = questContent.get()) {
        // 240 per row plus 30: fourteen rows make 240 * 14 + 30 = 3390.
        const int height = 240 * static_cast<int>(sized->childCount()) + 30;
        sized->setSize(sized->size().x, static_cast<float>(height));
    }

    for (int r = 0; r <= 5; ++r) {
        plat::SceneObject* row = rowAt(QuestContent, r);
        if (questList[static_cast<size_t>(r)].clear) {
            markCleared(row);
        } else {
            // The handler holds a reference to the manager and resolves it on the press, so a
            // press after the manager is gone does nothing.
            attach(row, [self = plat::ComponentRef<QuestManager>(this), r, QuestContent] {
                if (QuestManager* q = self.get()) q->claimOnce(r, QuestContent);
            });
        }
    }

    // For these rows the row number is also the quest index. record.step counts the steps already
    // claimed, while attachLevelStep takes the number of the step to claim next, hence 0 leads to
    // 1 and 1 to 2.
    for (int r = kFirstLevelRow; r <= 9; ++r) {
        plat::SceneObject* row = rowAt(QuestContent, r);
        const Quest& record = questList[static_cast<size_t>(r)];
        const QuestData& quest = questDataList[static_cast<size_t>(r)];
        const char* secondInfo = kSecondStepInfo[static_cast<size_t>(r - kFirstLevelRow)];
        if (record.clear) {
            setInfo(row, secondInfo);
            setReward(row, levelTenLabel(quest, "냥+"));
            markCleared(row);
        } else if (record.step == 0) {
            // The texts set when the row was created already describe the first step.
            attachLevelStep(r, 1, QuestContent);
        } else if (record.step == 1) {
            setInfo(row, secondInfo);
            // Rows 8 and 9 carry a second space before the gold part when the list is built.
            setReward(row, levelTenLabel(quest, r >= 8 ? " 냥+" : "냥+"));
            attachLevelStep(r, 2, QuestContent);
        }
    }

    for (const Chain& chain : kChains) {
        const Quest& record = questList[static_cast<size_t>(chain.first)];
        // A finished chain shows its last quest as cleared. Otherwise the saved step picks the
        // quest: step 2 of the cans chain shows entry first + 2, with the threshold 500.
        if (record.clear) {
            plat::SceneObject* row = rowAt(QuestContent, chain.row);
            const QuestData& last = questDataList[static_cast<size_t>(chain.last)];
            setName(row, last.name);
            setInfo(row, last.info);
            setReward(row, rewardLabel(last));
            markCleared(row);
        } else {
            (this->*chain.setup)(record.step, chain.first + record.step, QuestContent);
        }
    }
}

void QuestManager::canSuccess(int step, int index, plat::ObjectRef QuestContent) { setupChain(0, step, index, QuestContent); }
void QuestManager::canFailure(int step, int index, plat::ObjectRef QuestContent) { setupChain(1, step, index, QuestContent); }
void QuestManager::gameOverNum(int step, int index, plat::ObjectRef QuestContent) { setupChain(2, step, index, QuestContent); }
void QuestManager::totalGold(int step, int index, plat::ObjectRef QuestContent) { setupChain(3, step, index, QuestContent); }

void QuestManager::setupChain(int which, int step, int index, plat::ObjectRef content) {
    const Chain& chain = kChains[static_cast<size_t>(which)];
    // A damaged progress file may hold a step past the chain: the row then keeps its first
    // quest's texts and takes no claim, rather than reading outside the table.
    if (index < chain.first || index > chain.last || static_cast<size_t>(index) >= questDataList.size()) return;
    plat::SceneObject* row = rowAt(content, chain.row);
    const QuestData& quest = questDataList[static_cast<size_t>(index)];
    setName(row, quest.name);
    setInfo(row, quest.info);
    const int threshold = chain.threshold(step);
    setReward(row, rewardLabel(quest));
    // Step, index and threshold are fixed in the handler here, so the row has to be set up again
    // after a claim to offer the next quest.
    attach(row, [self = plat::ComponentRef<QuestManager>(this), which, step, index, threshold, content] {
        if (QuestManager* q = self.get()) q->claimChain(which, step, index, threshold, content);
    });
}

void QuestManager::claimChain(int which, int step, int index, int threshold, plat::ObjectRef content) {
    const Chain& chain = kChains[static_cast<size_t>(which)];
    // The condition is tested on the press, not when the row is built, so progress made while the
    // list exists counts. Too little progress returns before the click sound.
    if (chain.counter(PlayerData::getPlayer()) < threshold) return;
    if (static_cast<size_t>(index) >= questDataList.size()) return;
    click();
    // The counter is compared but not used up. With 600 cans opened, three presses claim the steps
    // at 10, 100 and 500 one after another, and the fourth waits for 1000.
    pay(questDataList[static_cast<size_t>(index)]);
    cheer(rowAt(content, chain.row));
    Quest& record = questList[static_cast<size_t>(chain.first)];
    // The new step is stored before the row is set up again, because the setup call below reads it
    // from the record.
    record.step = step + 1;
    // Steps count from 0, so the last one is last - first: step 2 for the three gold quests.
    if (step == chain.last - chain.first) {
        record.clear = true;
        markCleared(rowAt(content, chain.row));
    } else {
        (this->*chain.setup)(record.step, index + 1, content);
    }
}

void QuestManager::claimOnce(int row, plat::ObjectRef content) {
    bool achieved = false;
    if (row == quests::kTutorialQuest) {
        achieved = PlayerData::getPlayer().tutorial;
    } else {
        const auto& cans = ItemData::getCanData();
        // Rows 1 to 5 stand for cans 0 to 4: row 3 asks whether cans[2] is open. A can absent from
        // the data counts as not opened.
        const size_t can = static_cast<size_t>(row - 1);
        achieved = can < cans.size() && cans[can].openFlag;
    }
    if (achieved) {
        pay(questDataList[static_cast<size_t>(row)]);
        questList[static_cast<size_t>(row)].clear = true;
        // Disabling the button is what prevents a second payment, since this method does not look
        // at the clear flag itself.
        markCleared(rowAt(content, row));
        cheer(rowAt(content, row));
    }
    // Sounds whether or not the quest was achieved, unlike a chain claim.
    click();
}

void QuestManager::attachLevelStep(int row, int stepNumber, plat::ObjectRef content) {
    attach(rowAt(content, row), [self = plat::ComponentRef<QuestManager>(this), row, stepNumber, content] {
        if (QuestManager* q = self.get()) q->claimLevelStep(row, stepNumber, content);
    });
}

void QuestManager::claimLevelStep(int row, int stepNumber, plat::ObjectRef content) {
    const auto& cans = ItemData::getCanData();
    const size_t can = static_cast<size_t>(row - kFirstLevelRow);
    // A missing can gets level 0, which fails both conditions below; this also keeps
    // kSecondStepInfo[can] from being read for it.
    const int level = can < cans.size() ? cans[can].curLevel : 0;
    const QuestData& quest = questDataList[static_cast<size_t>(row)];
    Quest& record = questList[static_cast<size_t>(row)];
    plat::SceneObject* r = rowAt(content, row);
    // The steps are claimed one press at a time: a can already at level 12 gets the first reward
    // now, and the second needs another press on the handler attached here.
    if (stepNumber == 1 && level >= 5) {
        pay(quest);
        record.step = 1;
        setInfo(r, kSecondStepInfo[can]);
        setReward(r, levelTenLabel(quest, "냥+"));
        attachLevelStep(row, 2, content);
        cheer(r);
    } else if (stepNumber == 2 && level >= 10) {
        // Not pay(), because this step gives the fixed kLevelStepGold that its label announces,
        // with awareness and diamonds still taken from the quest.
        Player& p = PlayerData::getPlayer();
        counter::addSaturated(p.awareness, quest.rewardAwa);
        counter::addSaturated(p.Gold, kLevelStepGold);
        counter::addSaturated(p.Dia, quest.rewardDia);
        // The clear flag makes the next build of the list show the row as finished; it is tested
        // there before the step.
        record.clear = true;
        record.step = 2;
        markCleared(r);
        cheer(r);
    }
    click();
}
