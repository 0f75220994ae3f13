#pragma once
// The menu bar of the play scene and the four panels behind it (quests, can enhancement, cat
// book, store), the pause cover that lies behind an open panel, the cat book's summary bars and
// the one-second pop-up message. While a panel is open the can play is held on every frame.
// The panels' own work lives in plain helpers (EnhancementRows, StoreRows, CatBook) that this
// component owns; their operations are reached through the component under their usual names.
#include "menus/CatBook.h"
#include "menus/EnhancementRows.h"
#include "menus/StoreRows.h"
#include "options/OptionsEvents.h"
#include "platform/Bar.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/Text.h"

#include <array>
#include <string>
#include <vector>

class EnhancementRowParts;
class GuestCatControl;
class MainGameControl;
class StoreRowParts;

class SystemManager : public plat::Component, public CouponListener {
    PLAT_COMPONENT(SystemManager)
public:
    // --- what the options tell the menus
    plat::Sequence couponMessage(std::string text) override { return showPopMessage(std::move(text)); }
    void couponRedeemed() override { setStoreItem(); }

    // --- the parts the scene hands over, by what they are. Each part struct walks its handles
    // in one place (eachHandle), for the wiring check.

    // The menu bar: the line naming the open panel ("OPEN" with none) and its buttons.
    struct MenuBar {
        plat::ComponentRef<plat::Text> infoText;
        plat::ComponentRef<plat::Button> quest, enhancement, catBook, store, home;
        template <class Self, class Walk> static void eachHandle(Self& p, Walk& w) {
            w("infoText", p.infoText)("quest", p.quest)("enhancement", p.enhancement)("catBook", p.catBook);
            w("store", p.store)("home", p.home);
        }
    };
    // The four panels, and the pause cover that lies behind an open one.
    struct Panels {
        plat::ObjectRef quest, enhancement, catBook, store;
        plat::ObjectRef pauseCover;
        template <class Self, class Walk> static void eachHandle(Self& p, Walk& w) {
            w("quest", p.quest)("enhancement", p.enhancement)("catBook", p.catBook)("store", p.store);
            w("pauseCover", p.pauseCover);
        }
    };
    // The quest panel: the list the quest rows go in and the row they are copied from.
    struct QuestPanel {
        plat::ObjectRef content, rowTemplate;
        template <class Self, class Walk> static void eachHandle(Self& p, Walk& w) {
            w("content", p.content)("rowTemplate", p.rowTemplate);
        }
    };
    // The enhancement panel and the five rows the builder made.
    struct EnhancementPanel {
        plat::ObjectRef content;
        std::array<plat::ComponentRef<EnhancementRowParts>, 5> rows;
        template <class Self, class Walk> static void eachHandle(Self& p, Walk& w) {
            w("content", p.content);
            for (size_t i = 0; i < p.rows.size(); ++i) w("rows[" + std::to_string(i) + "]", p.rows[i]);
        }
    };
    // The cat book: its summary page with three bars (achievement, the friendship of all cats,
    // awareness), and the scrolled list of cats, made from the entry template.
    struct CatBookPanel {
        plat::ObjectRef summary;
        plat::ComponentRef<plat::Bar> achievementBar, friendshipBar, awarenessBar;
        plat::ComponentRef<plat::Text> achievementText, friendshipText, awarenessText;
        plat::ObjectRef scroll;
        plat::ObjectRef entries;   // the list's content: one entry per cat
        plat::ComponentRef<plat::Text> totalText;
        plat::ObjectRef entryTemplate;
        template <class Self, class Walk> static void eachHandle(Self& p, Walk& w) {
            w("summary", p.summary)("achievementBar", p.achievementBar)("achievementText", p.achievementText);
            w("friendshipBar", p.friendshipBar)("friendshipText", p.friendshipText);
            w("awarenessBar", p.awarenessBar)("awarenessText", p.awarenessText);
            w("scroll", p.scroll)("entries", p.entries)("totalText", p.totalText)("entryTemplate", p.entryTemplate);
        }
    };
    // The pop-up of one cat in the book: its name (with the decoration left of it), what it
    // says and the button that makes it say something else, its figure and its friendship.
    struct CatDetail {
        plat::ObjectRef popup;
        plat::ComponentRef<plat::Text> nameText;
        plat::ObjectRef nameDecoration;
        plat::ComponentRef<plat::Text> chatText;
        plat::ComponentRef<plat::Button> chatButton;
        plat::ObjectRef figure;   // holds the copy of the cat's figure
        plat::ComponentRef<plat::Bar> friendshipBar;
        template <class Self, class Walk> static void eachHandle(Self& p, Walk& w) {
            w("popup", p.popup)("nameText", p.nameText)("nameDecoration", p.nameDecoration);
            w("chatText", p.chatText)("chatButton", p.chatButton)("figure", p.figure)("friendshipBar", p.friendshipBar);
        }
    };
    // The store: its treat page with the four rows the builder made, the tablecloth and map
    // pages with their rows copied from the row template, and the tablecloth on the play table
    // (a world picture, since it lies under the cans, or an image).
    struct StorePanel {
        plat::ObjectRef treats;
        std::array<plat::ComponentRef<StoreRowParts>, 4> treatRows;
        plat::ObjectRef tablecloths, maps;
        plat::ObjectRef rowTemplate;
        plat::ObjectRef tableclothPicture;
        template <class Self, class Walk> static void eachHandle(Self& p, Walk& w) {
            w("treats", p.treats);
            for (size_t i = 0; i < p.treatRows.size(); ++i) w("treatRows[" + std::to_string(i) + "]", p.treatRows[i]);
            w("tablecloths", p.tablecloths)("maps", p.maps)("rowTemplate", p.rowTemplate)("tableclothPicture", p.tableclothPicture);
        }
    };
    // The play screen's toy and treat buttons, which the store keeps in step with the stock.
    struct PlayItemButtons {
        plat::ObjectRef toy, treat, treatBundle, greatTreat;
        template <class Self, class Walk> static void eachHandle(Self& p, Walk& w) {
            w("toy", p.toy)("treat", p.treat)("treatBundle", p.treatBundle)("greatTreat", p.greatTreat);
        }
    };
    // The one-second pop-up message.
    struct PopMessage {
        plat::ObjectRef popup;
        plat::ComponentRef<plat::Text> text;
        template <class Self, class Walk> static void eachHandle(Self& p, Walk& w) { w("popup", p.popup)("text", p.text); }
    };

