/*
 * Runs the play scene's menu: it wires the buttons at the start, shows one panel at a time and
 * holds the can play while one is open. The panel handlers go through openPanel, which either
 * switches to the wanted panel or, if that one is already showing, closes it through
 * setPauseButton. A handler refreshes its panel's contents only when openPanel reports that it
 * opened. Work inside the enhancement, store and cat book panels is passed on to the owned
 * helpers, which receive this component to reach the scene parts and prices.
 */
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
    plat::setShown(popMessage.popup.get(), false);
    plat::setShown(panels.enhancement.get(), false);
    plat::setShown(panels.store.get(), false);
    plat::setShown(panels.pauseCover.get(), false);
    // Pressing the cover outside an open panel closes it, the same path as a second press on its
    // menu button.
    menus::bind(panels.pauseCover.get(), [this] { setPauseButton(); });
    setMenuLabel("OPEN");

    if (auto* b = menuBar.quest.get()) menus::bind(&b->object(), [this] { setQuestButton(); });
    // The quest manager is a separate instance and may be absent, in which case no quest rows are
    // set up.
    if (QuestManager* quests = QuestManager::instance.get()) quests->setQuestDataList(questPanel.rowTemplate, questPanel.content);

    if (auto* b = menuBar.enhancement.get()) menus::bind(&b->object(), [this] { enhancementButtonPressed(); });
    setEnhancementItems();

    if (auto* b = menuBar.catBook.get()) menus::bind(&b->object(), [this] { catBookButtonPressed(); });
    setIllustPanel();
    setCatbookContent();

    // Gives the quantity list its three entries. While it is empty, openingRefresh has nothing to
    // set to 1 and upDown ignores every press.
    store_.resetQuantities();

    if (auto* b = menuBar.store.get()) menus::bind(&b->object(), [this] { setStoreButton(); });
    setStoreItem();

    if (auto* b = menuBar.home.get()) menus::bind(&b->object(), [this] { setEnhancementTexts(); });
}

// Openness is read from the panel objects themselves and not from a stored flag, so it holds
// however a panel was shown or hidden.
plat::SceneObject* SystemManager::openPanel() const {
    for (const plat::ObjectRef* p : {&panels.quest, &panels.enhancement, &panels.catBook, &panels.store})
        if (plat::SceneObject* o = p->get(); o && o->activeSelf()) return o;
    return nullptr;
}


void SystemManager::listHandles(plat::Wiring& w) const {
    // Part is deduced from the argument, so one lambda serves all the part structs. Each struct's
    // eachHandle then walks its own handles, reported together with the struct's name.
    auto part = [&w]<class Part>(const char* name, const Part& p) {
        plat::WiringPart named{w, name};
        Part::eachHandle(p, named);
    };
    part("menuBar", menuBar);
    part("panels", panels);
    part("questPanel", questPanel);
    part("enhancementPanel", enhancementPanel);
    part("catBookPanel", catBookPanel);
    part("catDetail", catDetail);
    part("storePanel", storePanel);
    part("playItemButtons", playItemButtons);
    part("popMessage", popMessage);
    w("gameControl", gameControl)("guestControl", guestControl);
}

MainGameControl* SystemManager::mainGameControl() const { return gameControl.get(); }
GuestCatControl* SystemManager::guestCatControl() const { return guestControl.get(); }

plat::ObjectRef& SystemManager::panelRef(Panel which) {
    switch (which) {
        case Panel::Quest: return panels.quest;
        case Panel::Intemsion: return panels.enhancement;
        case Panel::Illustbook: return panels.catBook;
        // Store leaves the switch and shares the final return, so every path gives back a real
        // reference.
        case Panel::Store: break;
    }
    return panels.store;
}

void SystemManager::setMenuLabel(const std::string& text) {
    if (auto* t = menuBar.infoText.get()) t->text = text;
}

