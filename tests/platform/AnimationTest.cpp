// The skeletal runtime (file format, tracks, queueing, pose) and the animator.
#include "platform/EngineFixture.h"

#include "platform/Animator.h"
#include "platform/Skeleton.h"
#include "platform/SkeletonAnimation.h"

#include <cmath>
#include <memory>

namespace {

// Takes the small rig below from text to finished pose, then checks the keyed animator on a plain
// scene object. The skeleton tests parse the rig, hand it to a component on an object at x = 1,
// start or queue animations on numbered tracks through the component's state, and let the headless
// backend run frames before reading names, times or pose. The animator tests build clips in code
// while the scene loads, and the later ones steer a state's time through its speed. Frames are a
// sixtieth of a second long, which the tolerances and frame sums rely on.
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

// Each call parses the text anew and returns shared, const data, so no component holding it can
// change what another one sees.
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
    // Bone 1 is head. Its idle keys raise the y offset from 0 at 0 s to 1 at 1 s, so a quarter of
    // the way gives 0.25.
    const plat::BoneKey mid = d->sample(d->animation("idle"), 1, 0.25f);
    EXPECT_FLOAT_EQ(mid.offset.y, 0.25f);
    // The eighth value on happy's key line is its alpha. The idle keys leave that value out.
    EXPECT_FLOAT_EQ(d->sample(d->animation("happy"), 1, 0.f).alpha, 0.5f);
    EXPECT_FLOAT_EQ(d->sample(d->animation("sad"), 1, 1.f).scale.x, 1.f) << "no keys: setup pose";
}

TEST(SkeletonFile, BadFilesNameTheLine) {
    struct Case { const char* text; const char* mentions; };
    // Each text breaks one rule of the format: a bone line one value short, a parent not declared,
    // a key with no animation before it, a key for an unknown bone, a word where a number belongs,
    // an unknown keyword, and a bone name used again.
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
        // The pointer is borrowed: the component belongs to the Cat object in the world. It is
        // fetched after the scene has loaded, and the skeleton is set before a test touches the
        // state.
        anim = world.find("Cat")->getComponent<plat::SkeletonAnimation>();
        anim->setSkeleton(rig());
    }
};

TEST_F(SkeletonTest, QueuedAnimationStartsAfterPlayThroughPlusDelay) {
    auto& st = anim->state();
    st.setAnimation(0, "happy", false);        // 0.5 s
    st.addAnimation(0, "idle", true, 0.25f);   // starts at 0.75 s
    // At 0.7 s happy has passed its own 0.5 s end, but the track still reports it through the
    // delay. The next 0.1 s crosses the start of idle at 0.75 s.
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
    // Setting sad dropped the queued happy along with the running idle, so nothing is left to
    // follow.
    EXPECT_EQ(st.queuedCount(0), 0u);
    // A name the skeleton lacks is logged and refused by both calls, so sad stays current on the
    // track.
    st.setAnimation(0, "no-such-animation", true);
    st.addAnimation(0, "no-such-animation", true, 0);
    EXPECT_EQ(st.currentAnimation(0), "sad");
    EXPECT_TRUE(backend.logged("no-such-animation"));
    st.setAnimation(1, "happy", true);   // a second track
    EXPECT_EQ(st.currentAnimation(1), "happy");
    // Asking for a track that was never used gives an empty name rather than a failure.
    EXPECT_EQ(st.currentAnimation(7), "");
    backend.runFrames(3);
}

