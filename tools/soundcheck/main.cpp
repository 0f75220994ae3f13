// soundcheck: renders sound clips to WAV files so a person can listen to them,
// and prints each clip's length, peak and loudness.
//   soundcheck [--assets DIR] [--out DIR] [CLIP...]   (no CLIP: every defined clip)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/Synth.h"

#ifndef CATCOUNTER_ASSETS_DIR
// Relative, so without a build-time path or --assets the clips are looked for under the working
// directory.
#define CATCOUNTER_ASSETS_DIR "assets"
#endif

namespace {

void put16(std::ofstream& f, uint16_t v) {
    // Split by hand so that the file is little-endian, as WAV requires, whatever the host's byte
    // order.
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    f.write(b, 2);
}
void put32(std::ofstream& f, uint32_t v) {
    put16(f, static_cast<uint16_t>(v & 0xffff));
    put16(f, static_cast<uint16_t>(v >> 16));
}

bool writeWav(const std::string& path, const plat::SynthClip& clip) {
    std::ofstream f(path, std::ios::binary);
    const auto bytes = static_cast<uint32_t>(clip.samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk, 8 for
    // the data chunk's header, then the samples. 1000 samples give 2036.
    put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, static_cast<uint32_t>(clip.sampleRate));
    // Bytes per second, at two bytes for each mono sample: a rate of 44100 gives 88200.
    put32(f, static_cast<uint32_t>(clip.sampleRate * 2));
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, bytes);
    for (int16_t s : clip.samples) put16(f, static_cast<uint16_t>(s));
    // A failed open needs no test of its own: the writes after it do nothing and the stream still
    // converts to false here.
    return static_cast<bool>(f);
}

// Relative to 16-bit full scale: 32767 gives 0 and 16384 about -6.0. Silence gets -999, since the
// logarithm of zero is minus infinity.
double dbfs(double v) { return v > 0 ? 20.0 * std::log10(v / 32767.0) : -999.0; }

}  // namespace

int main(int argc, char** argv) {
    std::string assets = CATCOUNTER_ASSETS_DIR;
    std::string out = ".";
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        // An option given last, without its value, falls through to the dash test and ends in the
        // usage text with status 2.
        if (!std::strcmp(argv[i], "--assets") && i + 1 < argc) assets = argv[++i];
        else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
        else if (argv[i][0] == '-') {
            std::fprintf(stderr, "usage: soundcheck [--assets DIR] [--out DIR] [CLIP...]\n");
            return 2;
        } else names.emplace_back(argv[i]);
    }
    // Library errors are printed, but they neither stop the run nor count as failures.
    for (const std::string& e : plat::synth::loadLibrary(assets).errors) {
        std::fprintf(stderr, "error: %s\n", e.c_str());
    }
    if (names.empty()) names = plat::synthClipNames(assets);
    int failures = 0;
    double totalMs = 0.0;
    for (const std::string& name : names) {
        const auto t0 = std::chrono::steady_clock::now();
        const plat::SynthClip clip = plat::synthesize(assets, name);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        totalMs += ms;
        // The mean, front() and back() below need at least one sample.
        if (clip.samples.empty()) {
            std::printf("%-16s EMPTY\n", name.c_str());
            ++failures;
            continue;
        }
        double peak = 0.0, sum = 0.0;
        for (int16_t s : clip.samples) {
            // Widened before abs and the squaring, so -32768 has a magnitude and the sum of
            // squares cannot overflow an integer.
            peak = std::max(peak, std::abs(static_cast<double>(s)));
            sum += static_cast<double>(s) * s;
        }
        const double rms = std::sqrt(sum / static_cast<double>(clip.samples.size()));
        const std::string path = out + "/" + name + ".wav";
        // The output directory must already exist, as opening a file does not create it. After a
        // failed write the clip's measurements are still printed.
        if (!writeWav(path, clip)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
        std::printf("%-16s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS  first %6d last %6d  %5.1f ms\n",
                    name.c_str(), static_cast<double>(clip.samples.size()) / clip.sampleRate,
                    dbfs(peak), dbfs(rms), clip.samples.front(), clip.samples.back(), ms);
    }
    std::printf("%zu clips, %.1f ms\n", names.size(), totalMs);
    return failures ? 1 : 0;
}
