// The sound manager's channel rules on the real "GameScene", read from the headless backend's
// record of audio operations: what each play operation cuts off and plays, the loops that are
// left alone, the random voices, the volume bars and the dump of the calls.
#include "scenarios/PlayScene.h"

#include "platform/AudioSource.h"
#include "platform/DumpRegistry.h"

#include <set>

using playtest::PlayScene;

namespace {

using Op = SoundCue;

// The instance is looked up again on each call because a test may start a second scene, as the
// volume test does. The pointer is dereferenced unchecked, so a scene must have been started
// first; SoundScene's SetUp asserts that for its tests.
SoundManager& sm() { return *SoundManager::soundManager.get(); }

// The channel on the object of that name ("SoundManager" carries the music channel).
plat::AudioSource& source(PlayScene& s, const std::string& name) {
    // Neither the object nor its component is checked, so the name must be that of an object which
    // carries an AudioSource.
    return *s.world.find(name)->getComponent<plat::AudioSource>();
}

// The result covers what was recorded since the last clearRecords(), in the order it happened, so
// front() and back() are the channel's first and latest operations. The records are copied and
// stay usable after the backend's list is cleared.
std::vector<plat::AudioRecord> on(const PlayScene& s, const std::string& channel) {
    std::vector<plat::AudioRecord> out;
    for (const auto& r : s.backend.audio)
        if (r.source == channel) out.push_back(r);
    return out;
}

// Operations that start a sound are recorded as these; setVolume and setLoop are not sounds.
bool sounds(const plat::AudioRecord& r) { return r.op == "play" || r.op == "playOneShot"; }

class SoundScene : public ::testing::Test {
protected:
    // For a parameterised test the current name includes the case's suffix, so each case builds
    // its scene under a name of its own. The name matters because a later scene built with the
    // same one can find the saved options, as the volume test shows.
    PlayScene s{std::string("sound_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    void SetUp() override {
        s.start();
        ASSERT_NE(SoundManager::soundManager.get(), nullptr);
        // Whatever the scene's start recorded is dropped here, so a test sees only the operations
        // it causes itself.
        s.backend.clearRecords();
    }
};

// The name doubles as the suffix of the generated test, so within one instantiation it must be
// unique and made of letters, digits and underscores.
struct OnceCase {
    const char* name;
    Op op;
    const char* channel;
    const char* clip;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const OnceCase& c, std::ostream* os) { *os << c.name; }

class SoundOnce : public SoundScene, public ::testing::WithParamInterface<OnceCase> {};

}  // namespace

TEST_P(SoundOnce, CutsItsChannelOffAndPlaysTheClipOnce) {
    const OnceCase& c = GetParam();
    // Something already sounding on every channel: the drag loop and the paw music.
    sm().play(SoundCue::DragLoop);
    sm().play(SoundCue::PawMusic);
    ASSERT_TRUE(source(s, "uiSound").isPlaying());
    ASSERT_TRUE(source(s, "uiSound2").isPlaying());
    s.backend.clearRecords();

    sm().play(c.op);
    const auto records = on(s, c.channel);
    // This guards front() and back() below. At least two, not exactly two, leaves room for records
    // that are not sounds, such as setLoop, between the stop and the one-shot.
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records.front().op, "stop");
    EXPECT_EQ(records.back().op, "playOneShot");
    EXPECT_EQ(records.back().clip, c.clip);
    EXPECT_EQ(source(s, c.channel).clip, c.clip);   // it becomes the channel's current clip
    // A one-shot does not make its channel report that it is playing, so false is right even
    // though the clip has just been started.
    EXPECT_FALSE(source(s, c.channel).isPlaying());  // the loop it cut off is over
    // The other channels are left alone.
    for (const auto& r : s.backend.audio) EXPECT_EQ(r.source, c.channel) << r.op << " " << r.clip;
}

