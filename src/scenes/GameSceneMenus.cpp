// "GameScene": the menu bar and its four panels (quests, enhancement, cat book, store), the pause
// cover, the pop-up message, the background pictures behind the counter, the tablecloth on it,
// and the tutorial's pages and controls. Laid out for the 1080 x 1920 portrait screen: the menu
// bar along the bottom edge, the panels in the middle above it.
#include "scenes/DrawingOrders.h"
#include "scenes/GameSceneContext.h"
#include "scenes/MenusDump.h"
#include "scenes/SceneBuild.h"

#include "guests/GuestCatControl.h"
#include "menus/IAPManager.h"
#include "menus/MenuRows.h"
#include "menus/ScrollList.h"
#include "menus/SystemManager.h"
#include "menus/TabStrip.h"
#include "play/MainGameControl.h"
#include "play/MainGameManager.h"
#include "play/MapManager.h"
#include "quests/QuestManager.h"
#include "quests/QuestRowParts.h"

#include "platform/Bar.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Sprite.h"
#include "platform/ScreenAnchor.h"
#include "platform/ScreenExtension.h"
#include "platform/Text.h"
#include "platform/World.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using plat::Color;
using plat::SceneObject;
using plat::Vec2;

using namespace drawing;
// The continuation art reaches kMaxExtendX past each side; the maps' reaches from kMaxExtendY
// above the screen down to reference y 1400, under the counter's top.
constexpr float kWideWidth = plat::kReferenceWidth + 2 * plat::kMaxExtendX;
constexpr plat::Vec2 kWideMapSize{kWideWidth, 1400.f + plat::kMaxExtendY};
constexpr plat::Vec2 kWideMapCentre{0.f, plat::kReferenceHeight / 2 - (1400.f - plat::kMaxExtendY) / 2};


// Panel frame: 960 x 1440 centred a little above the screen centre, header strip at its top.
constexpr Vec2 kPanelCentre{0.f, 60.f};
constexpr Vec2 kPanelSize{960.f, 1440.f};
// The bottom edge of a panel's cream body, inside its frame (panel units).
constexpr float kPanelBodyBottom = -690.f;

// The store's tabs under the header strip; its pages' lists start below them.
constexpr float kStoreTabY = 500.f;
constexpr float kStoreTabHeight = 96.f;
// Each page lies in the panel's body (its centre 60 px below the panel's); its list runs from a
// little under the tabs to the bottom of the body, in the page's units.
constexpr float kStorePageY = -60.f;
constexpr float kStoreListTop = kStoreTabY - kStoreTabHeight * 0.5f - 12.f - kStorePageY;
constexpr float kStoreListBottom = kPanelBodyBottom + 10.f - kStorePageY;

// The enhancement rows: each row's "?" and the bubble it folds out.
constexpr float kEnhancementContentY = -60.f;
constexpr float kInfoButtonY = -60.f;
constexpr float kInfoButtonSize = 70.f;
constexpr Vec2 kBubbleSize{400.f, 100.f};
constexpr float kBubbleX = 0.f;   // left of the buy buttons, so it never lies over one
constexpr float kBubbleGap = 4.f;

// What the menus' builders hand each other: the close controls of the panels (for the back key)
// and the help button of the menu bar (the tutorial binds it).
struct MenuParts {
    std::vector<std::pair<plat::ObjectRef, plat::ComponentRef<plat::Button>>> panelCloses;   // panel, its cross
    plat::ComponentRef<plat::Button> detailClose;   // the cat book's pop-up
    plat::ComponentRef<plat::Button> help;
};

// A panel: frame, and a close cross that closes every panel as the pause cover does.
SceneObject& panelNode(SceneObject& canvas, std::string name, SystemManager& sm, MenuParts& parts) {
    SceneObject& p = build::node(canvas, std::move(name), kPanelCentre, kPanelSize);
    p.setDrawingOrder(kMenuPanels);
    build::addImage(p, "Images/UI/Panel", build::Presses::Block);
    const build::LabelledButton close =
        build::button(p, "PanelCloseButton", {420.f, 660.f}, {110.f, 110.f}, "Images/UI/Close", "",
                      {.size = palette::text::kHud, .color = palette::kWhite});
    const plat::ComponentRef<SystemManager> self(&sm);
    close.button.addSceneHandler([self] {
        if (SystemManager* s = self.get()) s->setPauseButton();
    });
    parts.panelCloses.emplace_back(p.ref(), &close.button);
    return p;
}

// Holder of the row templates: hidden, so the templates themselves never show or take presses.
SceneObject& templatesNode(SceneObject& canvas) {
    SceneObject& t = build::node(canvas, "MenuTemplates", {0.f, 0.f}, {100.f, 100.f});
    t.setActive(false);
    return t;
}

