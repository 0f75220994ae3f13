/*
 * Turns the text of a sound file into clip definitions and supplies the arithmetic the parser and
 * other callers need: contour values, note frequencies and clip durations. parseSoundText walks
 * the lines and keeps one ClipBuilder open at a time; clipLine fills it, and a new 'clip' line or
 * the end of the text closes it through finishClip. Notes and patterns stay as plain words until
 * then, because only finishClip expands them into timed notes and checks the limits that depend on
 * the whole clip. Helpers report bad input by throwing ParseError, which is caught per clip, so
 * one bad clip lands in the errors and rejected lists while the others still load.
 */
#include "platform/audio/SoundDefinition.h"

#include "platform/Portability.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <map>
#include <optional>

namespace plat::synth {

// ---------------------------------------------------------------- contours

double Contour::at(double t) const {
    // A contour without points reads as 0. Outside the points the nearest end value holds, so the
    // loop below only sees times strictly between the first and the last.
    if (points.empty()) return 0.0;
    if (t <= points.front().time) return points.front().value;
    if (t >= points.back().time) return points.back().value;
    // Few points (bounded), so a linear scan beats anything clever.
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point& b = points[i];
        // The first point at or after t ends the segment. Two points at the same time make a jump:
        // with 0:1, 1:2, 1:5, 2:5 the value at exactly 1 is 2, and just after it is 5.
        if (t > b.time) continue;
        const Point& a = points[i - 1];
        const double span = b.time - a.time;
        // Where times are in order, t lies after a.time and so span is positive; the other branch
        // keeps unordered points from dividing by zero.
        const double f = span > 0.0 ? (t - a.time) / span : 1.0;
        // Interpolates by ratio, so equal times give equal musical intervals: halfway from 100 to
        // 400 is 200, where the linear form gives 250. Both values must be non-zero and of the
        // same sign, so every contour parsed as logarithmic needs a lower bound above zero.
        if (logarithmic) return a.value * std::pow(b.value / a.value, f);
        return a.value + (b.value - a.value) * f;
    }
    return points.back().value;
}

// One point is enough for a constant, since at() holds the end values on both sides.
Contour Contour::constantValue(double v, bool logarithmic) {
    Contour c;
    c.points.push_back({0.0, v});
    c.logarithmic = logarithmic;
    return c;
}

// How long the clip lasts, in seconds. An explicit length wins over everything else. Otherwise the
// division needs a non-zero tempo; the 'tempo' command accepts 20 to 400.
double ClipDef::contentSeconds() const {
    if (length > 0.0) return length;
    const double secondsPerBeat = 60.0 / tempo;
    double end = 0.0;
    if (loop) {
        // A loop lasts as long as its longest track counted in whole beats, trailing rests
        // included, so that the repeat falls on the beat. Release tails and voices do not count,
        // so a looping clip that has only voices must state its length.
        for (const TrackDef& t : tracks) end = std::max(end, t.lengthBeats * secondsPerBeat);
        return end;
    }
    for (const VoiceDef& v : voices) end = std::max(end, v.end());
    for (const TrackDef& t : tracks) {
        for (const NoteEvent& n : t.notes) {
            // The gate scales the held part of a note, then the release rings on in seconds,
            // independent of tempo. At tempo 120, a note on beat 3 lasting 1 beat with gate 0.9
            // and release 0.2 ends at (3 + 0.9) * 0.5 + 0.2 = 2.15 s.
            const double noteEnd =
                (n.beat + n.beats * t.instrument.gate) * secondsPerBeat + t.instrument.release;
            end = std::max(end, noteEnd);
        }
    }
    return end;
}

// Adds up the sound of every note and voice repeat, overlapping or not, as a measure of rendering
// work rather than of duration. A voice with repeat 4, dur 0.5 and release 0.1 counts 2.4 s even
// if its repeats overlap. An explicit length does not lower the sum.
double ClipDef::soundingSeconds() const {
    double total = 0.0;
    for (const VoiceDef& v : voices) total += v.repeat * (v.dur + v.release);
    const double secondsPerBeat = 60.0 / tempo;
    for (const TrackDef& t : tracks) {
        for (const NoteEvent& n : t.notes) {
            total += n.beats * secondsPerBeat * t.instrument.gate + t.instrument.release;
        }
    }
    return total;
}

// ---------------------------------------------------------------- notes

