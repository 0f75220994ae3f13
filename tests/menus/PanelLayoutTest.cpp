// Where the panels' parts lie on the screen: the store's tabs show which page is up, the
// catalogue lists start below the tabs and end inside the panel, an enhancement row's "?"
// bubble stays inside the panel, a quest's reward fits its button, and the game-over dialog's
// "NEW" sits on the seal's band rather than on its star.
#include "menus/MenusScene.h"

#include "menus/MenuRows.h"
#include "menus/TabStrip.h"
#include "quests/QuestRowParts.h"
#include "platform/Image.h"
#include "platform/Math.h"
#include "platform/Text.h"

#include <cmath>
#include <string>

using menustest::MenusScene;

namespace {

// An object's box on the canvas (reference pixels, y up from the centre).
struct Box {
    float left, right, bottom, top;
    bool inside(const Box& o, float slack = 0.5f) const {
        return left >= o.left - slack && right <= o.right + slack && bottom >= o.bottom - slack && top <= o.top + slack;
    }
};
Box boxOf(const plat::SceneObject& o) {
    const plat::Vec2 c = o.worldPosition();
    const plat::Vec2 s = o.worldScale();
    const float w = o.size().x * std::fabs(s.x) * 0.5f, h = o.size().y * std::fabs(s.y) * 0.5f;
    return {c.x - w, c.x + w, c.y - h, c.y + h};
}
std::string describe(const Box& b) {
    return "[" + std::to_string(b.left) + ", " + std::to_string(b.right) + "] x [" + std::to_string(b.bottom) + ", " +
           std::to_string(b.top) + "]";
}

// The panel's cream body: the frame less its border, below the header strip.
Box bodyOf(const plat::SceneObject& panel) {
    Box b = boxOf(panel);
    b.left += 30.f, b.right -= 30.f, b.bottom += 30.f;
    b.top -= 150.f;
    return b;
}

}  // namespace

TEST(StoreLayout, TheSelectedTabStandsOutAndFollowsThePage) {
    MenusScene s("layout_tabs");
    s.start();
    s.tap("StoreButton");
    plat::SceneObject* store = s.sm().panels.store.get();
    ASSERT_NE(store, nullptr);
    const TabStrip* strip = store->getComponent<TabStrip>();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->tabs.size(), 3u);
    const char* pages[] = {"TreatPage", "TableclothPage", "MapPage"};

    // The look of every tab against the page that shows: one tab alone differs, on face and
    // height, and it is the tab of that page.
    auto expectSelected = [&](size_t chosen, const char* when) {
        SCOPED_TRACE(when);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(store->child(pages[k])->activeSelf(), k == chosen) << pages[k];
        const plat::SceneObject& on = strip->tabs[chosen].button->object();
        for (size_t k = 0; k < 3; ++k) {
            if (k == chosen) continue;
            const plat::SceneObject& off = strip->tabs[k].button->object();
            EXPECT_NE(on.getComponent<plat::Image>()->picture.path, off.getComponent<plat::Image>()->picture.path)
                << "tab " << k << " looks like the chosen tab " << chosen;
            EXPECT_GT(on.worldPosition().y, off.worldPosition().y + 4.f) << "the chosen tab stands higher";
            for (size_t j = 0; j < 3; ++j) {
                if (j == chosen || j == k) continue;
                EXPECT_EQ(off.getComponent<plat::Image>()->picture.path,
                          strip->tabs[j].button->object().getComponent<plat::Image>()->picture.path)
                    << "the tabs not chosen look alike";
            }
        }
    };
    expectSelected(0, "opened");
    for (size_t k : {2u, 1u, 0u, 2u}) {
        s.tap(strip->tabs[k].button->object().ref().get());
        expectSelected(k, (std::string("after pressing tab ") + std::to_string(k)).c_str());
    }
    // Closing and opening the store again keeps the page and its tab together.
    s.tap("StoreButton");
    s.tap("StoreButton");
    expectSelected(2, "reopened");
}

TEST(StoreLayout, CatalogueListsStartBelowTheTabsAndEndInsideThePanel) {
    MenusScene s("layout_lists");
    s.start();
    s.tap("StoreButton");
    plat::SceneObject* store = s.sm().panels.store.get();
    const TabStrip* strip = store->getComponent<TabStrip>();
    ASSERT_NE(strip, nullptr);
    const Box body = bodyOf(*store);
    const struct {
        size_t tab;
        plat::ObjectRef content;
        size_t rows;
    } lists[] = {{1, s.sm().storePanel.tablecloths, 3}, {2, s.sm().storePanel.maps, 6}};
    for (const auto& list : lists) {
        s.tap(strip->tabs[list.tab].button->object().ref().get());
        plat::SceneObject* content = list.content.get();
        ASSERT_NE(content, nullptr);
        ASSERT_EQ(content->childCount(), list.rows);
        SCOPED_TRACE(content->name());
        float tabsBottom = 1e9f;
        for (const TabStrip::Tab& t : strip->tabs) tabsBottom = std::min(tabsBottom, boxOf(t.button->object()).bottom);
        for (size_t i = 0; i < content->childCount(); ++i) {
            plat::SceneObject* row = content->child(i);
            EXPECT_GT(row->alpha(), 0.f) << "row " << i << " is shown without a scroll";
            const Box r = boxOf(*row);
            EXPECT_LT(r.top, tabsBottom) << "row " << i << " " << describe(r) << " reaches under the tabs";
            EXPECT_TRUE(r.inside(body)) << "row " << i << " " << describe(r) << " leaves the panel's body "
                                        << describe(body);
        }
    }
    // The treat rows and the exchange under them too.
    s.tap(strip->tabs[0].button->object().ref().get());
    float tabsBottom = 1e9f;
    for (const TabStrip::Tab& t : strip->tabs) tabsBottom = std::min(tabsBottom, boxOf(t.button->object()).bottom);
    plat::SceneObject* treats = s.sm().storePanel.treats.get();
    for (size_t i = 0; i < treats->childCount(); ++i) {
        const Box r = boxOf(*treats->child(i));
        EXPECT_LT(r.top, tabsBottom) << "treat row " << i;
        EXPECT_TRUE(r.inside(body)) << "treat row " << i << " " << describe(r);
    }
    const Box exchange = boxOf(*store->child("TreatPage")->child("DiaExchangeButton"));
    EXPECT_LT(exchange.top, boxOf(*treats->child(treats->childCount() - 1)).bottom);
    EXPECT_TRUE(exchange.inside(body)) << describe(exchange);
}

