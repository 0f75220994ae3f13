// The skeletal runtime (file format, tracks, queueing, pose) and the animator.
#include "platform/EngineFixture.h"

#include "platform/Animator.h"
#include "platform/Skeleton.h"
#include "platform/SkeletonAnimation.h"

#include <cmath>
#include <memory>

namespace {

const char* kRig = R"(# a tiny cat
skeleton cat
bone root - 0 0 0 1 1 0 - 0 0
bone head root 0 2 0 1 1 1 Images/Cat/{skin}/head 1 1
animation idle 1
key head 0 0 0 0 1 1
key head 1 0 1 0 1 1
animation happy 0.5
key head 0 0 0 90 2 2 0.5
animation sad 2
)";

std::shared_ptr<const plat::SkeletonData> rig() {
    std::string err;
    auto d = plat::SkeletonData::parse(kRig, &err);
    EXPECT_TRUE(d) << err;
    return std::make_shared<const plat::SkeletonData>(std::move(*d));
}

TEST(SkeletonFile, ParsesBonesAnimationsAndKeys) {
    auto d = rig();
    EXPECT_EQ(d->name(), "cat");
    ASSERT_EQ(d->bones().size(), 2u);
    EXPECT_EQ(d->bones()[1].parent, 0);
    EXPECT_EQ(d->bones()[1].picture, "Images/Cat/{skin}/head");
    ASSERT_NE(d->animation("idle"), nullptr);
    EXPECT_FLOAT_EQ(d->animation("idle")->duration, 1.f);
    const plat::BoneKey mid = d->sample(d->animation("idle"), 1, 0.25f);
    EXPECT_FLOAT_EQ(mid.offset.y, 0.25f);
    EXPECT_FLOAT_EQ(d->sample(d->animation("happy"), 1, 0.f).alpha, 0.5f);
    EXPECT_FLOAT_EQ(d->sample(d->animation("sad"), 1, 1.f).scale.x, 1.f) << "no keys: setup pose";
}

TEST(SkeletonFile, BadFilesNameTheLine) {
    struct Case { const char* text; const char* mentions; };
    const Case cases[] = {
        {"bone a - 0 0 0 1 1 0 - 0\n", "line 1"},
        {"bone a b 0 0 0 1 1 0 - 0 0\n", "parent b"},
        {"bone a - 0 0 0 1 1 0 - 0 0\nkey a 0 0 0 0 1 1\n", "line 2: key before"},
        {"animation x 1\nkey nobody 0 0 0 0 1 1\n", "unknown bone"},
        {"bone a - 0 0 zero 1 1 0 - 0 0\n", "bad number"},
        {"wobble\n", "unknown line"},
        {"bone a - 0 0 0 1 1 0 - 0 0\nbone a - 0 0 0 1 1 0 - 0 0\n", "twice"},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_FALSE(plat::SkeletonData::parse(c.text, &err)) << c.text;
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
    }
}

class SkeletonTest : public EngineTest {
protected:
    plat::SkeletonAnimation* anim = nullptr;
    void SetUp() override {
        scene("S", [](plat::World& w) {
            auto& cat = w.createObject("Cat");
            cat.setLocalPosition({1, 0});
            cat.addComponent<plat::SkeletonAnimation>();
        });
        anim = world.find("Cat")->getComponent<plat::SkeletonAnimation>();
        anim->setSkeleton(rig());
    }
};

TEST_F(SkeletonTest, QueuedAnimationStartsAfterPlayThroughPlusDelay) {
    auto& st = anim->state();
    st.setAnimation(0, "happy", false);        // 0.5 s
    st.addAnimation(0, "idle", true, 0.25f);   // starts at 0.75 s
    backend.runSeconds(0.7);
    EXPECT_EQ(st.currentAnimation(0), "happy");
    backend.runSeconds(0.1);
    EXPECT_EQ(st.currentAnimation(0), "idle");
    backend.runSeconds(5);
    EXPECT_EQ(st.currentAnimation(0), "idle") << "a looping entry stays";
}

