// Scene objects: lifecycle order, active state, find, clone, destroy and scene loads.
#include "platform/EngineFixture.h"

#include "platform/BoxCollider.h"
#include "platform/CircleCollider.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Text.h"

namespace {

using Journal = std::vector<std::string>;

TEST_F(EngineTest, LifecycleRunsWakeEnableStartUpdateInOrder) {
    Journal j;
    scene("S", [&](plat::World& w) {
        auto& a = w.createObject("A");
        a.addComponent<EngineProbe>().journal = &j;
        auto& hidden = a.createChild("Hidden");
        hidden.setActive(false);
        hidden.addComponent<EngineProbe>().journal = &j;
        // During the build the other objects already exist for awake to find.
        a.getComponent<EngineProbe>()->onAwake = [&](EngineProbe&) { j.push_back(w.find("B") ? "B found" : "B missing"); };
        w.createObject("B");
    });
    // Awake waits until the build function has finished, which is why A finds B although B is
    // created after it. Hidden is inactive and logs nothing yet.
    EXPECT_EQ(j, (Journal{"awake A", "B found", "enable A"}));
    j.clear();
    // Start runs once, in the first frame and ahead of the first update.
    backend.runFrames(2);
    EXPECT_EQ(j, (Journal{"start A", "update A", "update A"}));
    j.clear();
    // The first activation brings the awake that was held back, and it runs inside setActive,
    // before any frame. Start still waits for the next frame.
    object("A").child("Hidden")->setActive(true);
    EXPECT_EQ(j, (Journal{"awake Hidden", "enable Hidden"}));
    j.clear();
    object("A").setActive(false);   // the child goes with it
    EXPECT_EQ(j, (Journal{"disable A", "disable Hidden"}));
    j.clear();
    backend.runFrames(1);
    EXPECT_TRUE(j.empty()) << "no update while hidden";
    object("A").setActive(true);
    backend.runFrames(1);
    // A was started earlier and is not started again. Hidden was switched off before it saw a
    // frame, so its start is due now, and it comes before A's update: starts run ahead of the
    // updates of the same frame.
    EXPECT_EQ(j, (Journal{"enable A", "enable Hidden", "start Hidden", "update A", "update Hidden"}));
}

TEST_F(EngineTest, DisabledComponentGetsNoUpdateButKeepsItsObjectActive) {
    Journal j;
    scene("S", [&](plat::World& w) { w.createObject("A").addComponent<EngineProbe>().journal = &j; });
    auto* p = object("A").getComponent<EngineProbe>();
    // Disabled before its first frame, the probe still has its start to come; it runs after the
    // later enable, not during the two frames in between.
    p->setEnabled(false);
    j.clear();
    backend.runFrames(2);
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(object("A").activeInHierarchy());
    p->setEnabled(true);
    backend.runFrames(1);
    EXPECT_EQ(j, (Journal{"enable A", "start A", "update A"}));
}

TEST_F(EngineTest, FindByNamePathAndTagPrefersActiveObjects) {
    scene("S", [](plat::World& w) {
        // The hidden panel is created first, so a search that went by tree order alone would
        // return the wrong one.
        auto& hiddenPanel = w.createObject("Panel");
        hiddenPanel.setActive(false);
        hiddenPanel.createChild("Close").setTag("X");
        auto& panel = w.createObject("Panel");
        panel.createChild("Body").createChild("Close").setTag("X");
    });
    plat::SceneObject* p = world.find("Panel");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->activeSelf());
    ASSERT_NE(world.find("Panel/Body/Close"), nullptr);
    EXPECT_EQ(world.find("Panel/Body/Close")->parent()->name(), "Body");
    // Each step of a path must be a direct child. The active panel has Close under Body, so
    // Panel/Close fits the hidden panel alone.
    EXPECT_NE(world.find("Panel/Close"), nullptr) << "a hidden match is still found";
    EXPECT_EQ(world.find("Panel/Nope"), nullptr);
    EXPECT_EQ(world.find(""), nullptr);
    EXPECT_TRUE(world.findWithTag("X")->activeInHierarchy());
    // Without the second argument the search skips objects that are not active in the hierarchy;
    // the hidden panel's Close counts in the next line.
    EXPECT_EQ(world.findAllWithTag("X").size(), 1u);
    EXPECT_EQ(world.findAllWithTag("X", true).size(), 2u);
    EXPECT_EQ(p->child(0)->name(), "Body");
    // An index past the last child gives null.
    EXPECT_EQ(p->child(5), nullptr);
    EXPECT_EQ(p->childCount(), 1u);
}

