// Widgets: click handlers, pointer clicks, bars, text sizes, input fields, images.
#include "platform/EngineFixture.h"

#include "platform/Bar.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/Text.h"

#include <limits>

namespace {

// Each test gets a fresh scene holding one canvas, and widgets are added as its children.
// Positions and pointer points are both in canvas units, so a test can aim at a widget by the
// numbers it was placed with.
class WidgetTest : public EngineTest {
protected:
    plat::SceneObject* canvas = nullptr;
    void SetUp() override {
        scene("UI", [](plat::World& w) { w.createObject("Canvas").addComponent<plat::Canvas>(); });
        canvas = world.find("Canvas");
    }
    // The box is centred on pos: with the default size a button at {0, 0} spans x -100 to 100 and
    // y -50 to 50, which is what the edge cases below count on.
    plat::Button& button(const std::string& name, plat::Vec2 pos, plat::Vec2 size = {200, 100}) {
        auto& o = canvas->createChild(name);
        o.setLocalPosition(pos);
        o.setSize(size);
        return o.addComponent<plat::Button>();
    }
    // Press at a canvas point, release at another, one frame each.
    void pressRelease(plat::Vec2 down, plat::Vec2 up) {
        backend.press(plat::World::canvasToScreen(down));
        // The frame between press and release lets the press be handled while the pointer is still
        // at the first point.
        backend.runFrames(1);
        // The move comes before the release so that the release happens at the second point, not
        // at the first.
        backend.move(plat::World::canvasToScreen(up));
        backend.release();
        backend.runFrames(1);
    }
};

TEST_F(WidgetTest, RemovingProgramHandlersKeepsSceneHandlers) {
    auto& b = button("B", {0, 0});
    std::vector<std::string> calls;
    b.addSceneHandler([&] { calls.push_back("scene"); });
    b.addClickHandler([&] { calls.push_back("old"); });
    // Drops "old" only. The scene handler stays and still runs first, and "new", added afterwards,
    // is the one program handler left.
    b.removeProgramHandlers();
    b.addClickHandler([&] { calls.push_back("new"); });
    b.click();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene", "new"}));
    EXPECT_EQ(b.programHandlerCount(), 1u);
    EXPECT_EQ(b.sceneHandlerCount(), 1u);
}

struct ClickCase {
    const char* what;
    plat::Vec2 down, up;
    bool interactable;
    bool expectClick;
};
class PointerClick : public WidgetTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(PointerClick, PressAndReleaseOnTheSameInteractableButtonClicks) {
    const ClickCase c = GetParam();
    auto& b = button("B", {0, 0});
    // Covers y 250 to 350, so the "pressed elsewhere" case starts on a real button and ends on B.
    // A release on B alone must not click it.
    button("Other", {0, 300});
    b.interactable = c.interactable;
    int clicks = 0;
    b.addClickHandler([&] { ++clicks; });
    pressRelease(c.down, c.up);
    EXPECT_EQ(clicks, c.expectClick ? 1 : 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, PointerClick,
                         ::testing::Values(ClickCase{"on it", {10, 10}, {20, -20}, true, true},
                                           ClickCase{"not interactable", {0, 0}, {0, 0}, false, false},
                                           ClickCase{"released outside", {0, 0}, {0, 500}, true, false},
                                           ClickCase{"pressed elsewhere", {0, 300}, {0, 0}, true, false},
                                           ClickCase{"edge of the box", {99, 49}, {99, 49}, true, true},
                                           ClickCase{"just outside", {101, 0}, {101, 0}, true, false}));

TEST_F(WidgetTest, TopmostButtonWinsAndHiddenOrCoveredButtonsDoNot) {
    auto& low = button("Low", {0, 0});
    auto& high = button("High", {0, 0});
    // Both buttons share one box, so the drawing order decides which of them gets the press.
    high.object().setDrawingOrder(5);
    int lowClicks = 0, highClicks = 0;
    low.addClickHandler([&] { ++lowClicks; });
    high.addClickHandler([&] { ++highClicks; });
    pressRelease({0, 0}, {0, 0});
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);

    high.object().setActive(false);
    pressRelease({0, 0}, {0, 0});
    EXPECT_EQ(lowClicks, 1) << "a hidden button is never hit";

    // A panel image drawn over the button takes the press.
    auto& cover = canvas->createChild("Cover");
    // Large enough to cover the button, and at order 10 drawn above it. The image has no handler,
    // yet the count stays at the 1 reached before.
    cover.setSize(1080, 1920);
    cover.setDrawingOrder(10);
    cover.addComponent<plat::Image>();
    pressRelease({0, 0}, {0, 0});
    EXPECT_EQ(lowClicks, 1);
}

TEST_F(WidgetTest, PressOnAButtonsChildClicksTheButton) {
    auto& b = button("B", {0, 0}, {400, 200});
    // Sits at the middle of the button, so the press at {0, 0} lands on this child first and the
    // click has to reach the button above it.
    auto& label = b.object().createChild("Text");
    label.setSize(100, 50);
    label.addComponent<plat::Image>();   // a raycast target inside the button
    int clicks = 0;
    b.addClickHandler([&] { ++clicks; });
    pressRelease({0, 0}, {0, 0});
    EXPECT_EQ(clicks, 1);
}

struct BarCase {
    float min, max, set, expected;
};
class BarRange : public WidgetTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarRange, ValueIsHeldInRange) {
    const BarCase c = GetParam();
    auto& bar = canvas->createChild("Bar").addComponent<plat::Bar>();
    // The maximum goes first: for {2, 5} the minimum 2 then arrives below 5 and does not push the
    // maximum up.
    bar.setMaxValue(c.max);
    bar.setMinValue(c.min);
    bar.setValue(c.set);
    EXPECT_FLOAT_EQ(bar.value(), c.expected);
    EXPECT_GE(bar.value(), bar.minValue());
    EXPECT_LE(bar.value(), bar.maxValue());
}

