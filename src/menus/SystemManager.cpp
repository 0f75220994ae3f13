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
    plat::setShown(popPopup.get(), false);
    plat::setShown(IntemsionPopup.get(), false);
    plat::setShown(StorePopup.get(), false);
    plat::setShown(PauseImage.get(), false);
    menus::bind(PauseImage.get(), [this] { setPauseButton(); });
    setMenuLabel("OPEN");

    if (auto* b = QuestButton.get()) menus::bind(&b->object(), [this] { setQuestButton(); });
    if (QuestManager* quests = QuestManager::instance.get()) quests->setQuestDataList(questPref, QuestContent);

    if (auto* b = IntemsionButton.get()) menus::bind(&b->object(), [this] { setIntemsionButton(); });
    setIntemsionItem();

    if (auto* b = IllustbookButton.get()) menus::bind(&b->object(), [this] { setIllustbookButton(); });
    setIllustPanel();
    setCatbookContent();

    itemNum.assign(3, 0);

    if (auto* b = StoreButton.get()) menus::bind(&b->object(), [this] { setStoreButton(); });
    setStoreItem();

    if (auto* b = HomeButton.get()) menus::bind(&b->object(), [this] { setIntemsionItemText(); });
}

plat::SceneObject* SystemManager::openPanel() const {
    for (const plat::ObjectRef* p : {&QuestPopup, &IntemsionPopup, &IllustbookPopup, &StorePopup})
        if (plat::SceneObject* o = p->get(); o && o->activeSelf()) return o;
    return nullptr;
}


void SystemManager::remapReferences(const plat::CloneMap& m) {
    for (plat::ObjectRef* r : {&QuestPopup, &IntemsionPopup, &IllustbookPopup, &StorePopup, &PauseImage, &questPref,
                               &QuestContent, &IntemsionContent, &IllustbookContent, &CatScroll, &CatContent,
                               &CatbookPref, &CatIllustbookPopup, &catObj, &StoreContent, &tableContent, &tablebo,
                               &mapContent, &StoreItemPref, &itemButton, &itemButton2, &itemButton3,
                               &GreatChuhrButton, &popPopup, &catNameDecoration})
        m.remap(*r);
    for (auto* r : {&MenuInfoText, &achvText, &impText, &awaText, &TotalCatNumText, &catNameText, &chatText, &popPopupText})
        m.remap(*r);
    for (auto* r : {&QuestButton, &IntemsionButton, &IllustbookButton, &StoreButton, &chatButton, &HomeButton}) m.remap(*r);
    for (auto* r : {&achvSlider, &impSlider, &awaSlider, &catSlider}) m.remap(*r);
    for (auto& r : enhancementRows) m.remap(r);
    for (auto& r : treatRows) m.remap(r);
    m.remap(gameControl);
    m.remap(guestControl);
}

void SystemManager::listHandles(plat::Wiring& w) const {
    w("MenuInfoText", MenuInfoText)("QuestButton", QuestButton)("IntemsionButton", IntemsionButton);
    w("IllustbookButton", IllustbookButton)("StoreButton", StoreButton)("HomeButton", HomeButton);
    w("QuestPopup", QuestPopup)("IntemsionPopup", IntemsionPopup)("IllustbookPopup", IllustbookPopup);
    w("StorePopup", StorePopup)("PauseImage", PauseImage)("questPref", questPref)("QuestContent", QuestContent);
    w("IntemsionContent", IntemsionContent)("IllustbookContent", IllustbookContent);
    w("achvSlider", achvSlider)("achvText", achvText)("impSlider", impSlider)("impText", impText);
    w("awaSlider", awaSlider)("awaText", awaText);
    w("CatScroll", CatScroll)("CatContent", CatContent)("TotalCatNumText", TotalCatNumText)("CatbookPref", CatbookPref);
    w("CatIllustbookPopup", CatIllustbookPopup)("catNameText", catNameText)("catNameDecoration", catNameDecoration);
    w("chatText", chatText)("chatButton", chatButton)("catObj", catObj)("catSlider", catSlider);
    w("StoreContent", StoreContent)("tableContent", tableContent)("tablebo", tablebo)("mapContent", mapContent);
    w("StoreItemPref", StoreItemPref)("itemButton", itemButton)("itemButton2", itemButton2);
    w("itemButton3", itemButton3)("GreatChuhrButton", GreatChuhrButton)("popPopup", popPopup)("popPopupText", popPopupText);
    for (size_t i = 0; i < enhancementRows.size(); ++i) w("enhancementRows[" + std::to_string(i) + "]", enhancementRows[i]);
    for (size_t i = 0; i < treatRows.size(); ++i) w("treatRows[" + std::to_string(i) + "]", treatRows[i]);
    w("gameControl", gameControl)("guestControl", guestControl);
}

MainGameControl* SystemManager::mainGameControl() const { return gameControl.get(); }
GuestCatControl* SystemManager::guestCatControl() const { return guestControl.get(); }

plat::ObjectRef& SystemManager::panelRef(Panel which) {
    switch (which) {
        case Panel::Quest: return QuestPopup;
        case Panel::Intemsion: return IntemsionPopup;
        case Panel::Illustbook: return IllustbookPopup;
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
void SystemManager::setIntemsionButton() {
    if (!openPanel(Panel::Intemsion, "강화")) return;
    setIntemsionItemText();
}

void SystemManager::setIllustbookButton() {
    if (!openPanel(Panel::Illustbook, "도감")) return;
    setIllustPanel();
    plat::setShown(IllustbookContent.get(), true);
    plat::setShown(CatScroll.get(), false);
    // A cat's detail pop-up left open when the book was closed belongs to the list page; the
    // book always opens on the summary alone.
    plat::setShown(CatIllustbookPopup.get(), false);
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
    if (MainGameControl* play = mainGameControl()) play->ContinueGame();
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

plat::Sequence SystemManager::appearPopPopup(std::string str) {
    plat::ObjectRef box = popPopup;
    plat::SceneObject* b = box.get();
    if (!b || b->activeSelf()) co_return;
    plat::setText(popPopupText, std::move(str));
    b->setActive(true);
    co_await plat::wait(1.0);
    if (plat::SceneObject* again = box.get()) again->setActive(false);
}

// --- the panels' operations, kept by their helpers

void SystemManager::setIntemsionItem() { enhancement_.bind(*this); }
void SystemManager::setIntemsionItemText() { enhancement_.render(*this); }
void SystemManager::setIntemsionObjButton(int type) { enhancement_.press(*this, type); }
void SystemManager::setIntInfoButton(int type) { enhancement_.fold(*this, type); }

void SystemManager::setStoreItem() { store_.setStoreItem(*this); }
void SystemManager::storeUpDownButton(bool up, int index) { store_.upDown(*this, up, index); }
void SystemManager::storeItemClick(int num) { store_.buyTreat(*this, num); }

void SystemManager::setCatbookContent() { catBook_.build(*this); }
void SystemManager::settingCatIllustbookPopup(int num) { catBook_.openDetail(*this, num); }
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