void buildMenuBar(SceneObject& canvas, SystemManager& sm, MenuParts& parts) {
    SceneObject& bar = build::node(canvas, "MenuBar", {0.f, -850.f}, {1080.f, 220.f});
    bar.setDrawingOrder(kMenuBar);
    build::addImage(bar, "Images/UI/MenuBar", build::Presses::Block);
    // On the bottom edge of the safe area, however tall the screen.
    bar.addComponent<plat::ScreenAnchor>().edge = plat::ScreenAnchor::Edge::Bottom;

    struct MenuButton {
        const char* name;
        const char* icon;
        const char* label;
        plat::ComponentRef<plat::Button> SystemManager::MenuBar::*field;
    };
    const std::array<MenuButton, 4> buttons{{
        {"QuestButton", "Images/UI/IconQuest", "퀘스트", &SystemManager::MenuBar::quest},
        {"IntemsionButton", "Images/UI/IconEnhance", "강화", &SystemManager::MenuBar::enhancement},
        {"IllustbookButton", "Images/UI/IconCatBook", "도감", &SystemManager::MenuBar::catBook},
        {"StoreButton", "Images/UI/IconStore", "상점", &SystemManager::MenuBar::store},
    }};
    for (size_t i = 0; i < buttons.size(); ++i) {
        const float x = -405.f + 270.f * static_cast<float>(i);
        SceneObject& b = build::node(bar, buttons[i].name, {x, -10.f}, {260.f, 200.f});
        build::addImage(b, "", build::Presses::Block).color = {1.f, 1.f, 1.f, 0.f};
        sm.menuBar.*(buttons[i].field) = &b.addComponent<plat::Button>();
        // The bar is light: the labels are dark ink, under the icon and inside the bar's frame.
        build::text(b, "Text", {0.f, -58.f}, {240.f, 46.f}, buttons[i].label, {.size = palette::text::kSmall, .fit = true}).bold =
            true;
        build::image(b, "Icon", {0.f, 30.f}, {112.f, 112.f}, buttons[i].icon, build::Presses::PassThrough);
    }

    // The menu label rides on a small tab on the bar's top edge, below the can on the counter.
    SceneObject& tab =
        build::image(bar, "MenuInfo", {0.f, 100.f}, {220.f, 66.f}, "Images/UI/HudPill", build::Presses::PassThrough)
            .object();
    auto& label = build::text(tab, "MenuInfoText", {0.f, 0.f}, {200.f, 56.f}, "OPEN", {.size = palette::text::kDetail, .fit = true});
    label.bold = true;
    sm.menuBar.infoText = &label;

    // The home and help buttons sit in the bar's top corners, clear of the treat buttons above.
    SceneObject& home = build::button(bar, "HomeButton", {-462.f, 128.f}, {96.f, 96.f}, "Images/UI/Home", "",
                                      {.size = palette::text::kHud, .color = palette::kWhite});
    sm.menuBar.home = home.getComponent<plat::Button>();
    parts.help = &build::button(bar, "TutorialButton", {462.f, 128.f}, {96.f, 96.f}, "Images/UI/ButtonRound", "?",
                                {.size = palette::text::kStory, .color = palette::kWhite})
                      .button;
}

void buildPauseCover(SceneObject& canvas, SystemManager& sm) {
    SceneObject& cover = build::node(canvas, "PauseImage", {0.f, 0.f}, {plat::kReferenceWidth, plat::kReferenceHeight});
    cover.setDrawingOrder(kMenuPauseCover);
    build::addImage(cover, "", build::Presses::Block).color = palette::kDim;
    cover.addComponent<plat::Button>();
    cover.addComponent<plat::ScreenAnchor>().edge = plat::ScreenAnchor::Edge::Fill;
    sm.panels.pauseCover = cover.ref();
}

void buildQuestPanel(SceneObject& canvas, SceneObject& templates, SystemManager& sm, MenuParts& parts) {
    SceneObject& panel = panelNode(canvas, "QuestPopup", sm, parts);
    sm.panels.quest = panel.ref();
    panel.setActive(false);   // the menu start leaves this panel alone: the scene hides it

    SceneObject& view = build::node(panel, "QuestScroll", {0.f, -60.f}, {900.f, 1200.f});
    auto& scroll = view.addComponent<ScrollList>();
    SceneObject& content = build::node(view, "QuestContent", {0.f, 0.f}, {900.f, 1200.f});
    scroll.content = content.ref();
    scroll.spacing = 240.f;
    sm.questPanel.content = content.ref();

    SceneObject& row = build::node(templates, "QuestRow", {0.f, 0.f}, {900.f, 220.f});
    build::addImage(row, "Images/UI/Row", build::Presses::PassThrough);
    auto& questParts = row.addComponent<QuestRowParts>();
    // Name and line between the icon and the reward button; the button is wide enough for the
    // reward's two lines ("보상" over the amounts) at the reward size, its label kept off the
    // face's rounded ends and its shine.
    questParts.name = &build::text(row, "NameText", {-65.f, 45.f}, {390.f, 60.f}, "",
                                   {.size = palette::text::kHud, .align = plat::TextAlign::Left, .fit = true});
    questParts.name->bold = true;
    SceneObject& info = build::node(row, "Info", {-65.f, -35.f}, {390.f, 80.f});
    questParts.info = &build::text(info, "Text", {0.f, 0.f}, {390.f, 80.f}, "",
                                   {.size = palette::text::kDetail, .align = plat::TextAlign::Left, .fit = true});
    const build::LabelledButton claim =
        build::button(row, "Button", {290.f, 0.f}, {300.f, 160.f}, "Images/UI/ButtonLongOrange", "",
                      {.size = palette::text::kSmall, .color = palette::kWhite}, {30.f, 36.f});
    questParts.button = &claim.button;
    questParts.reward = &claim.label;
    // The stamp covers the spent button; its word goes on the stamp's band, below the star.
    SceneObject& clear =
        build::image(row, "Clear", {290.f, 0.f}, {190.f, 190.f}, "Images/UI/ClearStamp", build::Presses::PassThrough)
            .object();
    build::text(clear, "Text", {4.f, -50.f}, {120.f, 44.f}, "완료",
                {.size = palette::text::kStamp, .color = palette::kWhite, .fit = true})
        .bold = true;
    clear.setDrawingOrder(kMenuPanels + 1);
    clear.setActive(false);
    questParts.clear = clear.ref();
    build::image(row, "Icon", {-362.f, 0.f}, {120.f, 120.f}, "Images/UI/IconQuest", build::Presses::PassThrough);
    sm.questPanel.rowTemplate = row.ref();
}

