// The synthesiser: every clip the sound manager plays renders cleanly, the
// sequencer and loops put sound where the definition says, and bad definition
// files are refused with a message instead of crashing or making noise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/Synth.h"
#include "platform/audio/SynthRender.h"

namespace {

namespace fs = std::filesystem;
using plat::synth::ClipDef;
using plat::synth::parseSoundText;

// The environment variable wins over the folder compiled into the test. A variable that is set but
// empty counts as unset, so it can't turn into a relative path.
std::string gameAssets() {
    if (const char* env = std::getenv("CATCOUNTER_ASSETS"); env && *env) return env;
    return CATCOUNTER_ASSETS_DIR;
}

constexpr double fullScale = 32767.0;
// -1 dB as an amplitude: 10^(-0.05) is about 0.891, so the limit is roughly 29204 out of 32767.
const double minus1dB = std::pow(10.0, -1.0 / 20.0) * fullScale;

// Largest absolute sample in [from, to). The default end is clamped to the clip's size, and an
// empty range gives 0. Samples are widened to int before abs, so -32768 counts as 32768 instead of
// overflowing 16 bits.
int peakOf(const std::vector<int16_t>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    int peak = 0;
    to = std::min(to, s.size());
    for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
}

// Loudness of a time window as a fraction of full scale: a full-scale sine reads about 0.707,
// silence 0. Times become sample indexes at 44100 Hz, so this fits only clips of that rate. The
// end is clamped to the clip, and a window with no samples in it reads 0.
double rmsOf(const std::vector<int16_t>& s, double fromSec, double toSec) {
    const auto from = static_cast<std::size_t>(fromSec * 44100);
    const auto to = std::min(s.size(), static_cast<std::size_t>(toSec * 44100));
    if (to <= from) return 0.0;
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from)) / fullScale;
}

// Fundamental of a window by normalised autocorrelation over 250..2000 Hz: the
// shortest lag whose correlation is a peak close to the best one (longer lags
// repeat the same period and would read as an octave too low).
double pitchAt(const std::vector<int16_t>& s, double centreSec) {
    const int n = 2048;
    // Lags are whole samples, 22 to 176. The search loop below starts one above minLag so that
    // both neighbours of a candidate have been computed.
    const int minLag = 44100 / 2000, maxLag = 44100 / 250;
    const long start = static_cast<long>(centreSec * 44100) - n / 2;
    // The window and its most shifted copy must both lie inside the clip, otherwise the answer is
    // 0. The centre can therefore be no earlier than 1024 samples (about 23 ms), and about 27 ms
    // of sound must follow it.
    if (start < 0 || start + n + maxLag + 1 > static_cast<long>(s.size())) return 0.0;
    // Two more entries than maxLag, because the peak test reads r[lag + 1] when lag is maxLag
    // itself.
    std::vector<double> r(maxLag + 2, 0.0);
    for (int lag = minLag; lag <= maxLag + 1; ++lag) {
        double c = 0.0, e0 = 0.0, e1 = 0.0;
        for (int i = 0; i < n; ++i) {
            const double a = s[start + i], b = s[start + i + lag];
            c += a * b;
            e0 += a * a;
            e1 += b * b;
        }
        // Dividing by both windows' energies keeps the value between -1 and 1, so a clip that
        // fades or swells doesn't favour one lag over another. A silent window has zero energy and
        // must not be divided by.
        r[lag] = e0 > 0 && e1 > 0 ? c / std::sqrt(e0 * e1) : 0.0;
    }
    const double best = *std::max_element(r.begin() + minLag, r.end());
    for (int lag = minLag + 1; lag <= maxLag; ++lag) {
        // An 880 Hz tone repeats every 50.1 samples, so lags 50, 100 and 150 all correlate well.
        // The first one within 90 % of the best is taken: 44100 / 50 gives 882 Hz, where lag 100
        // would have read 441. Whole-sample lags make the result slightly coarse, so callers
        // compare ratios.
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            return 44100.0 / lag;
        }
    }
    return 0.0;
}

// Parses a text that should hold exactly one clip. The helper returns a value, so it can't use
// ASSERT; on failure it records the first parser message and hands back an empty definition, and
// the calling test carries on with that.
ClipDef parseOne(const std::string& text) {
    const auto r = parseSoundText(text, "t.snd");
    EXPECT_EQ(r.clips.size(), 1u) << (r.errors.empty() ? "" : r.errors.front());
    return r.clips.empty() ? ClipDef{} : r.clips.front();
}

