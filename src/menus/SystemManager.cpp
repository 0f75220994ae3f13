#include "menus/SystemManager.h"

#include "guests/GuestCatControl.h"
#include "menus/MenuRows.h"
#include "sound/SoundManager.h"
#include "menus/MenuUi.h"
#include "play/MainGameControl.h"
#include "platform/Wiring.h"
#include "platform/World.h"
#include "quests/QuestManager.h"
#include "state/PlayerData.h"

void SystemManager::start() {
    plat::setShown(popMessage.get(), false);
    plat::setShown(enhancementPopup.get(), false);
    plat::setShown(StorePopup.get(), false);
    plat::setShown(PauseImage.get(), false);
    menus::bind(PauseImage.get(), [this] { setPauseButton(); });
    setMenuLabel("OPEN");

    if (auto* b = QuestButton.get()) menus::bind(&b->object(), [this] { setQuestButton(); });
    if (QuestManager* quests = QuestManager::instance.get()) quests->setQuestDataList(questPref, QuestContent);

    if (auto* b = enhancementButton.get()) menus::bind(&b->object(), [this] { enhancementButtonPressed(); });
    setEnhancementItems();

    if (auto* b = catBookButton.get()) menus::bind(&b->object(), [this] { catBookButtonPressed(); });
    setIllustPanel();
    setCatbookContent();

    itemNum.assign(3, 0);

    if (auto* b = StoreButton.get()) menus::bind(&b->object(), [this] { setStoreButton(); });
    setStoreItem();

    if (auto* b = HomeButton.get()) menus::bind(&b->object(), [this] { setEnhancementTexts(); });
}

plat::SceneObject* SystemManager::openPanel() const {
    for (const plat::ObjectRef* p : {&QuestPopup, &enhancementPopup, &catBookPopup, &StorePopup})
        if (plat::SceneObject* o = p->get(); o && o->activeSelf()) return o;
    return nullptr;
}


void SystemManager::listHandles(plat::Wiring& w) const {
    w("MenuInfoText", MenuInfoText)("QuestButton", QuestButton)("enhancementButton", enhancementButton);
    w("catBookButton", catBookButton)("StoreButton", StoreButton)("HomeButton", HomeButton);
    w("QuestPopup", QuestPopup)("enhancementPopup", enhancementPopup)("catBookPopup", catBookPopup);
    w("StorePopup", StorePopup)("PauseImage", PauseImage)("questPref", questPref)("QuestContent", QuestContent);
    w("enhancementContent", enhancementContent)("catBookContent", catBookContent);
    w("achvSlider", achvSlider)("achvText", achvText)("impSlider", impSlider)("impText", impText);
    w("awaSlider", awaSlider)("awaText", awaText);
    w("CatScroll", CatScroll)("CatContent", CatContent)("TotalCatNumText", TotalCatNumText)("CatbookPref", CatbookPref);
    w("catDetailPopup", catDetailPopup)("catNameText", catNameText)("catNameDecoration", catNameDecoration);
    w("chatText", chatText)("chatButton", chatButton)("catObj", catObj)("catSlider", catSlider);
    w("StoreContent", StoreContent)("tableContent", tableContent)("tableclothPicture", tableclothPicture)("mapContent", mapContent);
    w("StoreItemPref", StoreItemPref)("itemButton", itemButton)("itemButton2", itemButton2);
    w("itemButton3", itemButton3)("GreatChuhrButton", GreatChuhrButton)("popMessage", popMessage)("popMessageText", popMessageText);
    for (size_t i = 0; i < enhancementRows.size(); ++i) w("enhancementRows[" + std::to_string(i) + "]", enhancementRows[i]);
    for (size_t i = 0; i < treatRows.size(); ++i) w("treatRows[" + std::to_string(i) + "]", treatRows[i]);
    w("gameControl", gameControl)("guestControl", guestControl);
}

MainGameControl* SystemManager::mainGameControl() const { return gameControl.get(); }
GuestCatControl* SystemManager::guestCatControl() const { return guestControl.get(); }

plat::ObjectRef& SystemManager::panelRef(Panel which) {
    switch (which) {
        case Panel::Quest: return QuestPopup;
        case Panel::Intemsion: return enhancementPopup;
        case Panel::Illustbook: return catBookPopup;
        case Panel::Store: break;
    }
    return StorePopup;
}

void SystemManager::setMenuLabel(const std::string& text) {
    if (auto* t = MenuInfoText.get()) t->text = text;
}