void buildEnhancementPanel(SceneObject& canvas, SystemManager& sm, MenuParts& parts) {
    SceneObject& panel = panelNode(canvas, "IntemsionPopup", sm, parts);
    sm.panels.enhancement = panel.ref();
    SceneObject& content = build::node(panel, "IntemsionContent", {0.f, kEnhancementContentY}, {900.f, 1200.f});
    sm.enhancementPanel.content = content.ref();

    const std::array<const char*, 5> cans{"Images/Can/TouchCan", "Images/Can/SliceCan", "Images/Can/DragCan",
                                          "Images/Can/GaugeCan", "Images/Can/PinataCan"};
    for (int i = 0; i < 5; ++i) {
        const float rowY = 480.f - 240.f * static_cast<float>(i);
        SceneObject& row = build::node(content, "Row" + std::to_string(i), {0.f, rowY}, {900.f, 220.f});
        build::addImage(row, "Images/UI/Row", build::Presses::PassThrough);
        auto& rowParts = row.addComponent<EnhancementRowParts>();
        SceneObject& box = build::node(row, "ImageBox", {-150.f, 0.f}, {600.f, 220.f});
        build::image(box, "CanImage", {-228.f, 10.f}, {130.f, 135.f}, cans[i], build::Presses::PassThrough);
        rowParts.name = &build::text(box, "NameText", {-10.f, 60.f}, {200.f, 56.f}, "",
                                  {.size = palette::text::kHud, .align = plat::TextAlign::Left, .fit = true});
        rowParts.name->bold = true;
        rowParts.level = &build::text(box, "LevelText", {180.f, 60.f}, {160.f, 50.f}, "", {.size = palette::text::kValue, .fit = true});
        SceneObject& gauge = build::image(box, "Upgrade", {70.f, 5.f}, {400.f, 40.f}, "Images/UI/ProgressBack",
                                          build::Presses::PassThrough)
                                 .object();
        auto& fill = build::addImage(build::node(gauge, "Fill", {0.f, 0.f}, {400.f, 40.f}), "Images/UI/ProgressFill",
                                     build::Presses::PassThrough);
        fill.filled = true;
        fill.fillMethod = plat::FillMethod::Horizontal;
        rowParts.gauge = &fill;
        SceneObject& getGold = build::node(box, "GetGold", {-30.f, -55.f}, {220.f, 50.f});
        rowParts.payout = &build::text(getGold, "Text", {0.f, 0.f}, {220.f, 50.f}, "",
                                    {.size = palette::text::kValue, .color = {0.75f, 0.5f, 0.05f, 1.f}, .fit = true});
        SceneObject& lock =
            build::image(box, "Lock", {-228.f, 10.f}, {90.f, 105.f}, "Images/UI/Lock", build::Presses::PassThrough)
                .object();
        lock.setActive(false);
        rowParts.lock = lock.ref();
        const build::LabelledButton buy =
            build::button(row, "Button", {320.f, 10.f}, {230.f, 120.f}, "Images/UI/ButtonLong", "",
                          {.size = palette::text::kValue, .color = palette::kWhite});
        rowParts.button = &buy.button;
        rowParts.price = &buy.label;
        rowParts.infoButton = &build::button(row, "InfoButton", {140.f, kInfoButtonY}, {kInfoButtonSize, kInfoButtonSize},
                                             "Images/UI/ButtonRound", "?",
                                          {.size = palette::text::kSmall, .color = palette::kWhite})
                                .button;
        // The explanation folds out as a bubble just under the "?" (over the top of the next
        // row), or just over it where that would leave the panel's body; folded at start.
        const float rowInPanel = kEnhancementContentY + rowY;
        const float under = kInfoButtonY - kInfoButtonSize * 0.5f - kBubbleGap - kBubbleSize.y * 0.5f;
        const float over = kInfoButtonY + kInfoButtonSize * 0.5f + kBubbleGap + kBubbleSize.y * 0.5f;
        const bool fitsUnder = rowInPanel + under - kBubbleSize.y * 0.5f >= kPanelBodyBottom;
        SceneObject& explanation = build::image(row, "Explanation", {kBubbleX, fitsUnder ? under : over}, kBubbleSize,
                                                "Images/UI/Popup", build::Presses::PassThrough)
                                       .object();
        explanation.setDrawingOrder(kMenuPanels + 2);
        rowParts.explanationText =
            &build::text(explanation, "ExplanationText", {0.f, 0.f}, kBubbleSize - Vec2{40.f, 20.f}, "",
                         {.size = palette::text::kDetail, .fit = true});
        explanation.setActive(false);
        rowParts.explanation = explanation.ref();
        sm.enhancementPanel.rows[static_cast<size_t>(i)] = &rowParts;
    }
}

