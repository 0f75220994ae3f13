// Every text of every scene fits its box at the largest values a profile can hold: gold and
// diamonds at the int maximum, every counter and treat count too, with every menu panel and
// store page opened once. A text either fits as it stands, shrinks to fit (fit mode), or is a
// long text that wraps inside a wide box.
#include "menus/MenusScene.h"

#include "platform/Text.h"
#include "state/PlayerData.h"

#include <climits>
#include <cmath>
#include <set>

using menustest::MenusScene;

namespace {

void largestProfile() {
    Player& p = PlayerData::getPlayer();
    p.newPlayer = false;
    p.tutorial = true;
    p.Gold = INT_MAX;
    p.Dia = INT_MAX;
    p.setTotalGold(INT_MAX);
    p.setTotalDia(INT_MAX);
    for (int* c : {&p.curCan, &p.totalCan, &p.bestCan, &p.failCan, &p.brokenheart, &p.exp, &p.awareness})
        *c = INT_MAX;
    for (Items& it : ItemData::getInventoryItem())
        if (it.type && *it.type == "item") it.possession = INT_MAX;
}

// How the text lies in its box: its lines at the size it is drawn, wrapped where the renderers
// wrap (boxes wider than 200 px).
bool fits(const plat::Text& t, std::string& why) {
    const plat::Vec2 box = t.object().size();
    if (t.text.empty()) return true;
    const plat::Vec2 need = t.shownSize();
    constexpr float slack = 0.5f;
    if (need.x <= box.x + slack && need.y <= box.y + slack) return true;
    if (!t.fit && box.x >= 200.f && need.x > box.x) {
        // Wrapped: each line of the text takes as many rows as its width needs.
        const float line = t.world().fonts().measure("가", t.shownFontSize(), t.bold).y;
        float rows = 0.f;
        size_t start = 0;
        for (;;) {
            const size_t nl = t.text.find('\n', start);
            const std::string part = t.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            rows += std::max(1.f, std::ceil(t.world().fonts().measure(part, t.shownFontSize(), t.bold).x / box.x * 1.1f));
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
        if (rows * line <= box.y + slack) return true;
        why = "wrapped into " + std::to_string(static_cast<int>(rows)) + " rows";
    }
    why += " needs " + std::to_string(static_cast<int>(need.x)) + " x " + std::to_string(static_cast<int>(need.y)) +
           " in " + std::to_string(static_cast<int>(box.x)) + " x " + std::to_string(static_cast<int>(box.y));
    return false;
}

std::string pathOf(const plat::SceneObject& o) {
    std::string p = o.name();
    for (const plat::SceneObject* q = o.parent(); q; q = q->parent()) p = q->name() + "/" + p;
    return p;
}

void checkEveryText(plat::World& world, const std::string& when, std::set<std::string>& seen) {
    world.forEachObject([&](plat::SceneObject& o) {
        for (auto* t : o.getComponents<plat::Text>()) {
            std::string why;
            const std::string key = pathOf(o) + " \"" + t->text + "\"";
            if (!fits(*t, why) && seen.insert(key).second) ADD_FAILURE() << when << ": " << key << why;
        }
    });
}

}  // namespace

TEST(TextFit, EveryTextOfTheTitleAndTheIntroFitsItsBox) {
    for (const char* scene : {"Title", "TinlarkNIntro"}) {
        SCOPED_TRACE(scene);
        scenetest::GameSceneFixture f(std::string("textfit_") + scene, 3, false);
        largestProfile();
        registerScenes(f.world);
        ASSERT_TRUE(f.world.loadSceneNow(scene));
        std::set<std::string> seen;
        for (int second = 0; second < 12; ++second) {
            f.backend.runSeconds(1.0);
            checkEveryText(f.world, scene, seen);
            // The intro moves on with a tap.
            f.backend.tap({540.f, 960.f});
        }
    }
}

TEST(TextFit, EveryTextOfThePlaySceneFitsItsBoxAtTheLargestProfile) {
    MenusScene s("textfit_game");
    largestProfile();
    s.start();
    // The inventory is read when the scene starts: its counts go to the limit afterwards.
    largestProfile();
    s.backend.runSeconds(2.0);
    std::set<std::string> seen;
    checkEveryText(s.world, "playing", seen);
    for (const char* button : {"QuestButton", "IntemsionButton", "IllustbookButton", "StoreButton"}) {
        s.tap(button);
        s.backend.runSeconds(0.5);
        checkEveryText(s.world, button, seen);
        // Every tab of the panel that opened.
        std::vector<plat::ObjectRef> tabs;
        s.world.forEachObject([&](plat::SceneObject& o) {
            if (o.name().find("Tab") != std::string::npos && o.getComponent<plat::Button>()) tabs.push_back(o.ref());
        }, false);
        for (const plat::ObjectRef& tab : tabs) {
            if (!tab || !tab->activeInHierarchy()) continue;
            s.tap(tab.get());
            s.backend.runSeconds(0.3);
            checkEveryText(s.world, std::string(button) + " " + tab->name(), seen);
        }
        s.tap(button);
    }
}