double noteFrequency(std::string_view name) {
    // Returns 0 for anything that is not a note name, which callers must test for. Letters are
    // upper case only; a lower-case 'b' in second place is a flat.
    if (name.size() < 2) return 0.0;
    // Semitones above C in the same octave, indexed from 'A'. Octave numbers change at C, which is
    // why A and B have the largest values.
    static constexpr int semitoneOf[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return 0.0;
    int semitone = semitoneOf[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') { ++semitone; ++i; }
    else if (name[i] == 'b') { --semitone; ++i; }
    // Exactly one octave digit must remain. The length test comes first, so a name that ends after
    // its accidental is refused before name[i] is read.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return 0.0;
    const int octave = name[i] - '0';
    // A4 gives (4 + 1) * 12 + 9 = 69, the reference note at 440 Hz. A flat may step below the
    // octave: Cb4 gives 59, the same as B3.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

namespace {

// ---------------------------------------------------------------- helpers

struct ParseError {
    // Carries a message without file or clip name; the handlers in finishClip and parseSoundText
    // add the place. It never leaves parseSoundText.
    std::string message;
};

// Splits at runs of blanks and never yields an empty word, so later code may read the first
// character of a token unchecked. The words are views into the line and live only as long as its
// text.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Unlike splitWords, this keeps empty parts: "C4::0.5" gives three, the middle one empty. The
// result has at least one part even for empty text, so callers may read the first without a check.
std::vector<std::string_view> splitOn(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos
                                                                     : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// Reads a number that must fill the whole text and lie within lo..hi, both included. Empty text,
// trailing characters, infinities and NaN are refused; `what` names the value in the message.
double number(std::string_view text, const char* what, double lo, double hi) {
    double v = 0.0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (!text.empty() && *first == '+') ++first;  // from_chars takes no leading '+'
    const auto [ptr, ec] = plat::fromChars(first, last, v);
    if (ec != std::errc() || ptr != last || !std::isfinite(v)) {
        throw ParseError{std::string(what) + ": '" + std::string(text) + "' is not a number"};
    }
    if (v < lo || v > hi) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s: %g is outside %g..%g", what, v, lo, hi);
        throw ParseError{buf};
    }
    return v;
}

// Takes no leading '+', unlike number(). The bounds must fit an int, because the range check is
// what makes the final cast lossless.
int integer(std::string_view text, const char* what, long long lo, long long hi) {
    long long v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        throw ParseError{std::string(what) + ": '" + std::string(text) + "' is not a whole number"};
    }
    if (v < lo || v > hi) {
        throw ParseError{std::string(what) + ": " + std::to_string(v) + " is outside " +
                         std::to_string(lo) + ".." + std::to_string(hi)};
    }
    return static_cast<int>(v);
}

// "440" or "0:600,0.12:900,0.5:500" (time:value pairs, times not decreasing).
Contour contour(std::string_view text, const char* what, double lo, double hi, bool logarithmic) {
    Contour c;
    c.logarithmic = logarithmic;
    // The limit is checked before any point is read, which keeps the linear scan in Contour::at
    // short.
    const auto parts = splitOn(text, ',');
    if (static_cast<int>(parts.size()) > limits::maxContourPoints) {
        throw ParseError{std::string(what) + ": more than " +
                         std::to_string(limits::maxContourPoints) + " points"};
    }
    for (std::string_view part : parts) {
        const std::size_t colon = part.find(':');
        Contour::Point p;
        if (colon == std::string_view::npos) {
            // A bare value is allowed only when it stands alone, as in "440"; in a list each part
            // needs its own time.
            if (parts.size() != 1) {
                throw ParseError{std::string(what) + ": '" + std::string(part) +
                                 "' needs the form time:value"};
            }
            p.value = number(part, what, lo, hi);
        } else {
            p.time = number(part.substr(0, colon), what, 0.0, limits::maxClipSeconds);
            p.value = number(part.substr(colon + 1), what, lo, hi);
        }
        // Equal times pass and make a jump; only a step backwards is refused, since Contour::at
        // relies on the order.
        if (!c.points.empty() && p.time < c.points.back().time) {
            throw ParseError{std::string(what) + ": times must not go backwards"};
        }
        c.points.push_back(p);
    }
    return c;
}

Wave wave(std::string_view text) {
    // Names match exactly, case included. The error text below repeats the list by hand, so a new
    // wave must be added in both places.
    static const std::pair<std::string_view, Wave> names[] = {
        {"sine", Wave::Sine},   {"square", Wave::Square}, {"triangle", Wave::Triangle},
        {"saw", Wave::Saw},     {"noise", Wave::Noise},   {"crackle", Wave::Crackle},
    };
    for (const auto& [name, w] : names) {
        if (name == text) return w;
    }
    throw ParseError{"unknown wave '" + std::string(text) +
                     "' (sine, square, triangle, saw, noise, crackle)"};
}

// "rate:depth" pairs for vibrato and tremolo, with an optional third field.
std::vector<double> pairOf(std::string_view text, const char* what, double rateMax,
                           double depthMax, bool allowThird) {
    // Returns two values, or three when the optional field is allowed and present; callers must
    // look at the size before reading the third.
    const auto parts = splitOn(text, ':');
    if (parts.size() < 2 || parts.size() > (allowThird ? 3u : 2u)) {
        throw ParseError{std::string(what) + ": expected rate:depth" +
                         (allowThird ? "[:delay]" : "")};
    }
    std::vector<double> out{number(parts[0], what, 0.0, rateMax),
                            number(parts[1], what, 0.0, depthMax)};
    if (parts.size() == 3) out.push_back(number(parts[2], what, 0.0, 10.0));
    return out;
}

void applyVoiceKey(VoiceDef& v, std::string_view key, std::string_view value, bool isTrack,
                   double& trackNoteLength) {
    // Applies one key to a voice or to a track's instrument. A key given twice keeps its last
    // value, except 'formant', which adds one more each time.
    const double maxT = limits::maxClipSeconds;
    if (key == "wave") v.wave = wave(value);
    else if (key == "at") v.at = number(value, "at", 0.0, maxT);
    else if (key == "dur") v.dur = number(value, "dur", 0.001, maxT);
    else if (key == "freq") v.freq = contour(value, "freq", limits::minFreq, limits::maxFreq, true);
    else if (key == "bend") v.bend = contour(value, "bend", -48.0, 48.0, false);
    else if (key == "attack") v.attack = number(value, "attack", 0.0, 10.0);
    else if (key == "decay") v.decay = number(value, "decay", 0.0, 10.0);
    else if (key == "sustain") v.sustain = number(value, "sustain", 0.0, 1.0);
    else if (key == "release") v.release = number(value, "release", 0.0, 10.0);
    else if (key == "gain") v.gainDb = number(value, "gain", -60.0, 12.0);
    else if (key == "duty") v.duty = number(value, "duty", 0.05, 0.95);
    else if (key == "vibrato") {
        const auto p = pairOf(value, "vibrato", 30.0, 12.0, true);
        v.vibratoRate = p[0];
        v.vibratoDepth = p[1];
        v.vibratoDelay = p.size() > 2 ? p[2] : 0.0;
    } else if (key == "tremolo") {
        const auto p = pairOf(value, "tremolo", 60.0, 1.0, false);
        v.tremoloRate = p[0];
        v.tremoloDepth = p[1];
    } else if (key == "lowpass") v.lowpass = contour(value, "lowpass", 20.0, limits::maxFreq, true);
    else if (key == "highpass") v.highpass = contour(value, "highpass", 20.0, limits::maxFreq, true);
    else if (key == "q") v.q = number(value, "q", 0.3, 30.0);
    else if (key == "formant") {
        // Checked before the push, because each 'formant' key appends a contour.
        if (static_cast<int>(v.formants.size()) >= limits::maxFormants) {
            throw ParseError{"formant: at most " + std::to_string(limits::maxFormants) +
                             " per voice"};
        }
        v.formants.push_back(contour(value, "formant", 100.0, 12000.0, true));
    } else if (key == "formantq") v.formantQ = number(value, "formantq", 0.5, 40.0);
    else if (key == "density") v.density = number(value, "density", 1.0, 20000.0);
    else if (key == "seed") v.seed = static_cast<uint32_t>(integer(value, "seed", 0, 2147483647));
    else if (key == "repeat") v.repeat = integer(value, "repeat", 1, limits::maxRepeat);
    else if (key == "every") v.every = number(value, "every", 0.0, 10.0);
    else if (isTrack && key == "gate") v.gate = number(value, "gate", 0.05, 1.5);
    else if (isTrack && key == "len") trackNoteLength = number(value, "len", 1.0 / 64, 64.0);
    else {
        // Also reached by 'gate' and 'len' on a plain voice, as their branches require isTrack;
        // hence the hint in the message.
        throw ParseError{"unknown key '" + std::string(key) + "'" +
                         (isTrack ? "" : " (gate and len belong to tracks)")};
    }
}

VoiceDef voiceFromWords(const std::vector<std::string_view>& words, bool isTrack,
                        double& trackNoteLength) {
    VoiceDef v;
    // Starts at 1 because the first word is the command itself, 'voice' or 'track'.
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::size_t eq = words[i].find('=');
        if (eq == std::string_view::npos || eq == 0 || eq + 1 == words[i].size()) {
            throw ParseError{"expected key=value, got '" + std::string(words[i]) + "'"};
        }
        applyVoiceKey(v, words[i].substr(0, eq), words[i].substr(eq + 1), isTrack,
                      trackNoteLength);
    }
    return v;
}

// ---------------------------------------------------------------- tunes

struct PendingTrack {
    // Collects a track while its clip is still being read. The tokens of all its 'notes' lines
    // gather here unexpanded, so they may use patterns that are defined further down.
    TrackDef track;
    // Beats for a note that gives no length of its own; set by the track's 'len' key.
    double noteLength = 1.0;
    std::vector<std::string> tokens;
};

struct ClipBuilder {
    ClipDef clip;
    int line = 0;
    // Patterns belong to one clip and are gone when the next begins. The transparent comparison
    // lets them be looked up by string_view without building a string.
    std::map<std::string, std::vector<std::string>, std::less<>> patterns;
    std::vector<PendingTrack> tracks;
    // Once set, the remaining lines of the clip are skipped and finishClip rejects it.
    std::optional<std::string> error;
};

void expandTokens(const ClipBuilder& b, const std::vector<std::string>& tokens, int transpose,
                  int depth, PendingTrack& out, double& beat, int& budget) {
    // Recursion stops here, so a pattern that refers to itself ends in an error instead of running
    // on without end.
    if (depth > limits::maxPatternDepth) {
        throw ParseError{"patterns nest deeper than " + std::to_string(limits::maxPatternDepth) +
                         " (a pattern may be using itself)"};
    }
    for (const std::string& token : tokens) {
        // Every token costs one, bar lines and pattern references included, and a chord costs one
        // however many notes it has. The budget is shared by all tracks and nested patterns of the
        // clip, which bounds the work when patterns multiply each other.
        if (--budget < 0) {
            throw ParseError{"more than " + std::to_string(limits::maxTokensPerClip) +
                             " notes after expanding patterns"};
        }
        if (token == "|") continue;  // bar line, for the reader
        if (token[0] == '@') {
            std::string_view ref = std::string_view(token).substr(1);
            int shift = 0;
            const std::size_t sign = ref.find_first_of("+-");
            if (sign != std::string_view::npos) {
                // integer() takes no '+', so that sign is skipped while '-' is passed on:
                // "@riff+5" shifts by 5 and "@riff-5" by -5 semitones.
                shift = integer(ref.substr(sign + (ref[sign] == '+' ? 1 : 0)), "transpose", -48, 48);
                ref = ref.substr(0, sign);
            }
            const auto it = b.patterns.find(ref);
            if (it == b.patterns.end()) {
                throw ParseError{"unknown pattern '" + std::string(ref) + "'"};
            }
            // Shifts add up through nesting: a pattern used at +12 inside one used at -5 sounds 7
            // semitones higher. As beat is shared by reference, the caller carries on where the
            // pattern ended.
            expandTokens(b, it->second, transpose + shift, depth + 1, out, beat, budget);
            continue;
        }
        const auto fields = splitOn(token, ':');
        if (fields.size() > 3 || fields[0].empty()) {
            throw ParseError{"bad note '" + token + "' (note[:beats[:velocity]])"};
        }
        double beats = out.noteLength;
        double velocity = 1.0;
        if (fields.size() >= 2) beats = number(fields[1], "note length", 1.0 / 64, 64.0);
        if (fields.size() == 3) velocity = number(fields[2], "velocity", 0.0, 1.0);
        // A rest adds no note but still moves the beat. It must be the whole first field; inside a
        // chord 'r' is refused as a bad note name.
        if (fields[0] != "r") {
            for (std::string_view name : splitOn(fields[0], '+')) {
                double freq = 0.0;
                // 'x' is a note without a pitch: it is stored with frequency 0 and is untouched by
                // transposition and the range check.
                if (name != "x") {
                    freq = noteFrequency(name);
                    if (freq <= 0.0) {
                        throw ParseError{"bad note name '" + std::string(name) +
                                         "' (like C4, F#5, Bb3, x or r)"};
                    }
                    // Twelve semitones double the frequency, so A4 shifted by 12 becomes 880 Hz.
                    // The range is checked after the shift, on the pitch that is really stored.
                    freq *= std::pow(2.0, transpose / 12.0);
                    if (freq < limits::minFreq || freq > limits::maxFreq) {
                        throw ParseError{"note '" + std::string(name) + "' transposed out of range"};
                    }
                }
                out.track.notes.push_back({beat, beats, freq, velocity});
            }
        }
        // Advances once per token, so the notes of a chord start together: "C4+E4:2" on beat 3
        // adds two notes there and moves on to beat 5.
        beat += beats;
    }
}

// Closes a clip, which ends up either in result.clips or, with one error, in result.rejected. The
// builder is used up by it and must not be filled further.
void finishClip(ClipBuilder& b, ParseResult& result, const std::string& fileName) {
    const std::string where = fileName + ":" + std::to_string(b.line);
    try {
        // An error found while reading is thrown again here so that it takes the same reporting
        // path as those found below.
        if (b.error) throw ParseError{*b.error};
        int budget = limits::maxTokensPerClip;
        for (PendingTrack& t : b.tracks) {
            double beat = 0.0;
            expandTokens(b, t.tokens, 0, 0, t, beat, budget);
            // The beat reached after the last token, trailing rests included; contentSeconds uses
            // it for loops. That is why expansion must come before the duration checks.
            t.track.lengthBeats = beat;
            b.clip.tracks.push_back(std::move(t.track));
        }
        // Measured only now, when the tempo is final, so a 'tempo' line may stand anywhere in the
        // clip.
        const double seconds = b.clip.contentSeconds();
        if (seconds > limits::maxClipSeconds) {
            char buf[120];
            std::snprintf(buf, sizeof buf, "clip lasts %.1f s, longer than %.0f s", seconds,
                          limits::maxClipSeconds);
            throw ParseError{buf};
        }
        if (seconds <= 0.0) throw ParseError{"clip has no sound (no voice, no notes, no length)"};
        if (b.clip.soundingSeconds() > limits::maxSoundingSeconds) {
            char buf[140];
            std::snprintf(buf, sizeof buf, "%.0f s of sound in all, more than %.0f s to render",
                          b.clip.soundingSeconds(), limits::maxSoundingSeconds);
            throw ParseError{buf};
        }
        // The move comes last because the handler below still needs the clip's name for its
        // message.
        result.clips.push_back(std::move(b.clip));
    } catch (const ParseError& e) {
        result.errors.push_back(where + ": clip '" + b.clip.name + "': " + e.message);
        result.rejected.push_back(b.clip.name);
    }
}

// Accepts 1 to 64 characters. The explicit ranges admit ASCII letters and digits only, whatever
// the locale.
bool validName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

// Handles one line inside a clip. Throws ParseError for a bad line.
void clipLine(ClipBuilder& b, const std::vector<std::string_view>& w) {
    const std::string_view cmd = w[0];
    auto needArgs = [&](std::size_t n) {
        // n counts the values after the command word, hence the + 1.
        if (w.size() != n + 1) {
            throw ParseError{"'" + std::string(cmd) + "' takes " + std::to_string(n) +
                             (n == 1 ? " value" : " values")};
        }
    };
    ClipDef& c = b.clip;
    if (cmd == "loop") {
        needArgs(0);
        c.loop = true;
    } else if (cmd == "length") {
        needArgs(1);
        c.length = number(w[1], "length", 0.01, limits::maxClipSeconds);
    } else if (cmd == "peak") {
        needArgs(1);
        c.peakDb = number(w[1], "peak", -40.0, -1.0);
    } else if (cmd == "tempo") {
        needArgs(1);
        c.tempo = number(w[1], "tempo", 20.0, 400.0);
    } else if (cmd == "echo") {
        needArgs(3);
        c.echoDelay = number(w[1], "echo delay", 0.01, 2.0);
        c.echoFeedback = number(w[2], "echo feedback", 0.0, 0.9);
        c.echoMix = number(w[3], "echo mix", 0.0, 1.0);
    } else if (cmd == "voice") {
        if (static_cast<int>(c.voices.size()) >= limits::maxVoicesPerClip) {
            throw ParseError{"more than " + std::to_string(limits::maxVoicesPerClip) + " voices"};
        }
        // voiceFromWords needs somewhere to put a note length, but a plain voice refuses 'len', so
        // this is never written.
        double unused = 1.0;
        c.voices.push_back(voiceFromWords(w, false, unused));
    } else if (cmd == "track") {
        if (static_cast<int>(b.tracks.size()) >= limits::maxTracksPerClip) {
            throw ParseError{"more than " + std::to_string(limits::maxTracksPerClip) + " tracks"};
        }
        PendingTrack t;
        t.track.instrument = voiceFromWords(w, true, t.noteLength);
        b.tracks.push_back(std::move(t));
    } else if (cmd == "notes") {
        if (b.tracks.empty()) throw ParseError{"'notes' before any 'track'"};
        // Notes go to the most recent track, and several 'notes' lines continue one another. The
        // tokens are copied into strings of their own, so the builder keeps no views into the
        // text.
        auto& tokens = b.tracks.back().tokens;
        for (std::size_t i = 1; i < w.size(); ++i) tokens.emplace_back(w[i]);
        // Counts the words as written; the budget in expandTokens limits them again after patterns
        // are expanded.
        if (static_cast<int>(tokens.size()) > limits::maxTokensPerClip) {
            throw ParseError{"too many notes"};
        }
    } else if (cmd == "pattern") {
        if (w.size() < 2 || !validName(w[1])) throw ParseError{"'pattern' needs a name"};
        // Naming a pattern again adds to it instead of replacing it, so a long one can be spread
        // over several lines. References inside it are resolved only on expansion.
        auto& tokens = b.patterns[std::string(w[1])];
        for (std::size_t i = 2; i < w.size(); ++i) tokens.emplace_back(w[i]);
        if (static_cast<int>(tokens.size()) > limits::maxTokensPerClip) {
            throw ParseError{"pattern too long"};
        }
    } else {
        throw ParseError{"unknown command '" + std::string(cmd) + "'"};
    }
}

}  // namespace

ParseResult parseSoundText(std::string_view text, const std::string& fileName) {
    ParseResult result;
    // An oversized text is refused whole, with one error and no entry in the rejected list.
    if (text.size() > limits::maxFileBytes) {
        result.errors.push_back(fileName + ": file larger than " +
                                std::to_string(limits::maxFileBytes / 1024) + " KiB, ignored");
        return result;
    }
    std::optional<ClipBuilder> current;
    int lineNo = 0;
    std::size_t pos = 0;
    // The <= lets the last line through when it has no newline. Its eol is then the text size, pos
    // becomes size + 1 and the loop ends.
    while (pos <= text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        // splitWords does not treat '\r' as a blank, so with Windows line ends it would otherwise
        // stick to the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto words = splitWords(line);
        if (words.empty()) continue;
        if (words[0] == "clip") {
            // Must run before emplace(), which destroys the previous builder.
            if (current) finishClip(*current, result, fileName);
            current.emplace();
            current->line = lineNo;
            if (words.size() != 2 || !validName(words[1])) {
                // A clip with a bad header is still opened, so its lines are skipped quietly
                // instead of each being reported as outside any clip.
                current->error = "'clip' needs one name of letters, digits, '_' or '-'";
                current->clip.name = words.size() > 1 ? std::string(words[1]) : std::string();
            } else {
                current->clip.name = std::string(words[1]);
            }
            current->clip.origin = fileName + ":" + std::to_string(lineNo);
            continue;
        }
        if (!current) {
            result.errors.push_back(fileName + ":" + std::to_string(lineNo) +
                                    ": '" + std::string(words[0]) + "' outside any clip");
            continue;
        }
        if (current->error) continue;  // the first error of a clip is the one reported
        try {
            clipLine(*current, words);
        } catch (const ParseError& e) {
            // Keeps the number of the offending line; finishClip puts the place of the clip's
            // header in front of it.
            current->error = "line " + std::to_string(lineNo) + ": " + e.message;
        }
    }
    // No further 'clip' line follows the last clip, so it is closed here.
    if (current) finishClip(*current, result, fileName);
    return result;
}

}  // namespace plat::synth