// ------------------------------------------------------------ the game's clips

struct GameClip {
    const char* name;
    // Inclusive bounds in seconds, kept wide so that a sound can be retuned without touching the
    // test.
    double minSec, maxSec;
    bool loop;
};

// Every clip the sound manager names, with the length a player would expect.
const GameClip gameClips[] = {
    {"Idle", 20.0, 40.0, true},          {"Cat_Hudle", 8.0, 16.0, true},
    {"can_drag", 0.5, 3.0, true},        {"can_slide", 0.5, 3.0, true},
    {"but_click", 0.01, 0.2, false},     {"get_coin", 0.1, 1.0, false},
    {"can_open", 0.3, 1.5, false},       {"can_fail", 0.1, 1.0, false},
    {"store_can_open", 0.3, 3.0, false}, {"can_touch", 0.03, 0.5, false},
    {"store_upgrade", 0.5, 4.0, false},  {"cat_gameover", 1.0, 5.0, false},
    {"cat_toy", 0.2, 1.5, false},        {"can_gauge00", 0.03, 0.5, false},
    {"can_gauge01", 0.03, 0.5, false},   {"can_gauge02", 0.03, 0.5, false},
    {"can_touch2", 0.03, 0.5, false},    {"cat_voice1", 0.15, 1.5, false},
    {"cat_voice2", 0.15, 1.5, false},    {"cat_voice3", 0.15, 1.5, false},
    {"Cat_Angry", 0.3, 2.0, false},      {"Cat_Meow00", 0.3, 1.5, false},
    {"Cat_Meow01", 0.2, 1.5, false},     {"Cat_Meow02", 0.3, 1.5, false},
    {"Cat_Sad", 0.5, 2.0, false},
};

// Carries one table row per test, so a broken clip fails under its own name and the others still
// run.
class GameClipTest : public ::testing::TestWithParam<GameClip> {};

TEST_P(GameClipTest, RendersWithinBoundsWithoutClippingOrClicks) {
    const GameClip& c = GetParam();
    const plat::SynthClip clip = plat::synthesize(gameAssets(), c.name);
    // Must stop here when empty: front() and back() below are undefined on an empty vector.
    ASSERT_FALSE(clip.samples.empty()) << c.name << " is missing or broken";
    EXPECT_EQ(clip.sampleRate, 44100);
    const double seconds = static_cast<double>(clip.samples.size()) / clip.sampleRate;
    EXPECT_GE(seconds, c.minSec);
    EXPECT_LE(seconds, c.maxSec);

    const int peak = peakOf(clip.samples);
    EXPECT_LE(peak, std::lround(minus1dB)) << "louder than -1 dBFS";
    // A quarter of full scale, so the peak has to reach at least 8192.
    EXPECT_GE(peak, fullScale / 4) << "too quiet to hear";

    // Both ends near zero: starting or cutting the clip never clicks, and for a
    // loop the last sample flows into the first without a step.
    const int nearZero = static_cast<int>(0.02 * fullScale);
    EXPECT_LE(std::abs(clip.samples.front()), nearZero);
    EXPECT_LE(std::abs(clip.samples.back()), nearZero);
    if (c.loop) {
        // Two ends that each pass the check above may still lie on opposite sides of zero, for
        // example 600 and -600. That is a step of 1200 at the seam, so a loop's difference is held
        // to the same 655.
        EXPECT_LE(std::abs(clip.samples.back() - clip.samples.front()), nearZero);
    }
}