bool SystemManager::openPanel(Panel which, const char* title) {
    playSound(SoundCue::ButtonClick);
    plat::SceneObject* own = panelRef(which).get();
    if (own && own->activeSelf()) {
        setPauseButton();
        return false;
    }
    setMenuLabel(title);
    for (Panel p : {Panel::Quest, Panel::Intemsion, Panel::Illustbook, Panel::Store})
        plat::setShown(panelRef(p).get(), p == which);
    plat::setShown(PauseImage.get(), true);
    holdPlay();
    return true;
}

void SystemManager::holdPlay() {
    if (MainGameControl* play = mainGameControl()) play->holdPlay();
}

void SystemManager::setQuestButton() { openPanel(Panel::Quest, "퀘스트"); }

// The rows are rendered each time the panel opens: a change made while it was closed (a restart
// from scratch puts every level back to 1) must show before a press charges the new price.
void SystemManager::enhancementButtonPressed() {
    if (!openPanel(Panel::Intemsion, "강화")) return;
    setEnhancementTexts();
}

void SystemManager::catBookButtonPressed() {
    if (!openPanel(Panel::Illustbook, "도감")) return;
    setIllustPanel();
    plat::setShown(catBookContent.get(), true);
    plat::setShown(CatScroll.get(), false);
    // A cat's detail pop-up left open when the book was closed belongs to the list page; the
    // book always opens on the summary alone.
    plat::setShown(catDetailPopup.get(), false);
}

void SystemManager::setStoreButton() {
    if (!openPanel(Panel::Store, "상점")) return;
    store_.openingRefresh(*this);
}

void SystemManager::setPauseButton() {
    setMenuLabel("OPEN");
    for (Panel p : {Panel::Quest, Panel::Intemsion, Panel::Illustbook, Panel::Store})
        plat::setShown(panelRef(p).get(), false);
    plat::setShown(PauseImage.get(), false);
    if (MainGameControl* play = mainGameControl()) play->resumePlay();
}

namespace {

// The bar's held value as a whole percentage of its maximum, in single precision as shown.
int percentOf(const plat::Bar& bar) {
    const float ratio = bar.value() / bar.maxValue();
    const float percent = ratio * 100.f;
    return static_cast<int>(percent);
}

void setSummaryBar(plat::Bar* bar, plat::Text* label, int fullScale, int value) {
    if (!bar) return;
    bar->setMaxValue(static_cast<float>(fullScale));
    bar->setValue(static_cast<float>(value));
    if (label) label->text = std::to_string(percentOf(*bar)) + "%";
}

}  // namespace

void SystemManager::setIllustPanel() {
    const Player& player = PlayerData::getPlayer();
    setSummaryBar(achvSlider.get(), achvText.get(), maxAchv, player.achRate);
    setSummaryBar(impSlider.get(), impText.get(), maxImp, player.exp);
    setSummaryBar(awaSlider.get(), awaText.get(), maxAwa, player.awareness);
}

plat::Sequence SystemManager::showPopMessage(std::string str) {
    plat::ObjectRef box = popMessage;
    plat::SceneObject* b = box.get();
    if (!b || b->activeSelf()) co_return;
    plat::setText(popMessageText, std::move(str));
    b->setActive(true);
    co_await plat::wait(1.0);
    if (plat::SceneObject* again = box.get()) again->setActive(false);
}

// --- the panels' operations, kept by their helpers

void SystemManager::setEnhancementItems() { enhancement_.bind(*this); }
void SystemManager::setEnhancementTexts() { enhancement_.render(*this); }
void SystemManager::enhanceButtonPressed(int type) { enhancement_.press(*this, type); }
void SystemManager::enhancementInfoPressed(int type) { enhancement_.fold(*this, type); }

void SystemManager::setStoreItem() { store_.setStoreItem(*this); }
void SystemManager::storeUpDownButton(bool up, int index) { store_.upDown(*this, up, index); }
void SystemManager::storeItemClick(int num) { store_.buyTreat(*this, num); }

void SystemManager::setCatbookContent() { catBook_.build(*this); }
void SystemManager::showCatDetail(int num) { catBook_.openDetail(*this, num); }
void SystemManager::textCatName() { catBook_.layoutName(*this); }

int SystemManager::unitPrice(int row) const {
    switch (row) {
        case 0: return toyGold;
        case 1: return chuGold;
        case 2: return chuGold2;
        case 3: return greatChuhr;
        default: return 0;
    }
}