TEST_F(EngineTest, CloneCopiesChildrenComponentsValuesAndRemapsInnerReferences) {
    scene("S", [](plat::World& w) {
        auto& holder = w.createObject("Holder");
        auto& t = holder.createChild("Template");
        // Inactive from the start, as a template is kept: its components are not woken while it
        // serves as the source of copies.
        t.setActive(false);
        t.setTag("Guest");
        t.setLocalPosition({3, 4});
        t.setLocalScale(2.f);
        t.setDrawingOrder(3);
        auto& label = t.createChild("Label");
        label.addComponent<plat::Text>("안녕", 30.f);
        auto& p = t.addComponent<EngineProbe>();
        p.value = 42;
        p.target = label.ref();               // points inside the template
        auto& outside = w.createObject("Outside");
        t.child("Label")->addComponent<EngineProbe>().target = outside.ref();   // points outside
        w.createObject("Queue");
    });
    plat::SceneObject* templ = world.find("Holder/Template");
    // The second argument is the copy's parent. Queue differs from the template's own parent, so
    // the checks below can tell the two apart.
    plat::SceneObject* copy = world.instantiate(templ->ref(), world.findRef("Queue"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), world.find("Queue"));
    EXPECT_EQ(copy->name(), "Template");
    EXPECT_EQ(copy->tag(), "Guest");
    EXPECT_FALSE(copy->activeSelf()) << "a copy keeps the template's own active flag";
    EXPECT_EQ(copy->localPosition(), (plat::Vec2{3, 4}));
    EXPECT_EQ(copy->localScale(), (plat::Vec2{2, 2}));
    EXPECT_EQ(copy->drawingOrder(), 3);
    ASSERT_EQ(copy->childCount(), 1u);
    auto* text = copy->child("Label")->getComponent<plat::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "안녕");
    EXPECT_FLOAT_EQ(text->fontSize, 30.f);
    auto* probe = copy->getComponent<EngineProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->value, 42);
    EXPECT_EQ(probe->target.get(), copy->child("Label")) << "inner reference points at the copy's own part";
    // A reference that leaves the copied subtree has no counterpart in the copy, so it keeps
    // pointing at the original object.
    EXPECT_EQ(copy->child("Label")->getComponent<EngineProbe>()->target.get(), world.find("Outside"));
    // Changing the copy leaves the template alone.
    text->text = "changed";
    EXPECT_EQ(templ->child("Label")->getComponent<plat::Text>()->text, "안녕");
    // Showing the copy wakes it.
    copy->setActive(true);
    backend.runFrames(1);
    EXPECT_TRUE(copy->activeInHierarchy());
}

TEST_F(EngineTest, DestroyedSubtreeCallsOnDestroyAndHandlesReadGone) {
    Journal j;
    scene("S", [&](plat::World& w) {
        auto& a = w.createObject("A");
        a.addComponent<EngineProbe>().journal = &j;
        a.createChild("Kid").addComponent<EngineProbe>().journal = &j;
    });
    // The handles are taken before the destroy, because a search no longer finds an object that is
    // waiting for removal.
    plat::ObjectRef kid = world.findRef("A/Kid");
    plat::ComponentRef<EngineProbe> kidProbe(kid->getComponent<EngineProbe>());
    j.clear();
    world.destroy(world.findRef("A"));
    EXPECT_TRUE(kid) << "still there until the end of the frame";
    EXPECT_EQ(world.find("A"), nullptr) << "pending objects are not found";
    backend.runFrames(1);
    EXPECT_FALSE(kid);
    EXPECT_FALSE(kidProbe);
    // The whole subtree is disabled before any part of it is destroyed, parent first in both
    // passes. Neither start nor update appears, since A was marked for removal before its first
    // frame.
    EXPECT_EQ(j, (Journal{"disable A", "disable Kid", "destroy A", "destroy Kid"}));
    world.destroy(kid);   // destroying what is gone does nothing
    backend.runFrames(1);
}

