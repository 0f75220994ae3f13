// "GameScene": the menu bar and its four panels (quests, enhancement, cat book, store), the pause
// cover, the pop-up message, the background pictures behind the counter, the tablecloth on it,
// and the tutorial's pages and controls. Laid out for the 1080 x 1920 portrait screen: the menu
// bar along the bottom edge, the panels in the middle above it.
#include "GameSceneContext.h"
#include "MenusDump.h"

#include "menus/IAPManager.h"
#include "menus/ScrollList.h"
#include "menus/SystemManager.h"
#include "play/MainGameControl.h"
#include "play/MainGameManager.h"
#include "play/MapManager.h"
#include "quests/QuestManager.h"

#include "platform/Bar.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/World.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

using plat::Color;
using plat::SceneObject;
using plat::Vec2;

// Drawing orders of the canvas layers this area adds (higher on top).
// The tutorial overlay (200) lies over all of the menus but the pop-up message; the pause cover
// lies under the menu bar so that the bar's buttons stay pressable while a panel is open.
constexpr int kMenuPauseCover = 100;
constexpr int kMenuPanels = 120;
constexpr int kMenuDetail = 130;
constexpr int kMenuBar = 140;
constexpr int kMenuPopMessage = 400;
// World drawing orders: the background behind everything, the cloth on the counter top.
constexpr int kBackgroundOrder = -100;
constexpr int kTableclothOrder = 6;

constexpr Color kInk{0.33f, 0.2f, 0.12f, 1.f};
constexpr Color kWhite{1.f, 1.f, 1.f, 1.f};
constexpr Color kCoverColor{0.f, 0.f, 0.f, 0.55f};

// Panel frame: 960 x 1440 centred a little above the screen centre, header strip at its top.
constexpr Vec2 kPanelCentre{0.f, 60.f};
constexpr Vec2 kPanelSize{960.f, 1440.f};

SceneObject& node(SceneObject& parent, std::string name, Vec2 pos, Vec2 size = {100.f, 100.f}) {
    SceneObject& o = parent.createChild(std::move(name));
    o.setLocalPosition(pos);
    o.setSize(size);
    return o;
}

plat::Image& picture(SceneObject& o, const std::string& path, bool blocksPresses = false) {
    auto& img = o.addComponent<plat::Image>();
    if (!path.empty()) img.setPicture(path);
    img.raycastTarget = blocksPresses;
    return img;
}

SceneObject& imageNode(SceneObject& parent, std::string name, const std::string& path, Vec2 pos, Vec2 size) {
    SceneObject& o = node(parent, std::move(name), pos, size);
    picture(o, path);
    return o;
}

plat::Text& textNode(SceneObject& parent, std::string name, std::string value, float fontSize, Vec2 pos,
                     Vec2 size, Color color = kInk, plat::TextAlign align = plat::TextAlign::Center) {
    SceneObject& o = node(parent, std::move(name), pos, size);
    auto& t = o.addComponent<plat::Text>(std::move(value), fontSize);
    t.color = color;
    t.align = align;
    return t;
}

// A button with a face picture; its first child "Text" is its label.
SceneObject& buttonNode(SceneObject& parent, std::string name, const std::string& face, Vec2 pos, Vec2 size,
                        std::string label = {}, float fontSize = 40.f, Color labelColor = kWhite) {
    SceneObject& o = node(parent, std::move(name), pos, size);
    picture(o, face, true);
    o.addComponent<plat::Button>();
    auto& t = textNode(o, "Text", std::move(label), fontSize, {0.f, 0.f}, size, labelColor);
    t.bold = true;
    t.fit = true;   // labels and prices shrink rather than spill past the button
    return o;
}

plat::Bar& barNode(SceneObject& parent, std::string name, Vec2 pos, Vec2 size) {
    SceneObject& o = node(parent, std::move(name), pos, size);
    auto& bar = o.addComponent<plat::Bar>();
    bar.fillColor = {0.98f, 0.55f, 0.35f, 1.f};
    bar.backColor = {0.55f, 0.42f, 0.32f, 0.35f};
    return bar;
}

// A panel: frame, and a close cross that closes every panel as the pause cover does.
SceneObject& panelNode(SceneObject& canvas, std::string name, SystemManager& sm) {
    SceneObject& p = node(canvas, std::move(name), kPanelCentre, kPanelSize);
    p.setDrawingOrder(kMenuPanels);
    picture(p, "Images/UI/Panel", true);
    SceneObject& close = buttonNode(p, "PanelCloseButton", "Images/UI/Close", {420.f, 660.f}, {110.f, 110.f});
    const plat::ComponentRef<SystemManager> self(&sm);
    close.getComponent<plat::Button>()->addSceneHandler([self] {
        if (SystemManager* s = self.get()) s->setPauseButton();
    });
    return p;
}