    MenuBar menuBar;
    Panels panels;
    QuestPanel questPanel;
    EnhancementPanel enhancementPanel;
    CatBookPanel catBookPanel;
    CatDetail catDetail;
    StorePanel storePanel;
    PlayItemButtons playItemButtons;
    PopMessage popMessage;

    void start() override;
    void listHandles(plat::Wiring& w) const override;

    // --- menu bar and panels
    void setQuestButton();
    void enhancementButtonPressed();
    void catBookButtonPressed();
    void setStoreButton();
    void setPauseButton();
    void setIllustPanel();
    // Shows `str` in the pop-up message for one second; the caller runs the sequence.
    plat::Sequence showPopMessage(std::string str);

    // --- enhancement panel
    void setEnhancementItems();
    void setEnhancementTexts();
    void enhanceButtonPressed(int type);
    void enhancementInfoPressed(int type);

    // --- store
    void setStoreItem();
    void storeUpDownButton(bool up, int index);
    void storeItemClick(int num);

    // --- cat book
    void setCatbookContent();
    void showCatDetail(int num);
    void textCatName();

    // The prices the store charges, for the helpers and the dump.
    int unitPrice(int row) const;
    int diamondPrice() const { return greatChuhr; }
    StoreRows& store() { return store_; }
    CatBook& catBook() { return catBook_; }
    // The open panel, or nullptr with every panel closed.
    plat::SceneObject* openPanel() const;

    // The play controllers on "GameManager", handed over by the scene (nullptr when gone).
    plat::ComponentRef<MainGameControl> gameControl;
    plat::ComponentRef<GuestCatControl> guestControl;
    MainGameControl* mainGameControl() const;
    GuestCatControl* guestCatControl() const;

private:
    int maxAchv = 1000;
    int maxImp = 40000;
    int maxAwa = 2000000;
    int toyGold = 50;
    int chuGold = 200;
    int chuGold2 = 500;
    int greatChuhr = 10;

    enum class Panel { Quest, Intemsion, Illustbook, Store };
    // The shared shape of the four menu handlers; false when the press closed the panel.
    bool openPanel(Panel which, const char* title);
    plat::ObjectRef& panelRef(Panel which);
    void setMenuLabel(const std::string& text);
    void holdPlay();

    EnhancementRows enhancement_;
    StoreRows store_;
    CatBook catBook_;
};