void buildStorePanel(GameSceneContext& ctx, SceneObject& canvas, SceneObject& templates, SystemManager& sm,
                     MenuParts& menuParts) {
    plat::World& world = ctx.world;
    SceneObject& panel = panelNode(canvas, "StorePopup", sm, menuParts);
    sm.panels.store = panel.ref();

    // Three pages behind three tabs: treats, tablecloths, maps.
    SceneObject& treats = build::node(panel, "TreatPage", {0.f, kStorePageY}, {900.f, 1150.f});
    SceneObject& cloths = build::node(panel, "TableclothPage", {0.f, kStorePageY}, {900.f, 1150.f});
    SceneObject& maps = build::node(panel, "MapPage", {0.f, kStorePageY}, {900.f, 1150.f});
    cloths.setActive(false);
    maps.setActive(false);
    const std::array<std::pair<const char*, SceneObject*>, 3> tabs{
        {{"간식", &treats}, {"식탁보", &cloths}, {"맵", &maps}}};
    auto& strip = panel.addComponent<TabStrip>();
    strip.selectedFace = "Images/UI/ButtonLongOrange";
    strip.plainFace = "Images/UI/ButtonLongBlue";
    for (size_t i = 0; i < tabs.size(); ++i) {
        const build::LabelledButton tab =
            build::button(panel, std::string("Tab") + std::to_string(i),
                          {-290.f + 290.f * static_cast<float>(i), kStoreTabY}, {260.f, kStoreTabHeight},
                          strip.plainFace, tabs[i].first, {.size = palette::text::kLabel, .color = palette::kWhite});
        strip.addTab(tab.button, *tab.object().getComponent<plat::Image>(), *tabs[i].second);
    }

    // Treat rows 0-3 under StoreContent (its only children), from the top of the list down;
    // the exchange button below them.
    constexpr float kTreatRowHeight = 220.f, kTreatRowSpacing = 230.f;
    const float treatTop = kStoreListTop;
    const float treatHeight = kTreatRowSpacing * 4.f;
    SceneObject& content =
        build::node(treats, "StoreContent", {0.f, treatTop - treatHeight * 0.5f}, {900.f, treatHeight});
    sm.storePanel.treats = content.ref();
    struct Treat { const char* icon; const char* name; bool quantity; };
    const std::array<Treat, 4> rows{{{"Images/Item/catToy", "장난감", true},
                                     {"Images/Item/GoldChuhr", "냥츄르", true},
                                     {"Images/Item/GoldChuhr2", "냥츄르 묶음", true},
                                     {"Images/Item/GreatChuhr", "특급 냥츄르", false}}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SceneObject& row = build::node(content, "TreatRow" + std::to_string(i),
                                       {0.f, treatHeight * 0.5f - kTreatRowHeight * 0.5f -
                                                 kTreatRowSpacing * static_cast<float>(i)},
                                       {900.f, kTreatRowHeight});
        build::addImage(row, "Images/UI/Row", build::Presses::PassThrough);
        auto& parts = row.addComponent<StoreRowParts>();
        build::image(row, "Icon", {-372.f, 0.f}, {140.f, 140.f}, rows[i].icon, build::Presses::PassThrough);
        build::text(row, "NameText", {-135.f, 50.f}, {250.f, 56.f}, rows[i].name,
                    {.size = palette::text::kLabel, .align = plat::TextAlign::Left, .fit = true})
            .bold = true;
        parts.owned = &build::text(row, "PosText", {-135.f, -50.f}, {250.f, 50.f}, "",
                                   {.size = palette::text::kValue, .align = plat::TextAlign::Left, .fit = true});
        if (rows[i].quantity) {
            parts.kind = StoreRowParts::Kind::Treat;
            parts.down = &build::button(row, "DownButton", {0.f, -10.f}, {80.f, 80.f}, "Images/UI/ArrowDown", "",
                                        {.size = palette::text::kHud, .color = palette::kWhite})
                              .button;
            parts.quantity =
                &build::text(row, "numText", {75.f, -10.f}, {70.f, 60.f}, "1", {.size = palette::text::kHud, .fit = true});
            parts.quantity->bold = true;
            parts.up = &build::button(row, "UpButton", {150.f, -10.f}, {80.f, 80.f}, "Images/UI/ArrowUp", "",
                                      {.size = palette::text::kHud, .color = palette::kWhite})
                            .button;
            const build::LabelledButton buy =
                build::button(row, "Button", {330.f, 0.f}, {210.f, 120.f}, "Images/UI/ButtonLongOrange", "",
                              {.size = palette::text::kSmall, .color = palette::kWhite});
            parts.buy = &buy.button;
            parts.price = &buy.label;
        } else {
            parts.kind = StoreRowParts::Kind::GreatTreat;
            const build::LabelledButton buy =
                build::button(row, "Button", {330.f, 0.f}, {210.f, 120.f}, "Images/UI/ButtonLongBlue", "",
                              {.size = palette::text::kHud, .color = palette::kWhite});
            build::image(buy, "Diamond", {-60.f, 0.f}, {60.f, 60.f}, "Images/Item/Diamond",
                         build::Presses::PassThrough);
            buy.label.object().setLocalPosition({25.f, 0.f});
            parts.buy = &buy.button;
            parts.price = &buy.label;
        }
        sm.storePanel.treatRows[i] = &parts;
    }

    // The diamond exchange: one diamond for 2000 gold.
    SceneObject& iap = world.createObject("IAPManager");
    auto& iapManager = iap.addComponent<IAPManager>();
    SceneObject& exchange =
        build::button(treats, "DiaExchangeButton", {0.f, treatTop - treatHeight - 90.f}, {600.f, 120.f},
                      "Images/UI/ButtonLongBlue",
                      "다이아 1개 → 2000냥", {.size = palette::text::kLabel, .color = palette::kWhite});
    const plat::ComponentRef<IAPManager> iapRef(&iapManager);
    exchange.getComponent<plat::Button>()->addSceneHandler([iapRef] {
        if (IAPManager* m = iapRef.get()) m->OnBtnDiaPurchaseClicked(0);
    });

    // Catalogue rows: made from the template under the two containers when the store is built.
    // The six maps all show at once: their rows are a little closer than the cloths'.
    constexpr Vec2 listBox{900.f, kStoreListTop - kStoreListBottom};
    constexpr Vec2 listCentre{0.f, (kStoreListTop + kStoreListBottom) * 0.5f};
    constexpr float kCatalogueRowHeight = 172.f;
    SceneObject& clothContent = build::node(cloths, "tableContent", listCentre, listBox);
    SceneObject& mapContent = build::node(maps, "mapContent", listCentre, listBox);
    clothContent.addComponent<ScrollList>().content = clothContent.ref();
    auto& mapScroll = mapContent.addComponent<ScrollList>();
    mapScroll.content = mapContent.ref();
    mapScroll.spacing = std::floor(listBox.y / 6.f);
    clothContent.getComponent<ScrollList>()->spacing = 240.f;
    sm.storePanel.tablecloths = clothContent.ref();
    sm.storePanel.maps = mapContent.ref();

    SceneObject& item = build::node(templates, "StoreItemRow", {0.f, 0.f}, {900.f, kCatalogueRowHeight});
    build::addImage(item, "Images/UI/Row", build::Presses::PassThrough);
    auto& parts = item.addComponent<StoreRowParts>();
    parts.kind = StoreRowParts::Kind::Catalogue;
    SceneObject& box = build::node(item, "ItemBox", {-360.f, 0.f}, {136.f, 136.f});
    parts.picture = build::image(box, "Picture", {0.f, 0.f}, {128.f, 128.f}, "", build::Presses::PassThrough)
                        .object()
                        .getComponent<plat::Image>();
    parts.name = &build::text(item, "ItemNameText", {-90.f, 35.f}, {340.f, 56.f}, "",
                              {.size = palette::text::kHud, .align = plat::TextAlign::Left, .fit = true});
    parts.name->bold = true;
    SceneObject& infoImage = build::node(item, "InfoImage", {-90.f, -35.f}, {340.f, 50.f});
    parts.info = &build::text(infoImage, "Text", {0.f, 0.f}, {340.f, 50.f}, "",
                              {.size = palette::text::kDetail, .align = plat::TextAlign::Left});
    const build::LabelledButton buy =
        build::button(item, "Button", {320.f, 0.f}, {220.f, 110.f}, "Images/UI/ButtonLongOrange", "",
                      {.size = palette::text::kSmall, .color = palette::kWhite});
    parts.buy = &buy.button;
    parts.price = &buy.label;
    parts.owned = &build::text(item, "PosText", {120.f, -60.f}, {100.f, 40.f}, "", {.size = palette::text::kStamp, .fit = true});
    parts.quantity = &build::text(item, "numText", {120.f, 60.f}, {100.f, 40.f}, "", {.size = palette::text::kStamp, .fit = true});
    parts.down = &build::button(item, "DownButton", {80.f, 0.f}, {60.f, 60.f}, "Images/UI/ArrowDown", "",
                                {.size = palette::text::kHud, .color = palette::kWhite})
                      .button;
    parts.up = &build::button(item, "UpButton", {160.f, 0.f}, {60.f, 60.f}, "Images/UI/ArrowUp", "",
                              {.size = palette::text::kHud, .color = palette::kWhite})
                    .button;
    sm.storePanel.rowTemplate = item.ref();

    // The play screen's treat buttons (built with the guests) are kept in step by the store.
    if (GuestCatControl* guests = sm.guestControl.get()) {
        const auto objectOf = [](const plat::ComponentRef<plat::Button>& b) {
            return b ? b->object().ref() : plat::ObjectRef();
        };
        sm.playItemButtons.toy = objectOf(guests->treatButtons[0]);
        sm.playItemButtons.treat = objectOf(guests->treatButtons[1]);
        sm.playItemButtons.treatBundle = objectOf(guests->treatButtons[2]);
        sm.playItemButtons.greatTreat = objectOf(guests->treatButtons[3]);
    }
}