// Holder of the row templates: hidden, so the templates themselves never show or take presses.
SceneObject& templatesNode(SceneObject& canvas) {
    SceneObject& t = node(canvas, "MenuTemplates", {0.f, 0.f});
    t.setActive(false);
    return t;
}

void buildMenuBar(SceneObject& canvas, SystemManager& sm) {
    SceneObject& bar = node(canvas, "MenuBar", {0.f, -850.f}, {1080.f, 220.f});
    bar.setDrawingOrder(kMenuBar);
    picture(bar, "Images/UI/MenuBar", true);

    struct MenuButton {
        const char* name;
        const char* icon;
        const char* label;
        plat::ComponentRef<plat::Button> SystemManager::*field;
    };
    const std::array<MenuButton, 4> buttons{{
        {"QuestButton", "Images/UI/IconQuest", "퀘스트", &SystemManager::QuestButton},
        {"IntemsionButton", "Images/UI/IconEnhance", "강화", &SystemManager::IntemsionButton},
        {"IllustbookButton", "Images/UI/IconCatBook", "도감", &SystemManager::IllustbookButton},
        {"StoreButton", "Images/UI/IconStore", "상점", &SystemManager::StoreButton},
    }};
    for (size_t i = 0; i < buttons.size(); ++i) {
        const float x = -405.f + 270.f * static_cast<float>(i);
        SceneObject& b = node(bar, buttons[i].name, {x, -10.f}, {260.f, 200.f});
        picture(b, "", true).color = {1.f, 1.f, 1.f, 0.f};
        sm.*(buttons[i].field) = &b.addComponent<plat::Button>();
        // The bar is light: the labels are dark ink, under the icon and inside the bar's frame.
        plat::fitted(textNode(b, "Text", buttons[i].label, 36.f, {0.f, -58.f}, {240.f, 46.f}, kInk)).bold = true;
        imageNode(b, "Icon", buttons[i].icon, {0.f, 30.f}, {112.f, 112.f});
    }

    // The menu label rides on a small tab on the bar's top edge, below the can on the counter.
    SceneObject& tab = imageNode(bar, "MenuInfo", "Images/UI/HudPill", {0.f, 100.f}, {220.f, 66.f});
    auto& label = plat::fitted(textNode(tab, "MenuInfoText", "OPEN", 32.f, {0.f, 0.f}, {200.f, 56.f}, kInk));
    label.bold = true;
    sm.MenuInfoText = &label;

    // The home and help buttons sit in the bar's top corners, clear of the treat buttons above.
    SceneObject& home = buttonNode(bar, "HomeButton", "Images/UI/Home", {-462.f, 128.f}, {96.f, 96.f});
    sm.HomeButton = home.getComponent<plat::Button>();
    buttonNode(bar, "TutorialButton", "Images/UI/ButtonRound", {462.f, 128.f}, {96.f, 96.f}, "?", 50.f);
}

void buildPauseCover(SceneObject& canvas, SystemManager& sm) {
    SceneObject& cover = node(canvas, "PauseImage", {0.f, 0.f}, {plat::kReferenceWidth, plat::kReferenceHeight});
    cover.setDrawingOrder(kMenuPauseCover);
    picture(cover, "", true).color = kCoverColor;
    cover.addComponent<plat::Button>();
    sm.PauseImage = cover.ref();
}

void buildQuestPanel(SceneObject& canvas, SceneObject& templates, SystemManager& sm) {
    SceneObject& panel = panelNode(canvas, "QuestPopup", sm);
    sm.QuestPopup = panel.ref();
    panel.setActive(false);   // the menu start leaves this panel alone: the scene hides it

    SceneObject& view = node(panel, "QuestScroll", {0.f, -60.f}, {900.f, 1200.f});
    auto& scroll = view.addComponent<ScrollList>();
    SceneObject& content = node(view, "QuestContent", {0.f, 0.f}, {900.f, 1200.f});
    scroll.content = content.ref();
    scroll.spacing = 240.f;
    sm.QuestContent = content.ref();

    SceneObject& row = node(templates, "QuestRow", {0.f, 0.f}, {900.f, 220.f});
    picture(row, "Images/UI/Row");
    plat::fitted(textNode(row, "NameText", "", 40.f, {-50.f, 45.f}, {480.f, 60.f}, kInk, plat::TextAlign::Left)).bold = true;
    SceneObject& info = node(row, "Info", {-50.f, -35.f}, {480.f, 80.f});
    textNode(info, "Text", "", 32.f, {0.f, 0.f}, {480.f, 80.f}, kInk, plat::TextAlign::Left);
    buttonNode(row, "Button", "Images/UI/ButtonLongOrange", {320.f, 0.f}, {230.f, 150.f}, "", 28.f);
    // The stamp covers the spent button; its word goes on the stamp's band, below the star.
    SceneObject& clear = imageNode(row, "Clear", "Images/UI/ClearStamp", {320.f, 0.f}, {190.f, 190.f});
    plat::fitted(textNode(clear, "Text", "완료", 30.f, {4.f, -50.f}, {120.f, 44.f}, kWhite)).bold = true;
    clear.setDrawingOrder(kMenuPanels + 1);
    clear.setActive(false);
    imageNode(row, "Icon", "Images/UI/IconQuest", {-362.f, 0.f}, {120.f, 120.f});
    sm.questPref = row.ref();
}