// The clip's name becomes the test's name. GoogleTest accepts only letters, digits and underscores
// there and wants each name once, so new rows must keep to that.
INSTANTIATE_TEST_SUITE_P(EveryNamedClip, GameClipTest, ::testing::ValuesIn(gameClips),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(GameSounds, EveryNamedClipIsListedAndLoopsAreMarked) {
    const auto names = plat::synthClipNames(gameAssets());
    const auto lib = plat::synth::loadLibrary(gameAssets());
    // front() is evaluated only when the check fails, which is exactly when there is an error to
    // show.
    EXPECT_TRUE(lib.errors.empty()) << lib.errors.front();
    for (const GameClip& c : gameClips) {
        EXPECT_NE(std::find(names.begin(), names.end(), c.name), names.end()) << c.name;
        const ClipDef* def = lib.find(c.name);
        // Stops the test before def is dereferenced on the next line.
        ASSERT_NE(def, nullptr) << c.name;
        EXPECT_EQ(def->loop, c.loop) << c.name;
    }
}

// Compares sample for sample with no tolerance, so noise that isn't seeded the same way, or state
// carried from one call to the next, would show up.
TEST(GameSounds, RenderingIsReproducible) {
    for (const char* name : {"can_open", "Cat_Angry", "can_drag"}) {
        EXPECT_EQ(plat::synthesize(gameAssets(), name).samples,
                  plat::synthesize(gameAssets(), name).samples)
            << name;
    }
}

TEST(GameSounds, ThreeDifferentMeows) {
    const auto a = plat::synthesize(gameAssets(), "Cat_Meow00").samples;
    const auto b = plat::synthesize(gameAssets(), "Cat_Meow01").samples;
    const auto c = plat::synthesize(gameAssets(), "Cat_Meow02").samples;
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    // The third pair needs its own check: a differing from b and b from c doesn't stop a and c
    // from being equal.
    EXPECT_NE(a, c);
}

TEST(GameSounds, MiaowRisesThenFalls) {
    const auto s = plat::synthesize(gameAssets(), "Cat_Meow00").samples;
    // Three points along the clip. The last window, with its longest lag, ends near 0.65 s, so a
    // shorter clip would make pitchAt return 0 there.
    const double start = pitchAt(s, 0.05), middle = pitchAt(s, 0.28), end = pitchAt(s, 0.62);
    // A factor of 1.15 is about 2.4 semitones, well above the error of whole-sample lags.
    EXPECT_GT(middle, start * 1.15) << start << " -> " << middle;
    EXPECT_LT(end, middle / 1.15) << middle << " -> " << end;
}

TEST(GameSounds, QuestioningMeowRisesAtTheEnd) {
    const auto s = plat::synthesize(gameAssets(), "Cat_Meow02").samples;
    EXPECT_GT(pitchAt(s, 0.55), pitchAt(s, 0.3) * 1.15);
}

TEST(GameSounds, GaugeTapsRiseInPitch) {
    // Starting from 0 makes the first round demand a measurable pitch. pitchAt gives 0 for a clip
    // shorter than about 57 ms, which then fails here; the later rounds each demand a rise of 10
    // %, around 1.7 semitones.
    double last = 0.0;
    for (const char* name : {"can_gauge00", "can_gauge01", "can_gauge02"}) {
        const auto s = plat::synthesize(gameAssets(), name).samples;
        const double p = pitchAt(s, 0.03);
        EXPECT_GT(p, last * 1.1) << name;
        last = p;
    }
}

TEST(GameSounds, UnknownClipIsEmpty) {
    EXPECT_TRUE(plat::synthesize(gameAssets(), "no_such_clip").samples.empty());
    EXPECT_TRUE(plat::synthesize(gameAssets(), "").samples.empty());
}

// ------------------------------------------------------------ renderer

TEST(SynthRender, TrackNotesSoundOnTheirBeats) {
    // At tempo 60 a beat is a second, and gate=0.5 holds each note for half its length. A4 sounds
    // from 0 to 0.5 s, beat 1 is a rest, and the A4+E5 chord starts at 2 s.
    const ClipDef clip = parseOne(
        "clip t\ntempo 60\ntrack wave=sine attack=0.001 release=0.01 gate=0.5\n"
        "notes A4:1 r:1 A4+E5:1\n");
    const auto s = plat::synth::renderClip(clip);
    EXPECT_NEAR(static_cast<double>(s.size()) / 44100.0, 2.51, 0.01);  // last note: beat 2 + 0.5 held + release
    EXPECT_GT(rmsOf(s, 0.05, 0.45), 0.1);
    // Covers the gap after the first note's gate closes as well as the whole rest. The windows
    // stay 50 ms or more away from note edges so that attack and release don't blur the result.
    EXPECT_LT(rmsOf(s, 0.6, 1.95), 0.001);
    EXPECT_GT(rmsOf(s, 2.05, 2.45), 0.1);
}

TEST(SynthRender, PatternsTransposeBySemitones) {
    // Twelve semitones double or halve the frequency, so one A4 pattern gives 440, 880 and 220 Hz.
    // Each use lasts one beat, which puts the third note at beat 2.
    const ClipDef clip = parseOne(
        "clip t\ntempo 60\npattern p A4:1\ntrack wave=sine\nnotes @p @p+12 @p-12\n");
    ASSERT_EQ(clip.tracks.size(), 1u);
    const auto& notes = clip.tracks[0].notes;
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_NEAR(notes[0].freq, 440.0, 0.01);
    EXPECT_NEAR(notes[1].freq, 880.0, 0.01);
    EXPECT_NEAR(notes[2].freq, 220.0, 0.01);
    EXPECT_DOUBLE_EQ(notes[2].beat, 2.0);
}

TEST(SynthRender, LoopWrapsALateSoundToTheStart) {
    // The voice runs from 0.8 s to 1.15 s plus 0.01 s of release, past a loop of 1 s. The surplus
    // lands on 0 to 0.16 s, and the stretch from there to 0.8 s must stay silent.
    const ClipDef clip = parseOne(
        "clip t\nloop\nlength 1\nvoice wave=sine at=0.8 dur=0.35 attack=0.01 release=0.01\n");
    const auto s = plat::synth::renderClip(clip);
    // The loop's length is exact: the tail is folded in and adds no samples.
    ASSERT_EQ(s.size(), 44100u);
    EXPECT_GT(rmsOf(s, 0.0, 0.12), 0.1) << "the tail past the end must wrap to the start";
    EXPECT_LT(rmsOf(s, 0.2, 0.75), 0.001);
}

TEST(SynthRender, OneShotLastsUntilTheLastReleaseEnds) {
    const ClipDef clip = parseOne("clip t\nvoice at=1 dur=0.5 release=0.5\n");
    // 1 s of delay, 0.5 s held and 0.5 s of release make exactly 2 s.
    EXPECT_EQ(plat::synth::renderClip(clip).size(), 2u * 44100u);
}

TEST(SynthRender, PeakFollowsThePeakLine) {
    // Two different waves, one of them with gain=12, so the mix's own level is far from the
    // target. The final peak must still come out at -6 dB, about 16422.
    const ClipDef clip = parseOne("clip t\npeak -6\nvoice dur=0.2 gain=12\nvoice wave=saw dur=0.2\n");
    const auto s = plat::synth::renderClip(clip);
    EXPECT_NEAR(20.0 * std::log10(peakOf(s) / fullScale), -6.0, 0.05);
}

TEST(SynthRender, NoteNames) {
    struct Case {
        const char* name;
        // 0.0 is the answer for a name that isn't a note: a letter outside A to G, a lower-case
        // letter, a missing octave or one with two digits. C#5 and Db5 are one pitch under two
        // spellings.
        double hz;
    } const cases[] = {{"A4", 440.0}, {"A3", 220.0}, {"C4", 261.626}, {"C#5", 554.365},
                       {"Db5", 554.365}, {"Bb2", 116.541}, {"H4", 0.0}, {"A", 0.0},
                       {"A44", 0.0}, {"a4", 0.0}, {"A#", 0.0}};
    for (const Case& c : cases) EXPECT_NEAR(plat::synth::noteFrequency(c.name), c.hz, 0.01) << c.name;
}

// ------------------------------------------------------------ parser

struct BadDefinition {
    const char* what;
    // A std::string and not a literal, because some rows are built with repeatLines.
    std::string text;
    const char* messagePart;  // the error must say what is wrong
};

std::string repeatLines(const std::string& line, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += line;
    return out;
}

// The limit rows go past a bound by arithmetic worth keeping when one changes. Voices: 65 against
// 64. Tracks: 13 against 12. Contour: 41 points against 32. Render time: 64 repeats of 30 s are
// 1920 s against 1200. Patterns: each level multiplies by ten, so @d expands to 10000 notes
// against 8192, from a text of a few lines. The bad clip has to begin on the first line of its
// text, since the test expects that line in the message.
const BadDefinition badDefinitions[] = {
    {"unknown command", "clip x\nvoise dur=1\n", "unknown command 'voise'"},
    {"unknown wave", "clip x\nvoice wave=sinus\n", "unknown wave 'sinus'"},
    {"unknown key", "clip x\nvoice colour=red\n", "unknown key 'colour'"},
    {"track key on a voice", "clip x\nvoice gate=0.5\n", "unknown key 'gate'"},
    {"not a number", "clip x\nvoice freq=abc\n", "not a number"},
    {"not a finite number", "clip x\nvoice gain=nan\n", "not a number"},
    {"missing value", "clip x\nvoice gain=\n", "key=value"},
    {"frequency out of range", "clip x\nvoice freq=99999\n", "outside"},
    {"negative duration", "clip x\nvoice dur=-1\n", "outside"},
    {"contour going backwards", "clip x\nvoice freq=0.5:400,0.2:800\n", "backwards"},
    {"contour value without time", "clip x\nvoice freq=400,800\n", "time:value"},
    {"too many contour points",
     "clip x\nvoice freq=0:400" + repeatLines(",1:400", 40) + "\n", "more than 32 points"},
    {"too long", "clip x\nlength 120\nvoice dur=0.1\n", "outside"},
    {"content longer than a minute", "clip x\nvoice at=59 dur=5\n", "longer than"},
    {"repeat out of bounds", "clip x\nvoice repeat=1000\n", "outside"},
    {"long voices repeated around a short loop",
     "clip x\nloop\nlength 1\nvoice dur=30 repeat=64 every=0.01\n", "more than 1200 s to render"},
    {"too many voices", "clip x\n" + repeatLines("voice dur=0.1\n", 65), "more than 64 voices"},
    {"too many tracks", "clip x\n" + repeatLines("track\nnotes C4\n", 13), "more than 12 tracks"},
    {"too many formants", "clip x\nvoice formant=500 formant=900 formant=2000 formant=3000\n",
     "at most 3"},
    {"bad vibrato", "clip x\nvoice vibrato=5\n", "rate:depth"},
    {"peak above -1 dB", "clip x\npeak 0\nvoice\n", "outside"},
    {"tempo zero", "clip x\ntempo 0\nvoice\n", "outside"},
    {"echo missing values", "clip x\necho 0.3\nvoice\n", "takes 3 values"},
    {"notes before a track", "clip x\nnotes C4\n", "before any 'track'"},
    {"bad note name", "clip x\ntrack\nnotes H4\n", "bad note name 'H4'"},
    {"bad note length", "clip x\ntrack\nnotes C4:0\n", "outside"},
    {"unknown pattern", "clip x\ntrack\nnotes @nope\n", "unknown pattern 'nope'"},
    {"pattern using itself", "clip x\npattern p C4 @p\ntrack\nnotes @p\n", "nest deeper"},
    {"patterns expanding past the note limit",
     "clip x\npattern a C4 C4 C4 C4 C4 C4 C4 C4 C4 C4\npattern b @a @a @a @a @a @a @a @a @a @a\n"
     "pattern c @b @b @b @b @b @b @b @b @b @b\npattern d @c @c @c @c @c @c @c @c @c @c\n"
     "track\nnotes @d\n",
     "more than 8192 notes"},
    {"transposed out of range", "clip x\npattern p C8\ntrack\nnotes @p+30\n", "out of range"},
    {"loop without length or tune", "clip x\nloop\nvoice\n", "no sound"},
    {"clip without sound", "clip x\ntempo 90\n", "no sound"},
    {"clip without name", "clip\nvoice\n", "needs one name"},
    {"clip with a bad name", "clip ../../etc\nvoice\n", "needs one name"},
};

class BadDefinitionTest : public ::testing::TestWithParam<BadDefinition> {};

TEST_P(BadDefinitionTest, IsRejectedWithAMessage) {
    const BadDefinition& c = GetParam();
    // A good clip after the bad one must survive: one typo silences one sound.
    const auto r = parseSoundText(c.text + "\nclip fine\nvoice dur=0.1\n", "bad.snd");
    // Exactly one clip: the bad one is dropped whole, not kept in part.
    ASSERT_EQ(r.clips.size(), 1u) << c.what;
    EXPECT_EQ(r.clips[0].name, "fine");
    ASSERT_FALSE(r.errors.empty()) << c.what;
    EXPECT_NE(r.errors[0].find(c.messagePart), std::string::npos) << c.what << ": " << r.errors[0];
    EXPECT_EQ(r.errors[0].rfind("bad.snd:1: ", 0), 0u) << r.errors[0];
}

// No name generator here: the descriptions contain spaces, which test names can't, so rows are
// numbered and c.what identifies them in failures.
INSTANTIATE_TEST_SUITE_P(Table, BadDefinitionTest, ::testing::ValuesIn(badDefinitions));

TEST(SoundParser, CommentsBlankLinesAndWindowsLineEndsAreFine) {
    const auto r = parseSoundText(
        "# a file\r\n\r\nclip a   # trailing comment\r\n  voice wave=noise\tdur=0.2 seed=9\r\n", "ok.snd");
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    ASSERT_EQ(r.clips.size(), 1u);
    // The seed is the last value before a Windows line end, so reading 9 shows that the carriage
    // return didn't become part of it.
    EXPECT_EQ(r.clips[0].voices[0].seed, 9u);
}

TEST(SoundParser, LinesOutsideAClipAreReported) {
    // The stray voice costs one error and nothing else; the clip that follows is still read.
    const auto r = parseSoundText("voice dur=1\nclip a\nvoice\n", "f.snd");
    EXPECT_EQ(r.clips.size(), 1u);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("f.snd:1"), std::string::npos);
}