TEST_F(SkeletonTest, SetAnimationReplacesTheQueueAndUnknownNamesChangeNothing) {
    auto& st = anim->state();
    st.setAnimation(0, "idle", true);
    st.addAnimation(0, "happy", false, 0);
    st.setAnimation(0, "sad", false);
    EXPECT_EQ(st.queuedCount(0), 0u);
    st.setAnimation(0, "no-such-animation", true);
    st.addAnimation(0, "no-such-animation", true, 0);
    EXPECT_EQ(st.currentAnimation(0), "sad");
    EXPECT_TRUE(backend.logged("no-such-animation"));
    st.setAnimation(1, "happy", true);   // a second track
    EXPECT_EQ(st.currentAnimation(1), "happy");
    EXPECT_EQ(st.currentAnimation(7), "");
    backend.runFrames(3);
}

TEST_F(SkeletonTest, PoseAppliesKeysOnTopOfSetupAndTheObjectTransform) {
    anim->state().setAnimation(0, "idle", true);
    backend.runSeconds(0.5);   // head offset y 0.5 at t=0.5
    auto pose = anim->pose();
    ASSERT_EQ(pose.size(), 2u);
    EXPECT_NEAR(pose[1].t.x, 1.f, 1e-4);          // object at x=1
    EXPECT_NEAR(pose[1].t.y, 2.5f, 0.02f);        // setup 2 + key 0.5
    anim->state().setAnimation(0, "happy", true);
    pose = anim->pose();
    EXPECT_NEAR(pose[1].a, 0.f, 1e-5);            // rotated 90 degrees, scaled 2
    EXPECT_NEAR(pose[1].c, 2.f, 1e-5);
    EXPECT_FLOAT_EQ(pose[1].alpha, 0.5f);
    anim->skin = "cat05";
    EXPECT_EQ(anim->picturePath(anim->skeleton()->bones()[1]), "Images/Cat/cat05/head");
    anim->setSkin("Images/Cat/", "Images/Other/");
    EXPECT_EQ(anim->picturePath(anim->skeleton()->bones()[1]), "Images/Other/cat05/head");
}

TEST_F(SkeletonTest, CloneKeepsItsOwnState) {
    anim->state().setAnimation(0, "idle", true);
    auto* copy = world.instantiate(world.findRef("Cat"));
    auto* c = copy->getComponent<plat::SkeletonAnimation>();
    c->state().setAnimation(0, "sad", false);
    EXPECT_EQ(anim->state().currentAnimation(0), "idle");
    EXPECT_EQ(c->state().currentAnimation(0), "sad");
}

TEST_F(EngineTest, AnimatorPlaysNamedStatesOnItsObject) {
    scene("A", [](plat::World& w) {
        auto& holder = w.createObject("Holder");
        auto& anim = holder.addComponent<plat::Animator>();
        plat::AnimClip wait;
        wait.length = 1;
        wait.loop = true;
        wait.keys = {{0, plat::Vec2{0, 0}, {}, {}, {}}};
        anim.addState("CanWait", wait);
        plat::AnimClip appear;
        appear.length = 0.5f;
        appear.keys = {{0, plat::Vec2{0, 10}, {}, 0.f, {}}, {0.5f, plat::Vec2{0, 0}, {}, 1.f, {}}};
        anim.addState("CanAppear", appear);
    });
    auto& holder = *world.find("Holder");
    auto* anim = holder.getComponent<plat::Animator>();
    EXPECT_EQ(anim->currentState(), "CanWait") << "the first state plays on enable";
    anim->play("CanAppear");
    EXPECT_EQ(holder.localPosition(), (plat::Vec2{0, 10}));
    backend.runSeconds(0.25);
    EXPECT_NEAR(holder.localPosition().y, 5.f, 0.2f);
    EXPECT_NEAR(holder.alpha(), 0.5f, 0.02f);
    backend.runSeconds(1);
    EXPECT_EQ(holder.localPosition(), (plat::Vec2{0, 0}));
    EXPECT_TRUE(anim->stateFinished());
    anim->play("CanDance");
    EXPECT_EQ(anim->currentState(), "CanAppear");
}

}  // namespace