void buildEnhancementPanel(SceneObject& canvas, SystemManager& sm) {
    SceneObject& panel = panelNode(canvas, "IntemsionPopup", sm);
    sm.IntemsionPopup = panel.ref();
    SceneObject& content = node(panel, "IntemsionContent", {0.f, -60.f}, {900.f, 1200.f});
    sm.IntemsionContent = content.ref();

    const std::array<const char*, 5> cans{"Images/Can/TouchCan", "Images/Can/SliceCan", "Images/Can/DragCan",
                                          "Images/Can/GaugeCan", "Images/Can/PinataCan"};
    for (int i = 0; i < 5; ++i) {
        SceneObject& row = node(content, "Row" + std::to_string(i), {0.f, 480.f - 240.f * static_cast<float>(i)},
                                {900.f, 220.f});
        picture(row, "Images/UI/Row");
        SceneObject& box = node(row, "ImageBox", {-150.f, 0.f}, {600.f, 220.f});
        imageNode(box, "CanImage", cans[i], {-228.f, 10.f}, {130.f, 135.f});
        plat::fitted(textNode(box, "NameText", "", 40.f, {-30.f, 60.f}, {220.f, 56.f}, kInk, plat::TextAlign::Left)).bold = true;
        plat::fitted(textNode(box, "LevelText", "", 34.f, {170.f, 60.f}, {180.f, 50.f}, kInk));
        SceneObject& gauge = imageNode(box, "Upgrade", "Images/UI/ProgressBack", {70.f, 5.f}, {400.f, 40.f});
        auto& fill = picture(node(gauge, "Fill", {0.f, 0.f}, {400.f, 40.f}), "Images/UI/ProgressFill");
        fill.filled = true;
        fill.fillMethod = plat::FillMethod::Horizontal;
        SceneObject& getGold = node(box, "GetGold", {-30.f, -55.f}, {220.f, 50.f});
        plat::fitted(textNode(getGold, "Text", "", 34.f, {0.f, 0.f}, {220.f, 50.f}, {0.75f, 0.5f, 0.05f, 1.f}));
        SceneObject& lock = imageNode(box, "Lock", "Images/UI/Lock", {-228.f, 10.f}, {90.f, 105.f});
        lock.setActive(false);
        buttonNode(row, "Button", "Images/UI/ButtonLong", {320.f, 10.f}, {230.f, 120.f}, "", 34.f);
        buttonNode(row, "InfoButton", "Images/UI/ButtonRound", {140.f, -60.f}, {70.f, 70.f}, "?", 36.f);
        // The explanation folds out as a bubble over the lower half of the row; folded at start.
        SceneObject& explanation = imageNode(row, "Explanation", "Images/UI/Popup", {120.f, -150.f}, {560.f, 100.f});
        explanation.setDrawingOrder(kMenuPanels + 2);
        textNode(explanation, "ExplanationText", "", 32.f, {0.f, 0.f}, {520.f, 80.f});
        explanation.setActive(false);
    }
}