void buildCatBook(SceneObject& canvas, SceneObject& templates, SystemManager& sm, MenuParts& parts) {
    SceneObject& panel = panelNode(canvas, "IllustbookPopup", sm, parts);
    sm.panels.catBook = panel.ref();
    panel.setActive(false);   // the scene holds the cat book hidden at start

    // Summary page: three bars with their percentages, and the way to the list.
    SceneObject& summary = build::node(panel, "IllustbookContent", {0.f, -60.f}, {900.f, 1200.f});
    sm.catBookPanel.summary = summary.ref();
    struct Summary {
        const char* title;
        plat::ComponentRef<plat::Bar> SystemManager::CatBookPanel::*bar;
        plat::ComponentRef<plat::Text> SystemManager::CatBookPanel::*label;
    };
    const std::array<Summary, 3> bars{{{"업적", &SystemManager::CatBookPanel::achievementBar, &SystemManager::CatBookPanel::achievementText},
                                       {"친밀도", &SystemManager::CatBookPanel::friendshipBar, &SystemManager::CatBookPanel::friendshipText},
                                       {"인지도", &SystemManager::CatBookPanel::awarenessBar, &SystemManager::CatBookPanel::awarenessText}}};
    for (size_t i = 0; i < bars.size(); ++i) {
        const float y = 400.f - 260.f * static_cast<float>(i);
        build::text(summary, std::string("Title") + std::to_string(i), {-250.f, y + 55.f}, {360.f, 60.f}, bars[i].title,
                    {.size = palette::text::kBody, .align = plat::TextAlign::Left, .fit = true})
            .bold = true;
        sm.catBookPanel.*(bars[i].bar) = &build::bar(summary, std::string("Bar") + std::to_string(i), {-60.f, y - 20.f},
                                        {620.f, 56.f}, palette::kBarFill, palette::kBarBack);
        sm.catBookPanel.*(bars[i].label) = &build::text(summary, std::string("Percent") + std::to_string(i), {330.f, y - 20.f},
                                           {140.f, 60.f}, "0%", {.size = palette::text::kBody, .fit = true});
    }
    SceneObject& toList = build::button(summary, "CatListButton", {0.f, -420.f}, {440.f, 140.f}, "Images/UI/ButtonLong",
                                        "친구 목록", {.size = palette::text::kBody, .color = palette::kWhite});

    // The list page: the count line and a grid of entries, four to a line.
    SceneObject& list = build::node(panel, "CatScroll", {0.f, -60.f}, {900.f, 1200.f});
    sm.catBookPanel.scroll = list.ref();
    list.setActive(false);
    sm.catBookPanel.totalText =
        &build::text(list, "TotalCatNumText", {110.f, 540.f}, {600.f, 60.f}, "", {.size = palette::text::kHud, .fit = true});
    SceneObject& view = build::node(list, "CatView", {0.f, -40.f}, {900.f, 1000.f});
    auto& scroll = view.addComponent<ScrollList>();
    SceneObject& content = build::node(view, "CatContent", {0.f, 0.f}, {900.f, 1000.f});
    scroll.content = content.ref();
    scroll.spacing = 250.f;
    scroll.columns = 4;
    scroll.columnSpacing = 220.f;
    sm.catBookPanel.entries = content.ref();
    SceneObject& toSummary =
        build::button(list, "SummaryButton", {-300.f, 540.f}, {220.f, 90.f}, "Images/UI/ButtonLongBlue", "요약",
                      {.size = palette::text::kSmall, .color = palette::kWhite});

    const plat::ObjectRef summaryRef = summary.ref(), listRef = list.ref();
    toList.getComponent<plat::Button>()->addSceneHandler([summaryRef, listRef] {
        if (SceneObject* s = summaryRef.get()) s->setActive(false);
        if (SceneObject* l = listRef.get()) l->setActive(true);
    });
    toSummary.getComponent<plat::Button>()->addSceneHandler([summaryRef, listRef] {
        if (SceneObject* l = listRef.get()) l->setActive(false);
        if (SceneObject* s = summaryRef.get()) s->setActive(true);
    });

    SceneObject& entry = build::node(templates, "CatbookEntry", {0.f, 0.f}, {210.f, 240.f});
    build::addImage(entry, "Images/UI/Dialog", build::Presses::Block);
    auto& entryButton = entry.addComponent<plat::Button>();
    auto& entryParts = entry.addComponent<CatbookEntryParts>();
    entryParts.button = &entryButton;
    entryParts.friendship =
        &build::bar(entry, "Slider", {0.f, -92.f}, {164.f, 18.f}, palette::kBarFill, palette::kBarBack);
    entryParts.portrait = build::image(entry, "Image", {0.f, 36.f}, {146.f, 146.f}, "", build::Presses::PassThrough)
                              .object()
                              .getComponent<plat::Image>();
    entryParts.name = &build::text(entry, "NameText", {0.f, -58.f}, {196.f, 36.f}, "", {.size = palette::text::kTiny, .fit = true});
    entryParts.name->bold = true;
    sm.catBookPanel.entryTemplate = entry.ref();

    // The detail pop-up over the list: figure, name plate, line of dialogue, friendship bar.
    SceneObject& detail = build::node(panel, "CatIllustbookPopup", {0.f, -40.f}, {860.f, 1200.f});
    detail.setDrawingOrder(kMenuDetail);
    build::addImage(detail, "Images/UI/Dialog", build::Presses::Block);
    detail.setActive(false);
    sm.catDetail.popup = detail.ref();
    SceneObject& plate = build::image(detail, "NamePlate", {0.f, 470.f}, {540.f, 120.f}, "Images/UI/NamePlate",
                                      build::Presses::PassThrough)
                             .object();
    auto& name = build::text(plate, "catNameText", {0.f, 0.f}, {400.f, 60.f}, "",
                             {.size = palette::text::kBody, .color = palette::kWhite, .fit = true});
    name.bold = true;
    sm.catDetail.nameText = &name;
    sm.catDetail.nameDecoration =
        build::image(name.object(), "Paw", {0.f, 0.f}, {56.f, 56.f}, "Images/Item/Gold", build::Presses::PassThrough)
            .object()
            .ref();
    SceneObject& figure = build::node(detail, "catObj", {0.f, 130.f}, {480.f, 520.f});
    build::addImage(figure, "", build::Presses::Block).color = {1.f, 1.f, 1.f, 0.f};
    figure.addComponent<plat::Button>();
    sm.catDetail.figure = figure.ref();
    // Under the figure, each clear of the next: the bar, the line in its bubble, the two buttons.
    SceneObject& bubble = build::image(detail, "ChatBubble", {0.f, -320.f}, {780.f, 220.f}, "Images/UI/Popup",
                                       build::Presses::PassThrough)
                              .object();
    sm.catDetail.chatText = &build::text(bubble, "chatText", {0.f, 0.f}, {720.f, 180.f}, "", {.size = palette::text::kSmall});
    SceneObject& chat = build::button(detail, "chatButton", {-180.f, -510.f}, {320.f, 120.f}, "Images/UI/ButtonLong",
                                      "다른 이야기", {.size = palette::text::kLabel, .color = palette::kWhite});
    sm.catDetail.chatButton = chat.getComponent<plat::Button>();
    sm.catDetail.friendshipBar = &build::bar(detail, "catSlider", {0.f, -170.f}, {600.f, 40.f}, palette::kBarFill, palette::kBarBack);
    const build::LabelledButton close =
        build::button(detail, "CloseDetailButton", {180.f, -510.f}, {320.f, 120.f}, "Images/UI/ButtonLongOrange",
                      "닫기", {.size = palette::text::kLabel, .color = palette::kWhite});
    parts.detailClose = &close.button;
    const plat::ObjectRef detailRef = detail.ref();
    close.button.addSceneHandler([detailRef] {
        if (SceneObject* d = detailRef.get()) d->setActive(false);
    });
}