TEST(SoundParser, GarbageNeverCrashes) {
    std::string junk;
    // A fixed start value gives the same junk on every run, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition.
    uint32_t x = 12345;
    for (int i = 0; i < 20000; ++i) {
        x = x * 1103515245u + 12345u;
        junk += static_cast<char>((x >> 16) & 0xff);
        // Opens a new clip every 97 bytes, 207 times in all, so that junk also reaches the value
        // parser instead of being turned away as lines outside a clip.
        if (i % 97 == 0) junk += "\nclip z\nvoice freq=";
    }
    const auto r = parseSoundText(junk, "junk.snd");
    // Junk may happen to form a valid clip; rendering it must then end within a bounded length.
    for (const ClipDef& c : r.clips) EXPECT_LE(plat::synth::renderClip(c).size(), 64u * 44100u);
}

TEST(SoundParser, OversizedFileIsRefused) {
    // The padding is one long comment and the clip before it is valid, so size is the only ground
    // for refusal.
    const std::string big = "clip a\nvoice\n" + std::string(300 * 1024, '#');
    const auto r = parseSoundText(big, "big.snd");
    EXPECT_TRUE(r.clips.empty());
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("larger than"), std::string::npos);
}

// ------------------------------------------------------------ files on disk

class SoundFolder : public ::testing::Test {
protected:
    // The test's name is part of the folder's, so tests of this fixture don't share files.
    // Clearing first removes what an aborted run may have left; a folder that isn't there is no
    // error.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("catcounter-synth-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "sounds");
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Binary mode keeps the line ends as given on every platform. The stream is a temporary, so
    // the file is flushed and closed before the next statement reads it.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / "sounds" / name, std::ios::binary) << text;
    }
    // The root that the synthesiser takes as its assets folder, not the sounds folder inside it.
    std::string assets() const { return dir_.string(); }

    fs::path dir_;
};