void buildStorePanel(GameSceneContext& ctx, SceneObject& canvas, SceneObject& templates, SystemManager& sm) {
    plat::World& world = ctx.world;
    SceneObject& panel = panelNode(canvas, "StorePopup", sm);
    sm.StorePopup = panel.ref();

    // Three pages behind three tabs: treats, tablecloths, maps.
    SceneObject& treats = node(panel, "TreatPage", {0.f, -60.f}, {900.f, 1150.f});
    SceneObject& cloths = node(panel, "TableclothPage", {0.f, -60.f}, {900.f, 1150.f});
    SceneObject& maps = node(panel, "MapPage", {0.f, -60.f}, {900.f, 1150.f});
    cloths.setActive(false);
    maps.setActive(false);
    const std::array<std::pair<const char*, SceneObject*>, 3> tabs{{{"간식", &treats}, {"식탁보", &cloths}, {"맵", &maps}}};
    const std::array<plat::ObjectRef, 3> pages{treats.ref(), cloths.ref(), maps.ref()};
    for (size_t i = 0; i < tabs.size(); ++i) {
        SceneObject& tab = buttonNode(panel, std::string("Tab") + std::to_string(i), "Images/UI/ButtonLongBlue",
                                      {-290.f + 290.f * static_cast<float>(i), 505.f}, {260.f, 96.f}, tabs[i].first, 38.f);
        tab.getComponent<plat::Button>()->addSceneHandler([pages, i] {
            for (size_t k = 0; k < pages.size(); ++k)
                if (SceneObject* p = pages[k].get()) p->setActive(k == i);
        });
    }

    // Treat rows 0-3 under StoreContent (its only children).
    SceneObject& content = node(treats, "StoreContent", {0.f, 70.f}, {900.f, 960.f});
    sm.StoreContent = content.ref();
    struct Treat { const char* icon; const char* name; bool quantity; };
    const std::array<Treat, 4> rows{{{"Images/Item/catToy", "장난감", true},
                                     {"Images/Item/GoldChuhr", "냥츄르", true},
                                     {"Images/Item/GoldChuhr2", "냥츄르 묶음", true},
                                     {"Images/Item/GreatChuhr", "특급 냥츄르", false}}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SceneObject& row = node(content, "TreatRow" + std::to_string(i), {0.f, 360.f - 240.f * static_cast<float>(i)},
                                {900.f, 220.f});
        picture(row, "Images/UI/Row");
        imageNode(row, "Icon", rows[i].icon, {-372.f, 0.f}, {140.f, 140.f});
        plat::fitted(textNode(row, "NameText", rows[i].name, 38.f, {-160.f, 50.f}, {260.f, 56.f}, kInk, plat::TextAlign::Left)).bold = true;
        plat::fitted(textNode(row, "PosText", "", 34.f, {-160.f, -50.f}, {260.f, 50.f}, kInk, plat::TextAlign::Left));
        if (rows[i].quantity) {
            buttonNode(row, "DownButton", "Images/UI/ArrowDown", {0.f, -10.f}, {80.f, 80.f});
            plat::fitted(textNode(row, "numText", "1", 40.f, {75.f, -10.f}, {70.f, 60.f})).bold = true;
            buttonNode(row, "UpButton", "Images/UI/ArrowUp", {150.f, -10.f}, {80.f, 80.f});
            buttonNode(row, "Button", "Images/UI/ButtonLongOrange", {330.f, 0.f}, {210.f, 120.f}, "", 36.f);
        } else {
            SceneObject& buy = buttonNode(row, "Button", "Images/UI/ButtonLongBlue", {330.f, 0.f}, {210.f, 120.f}, "", 40.f);
            imageNode(buy, "Diamond", "Images/Item/Diamond", {-60.f, 0.f}, {60.f, 60.f});
            buy.child("Text")->setLocalPosition({25.f, 0.f});
        }
    }

    // The diamond exchange: one diamond for 2000 gold.
    SceneObject& iap = world.createObject("IAPManager");
    auto& iapManager = iap.addComponent<IAPManager>();
    SceneObject& exchange = buttonNode(treats, "DiaExchangeButton", "Images/UI/ButtonLongBlue", {0.f, -480.f},
                                       {600.f, 120.f}, "다이아 1개 → 2000냥", 38.f);
    const plat::ComponentRef<IAPManager> iapRef(&iapManager);
    exchange.getComponent<plat::Button>()->addSceneHandler([iapRef] {
        if (IAPManager* m = iapRef.get()) m->OnBtnDiaPurchaseClicked(0);
    });

    // Catalogue rows: made from the template under the two containers when the store is built.
    SceneObject& clothContent = node(cloths, "tableContent", {0.f, 0.f}, {900.f, 1150.f});
    SceneObject& mapContent = node(maps, "mapContent", {0.f, 0.f}, {900.f, 1150.f});
    clothContent.addComponent<ScrollList>().content = clothContent.ref();
    auto& mapScroll = mapContent.addComponent<ScrollList>();
    mapScroll.content = mapContent.ref();
    mapScroll.spacing = 190.f;
    clothContent.getComponent<ScrollList>()->spacing = 240.f;
    sm.tableContent = clothContent.ref();
    sm.mapContent = mapContent.ref();

    SceneObject& item = node(templates, "StoreItemRow", {0.f, 0.f}, {900.f, 180.f});
    picture(item, "Images/UI/Row");
    SceneObject& box = node(item, "ItemBox", {-360.f, 0.f}, {136.f, 136.f});
    imageNode(box, "Picture", "", {0.f, 0.f}, {128.f, 128.f});
    plat::fitted(textNode(item, "ItemNameText", "", 40.f, {-100.f, 35.f}, {360.f, 56.f}, kInk, plat::TextAlign::Left)).bold = true;
    SceneObject& infoImage = node(item, "InfoImage", {-100.f, -35.f}, {360.f, 50.f});
    textNode(infoImage, "Text", "", 32.f, {0.f, 0.f}, {360.f, 50.f}, kInk, plat::TextAlign::Left);
    buttonNode(item, "Button", "Images/UI/ButtonLongOrange", {320.f, 0.f}, {220.f, 110.f}, "", 36.f);
    plat::fitted(textNode(item, "PosText", "", 30.f, {120.f, -60.f}, {100.f, 40.f}));
    plat::fitted(textNode(item, "numText", "", 30.f, {120.f, 60.f}, {100.f, 40.f}));
    buttonNode(item, "DownButton", "Images/UI/ArrowDown", {80.f, 0.f}, {60.f, 60.f});
    buttonNode(item, "UpButton", "Images/UI/ArrowUp", {160.f, 0.f}, {60.f, 60.f});
    sm.StoreItemPref = item.ref();

    // The play screen's treat buttons (built with the guests) are kept in step by the store.
    sm.itemButton = world.findRef("ItemButton");
    sm.itemButton2 = world.findRef("ItemButton2");
    sm.itemButton3 = world.findRef("ItemButton3");
    sm.GreatChuhrButton = world.findRef("ItemButtonDiaCh");
}