TEST_F(SkeletonTest, PoseAppliesKeysOnTopOfSetupAndTheObjectTransform) {
    anim->state().setAnimation(0, "idle", true);
    backend.runSeconds(0.5);   // head offset y 0.5 at t=0.5
    auto pose = anim->pose();
    ASSERT_EQ(pose.size(), 2u);
    EXPECT_NEAR(pose[1].t.x, 1.f, 1e-4);          // object at x=1
    // Idle lifts the head one unit a second, so the tolerance of 0.02 is a little more than the
    // movement of one frame.
    EXPECT_NEAR(pose[1].t.y, 2.5f, 0.02f);        // setup 2 + key 0.5
    anim->state().setAnimation(0, "happy", true);
    // No frame runs between the change of animation and this call, so the pose has to be worked
    // out from the new animation's keys at time zero.
    pose = anim->pose();
    // For a turn of 90 degrees and a scale of 2, a is 2 * cos 90 = 0 and c is 2 * sin 90 = 2.
    EXPECT_NEAR(pose[1].a, 0.f, 1e-5);            // rotated 90 degrees, scaled 2
    EXPECT_NEAR(pose[1].c, 2.f, 1e-5);
    EXPECT_FLOAT_EQ(pose[1].alpha, 0.5f);
    anim->skin = "cat05";
    // The {skin} part of the bone's picture is filled in from the component's skin when the path
    // is asked for; the shared bone data keeps its placeholder.
    EXPECT_EQ(anim->picturePath(anim->skeleton()->bones()[1]), "Images/Cat/cat05/head");
    // This swaps the leading part of the path and leaves the skin name alone, so cat05 still
    // stands in the result.
    anim->setSkin("Images/Cat/", "Images/Other/");
    EXPECT_EQ(anim->picturePath(anim->skeleton()->bones()[1]), "Images/Other/cat05/head");
}

TEST_F(SkeletonTest, CloneKeepsItsOwnState) {
    anim->state().setAnimation(0, "idle", true);
    auto* copy = world.instantiate(world.findRef("Cat"));
    auto* c = copy->getComponent<plat::SkeletonAnimation>();
    // The copy is never given a skeleton here, so its being able to play sad shows that
    // instantiate carried the skeleton over. The tracks must be separate, or this call would
    // change the original too.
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
        // The empty braces leave a channel without a value. Position y falls from 10 to 0 while
        // alpha rises from 0 to 1 over half a second, so at 0.25 s they should be 5 and 0.5.
        appear.keys = {{0, plat::Vec2{0, 10}, {}, 0.f, {}}, {0.5f, plat::Vec2{0, 0}, {}, 1.f, {}}};
        anim.addState("CanAppear", appear);
    });
    auto& holder = *world.find("Holder");
    auto* anim = holder.getComponent<plat::Animator>();
    EXPECT_EQ(anim->currentState(), "CanWait") << "the first state plays on enable";
    anim->play("CanAppear");
    // No frame has run since play, so play itself must put the first key's values on the object.
    EXPECT_EQ(holder.localPosition(), (plat::Vec2{0, 10}));
    backend.runSeconds(0.25);
    EXPECT_NEAR(holder.localPosition().y, 5.f, 0.2f);
    EXPECT_NEAR(holder.alpha(), 0.5f, 0.02f);
    // This goes well past the 0.5 s length. The clip does not loop, so it holds its last key and
    // counts as finished.
    backend.runSeconds(1);
    EXPECT_EQ(holder.localPosition(), (plat::Vec2{0, 0}));
    EXPECT_TRUE(anim->stateFinished());
    // An unknown state name leaves the current state in place.
    anim->play("CanDance");
    EXPECT_EQ(anim->currentState(), "CanAppear");
}

// The animator finds each channel's keys either side of the time from where they were in the
// frame before: times that go forward, back (a negative speed, a restart) and round a loop must
// all land between the right keys, and two keys at one time split the line there.
class AnimatorKeysTest : public EngineTest {
protected:
    plat::SceneObject* holder = nullptr;
    plat::Animator* anim = nullptr;

    // Only the position is set, so such a key takes no part in the other channels and does not
    // split their lines.
    static plat::AnimKey posKey(float t, plat::Vec2 p) {
        plat::AnimKey k;
        k.time = t;
        k.position = p;
        return k;
    }