// NaN compares false with both bounds, so clamping by comparison alone could let it through; it
// must end at the minimum, 0. Infinity ends at the maximum, 1.
INSTANTIATE_TEST_SUITE_P(Cases, BarRange,
                         ::testing::Values(BarCase{0, 1, 0.5f, 0.5f}, BarCase{0, 1, 2, 1}, BarCase{0, 1, -1, 0},
                                           BarCase{0, 5, 3, 3}, BarCase{2, 5, 0, 2}, BarCase{-10, -5, 0, -5},
                                           BarCase{0, 1, std::numeric_limits<float>::quiet_NaN(), 0},
                                           BarCase{0, 1, std::numeric_limits<float>::infinity(), 1}));

TEST_F(WidgetTest, MovingABoundReholdsTheValue) {
    auto& bar = canvas->createChild("Bar").addComponent<plat::Bar>();
    bar.setMaxValue(10);
    bar.setValue(8);
    bar.setMaxValue(5);
    EXPECT_FLOAT_EQ(bar.value(), 5);
    bar.setMinValue(7);   // above the maximum: the maximum follows
    EXPECT_FLOAT_EQ(bar.maxValue(), 7);
    // The value was 5 and is lifted with the minimum, leaving both bounds and the value at 7.
    EXPECT_FLOAT_EQ(bar.value(), 7);
}

TEST_F(WidgetTest, InteractableBarFollowsTheDrag) {
    auto& o = canvas->createChild("Volume");
    o.setSize(400, 40);
    auto& bar = o.addComponent<plat::Bar>();
    bar.interactable = true;
    // Starts outside the bar's range, so a handler that is never called cannot pass the check.
    float reported = -1;
    bar.addValueChangedHandler([&](float v) { reported = v; });
    // The bar is 400 wide and centred, from -200 to 200, so -100 gives (-100 + 200) / 400 = 0.25.
    backend.press(plat::World::canvasToScreen({-100, 0}));   // a quarter along
    backend.runFrames(1);
    EXPECT_NEAR(bar.value(), 0.25f, 1e-4);
    // The drag goes on outside the box: 500 lies beyond the right end at 200, and the value stops
    // at 1.
    backend.move(plat::World::canvasToScreen({500, 0}));     // past the end
    backend.runFrames(1);
    EXPECT_FLOAT_EQ(bar.value(), 1.f);
    EXPECT_FLOAT_EQ(reported, 1.f);
    backend.release();
    backend.runFrames(1);
}

TEST_F(WidgetTest, PreferredSizeGrowsWithTextAndFont) {
    auto& t = canvas->createChild("T").addComponent<plat::Text>("사귄 친구", 40.f);
    const float w1 = t.preferredWidth();
    t.text = "사귄 친구 총 수 3/20";
    EXPECT_GT(t.preferredWidth(), w1);
    const float h1 = t.preferredHeight();
    t.text += "\n둘째 줄";
    EXPECT_NEAR(t.preferredHeight(), 2 * h1, 1e-3);
    t.fontSize = 80.f;
    // Two lines at twice the font size: 2 x 2 = 4 times the height of one line at 40.
    EXPECT_NEAR(t.preferredHeight(), 4 * h1, 1e-3);
    t.text.clear();
    EXPECT_FLOAT_EQ(t.preferredWidth(), 0.f);
}

TEST_F(WidgetTest, InputFieldTakesTypedTextWhenFocused) {
    auto& o = canvas->createChild("Coupon");
    o.setSize(600, 100);
    auto& f = o.addComponent<plat::InputField>();
    f.characterLimit = 5;
    backend.typeText("ignored");   // not focused yet
    // Runs a frame before the tap, so the text arrives while the field is still unfocused and is
    // dropped.
    backend.runFrames(1);
    EXPECT_EQ(f.text, "");
    backend.tap(plat::World::canvasToScreen({0, 0}));
    // Six characters of three UTF-8 bytes each. The limit of 5 counts characters, not bytes, so
    // only the last one is cut.
    backend.typeText("가나다라마바");
    backend.runFrames(2);
    EXPECT_TRUE(f.focused());
    EXPECT_EQ(f.text, "가나다라마") << "cut at the limit, whole characters";
    f.erase(2);
    EXPECT_EQ(f.text, "가나다");
    // E0 A4 is the start of a three-byte UTF-8 sequence without its last byte. Neither it nor the
    // control character 01 may reach the text.
    f.type(std::string("\x01\xE0\xA4", 3));   // control character and a cut-off sequence
    EXPECT_EQ(f.text, "가나다");
}

TEST_F(WidgetTest, ImageFillIsClampedAndMissingPictureIsEmpty) {
    auto& img = canvas->createChild("I").addComponent<plat::Image>();
    img.setFillAmount(1.5f);
    EXPECT_FLOAT_EQ(img.fillAmount(), 1.f);
    img.setFillAmount(-0.5f);
    EXPECT_FLOAT_EQ(img.fillAmount(), 0.f);
    img.setPicture("Images/Does/Not/Exist");
    EXPECT_FALSE(img.picture.valid());
    img.setPicture("Images/Does/Not/Exist");
    size_t lines = 0;
    // Adds 1 for each log line naming the path. The two lookups above may leave at most one
    // between them.
    for (const auto& l : backend.logs) lines += l.message.find("Images/Does/Not/Exist") != std::string::npos;
    EXPECT_LE(lines, 1u) << "a missing picture is logged once";
}

}  // namespace
