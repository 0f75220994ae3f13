// What the engine does for the feel of a scene: alpha groups drawn as one layer, texts that
// shrink to fit their box, buttons drawn pressed while held, and the pop of a shown panel.
#include "platform/EngineFixture.h"

#include "platform/Bar.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Pop.h"
#include "platform/Squash.h"
#include "platform/Text.h"

#include <string>
#include <vector>

namespace {

using Kind = plat::World::DrawStep::Kind;

std::vector<std::string> describe(const std::vector<plat::World::DrawStep>& steps) {
    std::vector<std::string> out;
    for (const auto& s : steps) {
        const std::string a = std::to_string(static_cast<int>(s.alpha * 100.f + 0.5f));
        if (s.kind == Kind::BeginLayer) out.push_back("[" + s.object->name() + " " + a);
        else if (s.kind == Kind::EndLayer) out.push_back("]");
        else out.push_back(s.object->name() + " " + a);
    }
    return out;
}

class StagingTest : public EngineTest {
protected:
    // A can of two stacked pictures and a cat whose drawing order lies between them.
    void SetUp() override {
        scene("Counter", [](plat::World& w) {
            auto& can = w.createObject("Can");
            can.setDrawingOrder(10);
            can.createChild("Closed").addComponent<plat::Image>();
            auto& open = can.createChild("Open");
            open.addComponent<plat::Image>();
            open.setDrawingOrder(30);
            w.createObject("Cat").setDrawingOrder(20);
        });
    }
};

TEST_F(StagingTest, AFadingGroupIsOneLayerAtItsOwnPlaceInTheOrder) {
    auto& can = object("Can");
    // Without the group, each part keeps its own place: the cat lies between the can's layers.
    can.setAlpha(0.5f);
    EXPECT_EQ(describe(world.drawSteps()), (std::vector<std::string>{"Can 50", "Closed 50", "Cat 100", "Open 50"}));

    can.setAlphaGroup(true);
    object("Open").setAlpha(0.8f);
    // As a group: the parts are drawn at their own alpha into one layer, which carries the fade
    // and stays under the cat as the can does.
    EXPECT_EQ(describe(world.drawSteps()),
              (std::vector<std::string>{"[Can 50", "Can 100", "Closed 100", "Open 80", "]", "Cat 100"}));

    // At full alpha a group is drawn like anything else.
    can.setAlpha(1.f);
    EXPECT_EQ(describe(world.drawSteps()), (std::vector<std::string>{"Can 100", "Closed 100", "Cat 100", "Open 80"}));
}

TEST_F(StagingTest, LayersNestAndCarryTheAlphaOfWhatIsBetweenThem) {
    auto& can = object("Can");
    can.setAlphaGroup(true);
    can.setAlpha(0.5f);
    auto& holder = can.createChild("Holder");
    holder.setAlpha(0.5f);
    auto& lid = holder.createChild("Lid");
    lid.setAlphaGroup(true);
    lid.setAlpha(0.4f);
    lid.createChild("Ring").addComponent<plat::Image>();
    EXPECT_EQ(describe(world.drawSteps()), (std::vector<std::string>{"[Can 50", "Can 100", "Closed 100", "Holder 50",
                                                                     "[Lid 20", "Lid 100", "Ring 100", "]", "Open 100",
                                                                     "]", "Cat 100"}));
    // Hidden parts are not drawn, their layers neither.
    lid.setActive(false);
    EXPECT_EQ(describe(world.drawSteps()),
              (std::vector<std::string>{"[Can 50", "Can 100", "Closed 100", "Holder 50", "Open 100", "]", "Cat 100"}));
    // A clone keeps the flag.
    auto clone = world.instantiate(can.ref(), nullptr);
    ASSERT_TRUE(clone);
    EXPECT_TRUE(clone->alphaGroup());
}

class TextFitTest : public EngineTest {
protected:
    plat::Text* text = nullptr;
    void SetUp() override {
        scene("UI", [](plat::World& w) {
            auto& o = w.createObject("Canvas");
            o.addComponent<plat::Canvas>();
            o.createChild("Label").addComponent<plat::Text>();
        });
        text = object("Canvas/Label").getComponent<plat::Text>();
    }
};

TEST_F(TextFitTest, ShrinksToTheBoxButNotBelowTheLegibleSize) {
    struct Case {
        const char* name;
        std::string text;
        float box;       // width; the box is 80 high
        bool fit;
        bool fitsAfter;  // the drawn text fits the box
        bool shrunk;
    };
    const Case cases[] = {
        {"short label stays as it is", "1234", 300, true, true, false},
        {"a long number shrinks into its box", "2147483647냥", 240, true, true, true},
        {"two lines shrink by their height too", "보상\n받기", 300, true, true, true},
        {"without fit nothing shrinks", "2147483647냥", 240, false, false, false},
        {"past the legible size it stops shrinking", "2147483647냥2147483647냥", 60, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text->text = c.text;
        text->fontSize = 50.f;
        text->fit = c.fit;
        text->object().setSize(c.box, 80.f);
        const float shown = text->shownFontSize();
        const plat::Vec2 drawn = text->shownSize();
        EXPECT_EQ(drawn.x <= c.box && drawn.y <= 80.f, c.fitsAfter) << drawn.x << " x " << drawn.y;
        EXPECT_EQ(shown < 50.f, c.shrunk) << shown;
        EXPECT_GE(shown, plat::Text::kLegibleFontSize);
        EXPECT_LE(shown, 50.f);
        // It shrinks only as far as needed: a few percent larger no longer fits.
        if (c.shrunk && c.fitsAfter) {
            const plat::Vec2 bigger = world.fonts().measure(c.text, shown * 1.05f, false);
            EXPECT_TRUE(bigger.x > c.box || bigger.y > 80.f);
        }
    }
}

TEST_F(TextFitTest, AnEmptyOrBoxlessTextKeepsItsSize) {
    text->fit = true;
    text->fontSize = 40.f;
    text->text = "";
    EXPECT_EQ(text->shownFontSize(), 40.f);
    text->text = "12345";
    text->object().setSize(0.f, 0.f);
    EXPECT_EQ(text->shownFontSize(), 40.f);
}

class PressTest : public EngineTest {
protected:
    plat::Button* button = nullptr;
    int clicks = 0;
    void SetUp() override {
        scene("UI", [](plat::World& w) {
            auto& o = w.createObject("Canvas");
            o.addComponent<plat::Canvas>();
            auto& b = o.createChild("Buy");
            b.setSize(200, 100);
            b.addComponent<plat::Button>();
            b.createChild("Label").addComponent<plat::Text>("구매");
        });
        button = object("Canvas/Buy").getComponent<plat::Button>();
        button->addClickHandler([this] { ++clicks; });
    }
};

TEST_F(PressTest, AHeldButtonIsDrawnPressedAndItsBoxStays) {
    auto& o = button->object();
    // Near the edge: the pressed drawing is smaller, the box that answers is not.
    const plat::Vec2 edge = plat::World::canvasToScreen({98.f, 48.f});
    backend.press(edge);
    backend.runFrames(1);
    EXPECT_TRUE(button->pressedDown());
    EXPECT_LT(o.drawnScale().x, 1.f);
    EXPECT_EQ(o.worldScale().x, 1.f);
    EXPECT_EQ(o.child("Label")->drawnScale().x, 1.f);   // the child is drawn inside the pressed parent
    backend.release();
    backend.runFrames(1);
    EXPECT_FALSE(button->pressedDown());
    EXPECT_EQ(o.drawnScale().x, 1.f);
    EXPECT_EQ(clicks, 1);

    // A press elsewhere, or on a button that does not answer, presses nothing.
    backend.press(plat::World::canvasToScreen({400.f, 400.f}));
    backend.runFrames(1);
    EXPECT_FALSE(button->pressedDown());
    backend.release();
    backend.runFrames(1);
    button->interactable = false;
    backend.press(edge);
    backend.runFrames(1);
    EXPECT_FALSE(button->pressedDown());
    EXPECT_EQ(o.drawnScale().x, 1.f);
    backend.release();
    backend.runFrames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PressTest, APanelPopsOpenAndClosedInAFifthOfASecond) {
    auto& panel = object("Canvas");
    auto& pop = panel.addComponent<plat::Pop>();
    panel.setActive(false);
    backend.runFrames(1);
    panel.setActive(true);
    backend.runFrames(2);
    EXPECT_LT(panel.alpha(), 1.f);
    EXPECT_LT(panel.displayScale().x, 1.f);
    EXPECT_EQ(panel.worldScale().x, 1.f);
    backend.runSeconds(0.25);
    EXPECT_EQ(panel.alpha(), 1.f);
    EXPECT_EQ(panel.displayScale().x, 1.f);
    EXPECT_FALSE(pop.opening());

    pop.close();
    backend.runFrames(3);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_LT(panel.alpha(), 1.f);
    backend.runSeconds(0.25);
    EXPECT_FALSE(panel.activeSelf());
    // Shown again, it opens from the start, at full size once it has settled.
    panel.setActive(true);
    backend.runSeconds(0.25);
    EXPECT_EQ(panel.alpha(), 1.f);
    EXPECT_EQ(panel.displayScale().x, 1.f);
}

TEST_F(StagingTest, AHitSquashesTheDrawingAndItSpringsBack) {
    auto& can = object("Can");
    auto& squash = can.addComponent<plat::Squash>();
    backend.runFrames(1);
    squash.hit();
    EXPECT_GT(can.displayScale().x, 1.f);
    EXPECT_LT(can.displayScale().y, 1.f);
    EXPECT_EQ(can.worldScale().x, 1.f);   // what a finger hits stays
    backend.runSeconds(0.1);
    squash.hit();                          // again while it springs: from the start
    EXPECT_GT(can.displayScale().x, 1.1f);
    backend.runSeconds(0.25);
    EXPECT_FALSE(squash.squashing());
    EXPECT_EQ(can.displayScale().x, 1.f);
    EXPECT_EQ(can.displayScale().y, 1.f);
}

TEST_F(StagingTest, AnEasedBarRisesToAHigherValueAndDropsAtOnce) {
    auto& bar = object("Cat").addComponent<plat::Bar>();
    bar.setMaxValue(10.f);
    bar.easeSeconds = 0.15f;
    backend.runFrames(1);
    bar.setValue(5.f);
    EXPECT_EQ(bar.normalizedValue(), 0.5f);
    EXPECT_LT(bar.shownNormalizedValue(), 0.5f);   // not yet drawn there
    backend.runFrames(2);
    const float rising = bar.shownNormalizedValue();
    EXPECT_GT(rising, 0.f);
    EXPECT_LT(rising, 0.5f);
    backend.runSeconds(0.3);
    EXPECT_EQ(bar.shownNormalizedValue(), 0.5f);
    bar.setValue(0.f);   // a new round's empty bar is drawn empty at once
    EXPECT_EQ(bar.shownNormalizedValue(), 0.f);
    bar.easeSeconds = 0.f;
    bar.setValue(8.f);
    EXPECT_EQ(bar.shownNormalizedValue(), 0.8f);
}

}  // namespace
