// Which components a frame calls and in which order, after the tree changed between frames or
// during one: always those a walk of the tree finds as it was when the frame began.
#include "platform/EngineFixture.h"

#include <memory>

namespace {

// The updates a frame should make: every enabled, started probe on a shown object, in pre-order.
std::vector<std::string> walkOrder(const plat::World& w) {
    std::vector<std::string> out;
    w.forEachObject(
        [&](plat::SceneObject& o) {
            if (o.pendingDestroy()) return;
            for (auto* p : o.getComponents<EngineProbe>())
                if (p->enabled()) out.push_back("update " + o.name());
        },
        /*includeInactive=*/false);
    return out;
}

std::vector<std::string> updatesOf(const std::vector<std::string>& journal) {
    std::vector<std::string> out;
    for (const auto& j : journal)
        if (j.rfind("update ", 0) == 0) out.push_back(j);
    return out;
}

struct TreeChange {
    const char* what;
    void (*apply)(plat::World& w, std::vector<std::string>* journal);
};

EngineProbe& probe(plat::SceneObject& o, std::vector<std::string>* journal) {
    auto& p = o.addComponent<EngineProbe>();
    p.journal = journal;
    return p;
}

const TreeChange kChanges[] = {
    {"a component added", [](plat::World& w, auto* j) { probe(*w.find("D"), j); }},
    {"a child created", [](plat::World& w, auto* j) { probe(w.find("B")->createChild("F"), j); }},
    {"a root created", [](plat::World& w, auto* j) { probe(w.createObject("G"), j); }},
    {"a subtree hidden", [](plat::World& w, auto*) { w.find("B")->setActive(false); }},
    {"a subtree shown again",
     [](plat::World& w, auto*) {
         w.find("B")->setActive(false);
         w.find("B")->setActive(true);
     }},
    {"moved under another parent", [](plat::World& w, auto*) { w.find("C")->setParent(w.find("E")); }},
    {"moved to the roots", [](plat::World& w, auto*) { w.find("B")->setParent(nullptr); }},
    {"a clone made", [](plat::World& w, auto*) { w.instantiate(w.findRef("B"), w.findRef("E")); }},
    {"a subtree destroyed", [](plat::World& w, auto*) { w.destroy(w.findRef("B")); }},
    {"a component disabled", [](plat::World& w, auto*) { w.find("A")->getComponent<EngineProbe>()->setEnabled(false); }},
};

class FrameCalls : public EngineTest {
protected:
    std::vector<std::string> journal;
    // A(B(C), D), E; every object carries a probe.
    void SetUp() override {
        scene("Tree", [this](plat::World& w) {
            plat::SceneObject& a = w.createObject("A");
            plat::SceneObject& b = a.createChild("B");
            b.createChild("C");
            a.createChild("D");
            w.createObject("E");
            w.forEachObject([this](plat::SceneObject& o) { probe(o, &journal); });
        });
    }
};

}  // namespace

TEST_F(FrameCalls, AfterAChangeBetweenFramesTheNextFrameCallsWhatAWalkOfTheTreeFinds) {
    for (const TreeChange& c : kChanges) {
        SCOPED_TRACE(c.what);
        backend.runFrames(1);
        c.apply(world, &journal);
        backend.runFrames(1);   // starts what is new, removes what was destroyed
        journal.clear();
        backend.runFrames(1);
        EXPECT_EQ(updatesOf(journal), walkOrder(world));
    }
    // The changes add up: the last frame saw them all, and a frame with no change the same.
    journal.clear();
    backend.runFrames(1);
    EXPECT_EQ(updatesOf(journal), walkOrder(world));
}

TEST_F(FrameCalls, WhatAFrameAddsOrShowsIsCalledFromTheNextFrameAndWhatItHidesAtOnce) {
    EngineProbe& a = *world.find("A")->getComponent<EngineProbe>();
    backend.runFrames(1);
    bool once = true;
    a.onUpdate = [&](EngineProbe& self) {
        if (!once) return;
        once = false;
        probe(self.world().createObject("H"), &journal);    // after E in the tree
        self.world().find("E")->setActive(false);            // later in this frame's order
        self.world().find("C")->setParent(self.world().find("D"));
    };
    journal.clear();
    backend.runFrames(1);
    // This frame: the order as it began (C still under B), E hidden before its turn, H not yet.
    EXPECT_EQ(updatesOf(journal), (std::vector<std::string>{"update A", "update B", "update C", "update D"}));
    journal.clear();
    backend.runFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"start H", "update A", "update B", "update D", "update C", "update H"}));
}

namespace {
class Quiet : public plat::Component {
    PLAT_COMPONENT(Quiet)
};
// A subclass without PLAT_COMPONENT of its own: its calls are not the base class's.
class LoudWithoutMacro : public Quiet {
public:
    int* starts = nullptr;
    int* updates = nullptr;
    void start() override { ++*starts; }
    void update() override { ++*updates; }
};
}  // namespace

TEST_F(FrameCalls, ASubclassWithoutItsOwnMacroStillGetsItsCalls) {
    int starts = 0, updates = 0;
    auto& loud = world.find("E")->addComponent<LoudWithoutMacro>();
    loud.starts = &starts;
    loud.updates = &updates;
    world.find("E")->addComponent<Quiet>();
    backend.runFrames(3);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(updates, 3);
}

TEST_F(FrameCalls, WhatAFrameDisablesOrDestroysLaterInItsOrderIsNotCalledInThatFrame) {
    backend.runFrames(1);
    bool once = true;
    world.find("A")->getComponent<EngineProbe>()->onUpdate = [&](EngineProbe& self) {
        if (!once) return;
        once = false;
        self.world().find("D")->getComponent<EngineProbe>()->setEnabled(false);
        self.world().destroy(self.world().findRef("E"));
    };
    journal.clear();
    backend.runFrames(1);
    EXPECT_EQ(updatesOf(journal), (std::vector<std::string>{"update A", "update B", "update C"}));
    journal.clear();
    backend.runFrames(1);
    EXPECT_EQ(updatesOf(journal), (std::vector<std::string>{"update A", "update B", "update C"}));
}

// A frame run from inside a frame would remove objects the outer frame is still calling: it is
// skipped with a line for the maintainers, and the outer frame goes on whole.
TEST_F(FrameCalls, AFrameCalledFromInsideAFrameIsSkipped) {
    backend.runFrames(1);
    std::vector<std::string> errors;
    const auto previous = plat::Log::setSink([&](plat::LogLevel level, std::string_view m) {
        if (level == plat::LogLevel::Error) errors.emplace_back(m);
    });
    world.find("B")->getComponent<EngineProbe>()->onUpdate = [&](EngineProbe& self) {
        self.world().destroy(self.world().findRef("C"));
        self.world().step(1.0 / 60);
    };
    const int64_t frames = world.time().frameCount();
    journal.clear();
    backend.runFrames(1);
    plat::Log::setSink(previous);
    EXPECT_EQ(world.time().frameCount(), frames + 1);
    EXPECT_EQ(updatesOf(journal), (std::vector<std::string>{"update A", "update B", "update D", "update E"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("inside a frame"), std::string::npos);
    EXPECT_EQ(world.find("C"), nullptr);
}