TEST(EnhancementLayout, EveryRowsExplanationBubbleStaysInsideThePanel) {
    MenusScene s("layout_bubble");
    s.start();
    s.tap("IntemsionButton");
    plat::SceneObject* panel = s.sm().panels.enhancement.get();
    ASSERT_NE(panel, nullptr);
    const Box body = bodyOf(*panel);
    for (size_t i = 0; i < s.sm().enhancementPanel.rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const EnhancementRowParts* row = s.sm().enhancementPanel.rows[i].get();
        ASSERT_NE(row, nullptr);
        s.tap(row->infoButton->object().ref().get());
        plat::SceneObject* bubble = row->explanation.get();
        ASSERT_TRUE(bubble && bubble->activeInHierarchy()) << "the ? folds the bubble out";
        const Box b = boxOf(*bubble);
        EXPECT_TRUE(b.inside(body)) << describe(b) << " in " << describe(body);
        // Presses pass through the bubble: it must not lie over a buy button.
        for (const auto& other : s.sm().enhancementPanel.rows) {
            const Box buy = boxOf(other->button->object());
            const bool overlaps = b.left < buy.right && buy.left < b.right && b.bottom < buy.top && buy.bottom < b.top;
            EXPECT_FALSE(overlaps) << "the bubble lies over a buy button " << describe(buy);
        }
        const plat::Text& line = *row->explanationText;
        const plat::Vec2 need = line.shownSize();
        EXPECT_LE(need.x, line.object().size().x + 0.5f) << line.text;
        EXPECT_LE(need.y, line.object().size().y + 0.5f) << line.text;
        s.tap(row->infoButton->object().ref().get());
        EXPECT_FALSE(bubble->activeSelf());
    }
}

TEST(QuestLayout, EveryRewardFitsItsButtonOnTwoLinesAtALegibleSize) {
    MenusScene s("layout_rewards");
    s.start();
    s.tap("QuestButton");
    plat::SceneObject* content = s.sm().questPanel.content.get();
    ASSERT_NE(content, nullptr);
    ASSERT_GT(content->childCount(), 0u);
    // Every quest's label as the list shows it, and the longest a step quest shows at level ten.
    std::vector<std::string> labels;
    for (size_t i = 0; i < content->childCount(); ++i)
        labels.push_back(content->child(i)->getComponent<QuestRowParts>()->reward->text);
    labels.push_back("보상\n인지도+3 냥+500 ");
    const QuestRowParts& parts = *content->child(0)->getComponent<QuestRowParts>();
    plat::Text& label = *parts.reward;
    const Box button = boxOf(parts.button->object());
    const Box box = boxOf(label.object());
    EXPECT_TRUE(box.inside(button)) << describe(box) << " in " << describe(button);
    for (const std::string& text : labels) {
        SCOPED_TRACE(text);
        label.text = text;
        const plat::Vec2 need = label.shownSize();
        // Unwrapped (the renderers wrap only what is wider than its box) and inside the box.
        EXPECT_LE(need.x, label.object().size().x + 0.5f);
        EXPECT_LE(need.y, label.object().size().y + 0.5f);
        // No smaller than the panels' other small labels (26 px: the cat book's names).
        EXPECT_GE(label.shownFontSize(), 26.f);
    }
}

TEST(GameOverLayout, TheNewMarkLiesOnTheSealsBandNotOnItsStar) {
    MenusScene s("layout_new");
    MenusScene::player().Life = 0;
    MenusScene::player().curCan = 12;
    MenusScene::player().bestCan = 3;
    s.start();
    s.backend.runSeconds(1.0);
    plat::SceneObject* stamp = s.find("GameOverPopup/Back/New");
    ASSERT_TRUE(stamp && stamp->activeInHierarchy()) << "a new best shows the mark";
    plat::SceneObject* word = stamp->child("Text");
    ASSERT_NE(word, nullptr);
    const plat::Text& text = *word->getComponent<plat::Text>();
    EXPECT_EQ(text.text, "NEW");

    // Into the picture's own frame: its 240 px square, turned back by the seal's 14 degrees.
    // There the band is the rectangle 140 x 40 centred 60 px below the middle; the star lies
    // above y = -34.
    const float toArt = 240.f / (stamp->size().x * std::fabs(stamp->worldScale().x));
    const plat::Vec2 d = (word->worldPosition() - stamp->worldPosition()) * toArt;
    const float a = -14.f * 3.14159265f / 180.f;
    const plat::Vec2 q{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
    const plat::Vec2 shown = text.shownSize() * toArt;
    EXPECT_LE(std::fabs(q.x) + shown.x * 0.5f, 70.f) << "the word runs past the band's ends";
    EXPECT_GE(q.y, -80.f);
    EXPECT_LE(q.y, -40.f) << "the word's centre is off the band";
    // The letters (about 0.7 of the line's height) stay below the star.
    EXPECT_LT(q.y + shown.y * 0.35f, -34.f) << "the word reaches the star";
}
