// Timed sequences: when steps run, stopping, ownership, and stopping from inside.
#include "platform/EngineFixture.h"

#include "platform/Sequence.h"

#include <cmath>

namespace {

struct Clock {
    std::vector<double> times;     // world time at each step
    std::vector<int64_t> frames;   // frame index at each step
};

plat::Sequence waitThenMark(plat::World* w, double seconds, Clock* c) {
    c->times.push_back(w->time().time());
    c->frames.push_back(w->time().frameCount());
    co_await plat::wait(seconds);
    c->times.push_back(w->time().time());
    c->frames.push_back(w->time().frameCount());
}

plat::Sequence loopForever(int* counter) {
    for (;;) {
        ++*counter;
        co_await plat::nextFrame();
    }
}

class SequenceTest : public EngineTest {
protected:
    EngineProbe* a = nullptr;
    EngineProbe* b = nullptr;
    void SetUp() override {
        scene("S", [](plat::World& w) {
            w.createObject("A").addComponent<EngineProbe>();
            w.createObject("B").addComponent<EngineProbe>();
        });
        a = object("A").getComponent<EngineProbe>();
        b = object("B").getComponent<EngineProbe>();
    }
};

TEST_F(SequenceTest, FirstStepRunsInsideTheStartCall) {
    int steps = 0;
    a->startSequence(loopForever(&steps));
    EXPECT_EQ(steps, 1);
    backend.runFrames(3);
    EXPECT_EQ(steps, 4);
}

// Started at time 0 (inside the first frame), at 60 frames per second.
struct WaitCase {
    double seconds;
    int64_t expectedFrame;
};
class WaitTiming : public SequenceTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTiming, ResumesOnFirstFrameWhoseTimeReachesTheEnd) {
    const WaitCase wc = GetParam();
    Clock c;
    a->onStart = [&](EngineProbe& p) { p.startSequence(waitThenMark(&world, wc.seconds, &c)); };
    backend.runFrames(static_cast<int>(wc.expectedFrame) + 5);
    ASSERT_EQ(c.times.size(), 2u);
    EXPECT_EQ(c.frames[0], 0);
    EXPECT_DOUBLE_EQ(c.times[0], 0.0);
    EXPECT_EQ(c.frames[1], wc.expectedFrame);
    EXPECT_GE(c.times[1] + 1e-9, wc.seconds);
    if (wc.expectedFrame > 1) {
        EXPECT_LT(c.times[1] - 1.0 / 60.0, wc.seconds) << "resumed a frame late";
    }
}

INSTANTIATE_TEST_SUITE_P(Seconds, WaitTiming,
                         ::testing::Values(WaitCase{0.5, 30}, WaitCase{0.0001, 1}, WaitCase{0.0, 1},
                                           WaitCase{1.0, 60}, WaitCase{0.51, 31}, WaitCase{1.5, 90}));

TEST_F(SequenceTest, WaitSecondsFollowsTheFramesEvenWithoutTheHeadlessClock) {
    Clock c;
    a->startSequence(waitThenMark(&world, 0.25, &c));   // started between frames, before frame 0
    for (int i = 0; i < 10; ++i) world.step(0.05);
    ASSERT_EQ(c.times.size(), 2u);
    EXPECT_NEAR(c.times[1], 0.25, 1e-9);   // frame 5 at t = 0.25
}

plat::Sequence untilThenMark(bool* cond, int* before, int* after) {
    ++*before;
    co_await plat::until([cond] { return *cond; });
    ++*after;
}

TEST_F(SequenceTest, UntilAlreadyTrueContinuesAtOnceElseChecksEachFrame) {
    bool yes = true;
    int before = 0, after = 0;
    a->startSequence(untilThenMark(&yes, &before, &after));
    EXPECT_EQ(after, 1) << "a condition that holds continues inside the same step";

    bool later = false;
    int before2 = 0, after2 = 0;
    a->startSequence(untilThenMark(&later, &before2, &after2));
    backend.runFrames(3);
    EXPECT_EQ(after2, 0);
    later = true;
    backend.runFrames(1);
    EXPECT_EQ(after2, 1);
}