TEST_F(EngineTest, SceneLoadKeepsSurvivorsAndDropsTheRest) {
    Journal j;
    world.registerScene("Title", [&](plat::World& w) {
        auto& store = w.createObject("Store");
        auto& p = store.addComponent<EngineProbe>();
        p.journal = &j;
        // The object marks itself from its own awake, so it is already a survivor when the next
        // scene is asked for.
        p.onAwake = [&w](EngineProbe& self) { w.keepAcrossLoads(self.object().ref()); };
        w.createObject("TitleOnly").createChild("Child");
        // This probe gets no journal, so the journal below speaks of Store alone.
        w.createObject("Holder").createChild("KeptChild").addComponent<EngineProbe>().onAwake = [&w](EngineProbe& self) {
            w.keepAcrossLoads(self.object().ref());   // moves to the root to survive
        };
    });
    world.registerScene("Game", [](plat::World& w) { w.createObject("GameOnly"); });
    EXPECT_EQ(world.firstScene(), "Title");
    // loadSceneNow switches at once, unlike loadScene below, which leaves the old scene in place
    // until the frame ends.
    ASSERT_TRUE(world.loadSceneNow("Title"));
    plat::ObjectRef titleOnly = world.findRef("TitleOnly");
    backend.runFrames(1);
    j.clear();
    world.loadScene("Game");
    EXPECT_EQ(world.activeScene(), "Title") << "a load waits for the end of the frame";
    backend.runFrames(1);
    EXPECT_EQ(world.activeScene(), "Game");
    EXPECT_NE(world.find("Store"), nullptr);
    EXPECT_NE(world.find("KeptChild"), nullptr);
    EXPECT_EQ(world.find("KeptChild")->parent(), nullptr);
    EXPECT_NE(world.find("GameOnly"), nullptr);
    EXPECT_EQ(world.find("Holder"), nullptr);
    // The handle was taken under Title and reads empty once that scene's objects are gone.
    EXPECT_FALSE(titleOnly);
    // The one update belongs to the frame that ran under Title before the switch.
    EXPECT_EQ(j, (Journal{"update Store"})) << "a survivor is neither woken again nor destroyed";
}

TEST_F(EngineTest, DuplicateDestroyedInAwakeNeverStarts) {
    Journal j;
    world.registerScene("S", [&](plat::World& w) {
        auto& o = w.createObject("Single");
        auto& p = o.addComponent<EngineProbe>();
        p.journal = &j;
        p.onAwake = [&w](EngineProbe& self) {
            // On the first load the count is 1 and the object keeps itself. On the second load the
            // survivor is counted too, giving 2, so the newcomer destroys itself. Passing true
            // counts inactive objects as well.
            if (w.findAllWithTag("Single", true).size() > 1) w.destroy(self.object().ref());
            else w.keepAcrossLoads(self.object().ref());
        };
        // Setting the tag after the hook is fine, since awake runs after the build function is
        // done and sees the tag.
        o.setTag("Single");
    });
    world.loadSceneNow("S");
    world.loadSceneNow("S");   // the second copy finds the first and goes
    j.clear();
    backend.runFrames(1);
    EXPECT_EQ(world.findAllWithTag("Single", true).size(), 1u);
    // No frame ran between the loads, so this is the survivor's first one, with its start still
    // due. The duplicate shares the journal and would show up as a second start.
    EXPECT_EQ(j, (Journal{"start Single", "update Single"}));
}

TEST_F(EngineTest, WorldPositionFollowsParentsAndCanvasIsInPixels) {
    scene("S", [](plat::World& w) {
        auto& p = w.createObject("P");
        p.setLocalPosition({1, 2});
        p.setLocalScale(2.f);
        p.createChild("C").setLocalPosition({1, 1});
    });
    auto& c = *world.find("P/C");
    // The parent's scale applies to the child's offset before its position is added: 1 + 2 * 1 = 3
    // and 2 + 2 * 1 = 4.
    EXPECT_EQ(c.worldPosition(), (plat::Vec2{3, 4}));
    // The reverse way: (5 - 1) / 2 = 2 and (6 - 2) / 2 = 2 become the local position.
    c.setWorldPosition({5, 6});
    EXPECT_EQ(c.localPosition(), (plat::Vec2{2, 2}));
    EXPECT_EQ(c.worldScale(), (plat::Vec2{2, 2}));
    // Canvas coordinates have their origin in the middle of the screen with y pointing up, so the
    // screen's top left corner is (-540, 960).
    EXPECT_EQ(plat::World::screenToCanvas({540, 960}), (plat::Vec2{0, 0}));
    EXPECT_EQ(plat::World::screenToCanvas({0, 0}), (plat::Vec2{-540, 960}));
    // No camera is created here, and the view is centred on the world's origin at 96 pixels to a
    // unit. Ten units up is 960 pixels, which reaches the top edge.
    EXPECT_EQ(world.screenToWorld({540 + 96, 960 - 192}), (plat::Vec2{1, 2}));
    EXPECT_EQ(world.worldToScreen({0, 10}), (plat::Vec2{540, 0}));
}

}  // namespace