// Each panel's name in its header strip, added after the panel's own children so that their
// places stay as the code knows them.
void addPanelTitles(SystemManager& sm) {
    const std::array<std::pair<const plat::ObjectRef*, const char*>, 4> titles{{{&sm.panels.quest, "퀘스트"},
                                                                               {&sm.panels.enhancement, "강화"},
                                                                               {&sm.panels.catBook, "도감"},
                                                                               {&sm.panels.store, "상점"}}};
    for (const auto& [panel, title] : titles)
        if (SceneObject* p = panel->get())
            build::text(*p, "Title", {0.f, 625.f}, {600.f, 110.f}, title,
                        {.size = palette::text::kTitle, .color = palette::kWhite, .fit = true})
                .bold = true;
}

// The panels hold play while one is open; the back key closes the cat's pop-up of the cat book
// first, then the panel, as the panel's own close button does.
void holdPlayWhilePanelsShow(GameSceneContext& ctx, SystemManager& sm, const MenuParts& parts) {
    auto closeOf = [&parts](const plat::ObjectRef& panel) -> plat::Button* {
        for (const auto& [p, close] : parts.panelCloses)
            if (p == panel) return close.get();
        return nullptr;
    };
    for (const plat::ObjectRef* panel : {&sm.panels.quest, &sm.panels.enhancement, &sm.panels.store})
        if (SceneObject* p = panel->get()) holdPlayWhileShown(ctx, *p, {closeOf(*panel)});
    if (SceneObject* book = sm.panels.catBook.get())
        holdPlayWhileShown(ctx, *book, {parts.detailClose.get(), closeOf(sm.panels.catBook)});
}