TEST_F(SequenceTest, StopByNameStopsEveryRunOfThatNameAndNothingElse) {
    int x1 = 0, x2 = 0, y = 0, other = 0;
    a->startSequence(loopForever(&x1), "x");
    a->startSequence(loopForever(&x2), "x");
    a->startSequence(loopForever(&y), "y");
    b->startSequence(loopForever(&other), "x");   // same name, another owner
    a->stopSequences("x");
    backend.runFrames(2);
    EXPECT_EQ(x1, 1);
    EXPECT_EQ(x2, 1);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(other, 3);
    a->stopSequences("nothing by this name");   // does nothing
    a->stopSequence(plat::SequenceHandle{987654});
    backend.runFrames(1);
    EXPECT_EQ(y, 4);
}

TEST_F(SequenceTest, StopOneHandle) {
    int x = 0, y = 0;
    auto hx = a->startSequence(loopForever(&x));
    a->startSequence(loopForever(&y));
    EXPECT_TRUE(a->sequenceRunning(hx));
    a->stopSequence(hx);
    EXPECT_FALSE(a->sequenceRunning(hx));
    backend.runFrames(2);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 3);
}

// A sequence belongs to the component that started it, whoever's operation it runs.
struct OwnerCase {
    const char* stopper;
    bool survives;
};
class Ownership : public SequenceTest, public ::testing::WithParamInterface<OwnerCase> {};

plat::Sequence bsOperation(EngineProbe* self, int* counter) {
    for (;;) {
        ++self->value;
        ++*counter;
        co_await plat::wait(0.1);
    }
}

TEST_P(Ownership, SequenceEndsWithItsStarter) {
    int n = 0;
    a->startSequence(bsOperation(b, &n));   // A starts B's operation
    backend.runFrames(10);
    const int before = n;
    (std::string(GetParam().stopper) == "A" ? a : b)->stopAllSequences();
    backend.runSeconds(1.0);
    if (GetParam().survives) EXPECT_GT(n, before);
    else EXPECT_EQ(n, before);
}

INSTANTIATE_TEST_SUITE_P(Stoppers, Ownership, ::testing::Values(OwnerCase{"A", false}, OwnerCase{"B", true}));

// The game-over case: a sequence stops every sequence of its own component, then starts
// another one and goes on to its next wait. Must be clean under the sanitizers.
plat::Sequence gameOver(EngineProbe* self, int* afterStop, int* fresh, int* neverAgain) {
    co_await plat::wait(0.1);
    self->stopAllSequences();
    ++*afterStop;                       // the rest of this step still runs
    self->startSequence(loopForever(fresh));
    co_await plat::wait(0.1);
    ++*neverAgain;
}

TEST_F(SequenceTest, SequenceStoppingAllOfItsOwnComponentIsSafe) {
    int sibling = 0, afterStop = 0, fresh = 0, neverAgain = 0;
    a->startSequence(loopForever(&sibling), "loop");
    a->startSequence(gameOver(a, &afterStop, &fresh, &neverAgain));
    backend.runSeconds(1.0);
    EXPECT_EQ(afterStop, 1);
    EXPECT_EQ(neverAgain, 0);
    EXPECT_LE(sibling, 8);              // stopped around the sixth frame
    EXPECT_GT(fresh, 40);               // the one started after the stop runs on
    EXPECT_EQ(a->runningSequenceCount(), 1u);
}

plat::Sequence stopSelf(EngineProbe* self, plat::SequenceHandle* mine, int* after) {
    co_await plat::nextFrame();
    self->stopSequence(*mine);
    co_await plat::nextFrame();
    ++*after;
}

TEST_F(SequenceTest, SequenceStoppingItselfEndsAtItsNextWait) {
    plat::SequenceHandle h;
    int after = 0;
    h = a->startSequence(stopSelf(a, &h, &after));
    backend.runFrames(5);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(a->sequenceRunning(h));
}