void buildCatBook(SceneObject& canvas, SceneObject& templates, SystemManager& sm) {
    SceneObject& panel = panelNode(canvas, "IllustbookPopup", sm);
    sm.IllustbookPopup = panel.ref();
    panel.setActive(false);   // the scene holds the cat book hidden at start

    // Summary page: three bars with their percentages, and the way to the list.
    SceneObject& summary = node(panel, "IllustbookContent", {0.f, -60.f}, {900.f, 1200.f});
    sm.IllustbookContent = summary.ref();
    struct Summary {
        const char* title;
        plat::ComponentRef<plat::Bar> SystemManager::*bar;
        plat::ComponentRef<plat::Text> SystemManager::*label;
    };
    const std::array<Summary, 3> bars{{{"업적", &SystemManager::achvSlider, &SystemManager::achvText},
                                       {"친밀도", &SystemManager::impSlider, &SystemManager::impText},
                                       {"인지도", &SystemManager::awaSlider, &SystemManager::awaText}}};
    for (size_t i = 0; i < bars.size(); ++i) {
        const float y = 400.f - 260.f * static_cast<float>(i);
        plat::fitted(textNode(summary, std::string("Title") + std::to_string(i), bars[i].title, 44.f, {-250.f, y + 55.f},
                              {360.f, 60.f}, kInk, plat::TextAlign::Left)).bold = true;
        sm.*(bars[i].bar) = &barNode(summary, std::string("Bar") + std::to_string(i), {-60.f, y - 20.f}, {620.f, 56.f});
        sm.*(bars[i].label) = &plat::fitted(textNode(summary, std::string("Percent") + std::to_string(i), "0%", 44.f,
                                                     {330.f, y - 20.f}, {140.f, 60.f}));
    }
    SceneObject& toList = buttonNode(summary, "CatListButton", "Images/UI/ButtonLong", {0.f, -420.f}, {440.f, 140.f},
                                     "친구 목록", 44.f);

    // The list page: the count line and a grid of entries, four to a line.
    SceneObject& list = node(panel, "CatScroll", {0.f, -60.f}, {900.f, 1200.f});
    sm.CatScroll = list.ref();
    list.setActive(false);
    sm.TotalCatNumText = &plat::fitted(textNode(list, "TotalCatNumText", "", 40.f, {110.f, 540.f}, {600.f, 60.f}));
    SceneObject& view = node(list, "CatView", {0.f, -40.f}, {900.f, 1000.f});
    auto& scroll = view.addComponent<ScrollList>();
    SceneObject& content = node(view, "CatContent", {0.f, 0.f}, {900.f, 1000.f});
    scroll.content = content.ref();
    scroll.spacing = 250.f;
    scroll.columns = 4;
    scroll.columnSpacing = 220.f;
    sm.CatContent = content.ref();
    SceneObject& toSummary = buttonNode(list, "SummaryButton", "Images/UI/ButtonLongBlue", {-300.f, 540.f},
                                        {220.f, 90.f}, "요약", 36.f);

    const plat::ObjectRef summaryRef = summary.ref(), listRef = list.ref();
    toList.getComponent<plat::Button>()->addSceneHandler([summaryRef, listRef] {
        if (SceneObject* s = summaryRef.get()) s->setActive(false);
        if (SceneObject* l = listRef.get()) l->setActive(true);
    });
    toSummary.getComponent<plat::Button>()->addSceneHandler([summaryRef, listRef] {
        if (SceneObject* l = listRef.get()) l->setActive(false);
        if (SceneObject* s = summaryRef.get()) s->setActive(true);
    });

    SceneObject& entry = node(templates, "CatbookEntry", {0.f, 0.f}, {210.f, 240.f});
    picture(entry, "Images/UI/Dialog", true);
    entry.addComponent<plat::Button>();
    barNode(entry, "Slider", {0.f, -92.f}, {164.f, 18.f});
    imageNode(entry, "Image", "", {0.f, 36.f}, {146.f, 146.f});
    plat::fitted(textNode(entry, "NameText", "", 26.f, {0.f, -58.f}, {196.f, 36.f})).bold = true;
    sm.CatbookPref = entry.ref();

    // The detail pop-up over the list: figure, name plate, line of dialogue, friendship bar.
    SceneObject& detail = node(panel, "CatIllustbookPopup", {0.f, -40.f}, {860.f, 1200.f});
    detail.setDrawingOrder(kMenuDetail);
    picture(detail, "Images/UI/Dialog", true);
    detail.setActive(false);
    sm.CatIllustbookPopup = detail.ref();
    SceneObject& plate = imageNode(detail, "NamePlate", "Images/UI/NamePlate", {0.f, 470.f}, {540.f, 120.f});
    auto& name = plat::fitted(textNode(plate, "catNameText", "", 44.f, {0.f, 0.f}, {400.f, 60.f}, kWhite));
    name.bold = true;
    sm.catNameText = &name;
    imageNode(*plate.child("catNameText"), "Paw", "Images/Item/Gold", {0.f, 0.f}, {56.f, 56.f});
    SceneObject& figure = node(detail, "catObj", {0.f, 110.f}, {480.f, 520.f});
    picture(figure, "", true).color = {1.f, 1.f, 1.f, 0.f};
    figure.addComponent<plat::Button>();
    sm.catObj = figure.ref();
    SceneObject& bubble = imageNode(detail, "ChatBubble", "Images/UI/Popup", {0.f, -270.f}, {780.f, 240.f});
    sm.chatText = &textNode(bubble, "chatText", "", 36.f, {0.f, 0.f}, {720.f, 200.f});
    SceneObject& chat = buttonNode(detail, "chatButton", "Images/UI/ButtonLong", {-180.f, -490.f}, {320.f, 120.f},
                                   "다른 이야기", 38.f);
    sm.chatButton = chat.getComponent<plat::Button>();
    sm.catSlider = &barNode(detail, "catSlider", {0.f, -140.f}, {600.f, 40.f});
    SceneObject& close = buttonNode(detail, "CloseDetailButton", "Images/UI/ButtonLongOrange", {180.f, -490.f},
                                    {320.f, 120.f}, "닫기", 38.f);
    const plat::ObjectRef detailRef = detail.ref();
    close.getComponent<plat::Button>()->addSceneHandler([detailRef] {
        if (SceneObject* d = detailRef.get()) d->setActive(false);
    });
}

