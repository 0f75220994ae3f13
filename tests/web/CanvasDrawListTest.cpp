// The browser backend's frame as drawing commands: the title scene's commands in the desktop
// renderer's order with the transforms the page paints them by, strings sent once, and hidden
// objects left out; an input field's line marked for the page to cut at its box.
#include "platform/web/CanvasDrawList.h"

#include "app/DesktopServices.h"
#include "platform/Image.h"
#include "platform/Canvas.h"
#include "platform/InputField.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

using List = plat::web::CanvasDrawList;

struct Command {
    int op;
    plat::sdl::Affine m;
    plat::Vec2 size;
    float alpha;
    float extra[4];
};

std::vector<Command> commands(const List& list) {
    std::vector<Command> out;
    const auto& c = list.commands();
    for (size_t i = 0; i + List::kStride <= c.size(); i += List::kStride) {
        Command k{};
        k.op = static_cast<int>(c[i]);
        k.m.a = c[i + 1]; k.m.b = c[i + 2]; k.m.c = c[i + 3]; k.m.d = c[i + 4];
        k.m.t = {c[i + 5], c[i + 6]};
        k.size = {c[i + 7], c[i + 8]};
        k.alpha = c[i + 12];
        for (int e = 0; e < 4; ++e) k.extra[e] = c[i + 13 + e];
        out.push_back(k);
    }
    return out;
}

class TitleList : public ::testing::Test {
protected:
    plat::World world;
    plat::HeadlessBackend backend{world};
    List list;
    std::map<int, std::string> strings;