plat::Sequence inner(int* steps) {
    ++*steps;
    co_await plat::wait(0.05);
    ++*steps;
}

plat::Sequence outer(int* steps, bool* finished) {
    co_await inner(steps);
    co_await inner(steps);
    *finished = true;
}

TEST_F(SequenceTest, AwaitingASequenceRunsItInside) {
    int steps = 0;
    bool finished = false;
    auto h = a->startSequence(outer(&steps, &finished), "outer");
    EXPECT_EQ(steps, 1);
    backend.runFrames(4);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(finished);
    backend.runFrames(4);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(a->sequenceRunning(h));
}

TEST_F(SequenceTest, StoppingAnOuterSequenceEndsTheInnerOne) {
    int steps = 0;
    bool finished = false;
    a->startSequence(outer(&steps, &finished), "outer");
    a->stopSequences("outer");
    backend.runFrames(20);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(finished);
}

// A destroyed object is gone at the end of the frame; a sequence holding its handle sees it gone.
plat::Sequence watch(plat::ObjectRef cat, std::vector<bool>* seen) {
    for (int i = 0; i < 4; ++i) {
        seen->push_back(static_cast<bool>(cat));
        co_await plat::nextFrame();
    }
}

TEST_F(SequenceTest, DestroyedObjectReadsAsGoneAfterTheFrame) {
    plat::SceneObject& cat = world.createObject("Cat");
    std::vector<bool> seen;
    a->startSequence(watch(cat.ref(), &seen));          // seen[0]: before any frame
    bool refAliveInFrame = false;
    plat::ObjectRef held = cat.ref();
    a->onUpdate = [&](EngineProbe&) {
        if (world.time().frameCount() == 1) {
            world.destroy(held);
            refAliveInFrame = static_cast<bool>(held);
        }
    };
    plat::ObjectRef ref = cat.ref();
    backend.runFrames(1);   // frame 0: seen[1]
    EXPECT_TRUE(ref);
    backend.runFrames(1);   // frame 1: destroyed in update, still there for the sequence, gone after
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.find("Cat"), nullptr);
    backend.runFrames(2);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[0]);
    EXPECT_TRUE(seen[1]);
    EXPECT_TRUE(seen[2]) << "destruction waits for the end of the frame";
    EXPECT_FALSE(seen[3]);
    EXPECT_TRUE(refAliveInFrame);
}

TEST_F(SequenceTest, SequencesOfADestroyedComponentEndWithIt) {
    int n = 0;
    a->startSequence(loopForever(&n));
    world.destroy(object("A").ref());
    backend.runFrames(3);
    EXPECT_EQ(n, 2);   // frame 0 resumed it before the removal at the end of that frame
    EXPECT_EQ(world.find("A"), nullptr);
}

}  // namespace

namespace {
// Marks `name` each frame; on `trigger`'s frame runs `then` once.
plat::Sequence markEachFrame(std::vector<std::string>* log, std::string name, int trigger,
                             std::function<void()>* then) {
    for (int frame = 0;; ++frame) {
        log->push_back(name);
        if (frame == trigger && then && *then) (*then)();
        co_await plat::nextFrame();
    }
}
}  // namespace

TEST_F(SequenceTest, ResumesInStartOrderAndWhatAPassStartsOrStopsCountsAtOnceOrNextFrame) {
    std::vector<std::string> log;
    std::function<void()> firstDoes, none;
    a->startSequence(markEachFrame(&log, "1", 1, &firstDoes));
    const plat::SequenceHandle second = b->startSequence(markEachFrame(&log, "2", -1, &none));
    a->startSequence(markEachFrame(&log, "3", -1, &none));
    // In the first pass the first one stops the second (not yet resumed in that pass) and starts
    // a fourth, whose first step runs at once and whose resumptions begin with the next pass.
    firstDoes = [&] {
        b->stopSequence(second);
        a->startSequence(markEachFrame(&log, "4", -1, &none));
    };
    log.clear();
    backend.runFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"1", "4", "3", "1", "3", "4", "1", "3", "4"}));
}