// Each panel's name in its header strip, added after the panel's own children so that their
// places stay as the code knows them.
void addPanelTitles(SystemManager& sm) {
    const std::array<std::pair<const plat::ObjectRef*, const char*>, 4> titles{{{&sm.QuestPopup, "퀘스트"},
                                                                               {&sm.IntemsionPopup, "강화"},
                                                                               {&sm.IllustbookPopup, "도감"},
                                                                               {&sm.StorePopup, "상점"}}};
    for (const auto& [panel, title] : titles)
        if (SceneObject* p = panel->get())
            plat::fitted(textNode(*p, "Title", title, 64.f, {0.f, 625.f}, {600.f, 110.f}, kWhite)).bold = true;
}

// The panels hold play while one is open; the back key closes the cat's pop-up of the cat book
// first, then the panel, as the panel's own close button does.
void holdPlayWhilePanelsShow(GameSceneContext& ctx, SystemManager& sm) {
    auto closeOf = [](const plat::ObjectRef& holder, const char* name) -> plat::Button* {
        SceneObject* h = holder.get();
        SceneObject* b = h ? h->child(name) : nullptr;
        return b ? b->getComponent<plat::Button>() : nullptr;
    };
    for (const plat::ObjectRef* panel : {&sm.QuestPopup, &sm.IntemsionPopup, &sm.StorePopup})
        if (SceneObject* p = panel->get()) holdPlayWhileShown(ctx, *p, {closeOf(*panel, "PanelCloseButton")});
    if (SceneObject* book = sm.IllustbookPopup.get())
        holdPlayWhileShown(ctx, *book,
                           {closeOf(sm.CatIllustbookPopup, "CloseDetailButton"),
                            closeOf(sm.IllustbookPopup, "PanelCloseButton")});
}

void buildPopMessage(SceneObject& canvas, SystemManager& sm) {
    SceneObject& box = node(canvas, "popPopup", {0.f, 200.f}, {820.f, 400.f});
    box.setDrawingOrder(kMenuPopMessage);
    picture(box, "Images/UI/Popup");
    textNode(box, "Text", "", 44.f, {0.f, 0.f}, {740.f, 300.f});
    sm.popPopup = box.ref();
}