bool SystemManager::openPanel(Panel which, const char* title) {
    playSound(SoundCue::ButtonClick);
    plat::SceneObject* own = panelRef(which).get();
    // A press on the button of the panel already showing means close. Returning false keeps the
    // caller from refreshing a panel that has just been hidden.
    if (own && own->activeSelf()) {
        setPauseButton();
        return false;
    }
    setMenuLabel(title);
    // Going straight from one panel to another hides the old one in the same pass: with quests
    // open, pressing the store button shows the store, and play is not resumed in between.
    for (Panel p : {Panel::Quest, Panel::Intemsion, Panel::Illustbook, Panel::Store})
        plat::setShown(panelRef(p).get(), p == which);
    plat::setShown(panels.pauseCover.get(), true);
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
    // The bars are filled again at each opening, since the player's values may have changed while
    // the book was closed.
    setIllustPanel();
    plat::setShown(catBookPanel.summary.get(), true);
    plat::setShown(catBookPanel.scroll.get(), false);
    // A cat's detail pop-up left open when the book was closed belongs to the list page; the
    // book always opens on the summary alone.
    plat::setShown(catDetail.popup.get(), false);
}

void SystemManager::setStoreButton() {
    if (!openPanel(Panel::Store, "상점")) return;
    // Must follow a successful opening: it puts the chosen quantities back to 1 and rewrites the
    // owned counts from the inventory.
    store_.openingRefresh(*this);
}

// Closes whatever panel is open and lets play go on. It hides all four without asking which was
// showing, so calling it with none open is harmless to the panels.
void SystemManager::setPauseButton() {
    setMenuLabel("OPEN");
    for (Panel p : {Panel::Quest, Panel::Intemsion, Panel::Illustbook, Panel::Store})
        plat::setShown(panelRef(p).get(), false);
    plat::setShown(panels.pauseCover.get(), false);
    if (MainGameControl* play = mainGameControl()) play->resumePlay();
}

namespace {

// The bar's held value as a whole percentage of its maximum, in single precision as shown.
int percentOf(const plat::Bar& bar) {
    // The cast drops the fraction: 250 of 1000 gives 25, and 999 of 1000 gives 99, so 100 appears
    // only once the bar is full. The maximum must not be 0.
    const float ratio = bar.value() / bar.maxValue();
    const float percent = ratio * 100.f;
    return static_cast<int>(percent);
}

void setSummaryBar(plat::Bar* bar, plat::Text* label, int fullScale, int value) {
    if (!bar) return;
    // The maximum is set before the value, so the value is placed on the right scale. The label is
    // then computed from what the bar holds and not from the argument.
    bar->setMaxValue(static_cast<float>(fullScale));
    bar->setValue(static_cast<float>(value));
    if (label) label->text = std::to_string(percentOf(*bar)) + "%";
}

}  // namespace

void SystemManager::setIllustPanel() {
    const Player& player = PlayerData::getPlayer();
    setSummaryBar(catBookPanel.achievementBar.get(), catBookPanel.achievementText.get(), maxAchv, player.achRate);
    setSummaryBar(catBookPanel.friendshipBar.get(), catBookPanel.friendshipText.get(), maxImp, player.exp);
    setSummaryBar(catBookPanel.awarenessBar.get(), catBookPanel.awarenessText.get(), maxAwa, player.awareness);
}

// The text is taken by value so that the coroutine owns it for as long as the sequence lives.
plat::Sequence SystemManager::showPopMessage(std::string str) {
    plat::ObjectRef box = popMessage.popup;
    plat::SceneObject* b = box.get();
    // A message that arrives while another is showing is dropped, not queued, and the first keeps
    // its full second.
    if (!b || b->activeSelf()) co_return;
    plat::setText(popMessage.text, std::move(str));
    b->setActive(true);
    co_await plat::wait(1.0);
    // The popup is looked up again after the wait, because the object may have been destroyed
    // during that second.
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

// Rows 0 to 2 are in gold and row 3 is in diamonds, the same amount diamondPrice returns. An
// unknown row gives 0, so callers check the row before charging.
int SystemManager::unitPrice(int row) const {
    switch (row) {
        case 0: return toyGold;
        case 1: return chuGold;
        case 2: return chuGold2;
        case 3: return greatChuhr;
        default: return 0;
    }
}