void buildPopMessage(SceneObject& canvas, SystemManager& sm) {
    SceneObject& box = build::node(canvas, "popPopup", {0.f, 200.f}, {820.f, 400.f});
    box.setDrawingOrder(kMenuPopMessage);
    build::addImage(box, "Images/UI/Popup", build::Presses::PassThrough);
    sm.popMessage.text = &build::text(box, "Text", {0.f, 0.f}, {740.f, 300.f}, "", {.size = palette::text::kBody});
    sm.popMessage.popup = box.ref();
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
            // The map past the reference screen (the sky or wall above, the sides), behind all
            // twenty pictures; the counter covers the map's foot.
            SceneObject& wide = pic.createChild("Wide");
            wide.setLocalPosition(kWideMapCentre);
            wide.setDrawingOrder(kBackgroundOrder - 1);
            wide.addComponent<plat::Sprite>().size = kWideMapSize;
            pic.addComponent<plat::ScreenExtension>().extension = wide.ref();
        }
    }
    if (SceneObject* gm = ctx.gameManager.get()) {
        auto& maps = gm->addComponent<MapManager>();
        maps.background = bg.ref();
        if (auto* manager = gm->getComponent<MainGameManager>()) manager->mapManager = &maps;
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
    // The cloth along the whole counter when the screen is wider: its pattern is in step with the
    // cloth's own, and it lies over it (the cloth's cut sides would show as seams).
    SceneObject& wide = holder.createChild("TableclothWide");
    wide.setLocalPosition(cloth.localPosition());
    wide.setDrawingOrder(kTableclothOrder);
    wide.addComponent<plat::Sprite>().size = {kWideWidth, 540.f};
    cloth.addComponent<plat::ScreenExtension>().extension = wide.ref();
    return cloth;
}