// The background: twenty world pictures (five maps of four times of day) behind the cats, under
// a container scaled so that its children are placed in reference pixels.
void buildBackground(GameSceneContext& ctx) {
    plat::World& world = ctx.world;
    SceneObject& bg = world.createObject("Background");
    bg.setLocalScale(1.f / plat::kPixelsPerUnit);
    bg.setDrawingOrder(kBackgroundOrder);
    for (int map = 0; map < 5; ++map) {
        for (int day = 0; day < 4; ++day) {
            const std::string path = "Images/Map/Background0" + std::to_string(map) + "_0" + std::to_string(day);
            SceneObject& pic = bg.createChild("Background0" + std::to_string(map) + "_0" + std::to_string(day));
            auto& sprite = pic.addComponent<plat::Sprite>();
            sprite.setPicture(path);
            sprite.size = {plat::kReferenceWidth, plat::kReferenceHeight};
        }
    }
    if (SceneObject* gm = ctx.gameManager.get()) {
        auto& maps = gm->addComponent<MapManager>();
        maps.background = bg.ref();
    }
}

// The tablecloth lies on the counter top, under the cans: a world picture, its top edge on the
// counter's top edge (reference y 1200 from the top of the screen).
SceneObject& buildTablecloth(GameSceneContext& ctx) {
    SceneObject& holder = ctx.world.createObject("TableclothHolder");
    holder.setLocalScale(1.f / plat::kPixelsPerUnit);
    SceneObject& cloth = holder.createChild("Tablecloth");
    cloth.setLocalPosition({0.f, -240.f - 270.f});
    cloth.setDrawingOrder(kTableclothOrder);
    auto& sprite = cloth.addComponent<plat::Sprite>();
    sprite.setPicture("Images/Table/Tablecloth0");
    sprite.size = {1080.f, 540.f};
    return cloth;
}

// The game-over dialog's continue and its restart from scratch change the gold and (the restart)
// every can level: the enhancement rows are rendered again after the play area's own handlers of
// the same press, so they never show a price that a press would not charge.
void renderRowsAfterGameOver(GameSceneContext& ctx, SystemManager& sm) {
    SceneObject* over = ctx.gameOverPopup.get();
    if (!over) return;
    const plat::ComponentRef<SystemManager> self(&sm);
    for (const char* path : {"Back/AdButton", "Back/Dialog/Yes"}) {
        SceneObject* control = over->child(path);
        auto* button = control ? control->getComponent<plat::Button>() : nullptr;
        if (!button) continue;
        button->addSceneHandler([self] {
            if (SystemManager* s = self.get()) s->setIntemsionItemText();
        });
    }
}

// The nineteen pages (children 0-18 of the overlay, made by the play area) get their picture and
// caption; the question "SkipPopup" gets its two choices; the next and start buttons go below.
constexpr std::array<const char*, MainGameManager::kTutorialPages> kTutorialCaptions{
    "링을 톡! 터치하면 캔이 열려요.",
    "링을 누른 채 별까지 쭉 밀고, 별 위에서 손을 떼세요.",
    "점 열 개를 순서대로 따라 그린 뒤 손을 떼세요. 순서를 놓치면 실패예요!",
    "단단한 캔은 뚜껑을 열 번 두드려 깨뜨려요.",
    "피냐타 캔! 시간이 끝나기 전에 빠르게 마구 두드리세요.",
    "고양이 발이 내려오면 조심! 그냥 두면 캔을 훔쳐 가요.",
    "발을 때리면 고양이가 화가 나서 하트 하나를 잃어요.",
    "장난감을 주면 발이 쏙 들어가고 고양이가 기뻐해요.",
    "냥츄르를 주면 캔 대신 앞의 고양이 한 마리를 대접해요.",
    "냥츄르 묶음은 고양이 세 마리를 한 번에 대접해요.",
    "특급 냥츄르는 고양이 다섯 마리를 한 번에 대접해요.",
    "캔을 놓치면 하트가 줄어요. 하트가 모두 없어지면 게임 오버!",
    "게임 오버가 되어도 골드, 다이아, 광고로 이어서 할 수 있어요.",
    "퀘스트를 달성하고 보상을 받아요.",
    "강화에서 새 캔을 열고 레벨을 올리면 더 많은 골드를 벌어요.",
    "고양이 도감에서 친해진 고양이들의 이야기를 볼 수 있어요.",
    "상점에서 간식, 장난감, 식탁보와 맵을 살 수 있어요.",
    "설정에서 소리, 진동, 제스처 안내를 바꿀 수 있어요.",
    "준비 끝! 배고픈 고양이들이 기다려요. 시작해 볼까요?",
};