    void SetUp() override {
        world.app().setDataDir(::testing::TempDir() + "/web-drawlist");
        installDesktopServices(world);
        registerScenes(world);
        world.loadSceneNow(world.firstScene());
        backend.runFrames(30);
    }
    std::vector<Command> build() {
        list.build(world);
        for (auto& [id, s] : list.takeNewStrings()) strings[id] = s;
        return commands(list);
    }
    int find(const std::vector<Command>& cmds, int op, const std::string& suffix) {
        for (size_t i = 0; i < cmds.size(); ++i) {
            const std::string& s = strings[static_cast<int>(cmds[i].extra[0])];
            if (cmds[i].op == op && s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }
};

}  // namespace

TEST_F(TitleList, TheTitleIsDrawnBackToFrontWithItsTransforms) {
    const auto cmds = build();
    ASSERT_FALSE(cmds.empty());
    EXPECT_EQ(list.commands().size() % List::kStride, 0u);

    // The title picture's back layer covers the reference screen: its box's top-left corner (y
    // up) lands on the screen's top-left, its bottom-right on the bottom-right; its front layer
    // comes later, over the cats.
    const int title = find(cmds, List::Picture, "Images/Title/TitleBack.svg");
    ASSERT_GE(title, 0);
    EXPECT_GT(find(cmds, List::Picture, "Images/Title/TitleFront.svg"), title);
    const Command& t = cmds[static_cast<size_t>(title)];
    const plat::Vec2 tl = t.m.apply({-t.size.x / 2, t.size.y / 2}), br = t.m.apply({t.size.x / 2, -t.size.y / 2});
    EXPECT_NEAR(tl.x, 0.f, 0.5f);
    EXPECT_NEAR(tl.y, 0.f, 0.5f);
    EXPECT_NEAR(br.x, plat::kReferenceWidth, 0.5f);
    EXPECT_NEAR(br.y, plat::kReferenceHeight, 0.5f);
    EXPECT_EQ(t.extra[1], -1.f);   // not a filled picture

    // The start button: its picture, then its label over it, centred in the button's box.
    const int button = find(cmds, List::Picture, "Images/UI/ButtonLongOrange.svg");
    const int label = find(cmds, List::Label, "시작하기");
    ASSERT_GE(button, 0);
    ASSERT_GE(label, 0);
    EXPECT_GT(label, button);
    EXPECT_GT(button, title);
    const plat::Vec2 centre = cmds[static_cast<size_t>(label)].m.apply({0, 0});
    const plat::Vec2 expected = world.canvasToScreen({0, -700});
    EXPECT_NEAR(centre.x, expected.x, 0.5f);
    EXPECT_NEAR(centre.y, expected.y, 0.5f);
    EXPECT_EQ(static_cast<int>(cmds[static_cast<size_t>(label)].extra[2]) >> 1, 1);   // centred
}

TEST_F(TitleList, StringsGoOnceAndHiddenObjectsAreLeftOut) {
    build();
    const size_t known = strings.size();
    list.build(world);
    EXPECT_TRUE(list.takeNewStrings().empty());   // nothing new in a frame like the last
    EXPECT_EQ(list.stringCount(), known);

    plat::SceneObject* start = world.find("StartButton");
    ASSERT_NE(start, nullptr);
    start->setActive(false);
    const auto cmds = build();
    EXPECT_LT(find(cmds, List::Label, "시작하기"), 0);
    EXPECT_GE(find(cmds, List::Picture, "Images/Title/TitleBack.svg"), 0);

    list.resetStrings();
    list.build(world);
    EXPECT_EQ(list.takeNewStrings().size(), list.stringCount());   // all sent again after a reset
}

namespace {

TEST_F(TitleList, AFadingAlphaGroupIsOneLayerWithItsPartsAtFullStrength) {
    plat::SceneObject* picture = world.find("TitlePicture");
    ASSERT_NE(picture, nullptr);
    picture->setAlphaGroup(true);

    // Whole, it needs no layer.
    auto cmds = build();
    for (const Command& c : cmds) EXPECT_TRUE(c.op != List::BeginLayer && c.op != List::EndLayer);

    picture->setAlpha(0.4f);
    cmds = build();
    const int back = find(cmds, List::Picture, "Images/Title/TitleBack.svg");
    const int front = find(cmds, List::Picture, "Images/Title/TitleFront.svg");
    const int button = find(cmds, List::Picture, "Images/UI/ButtonLongOrange.svg");
    ASSERT_GE(back, 0);
    ASSERT_GE(front, 0);
    ASSERT_GE(button, 0);
    int begin = -1, end = -1;
    for (size_t i = 0; i < cmds.size(); ++i) {
        if (cmds[i].op == List::BeginLayer) begin = begin < 0 ? static_cast<int>(i) : begin;
        if (cmds[i].op == List::EndLayer) end = static_cast<int>(i);
    }
    // The layer holds the picture's layers and the cats between them, not the start button, and
    // carries the alpha; inside it the parts are drawn at full strength.
    ASSERT_GE(begin, 0);
    EXPECT_LT(begin, back);
    EXPECT_GT(end, front);
    EXPECT_LT(end, button);
    EXPECT_FLOAT_EQ(cmds[static_cast<size_t>(begin)].extra[0], 0.4f);
    EXPECT_FLOAT_EQ(cmds[static_cast<size_t>(end)].extra[0], 0.4f);
    EXPECT_FLOAT_EQ(cmds[static_cast<size_t>(back)].alpha, 1.f);
    EXPECT_FLOAT_EQ(cmds[static_cast<size_t>(front)].alpha, 1.f);
}

TEST_F(TitleList, OnOneObjectThePictureGoesUnderItsTextWhateverTheOrderTheyWereAddedIn) {
    plat::SceneObject* canvas = world.find("Canvas");
    ASSERT_NE(canvas, nullptr);
    plat::SceneObject& tag = canvas->createChild("Tag");
    tag.setSize(300.f, 100.f);
    tag.addComponent<plat::Text>("+9냥", 40.f);
    tag.addComponent<plat::Image>().setPicture("Images/UI/HudPill");
    const auto cmds = build();
    const int label = find(cmds, List::Label, "+9냥");
    const int pill = find(cmds, List::Picture, "Images/UI/HudPill.svg");
    ASSERT_GE(label, 0);
    ASSERT_GE(pill, 0);
    EXPECT_LT(pill, label);
}

}  // namespace
TEST_F(TitleList, AnInputFieldsLineIsMarkedToBeCutAtItsBoxAndTheFocusedFieldCarriesItsLimit) {
    plat::SceneObject& canvas = world.createObject("FieldCanvas");
    canvas.addComponent<plat::Canvas>();
    plat::SceneObject& box = canvas.createChild("Field");
    box.setSize(720.f, 120.f);
    auto& field = box.addComponent<plat::InputField>();
    field.placeholder = "쿠폰 번호 20자리";
    field.characterLimit = 20;
    auto styleOf = [&](const std::string& text) {
        const auto cmds = build();
        const int at = find(cmds, List::Label, text);
        return at < 0 ? -1 : static_cast<int>(cmds[static_cast<size_t>(at)].extra[2]);
    };
    // The hint, then a line: never wrapped by the page, cut at the box, left-aligned.
    const int hint = styleOf("쿠폰 번호 20자리");
    ASSERT_GE(hint, 0);
    EXPECT_EQ(hint & (List::kFieldLine | List::kFieldHint), List::kFieldHint);
    EXPECT_EQ((hint >> 1) & 3, 0);
    field.text = std::string(20, 'W');
    const int line = styleOf(field.text);
    ASSERT_GE(line, 0);
    EXPECT_EQ(line & (List::kFieldLine | List::kFieldHint), List::kFieldLine);
    EXPECT_EQ((line >> 1) & 3, 0);
    // Focused, the page's own input stands over it, cut at the same limit.
    field.setFocused(true);
    const auto cmds = build();
    EXPECT_LT(find(cmds, List::Label, field.text), 0);
    const int at = find(cmds, List::Field, field.text);
    ASSERT_GE(at, 0);
    EXPECT_EQ(cmds[static_cast<size_t>(at)].extra[2], 20.f);
}
