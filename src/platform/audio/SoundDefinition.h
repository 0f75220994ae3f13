#pragma once
// Sound definitions: the parsed form of assets/sounds/*.snd (the text format is
// described in assets/sounds/README.md). Parsing is separate from rendering so a
// bad file can be reported line by line without touching any audio code.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::synth {

// Hard bounds on everything read from a file: a typo must never turn into a
// minute-long render or a huge allocation at start-up.
namespace limits {
inline constexpr double maxClipSeconds = 60.0;
// Seconds of all the clip's sounds added up (a chord of four counts four times):
// bounds the render time even when long voices repeat or wrap around a short loop.
inline constexpr double maxSoundingSeconds = 1200.0;
inline constexpr int maxVoicesPerClip = 64;
inline constexpr int maxTracksPerClip = 12;
inline constexpr int maxTokensPerClip = 8192;   // notes, rests and pattern uses together
inline constexpr int maxPatternDepth = 4;
inline constexpr int maxRepeat = 64;
inline constexpr int maxContourPoints = 32;
inline constexpr int maxFormants = 3;
inline constexpr double minFreq = 20.0;
inline constexpr double maxFreq = 16000.0;
inline constexpr std::size_t maxFileBytes = 256 * 1024;
}  // namespace limits

// A value that may change over a voice's life: (seconds since voice start, value)
// points, held constant before the first and after the last point.
struct Contour {
    struct Point {
        double time = 0.0;
        double value = 0.0;
    };
    std::vector<Point> points;
    bool logarithmic = false;  // frequencies glide evenly in pitch, not in Hz

    bool empty() const { return points.empty(); }
    bool constant() const { return points.size() <= 1; }
    double at(double t) const;
    static Contour constantValue(double v, bool logarithmic = false);
};

enum class Wave { Sine, Square, Triangle, Saw, Noise, Crackle };

// One sounding event (or the instrument a track plays its notes with).
struct VoiceDef {
    Wave wave = Wave::Sine;
    double at = 0.0;          // start, seconds from clip start
    double dur = 0.1;         // held time before the release begins
    Contour freq = Contour::constantValue(440.0, true);
    Contour bend;             // semitones added to freq (track notes bend around their pitch)
    double attack = 0.005;
    double decay = 0.0;
    double sustain = 1.0;     // level 0..1 reached after the decay
    double release = 0.02;
    double gainDb = 0.0;
    double duty = 0.5;        // square wave high fraction
    double vibratoRate = 0.0, vibratoDepth = 0.0, vibratoDelay = 0.0;  // Hz, semitones, s
    double tremoloRate = 0.0, tremoloDepth = 0.0;                      // Hz, 0..1
    Contour lowpass;          // Hz, empty = off
    Contour highpass;         // Hz, empty = off
    double q = 0.707;         // resonance of both filters
    std::vector<Contour> formants;  // parallel band filters (vowel shaping), Hz
    double formantQ = 6.0;
    double density = 2000.0;  // crackle impulses per second
    uint32_t seed = 1;        // noise and crackle are reproducible
    int repeat = 1;           // the voice sounds `repeat` times ...
    double every = 0.0;       // ... `every` seconds apart
    double gate = 0.9;        // track notes: held fraction of the note's length

    double end() const { return at + (repeat - 1) * every + dur + release; }
};

// A note of a tune, already expanded from patterns: beats from the tune start.
struct NoteEvent {
    double beat = 0.0;
    double beats = 1.0;
    double freq = 0.0;        // 0 = the instrument's own freq (untuned hits)
    double velocity = 1.0;
};

struct TrackDef {
    VoiceDef instrument;
    std::vector<NoteEvent> notes;
    double lengthBeats = 0.0;  // where this track's note list ends
};

struct ClipDef {
    std::string name;
    std::string origin;        // "file.snd:line" of the clip line, for messages
    bool loop = false;
    double length = 0.0;       // seconds; 0 = derived from the content
    double peakDb = -1.0;
    double tempo = 120.0;
    double echoDelay = 0.0, echoFeedback = 0.0, echoMix = 0.0;
    std::vector<VoiceDef> voices;
    std::vector<TrackDef> tracks;

    // Seconds of the content: the fixed length, else the last voice or note end.
    double contentSeconds() const;
    // Every voice repeat and every note, held time plus release, added up.
    double soundingSeconds() const;
};

struct ParseResult {
    std::vector<ClipDef> clips;           // clips that parsed cleanly
    std::vector<std::string> errors;      // "file:line: message", one per rejected clip or line
    std::vector<std::string> rejected;    // names of clips dropped because of an error
};

// Parses one definition file's text. Never throws; a clip with any error is left
// out of `clips`, named in `rejected`, and the reason goes to `errors`.
ParseResult parseSoundText(std::string_view text, const std::string& fileName);

// Frequency of a note name such as "A4", "C#5" or "Eb3" (A4 = 440 Hz); 0 if not a note.
double noteFrequency(std::string_view name);

}  // namespace plat::synth