void buildTutorialPages(GameSceneContext& ctx) {
    SceneObject* overlay = ctx.tutorial.get();
    SceneObject* gm = ctx.gameManager.get();
    MainGameManager* manager = gm ? gm->getComponent<MainGameManager>() : nullptr;
    if (!overlay || !manager) return;

    for (int i = 0; i < MainGameManager::kTutorialPages; ++i) {
        SceneObject* page = overlay->child(static_cast<size_t>(i));
        if (!page) break;
        page->setLocalPosition({0.f, 80.f});
        page->setSize(1000.f, 1300.f);
        picture(*page, "Images/UI/TutorialFrame", true);
        char path[40];
        std::snprintf(path, sizeof path, "Images/Tutorial/page%02d", i);
        imageNode(*page, "Picture", path, {0.f, 150.f}, {960.f, 960.f});
        textNode(*page, "Caption", kTutorialCaptions[static_cast<size_t>(i)], 44.f, {0.f, -460.f}, {900.f, 300.f});
    }

    const plat::ComponentRef<MainGameManager> mgr(manager);
    if (SceneObject* skip = overlay->child("SkipPopup")) {
        SceneObject& no = buttonNode(*skip, "SkipButton", "Images/UI/ButtonLongGrey", {-200.f, -180.f}, {340.f, 130.f},
                                     "건너뛰기", 42.f);
        no.getComponent<plat::Button>()->addSceneHandler([mgr] {
            if (MainGameManager* m = mgr.get()) m->skipTuto();
        });
        SceneObject& yes = buttonNode(*skip, "SeeTutorialButton", "Images/UI/ButtonLong", {200.f, -180.f},
                                      {340.f, 130.f}, "배워 볼게요", 42.f);
        const plat::ObjectRef skipRef = skip->ref();
        yes.getComponent<plat::Button>()->addSceneHandler([mgr, skipRef] {
            if (MainGameManager* m = mgr.get()) m->setTutorial();
            if (SceneObject* s = skipRef.get()) s->setActive(false);
        });
    }

    SceneObject& next = buttonNode(*overlay, "NextButton", "Images/UI/ButtonLong", {220.f, -820.f}, {380.f, 140.f},
                                   "다음", 48.f);
    next.setActive(false);
    manager->ttbutton = next.getComponent<plat::Button>();
    SceneObject& start = buttonNode(*overlay, "StartButton", "Images/UI/ButtonLongOrange", {-220.f, -820.f},
                                    {380.f, 140.f}, "시작하기", 48.f);
    start.setActive(false);
    // Play is held while the overlay shows, and the start handler leaves it up: the press hides it.
    const plat::ObjectRef overlayRef = overlay->ref();
    start.getComponent<plat::Button>()->addSceneHandler([overlayRef] {
        if (SceneObject* o = overlayRef.get()) o->setActive(false);
    });
    manager->startButton = start.getComponent<plat::Button>();
    // Back on the tutorial presses its start button, or on the first question the skip choice.
    SceneObject* skip = overlay->child("SkipPopup");
    SceneObject* skipButton = skip ? skip->child("SkipButton") : nullptr;
    holdPlayWhileShown(ctx, *overlay,
                       {start.getComponent<plat::Button>(),
                        skipButton ? skipButton->getComponent<plat::Button>() : nullptr});

    // The tutorial again during play: the help button beside the menu label shows the overlay on
    // its first page (without the question) and its start button then resumes the play.
    if (SceneObject* help = ctx.world.find("MenuBar/TutorialButton")) {
        help->getComponent<plat::Button>()->addSceneHandler([mgr, overlayRef] {
            SceneObject* o = overlayRef.get();
            if (!o) return;
            o->setActive(true);
            if (SceneObject* skip = o->child("SkipPopup")) skip->setActive(false);
            if (MainGameManager* m = mgr.get()) m->setTutorial();
        });
    }
}

}  // namespace

void buildMenus(GameSceneContext& ctx) {
    plat::World& world = ctx.world;
    buildBackground(ctx);
    SceneObject& cloth = buildTablecloth(ctx);

    SceneObject& smObject = world.createObject("SystemManager");
    auto& sm = smObject.addComponent<SystemManager>();
    smObject.addComponent<MenusDumpSections>();
    sm.tablebo = cloth.ref();

    SceneObject* canvas = ctx.mainCanvas.get();
    if (!canvas) return;
    SceneObject& templates = templatesNode(*canvas);
    buildPauseCover(*canvas, sm);
    buildQuestPanel(*canvas, templates, sm);
    buildEnhancementPanel(*canvas, sm);
    buildCatBook(*canvas, templates, sm);
    buildStorePanel(ctx, *canvas, templates, sm);
    buildMenuBar(*canvas, sm);
    buildPopMessage(*canvas, sm);
    addPanelTitles(sm);
    holdPlayWhilePanelsShow(ctx, sm);
    renderRowsAfterGameOver(ctx, sm);

    // The quest store lives across scenes; this scene's quest content is the one it sizes.
    world.forEachObject([&](SceneObject& o) {
        if (auto* quests = o.getComponent<QuestManager>()) quests->questContent = sm.QuestContent;
    });

    buildTutorialPages(ctx);
}
