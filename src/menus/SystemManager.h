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

    plat::ComponentRef<plat::Text> MenuInfoText;
    plat::ComponentRef<plat::Button> QuestButton;
    plat::ComponentRef<plat::Button> enhancementButton;
    plat::ComponentRef<plat::Button> catBookButton;
    plat::ComponentRef<plat::Button> StoreButton;
    plat::ObjectRef QuestPopup;
    plat::ObjectRef enhancementPopup;
    plat::ObjectRef catBookPopup;
    plat::ObjectRef StorePopup;
    plat::ObjectRef PauseImage;
    plat::ObjectRef questPref;
    plat::ObjectRef QuestContent;
    plat::ObjectRef enhancementContent;
    plat::ObjectRef catBookContent;
    plat::ComponentRef<plat::Bar> achvSlider;
    plat::ComponentRef<plat::Text> achvText;

private:
    int maxAchv = 1000;

public:
    plat::ComponentRef<plat::Bar> impSlider;
    plat::ComponentRef<plat::Text> impText;

private:
    int maxImp = 40000;

public:
    plat::ComponentRef<plat::Bar> awaSlider;
    plat::ComponentRef<plat::Text> awaText;

private:
    int maxAwa = 2000000;

public:
    plat::ObjectRef CatScroll;
    plat::ObjectRef CatContent;
    plat::ComponentRef<plat::Text> TotalCatNumText;
    plat::ObjectRef CatbookPref;
    plat::ObjectRef catDetailPopup;
    plat::ComponentRef<plat::Text> catNameText;
    plat::ComponentRef<plat::Text> chatText;
    plat::ComponentRef<plat::Button> chatButton;
    plat::ObjectRef catObj;
    plat::ComponentRef<plat::Bar> catSlider;
    plat::ObjectRef StoreContent;
    plat::ObjectRef tableContent;
    // The tablecloth on the play table: a world picture (it lies under the cans), or an image.
    plat::ObjectRef tableclothPicture;
    plat::ObjectRef mapContent;
    plat::ObjectRef StoreItemPref;
    plat::ObjectRef itemButton;
    plat::ObjectRef itemButton2;
    plat::ObjectRef itemButton3;
    plat::ObjectRef GreatChuhrButton;

private:
    int toyGold = 50;
    int chuGold = 200;
    int chuGold2 = 500;
    int greatChuhr = 10;

public:
    std::vector<int> itemNum;
    plat::ComponentRef<plat::Button> HomeButton;
    plat::ObjectRef popMessage;
    plat::ComponentRef<plat::Text> popMessageText;
    // The rows the builder made: the enhancement panel's five, the store's four treats.
    std::array<plat::ComponentRef<EnhancementRowParts>, 5> enhancementRows;
    std::array<plat::ComponentRef<StoreRowParts>, 4> treatRows;
    // The decoration left of the cat's name in the cat book's pop-up.
    plat::ObjectRef catNameDecoration;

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