    void SetUp() override {
        scene("K", [](plat::World& w) {
            auto& a = w.createObject("Holder").addComponent<plat::Animator>();
            plat::AnimClip walk;
            walk.length = 1.f;
            // Given out of order: the animator sorts them (keys at one time keep their order).
            walk.keys = {posKey(1.f, {40, 20}), posKey(0.f, {0, 0}), posKey(0.25f, {10, 0}), posKey(0.5f, {10, 10}),
                         posKey(0.5f, {20, 20})};
            // These indices count in the unsorted list: entry 0 lies at time 1 and entry 1 at time
            // 0. Alpha therefore runs from 0 to 1 and equals the state's time, whatever position
            // keys lie between.
            walk.keys[0].alpha = 1.f;
            walk.keys[1].alpha = 0.f;
            plat::AnimKey onlyScale;
            onlyScale.time = 0.75f;
            onlyScale.scale = plat::Vec2{2, 2};
            walk.keys.push_back(onlyScale);
            a.addState("Walk", walk);
            plat::AnimClip loop;
            loop.length = 1.f;
            loop.loop = true;
            loop.keys = {posKey(0.f, {0, 0}), posKey(1.f, {100, 0})};
            a.addState("Loop", loop);
            plat::AnimClip jump;   // jumps at its start: of two keys at one time the later counts from then on
            jump.length = 1.f;
            jump.keys = {posKey(0.f, {1, 1}), posKey(0.f, {2, 2}), posKey(1.f, {3, 3})};
            a.addState("Jump", jump);
        });
        holder = world.find("Holder");
        anim = holder->getComponent<plat::Animator>();
    }

    // One frame that takes the state's time to about `t` (the speed covers the way in a frame).
    void frameTo(float t) {
        // A frame adds speed / 60 to the state's time, so going from 0 to 0.125 needs a speed of
        // 7.5. A target behind the present time gives a negative speed.
        anim->speed = (t - anim->stateTime()) * 60.f;
        backend.runFrames(1);
        anim->speed = 1.f;
        ASSERT_NEAR(anim->stateTime(), t, 1e-3);
    }
};

TEST_F(AnimatorKeysTest, SamplesBetweenTheRightKeysWhicheverWayTimeMoves) {
    anim->play("Walk");
    struct Step { float t; plat::Vec2 position; float alpha; };
    // The order matters, as each step starts from where the one before left the animator. For
    // example, 0.3 lies a fifth of the way from (10, 0) at 0.25 to (10, 10) at 0.5, which gives
    // (10, 2).
    const Step steps[] = {
        {0.125f, {5, 0}, 0.125f},    // first segment
        {0.375f, {10, 5}, 0.375f},   // up to the first of the two keys at 0.5
        {0.75f, {30, 20}, 0.75f},    // on from the second of them
        {0.125f, {5, 0}, 0.125f},    // back again (negative speed)
        {0.625f, {25, 20}, 0.625f},
        {0.3f, {10, 2}, 0.3f},
        {2.f, {40, 20}, 1.f},        // past the end: the last key's values
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.t);
        frameTo(s.t);
        // No part of Walk moves an axis faster than 40 units a second, so the 0.001 s that frameTo
        // allows shifts the position by at most 0.04.
        EXPECT_NEAR(holder->localPosition().x, s.position.x, 0.05f);
        EXPECT_NEAR(holder->localPosition().y, s.position.y, 0.05f);
        EXPECT_NEAR(holder->alpha(), s.alpha, 0.01f);
        EXPECT_EQ(holder->localScale(), (plat::Vec2{2, 2})) << "a channel with one key holds it throughout";
    }
    EXPECT_TRUE(anim->stateFinished());
    anim->play("Walk");   // a restart starts from the first key again
    EXPECT_EQ(holder->localPosition(), (plat::Vec2{0, 0}));
    EXPECT_EQ(holder->alpha(), 0.f);
    anim->play("Jump");
    EXPECT_EQ(holder->localPosition(), (plat::Vec2{2, 2}));
}