namespace {

// Never ends by itself, so it runs until its owner is removed. The coroutine holds a copy of the
// pointer, not of the journal, so the journal must outlive it.
plat::Sequence noteEachFrame(std::vector<std::string>* j) {
    for (;;) {
        co_await plat::nextFrame();
        j->push_back("sequence");
    }
}

TEST_F(EngineTest, OneFrameRunsButtonsThenStartAndUpdatesThenSequencesThenRemovals) {
    Journal j;
    scene("S", [&](plat::World& w) {
        auto& canvas = w.createObject("Canvas");
        canvas.addComponent<plat::Canvas>();
        canvas.createChild("B").addComponent<plat::Button>().addClickHandler([&j] { j.push_back("click"); });
        auto& a = w.createObject("A");
        a.addComponent<EngineProbe>().journal = &j;
    });
    auto* p = world.find("A")->getComponent<EngineProbe>();
    p->startSequence(noteEachFrame(&j));
    p->onDestroyFn = [&j](EngineProbe&) { j.push_back("removed"); };
    // The canvas origin is where the button sits. The press gets a frame of its own, because the
    // click is reported on release; start and the first update are spent in that frame too and
    // then cleared.
    backend.press(plat::World::canvasToScreen({0, 0}));
    backend.runFrames(1);
    j.clear();
    backend.release();
    // Set after the first frame, so the object destroys itself during the second frame's update.
    // Its sequence still runs afterwards, because the removal waits for the end of the frame.
    p->onUpdate = [this](EngineProbe& self) { world.destroy(self.object().ref()); };
    backend.runFrames(1);
    EXPECT_EQ(j, (Journal{"click", "update A", "sequence", "disable A", "destroy A", "removed"}));
}

}  // namespace

namespace {
// A game's own kind of button: still a button to every search for one.
class RoundButton : public plat::Button {
    PLAT_COMPONENT(RoundButton)
};
}  // namespace

// Searches by an engine kind answer from the object's kinds: what they find must be what a cast
// of each component would find, for subclasses, for several components on one object, and for a
// clone.
TEST_F(EngineTest, ComponentSearchesByKindFindWhatACastFinds) {
    plat::SceneObject& a = world.createObject("A");
    a.addComponent<EngineProbe>();
    a.addComponent<plat::Text>();
    auto& image = a.addComponent<plat::Image>();
    auto& box = a.addComponent<plat::BoxCollider>();
    plat::SceneObject& b = world.createObject("B");
    auto& round = b.addComponent<RoundButton>();
    auto& circle = b.addComponent<plat::CircleCollider>();

    EXPECT_EQ(a.getComponent<plat::Image>(), &image);
    // Asking for the base class must find the box although other components were added before it.
    EXPECT_EQ(a.getComponent<plat::Collider>(), &box);
    EXPECT_EQ(a.getComponent<plat::BoxCollider>(), &box);
    EXPECT_EQ(a.getComponent<plat::CircleCollider>(), nullptr);
    EXPECT_EQ(a.getComponent<plat::Button>(), nullptr);
    // The subclass answers both to the engine's class and to its own.
    EXPECT_EQ(b.getComponent<plat::Button>(), &round);
    EXPECT_EQ(b.getComponent<RoundButton>(), &round);
    EXPECT_EQ(b.getComponent<plat::Collider>(), &circle);
    EXPECT_EQ(b.getComponent<plat::BoxCollider>(), nullptr);
    EXPECT_EQ(b.getComponent<plat::Image>(), nullptr);
    EXPECT_EQ(a.getComponents<plat::Collider>().size(), 1u);

    // The copy must answer the same searches with components of its own, not the source's.
    plat::SceneObject* copy = world.instantiate(b.ref());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->getComponent<plat::Button>(), nullptr);
    EXPECT_NE(copy->getComponent<plat::Button>(), &round);
    // The copied button must still be a RoundButton, not cut down to the plain engine class.
    EXPECT_NE(dynamic_cast<RoundButton*>(copy->getComponent<plat::Button>()), nullptr);
    EXPECT_NE(copy->getComponent<plat::CircleCollider>(), nullptr);
}