// CanOpened is the one case here on uiSound2, so it cuts off the paw music; the others cut off the
// drag loop on uiSound.
INSTANTIATE_TEST_SUITE_P(
    Operations, SoundOnce,
    ::testing::Values(OnceCase{"UIbut_click", SoundCue::ButtonClick, "uiSound", "but_click"},
                      OnceCase{"UIget_coin", SoundCue::CoinsPaid, "uiSound", "get_coin"},
                      OnceCase{"UIcan_fail", SoundCue::CanFailed, "uiSound", "can_fail"},
                      OnceCase{"UIstore_can_open", SoundCue::StoreCanOpened, "uiSound", "store_can_open"},
                      OnceCase{"UIcan_touch", SoundCue::CanTouched, "uiSound", "can_touch"},
                      OnceCase{"UIstore_upgrade", SoundCue::StoreUpgraded, "uiSound", "store_upgrade"},
                      OnceCase{"UIcat_gameover", SoundCue::GameOver, "uiSound", "cat_gameover"},
                      OnceCase{"UIcat_toy", SoundCue::ToyGiven, "uiSound", "cat_toy"},
                      OnceCase{"UIcan_touch2", SoundCue::CanTapped, "uiSound", "can_touch2"},
                      OnceCase{"UIcan_open", SoundCue::CanOpened, "uiSound2", "can_open"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The loop flag belongs to the channel and not to the clip, so stopping the paw music is not
// enough: the cue has to clear the flag as well.
TEST_F(SoundScene, TheCanOpenPopTurnsThePawMusicLoopOff) {
    sm().play(SoundCue::PawMusic);
    ASSERT_TRUE(source(s, "uiSound2").loop());
    sm().play(SoundCue::CanOpened);
    EXPECT_FALSE(source(s, "uiSound2").loop());
}

namespace {

// As OnceCase, with the loop flag the channel must have once the clip has started.
struct StartCase {
    const char* name;
    Op op;
    const char* channel;
    const char* clip;
    bool loops;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class SoundStart : public SoundScene, public ::testing::WithParamInterface<StartCase> {};

}  // namespace

TEST_P(SoundStart, CutsItsChannelOffAndStartsItOnTheClip) {
    const StartCase& c = GetParam();
    sm().play(c.op);
    sm().play(c.op);   // a second call starts it over rather than adding a voice
    const auto records = on(s, c.channel);
    size_t plays = 0;
    for (const auto& r : records) plays += r.op == "play";
    // One play per call: unlike the drag and slice loops, these cues do not leave a running
    // channel alone.
    EXPECT_EQ(plays, 2u);
    EXPECT_EQ(records.back().op, "play");
    EXPECT_EQ(records.back().clip, c.clip);
    // The stop comes directly before the play, so a loop flag that has to change must be set
    // before the stop or after neither of them.
    EXPECT_EQ(records[records.size() - 2].op, "stop");
    EXPECT_EQ(source(s, c.channel).loop(), c.loops);
    EXPECT_TRUE(source(s, c.channel).isPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Operations, SoundStart,
    ::testing::Values(StartCase{"secat_voice1", SoundCue::CatVoice1, "seSound", "cat_voice1", false},
                      StartCase{"secat_voice2", SoundCue::CatVoice2, "seSound", "cat_voice2", false},
                      StartCase{"secat_voice3", SoundCue::CatVoice3, "seSound", "cat_voice3", false},
                      StartCase{"bgmCat_Hudle", SoundCue::PawMusic, "uiSound2", "Cat_Hudle", true}),
    [](const auto& tested) { return std::string(tested.param.name); });

namespace {

// There is no channel field because both loops belong to uiSound, which the test names directly.
struct LoopCase {
    const char* name;
    Op op;
    const char* clip;
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class SoundLoop : public SoundScene, public ::testing::WithParamInterface<LoopCase> {};

}  // namespace

TEST_P(SoundLoop, RepeatedCallsLeaveARunningLoopAloneUntilAnotherSoundEndsIt) {
    const LoopCase& c = GetParam();
    // The cue is repeated once a frame for 30 frames, and a single sound in the record shows that
    // the other 29 calls found the loop running and left it alone.
    for (int i = 0; i < 30; ++i) {
        sm().play(c.op);
        s.backend.runFrames(1);
    }
    auto records = on(s, "uiSound");
    size_t plays = 0;
    for (const auto& r : records) plays += sounds(r);
    EXPECT_EQ(plays, 1u);
    EXPECT_EQ(source(s, "uiSound").clip, c.clip);
    EXPECT_TRUE(source(s, "uiSound").loop());
    EXPECT_TRUE(source(s, "uiSound").isPlaying());

    sm().play(SoundCue::ButtonClick);
    EXPECT_FALSE(source(s, "uiSound").isPlaying());
    s.backend.clearRecords();
    sm().play(c.op);   // no longer playing: it starts again
    records = on(s, "uiSound");
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().op, "play");
    EXPECT_EQ(records.back().clip, c.clip);
}

INSTANTIATE_TEST_SUITE_P(Operations, SoundLoop,
                         ::testing::Values(LoopCase{"UIcan_drag", SoundCue::DragLoop, "can_drag"},
                                           LoopCase{"UIcan_slice", SoundCue::SliceLoop, "can_slide"}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(SoundScene, StopsEndOnlyTheirOwnChannel) {
    sm().play(SoundCue::DragLoop);
    sm().play(SoundCue::PawMusic);
    sm().play(SoundCue::InterfaceStop);
    EXPECT_FALSE(source(s, "uiSound").isPlaying());
    EXPECT_TRUE(source(s, "uiSound2").isPlaying());
    // The drag loop was just stopped, so it is started again to have both channels sounding before
    // the second stop.
    sm().play(SoundCue::DragLoop);
    sm().play(SoundCue::PawMusicStop);
    EXPECT_TRUE(source(s, "uiSound").isPlaying());
    EXPECT_FALSE(source(s, "uiSound2").isPlaying());
}

// gaugeKnock turns a number into a cue. A null clip in the table marks a number outside 0 to 2,
// whose cue must still stop the channel but start nothing.
TEST_F(SoundScene, TheGaugeKnocksPlayTheirClipAndAnyOtherNumberOnlyStops) {
    struct Case { int num; const char* clip; };
    const Case cases[] = {{0, "can_gauge00"}, {1, "can_gauge01"}, {2, "can_gauge02"}, {3, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        sm().play(SoundCue::DragLoop);
        s.backend.clearRecords();
        sm().play(gaugeKnock(c.num));
        const auto records = on(s, "uiSound");
        ASSERT_FALSE(records.empty()) << c.num;
        EXPECT_EQ(records.front().op, "stop") << c.num;
        if (c.clip) {
            EXPECT_EQ(records.back().op, "playOneShot") << c.num;
            EXPECT_EQ(records.back().clip, c.clip) << c.num;
        } else {
            for (const auto& r : records) EXPECT_FALSE(sounds(r)) << c.num << " played " << r.clip;
        }
        EXPECT_FALSE(source(s, "uiSound").isPlaying());
    }
}

TEST_F(SoundScene, TheRandomVoicesPickAmongTheirClipsOnly) {
    struct Case { Op op; std::set<std::string> clips; };
    const Case cases[] = {
        {SoundCue::CatMeow, {"Cat_Meow00", "Cat_Meow01", "Cat_Meow02"}},
        {SoundCue::CatAngry, {"Cat_Angry", "cat_voice3"}},
        {SoundCue::CatSad, {"Cat_Sad", "cat_voice3"}},
    };
    for (const Case& c : cases) {
        s.backend.clearRecords();
        std::set<std::string> heard;
        for (int i = 0; i < 200; ++i) {
            sm().play(c.op);
            // The records pile up over the 200 rounds, so only the last two belong to this call.
            const auto records = on(s, "seSound");
            ASSERT_GE(records.size(), 2u);
            EXPECT_EQ(records[records.size() - 2].op, "stop");
            EXPECT_EQ(records.back().op, "playOneShot");
            heard.insert(records.back().clip);
        }
        // Equal sets mean that no other clip was heard and that none was missed. If the picks are
        // even, the chance of missing one of three clips in 200 rounds is about 3 * (2/3)^200, far
        // too small to make the test flaky.
        EXPECT_EQ(heard, c.clips);
    }
}

TEST_F(SoundScene, TheMusicPausesForThePawAndResumesAfter) {
    plat::AudioSource& music = source(s, "SoundManager");
    EXPECT_EQ(music.clip, "Idle");
    ASSERT_TRUE(music.isPlaying());
    sm().play(SoundCue::MusicPause);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(on(s, "SoundManager").back().op, "pause");
    sm().play(SoundCue::MusicResume);
    EXPECT_TRUE(music.isPlaying());
    // The record must say resume and not play, which would start the clip over.
    EXPECT_EQ(on(s, "SoundManager").back().op, "resume");
}

TEST(SoundVolumes, TheBarsSetTheVolumesAndTheSavedOptionsFromTheNextFrame) {
    {
        // The inner block destroys this scene before the next one with the same name starts, so
        // the two never exist together and the second has only the saved file to go by.
        PlayScene s("sound_volumes");
        s.start();
        sm().musicBar->setValue(0.f);
        sm().uiBar->setValue(0.25f);
        sm().voiceBar->setValue(0.8f);
        s.backend.runFrames(1);
        // The per-frame save writes the options to their file one frame later.
        s.backend.runFrames(1);
        EXPECT_EQ(source(s, "SoundManager").volume(), 0.f);
        // One bar drives both interface channels, uiSound and uiSound2.
        EXPECT_EQ(source(s, "uiSound").volume(), 0.25f);
        EXPECT_EQ(source(s, "uiSound2").volume(), 0.25f);
        EXPECT_EQ(source(s, "seSound").volume(), 0.8f);
        const Option& o = PlayerData::getOption();
        EXPECT_EQ(o.bgmVol, 0.f);
        EXPECT_EQ(o.uiseVol, 0.25f);
        EXPECT_EQ(o.seVol, 0.8f);
    }
    // The next start shows the bars where they were left.
    PlayScene again("sound_volumes", 7, true);
    again.start();
    // No frame is run after start(), so the bars must already hold the saved values. The
    // comparison is exact, so 0.8f has to come back from the file as the same float.
    EXPECT_EQ(sm().musicBar->value(), 0.f);
    EXPECT_EQ(sm().uiBar->value(), 0.25f);
    EXPECT_EQ(sm().voiceBar->value(), 0.8f);
    EXPECT_EQ(source(again, "SoundManager").volume(), 0.f);
}

TEST_F(SoundScene, TheDumpListsTheOperationsCalledSinceThePreviousDump) {
    // This dump is made only to empty the journal of anything called before the test's own cues.
    plat::DumpRegistry::dump(s.world);
    sm().play(SoundCue::ButtonClick);
    sm().play(SoundCue::CatMeow);
    sm().play(gaugeKnock(1));
    const plat::Json first = plat::DumpRegistry::dump(s.world);
    const plat::Json* calls = first.find("sounds");
    ASSERT_NE(calls, nullptr);
    ASSERT_EQ(calls->size(), 3u);
    EXPECT_EQ(calls->at(0).asString(), "UIbut_click");
    EXPECT_EQ(calls->at(1).asString(), "seCat_Meow");
    // The journal holds the operation's name and not the clip: gaugeKnock(1) plays can_gauge01 but
    // is listed without its number.
    EXPECT_EQ(calls->at(2).asString(), "UIcan_gauge");
    EXPECT_EQ(plat::DumpRegistry::dump(s.world).find("sounds")->size(), 0u);
}

TEST_F(SoundScene, ALaterCopyRemovesItselfAndTheFirstStaysTheInstance) {
    SoundManager* first = SoundManager::soundManager.get();
    auto& copy = s.world.createObject("SoundManager");
    copy.addComponent<SoundManager>();
    s.backend.runFrames(1);
    EXPECT_EQ(SoundManager::soundManager.get(), first);
    std::vector<SoundManager*> all;
    s.world.forEachObject([&](plat::SceneObject& o) {
        // An object marked for destruction can still be visited, so it is left out of the count.
        if (!o.pendingDestroy())
            if (auto* m = o.getComponent<SoundManager>()) all.push_back(m);
    });
    EXPECT_EQ(all.size(), 1u);
}

// The rule the cue table serves, for every cue: it touches one channel only, it never queues a
// sound behind what that channel was playing (the channel is stopped first, or a loop that still
// plays is left alone), and the dump's journal gets its one name.
TEST_F(SoundScene, EveryCueKeepsToOneChannelAndNeverQueues) {
    // The loop relies on the cues being numbered from 0 without gaps and on CatSad being the last;
    // a cue added after it would not be tested.
    for (int i = 0; i <= static_cast<int>(SoundCue::CatSad); ++i) {
        const auto cue = static_cast<SoundCue>(i);
        // Something sounding on every channel first.
        sm().play(SoundCue::DragLoop);
        sm().play(SoundCue::PawMusic);
        sm().play(SoundCue::CatVoice1);
        ASSERT_TRUE(source(s, "uiSound").isPlaying() && source(s, "uiSound2").isPlaying() &&
                    source(s, "seSound").isPlaying());
        s.backend.clearRecords();
        // Taking the journal empties it, so the three cues that set the scene up are not counted
        // below.
        sm().takeCallJournal();

        sm().play(cue);
        std::set<std::string> touched;
        bool stopped = false;
        for (const auto& r : s.backend.audio) {
            touched.insert(r.source);
            if (r.op == "stop") stopped = true;
            if (sounds(r)) {
                EXPECT_TRUE(stopped) << "cue " << i << " queued " << r.clip << " on " << r.source;
            }
        }
        // None is allowed as well as one: DragLoop finds its own loop running and may leave the
        // channel untouched, yet it must still be entered in the journal.
        EXPECT_LE(touched.size(), 1u) << "cue " << i;
        EXPECT_EQ(sm().takeCallJournal().size(), 1u) << "cue " << i;
        // Back to a known state for the next cue.
        sm().play(SoundCue::MusicResume);
    }
}
