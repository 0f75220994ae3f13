#include "platform/audio/SynthRender.h"

#include <algorithm>
#include <cmath>

namespace plat::synth {
namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double sr = sampleRate;
constexpr int controlBlock = 16;          // pitch and filter settings update this often
constexpr double minRelease = 0.003;      // every voice ends with a ramp, never a step
constexpr double maxEchoTail = 4.0;

// Zero-delay state-variable filter: stable under fast cutoff sweeps, which the
// meows and pops lean on.
class Svf {
public:
    void set(double cutoff, double q) {
        cutoff = std::clamp(cutoff, 10.0, sr * 0.45);
        const double g = std::tan(pi * cutoff / sr);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    // Returns low and band outputs (band scaled to a gain of 1 at its centre).
    void run(double in, double& low, double& band) {
        const double v3 = in - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        low = v2;
        band = k_ * v1;
    }
    double high(double in) {
        double low = 0.0, band = 0.0;
        run(in, low, band);
        return in - band - low;  // band is already k * v1
    }

private:
    double k_ = 1.4, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// Sine by table lookup with linear interpolation (error about 1e-6, far below
// 16-bit resolution): std::sin per sample was most of the start-up render time.
class SineTable {
public:
    SineTable() {
        for (int i = 0; i <= size; ++i) table_[i] = static_cast<float>(std::sin(2.0 * pi * i / size));
    }
    // sin(2 pi phase) for phase in [0, 1).
    double operator()(double phase) const {
        const double x = phase * size;
        const int i = static_cast<int>(x);
        const double f = x - i;
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }
    double cycles(double turns) const { return (*this)(turns - std::floor(turns)); }

private:
    static constexpr int size = 2048;
    float table_[size + 1];
};

class Rng {
public:
    explicit Rng(uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
    uint32_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    double bipolar() { return next() * (2.0 / 4294967295.0) - 1.0; }
    double unit() { return next() * (1.0 / 4294967295.0); }

private:
    uint32_t s_;
};

// Removes the step of a naive saw/square edge (PolyBLEP), so high notes do not alias.
double blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Attack, decay to the sustain level, hold, release. The decay and release bend
// like a struck or plucked thing dying away and reach their targets with zero
// slope, so nothing steps.
class Envelope {
public:
    Envelope(const VoiceDef& v, double held)
        : attack_(v.attack), decay_(v.decay), sustain_(v.sustain), held_(held),
          invRelease_(1.0 / std::max(v.release, minRelease)) {
        releaseFrom_ = heldLevel(held);
    }
    double operator()(double t) const {
        if (t < held_) return heldLevel(t);
        const double f = 1.0 - std::min(1.0, (t - held_) * invRelease_);
        return releaseFrom_ * f * f;
    }

private:
    double heldLevel(double x) const {
        if (x < attack_) return x / attack_;
        x -= attack_;
        if (x < decay_) {
            const double f = 1.0 - x / decay_;
            return sustain_ + (1.0 - sustain_) * f * f;
        }
        return sustain_;
    }
    double attack_, decay_, sustain_, held_, invRelease_, releaseFrom_ = 0.0;
};

struct Sounding {
    double start = 0.0;     // seconds from clip start
    double held = 0.1;      // seconds before the release
    double pitch = 0.0;     // Hz of a tune note; 0 = the voice's own freq contour
    double amplitude = 1.0;
    uint32_t seed = 1;
};

void renderVoice(const VoiceDef& v, const Sounding& s, bool loop, const SineTable& sine,
                 std::vector<float>& out) {
    const auto total = static_cast<long long>(out.size());
    if (total == 0) return;
    const long long first = std::llround(s.start * sr);
    const double release = std::max(v.release, minRelease);
    const long long count = std::llround((s.held + release) * sr);
    if (!loop && first >= total) return;

    const double amp = s.amplitude * std::pow(10.0, v.gainDb / 20.0);
    const double pitchScale = s.pitch > 0.0 ? s.pitch / v.freq.at(0.0) : 1.0;
    Rng rng(s.seed);
    Svf lowpass, highpass;
    std::vector<Svf> formants(v.formants.size());
    const Envelope envelope(v, s.held);
    double phase = 0.0, dt = 0.0;
    // Constant filters are set once; moving ones follow their contour every block.
    if (!v.lowpass.empty()) lowpass.set(v.lowpass.at(0.0), v.q);
    if (!v.highpass.empty()) highpass.set(v.highpass.at(0.0), v.q);
    const bool movingLowpass = !v.lowpass.constant();
    const bool movingHighpass = !v.highpass.constant();

    for (long long i = 0; i < count; ++i) {
        long long at = first + i;
        if (at >= total) {
            if (!loop) break;
            at %= total;
        }
        const double t = static_cast<double>(i) / sr;
        if (i % controlBlock == 0) {
            double semis = v.bend.empty() ? 0.0 : v.bend.at(t);
            if (v.vibratoDepth > 0.0 && t > v.vibratoDelay) {
                const double fadeIn = std::min(1.0, (t - v.vibratoDelay) / 0.15);
                semis += v.vibratoDepth * fadeIn * sine.cycles(v.vibratoRate * t);
            }
            const double freq = v.freq.at(t) * pitchScale * std::exp2(semis / 12.0);
            dt = std::min(freq / sr, 0.45);
            if (movingLowpass) lowpass.set(v.lowpass.at(t), v.q);
            if (movingHighpass) highpass.set(v.highpass.at(t), v.q);
            for (std::size_t f = 0; f < formants.size(); ++f) {
                formants[f].set(v.formants[f].at(t), v.formantQ);
            }
        }

        double x = 0.0;
        switch (v.wave) {
            case Wave::Sine: x = sine(phase); break;
            case Wave::Triangle: x = 4.0 * std::abs(phase - 0.5) - 1.0; break;
            case Wave::Saw: x = 2.0 * phase - 1.0 - blep(phase, dt); break;
            case Wave::Square: {
                double p2 = phase + 1.0 - v.duty;
                p2 -= std::floor(p2);
                x = (phase < v.duty ? 1.0 : -1.0) + blep(phase, dt) - blep(p2, dt);
                break;
            }
            case Wave::Noise: x = rng.bipolar(); break;
            case Wave::Crackle:
                x = rng.unit() < v.density / sr ? rng.bipolar() : 0.0;
                break;
        }
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;  // dt < 0.5, so one step is enough

        if (!v.highpass.empty()) x = highpass.high(x);
        if (!v.lowpass.empty()) {
            double low = 0.0, band = 0.0;
            lowpass.run(x, low, band);
            x = low;
        }
        if (!formants.empty()) {
            // Parallel bands, each weaker than the last, the way vowel formants fall off.
            double sum = 0.0, weight = 1.0;
            for (Svf& f : formants) {
                double low = 0.0, band = 0.0;
                f.run(x, low, band);
                sum += band * weight;
                weight *= 0.6;
            }
            x = sum;
        }

        double e = envelope(t);
        if (v.tremoloDepth > 0.0) {
            // Starts at full level: (1 - cos) / 2 is 0 at t = 0.
            e *= 1.0 - v.tremoloDepth * 0.5 * (1.0 - sine.cycles(v.tremoloRate * t + 0.25));
        }
        out[static_cast<std::size_t>(at)] += static_cast<float>(x * e * amp);
    }
}

// Feedback echo. For a loop the echo line runs around the loop a few times so
// its state where the loop restarts matches its state at the end.
void applyEcho(const ClipDef& clip, std::vector<float>& buf) {
    if (clip.echoMix <= 0.0 || buf.empty()) return;
    const std::size_t n = buf.size();
    const auto delay = static_cast<std::size_t>(std::llround(clip.echoDelay * sr));
    if (delay == 0 || delay >= n) return;
    const auto fb = static_cast<float>(clip.echoFeedback);
    std::vector<float> line(n, 0.0f);  // line[i] = dry[i] + fb * line[i - delay]
    const int passes = clip.loop ? 4 : 1;
    for (int p = 0; p < passes; ++p) {
        for (std::size_t i = 0; i < n; ++i) {
            float back = 0.0f;
            if (i >= delay) back = line[i - delay];
            else if (clip.loop) back = line[i + n - delay];
            line[i] = buf[i] + fb * back;
        }
    }
    const auto mix = static_cast<float>(clip.echoMix);
    std::vector<float> wet(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= delay) wet[i] = line[i - delay];
        else if (clip.loop) wet[i] = line[i + n - delay];
    }
    for (std::size_t i = 0; i < n; ++i) buf[i] += mix * wet[i];
}

double echoTail(const ClipDef& clip) {
    if (clip.loop || clip.echoMix <= 0.0) return 0.0;
    double repeats = 1.0;
    if (clip.echoFeedback > 0.0) repeats = std::ceil(std::log(0.001) / std::log(clip.echoFeedback));
    return std::min(maxEchoTail, clip.echoDelay * repeats);
}

}  // namespace

std::size_t clipSampleCount(const ClipDef& clip) {
    const double seconds = std::min(clip.contentSeconds() + echoTail(clip), limits::maxClipSeconds + maxEchoTail);
    return static_cast<std::size_t>(std::llround(seconds * sr));
}

std::vector<int16_t> renderClip(const ClipDef& clip) {
    const auto length = clipSampleCount(clip);
    std::vector<float> mix(length, 0.0f);
    const SineTable sine;

    for (const VoiceDef& v : clip.voices) {
        for (int r = 0; r < v.repeat; ++r) {
            Sounding s;
            s.start = v.at + r * v.every;
            s.held = v.dur;
            s.seed = v.seed + static_cast<uint32_t>(r) * 7919u;
            renderVoice(v, s, clip.loop, sine, mix);
        }
    }
    const double secondsPerBeat = 60.0 / clip.tempo;
    for (const TrackDef& track : clip.tracks) {
        uint32_t serial = 0;
        for (const NoteEvent& note : track.notes) {
            Sounding s;
            s.start = note.beat * secondsPerBeat;
            s.held = note.beats * secondsPerBeat * track.instrument.gate;
            s.pitch = note.freq;
            s.amplitude = note.velocity;
            s.seed = track.instrument.seed + (++serial) * 7919u;
            renderVoice(track.instrument, s, clip.loop, sine, mix);
        }
    }
    applyEcho(clip, mix);

    float peak = 0.0f;
    for (float x : mix) peak = std::max(peak, std::abs(x));
    std::vector<int16_t> pcm(length, 0);
    if (peak <= 1e-9f) return pcm;
    const double target = std::pow(10.0, clip.peakDb / 20.0) * 32767.0;
    const double scale = target / peak;

    // One-shots get a tiny fade at both ends so a cut-off tail never clicks. A loop
    // needs none: its end already continues into its start.
    const std::size_t fadeIn = clip.loop ? 0 : std::min<std::size_t>(length / 4, 44);
    const std::size_t fadeOut = clip.loop ? 0 : std::min<std::size_t>(length / 4, 220);
    for (std::size_t i = 0; i < length; ++i) {
        double g = scale;
        if (i < fadeIn) g *= static_cast<double>(i) / static_cast<double>(fadeIn);
        if (i + fadeOut >= length && fadeOut > 0) {
            g *= static_cast<double>(length - 1 - i) / static_cast<double>(fadeOut);
        }
        const double y = std::clamp(std::round(mix[i] * g), -32767.0, 32767.0);
        pcm[i] = static_cast<int16_t>(y);
    }
    return pcm;
}

}  // namespace plat::synth