// The game-over dialog's continue and its restart from scratch change the gold and (the restart)
// every can level: the enhancement rows are rendered again after the play area's own handlers of
// the same press, so they never show a price that a press would not charge.
void renderRowsAfterGameOver(GameSceneContext& ctx, SystemManager& sm) {
    const plat::ComponentRef<SystemManager> self(&sm);
    for (const plat::ComponentRef<plat::Button>* control : {&ctx.gameOverContinue, &ctx.gameOverRestart}) {
        plat::Button* button = control->get();
        if (!button) continue;
        button->addSceneHandler([self] {
            if (SystemManager* s = self.get()) s->setEnhancementTexts();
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

void buildTutorialPages(GameSceneContext& ctx, const MenuParts& parts) {
    SceneObject* overlay = ctx.tutorial.get();
    SceneObject* gm = ctx.gameManager.get();
    MainGameManager* manager = gm ? gm->getComponent<MainGameManager>() : nullptr;
    if (!overlay || !manager) return;

    for (int i = 0; i < MainGameManager::kTutorialPages; ++i) {
        SceneObject* page = manager->tutorialPages[static_cast<size_t>(i)].get();
        if (!page) break;
        page->setLocalPosition({0.f, 80.f});
        page->setSize(1000.f, 1300.f);
        build::addImage(*page, "Images/UI/TutorialFrame", build::Presses::Block);
        char path[40];
        std::snprintf(path, sizeof path, "Images/Tutorial/page%02d", i);
        build::image(*page, "Picture", {0.f, 150.f}, {960.f, 960.f}, path, build::Presses::PassThrough);
        build::text(*page, "Caption", {0.f, -490.f}, {900.f, 280.f}, kTutorialCaptions[static_cast<size_t>(i)],
                    {.size = palette::text::kBody});
    }

    const plat::ComponentRef<MainGameManager> mgr(manager);
    plat::Button* skipButton = nullptr;
    if (SceneObject* skip = manager->skipPopup.get()) {
        const build::LabelledButton no =
            build::button(*skip, "SkipButton", {-180.f, -170.f}, {330.f, 130.f}, "Images/UI/ButtonLongGrey", "건너뛰기",
                          {.size = palette::text::kMedium, .color = palette::kWhite});
        skipButton = &no.button;
        no.button.addSceneHandler([mgr] {
            if (MainGameManager* m = mgr.get()) m->skipTutorial();
        });
        SceneObject& yes =
            build::button(*skip, "SeeTutorialButton", {180.f, -170.f}, {330.f, 130.f}, "Images/UI/ButtonLong",
                          "배워 볼게요", {.size = palette::text::kMedium, .color = palette::kWhite});
        const plat::ObjectRef skipRef = skip->ref();
        yes.getComponent<plat::Button>()->addSceneHandler([mgr, skipRef] {
            if (MainGameManager* m = mgr.get()) m->setTutorial();
            if (SceneObject* s = skipRef.get()) s->setActive(false);
        });
    }

    // The next and start buttons between the page and the menu bar, clear of both.
    SceneObject& next = build::button(*overlay, "NextButton", {220.f, -660.f}, {380.f, 140.f}, "Images/UI/ButtonLong",
                                      "다음", {.size = palette::text::kButton, .color = palette::kWhite});
    next.setActive(false);
    manager->tutorialButton = next.getComponent<plat::Button>();
    SceneObject& start =
        build::button(*overlay, "StartButton", {-220.f, -660.f}, {380.f, 140.f}, "Images/UI/ButtonLongOrange",
                      "시작하기", {.size = palette::text::kButton, .color = palette::kWhite});
    start.setActive(false);
    // Play is held while the overlay shows, and the start handler leaves it up: the press hides it.
    const plat::ObjectRef overlayRef = overlay->ref();
    start.getComponent<plat::Button>()->addSceneHandler([overlayRef] {
        if (SceneObject* o = overlayRef.get()) o->setActive(false);
    });
    manager->startButton = start.getComponent<plat::Button>();
    // Back on the tutorial presses its start button, or on the first question the skip choice.
    holdPlayWhileShown(ctx, *overlay, {start.getComponent<plat::Button>(), skipButton});

    // The tutorial again during play: the help button beside the menu label shows the overlay on
    // its first page (without the question) and its start button then resumes the play.
    if (plat::Button* help = parts.help.get()) {
        help->addSceneHandler([mgr, overlayRef, skipRef = manager->skipPopup] {
            SceneObject* o = overlayRef.get();
            if (!o) return;
            o->setActive(true);
            plat::setShown(skipRef, false);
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
    ctx.systemManager = &sm;
    if (SceneObject* gm = ctx.gameManager.get()) {
        sm.gameControl = gm->getComponentRef<MainGameControl>();
        sm.guestControl = gm->getComponentRef<GuestCatControl>();
    }
    smObject.addComponent<MenusDumpSections>();
    sm.storePanel.tableclothPicture = cloth.ref();

    SceneObject* canvas = ctx.mainCanvas.get();
    if (!canvas) return;
    SceneObject& templates = templatesNode(*canvas);
    MenuParts parts;
    buildPauseCover(*canvas, sm);
    buildQuestPanel(*canvas, templates, sm, parts);
    buildEnhancementPanel(*canvas, sm, parts);
    buildCatBook(*canvas, templates, sm, parts);
    buildStorePanel(ctx, *canvas, templates, sm, parts);
    buildMenuBar(*canvas, sm, parts);
    buildPopMessage(*canvas, sm);
    addPanelTitles(sm);
    holdPlayWhilePanelsShow(ctx, sm, parts);
    renderRowsAfterGameOver(ctx, sm);

    // The quest store lives across scenes; this scene's quest content is the one it sizes.
    world.forEachObject([&](SceneObject& o) {
        if (auto* quests = o.getComponent<QuestManager>()) quests->questContent = sm.questPanel.content;
    });

    buildTutorialPages(ctx, parts);
}