TEST_F(SoundFolder, BrokenClipIsSilentAndTheOthersStillPlay) {
    write("a.snd", "clip good\nvoice dur=0.1\nclip broken\nvoice wave=??\n");
    EXPECT_FALSE(plat::synthesize(assets(), "good").samples.empty());
    EXPECT_TRUE(plat::synthesize(assets(), "broken").samples.empty());
    EXPECT_EQ(plat::synthClipNames(assets()), std::vector<std::string>{"good"});
    const auto lib = plat::synth::loadLibrary(assets());
    // A rejected name is remembered apart from the listed ones, so a clip that is broken can be
    // told from one that never existed.
    EXPECT_EQ(lib.rejected, std::vector<std::string>{"broken"});
}

TEST_F(SoundFolder, FirstDefinitionOfANameWins) {
    write("a.snd", "clip dup\nvoice dur=0.1\n");
    write("b.snd", "clip dup\nvoice dur=0.5\nclip other\nvoice\n");
    write("notes.txt", "clip ignored\nvoice\n");
    // The expectations need a.snd to be read before b.snd; a directory listing promises no order
    // by itself. The .txt file must not count as a sound file.
    const auto lib = plat::synth::loadLibrary(assets());
    EXPECT_EQ(plat::synthClipNames(assets()), (std::vector<std::string>{"dup", "other"}));
    ASSERT_EQ(lib.errors.size(), 1u);
    EXPECT_NE(lib.errors[0].find("already defined at a.snd:1"), std::string::npos) << lib.errors[0];
    // About 0.12 s can only be the 0.1 s voice of a.snd; the 0.5 s one of b.snd would be far
    // outside the tolerance.
    EXPECT_NEAR(static_cast<double>(plat::synthesize(assets(), "dup").samples.size()) / 44100.0, 0.12, 0.005);
}

TEST_F(SoundFolder, MissingFolderGivesNothing) {
    const std::string nowhere = (dir_ / "does-not-exist").string();
    EXPECT_TRUE(plat::synthClipNames(nowhere).empty());
    EXPECT_TRUE(plat::synthesize(nowhere, "Idle").samples.empty());
    // Listing and rendering just come back empty, so loadLibrary's errors are where a wrong path
    // shows.
    EXPECT_FALSE(plat::synth::loadLibrary(nowhere).errors.empty());
}

}  // namespace