TEST_F(AnimatorKeysTest, LoopingStateWrapsRoundToTheFirstKeys) {
    anim->play("Loop");
    // The state's time keeps counting past the clip's length, and only the sampling wraps: 1.1
    // reads the keys at 0.1 and gives 10, and 2.05 reads them at 0.05 and gives 5.
    const std::pair<float, float> steps[] = {{0.5f, 50}, {0.9f, 90}, {1.1f, 10}, {1.6f, 60}, {2.05f, 5}};
    for (const auto& [t, x] : steps) {
        SCOPED_TRACE(t);
        frameTo(t);
        EXPECT_NEAR(holder->localPosition().x, x, 0.2f);
    }
}

TEST_F(AnimatorKeysTest, FinishedStateKeepsSettingItsLastPoseAndTakesANewClip) {
    anim->play("Walk");
    frameTo(1.5f);
    EXPECT_EQ(holder->localPosition(), (plat::Vec2{40, 20}));
    // Something else moves the object: the finished state's pose wins again the next frame.
    holder->setLocalPosition({-5, -5});
    holder->setAlpha(0.3f);
    backend.runFrames(1);
    EXPECT_EQ(holder->localPosition(), (plat::Vec2{40, 20}));
    EXPECT_EQ(holder->alpha(), 1.f);
    // The state's clip replaced while it plays: the new keys count from the next frame.
    plat::AnimClip moved;
    moved.length = 1.f;
    moved.keys = {posKey(0.f, {7, 7})};
    // Adding a state under a name already in use replaces its clip, even while that state is the
    // current one. The single key gives (7, 7) at whatever time the state has reached.
    anim->addState("Walk", moved);
    backend.runFrames(1);
    EXPECT_EQ(holder->localPosition(), (plat::Vec2{7, 7}));
    EXPECT_EQ(holder->alpha(), 1.f) << "the new clip has no alpha keys";
}

TEST_F(SkeletonTest, PlaysTellsTheCurrentAnimationByName) {
    auto& st = anim->state();
    st.setAnimation(1, "happy", true);
    struct Case { int track; const char* name; bool plays; };
    // Tracks 0 and 7 hold nothing, so the empty name matches there but not on track 1. The
    // shortened "happ" rules out a match on a prefix, and track -1 must be answered without
    // playing anything.
    const Case cases[] = {
        {1, "happy", true}, {1, "idle", false}, {1, "", false}, {1, "happ", false},
        {0, "", true},      {0, "happy", false}, {7, "", true},  {-1, "happy", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(st.plays(c.track, c.name), c.plays) << c.track << " " << c.name;
        EXPECT_EQ(st.plays(c.track, c.name), st.currentAnimation(c.track) == c.name);
    }
}

TEST_F(SkeletonTest, QueuedEntryOnAnEmptyTrackWaitsItsDelayFromNow) {
    auto& st = anim->state();
    st.setAnimation(0, "idle", true);
    st.addAnimation(1, "happy", false, 0.5f);   // nothing on track 1: the delay counts from now
    backend.runSeconds(0.4);
    EXPECT_EQ(st.currentAnimation(1), "");
    EXPECT_EQ(st.queuedCount(1), 1u);
    // The total is now 0.6 s against a start at 0.5 s, so happy should already be 0.1 s in rather
    // than at zero.
    backend.runSeconds(0.2);
    EXPECT_EQ(st.currentAnimation(1), "happy");
    ASSERT_NE(st.current(1), nullptr);
    EXPECT_NEAR(st.current(1)->time, 0.1f, 0.02f) << "started with the time it was over";
    EXPECT_NEAR(st.current(0)->time, 0.6f, 0.02f) << "the other track's time went on meanwhile";
}

}  // namespace
