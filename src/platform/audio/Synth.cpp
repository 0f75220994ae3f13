/*
 * Turns the .snd files of the sounds folder into a list of parsed clips and renders one of them by
 * name. Both public functions load the whole folder again on each call and keep nothing between
 * calls. Loading collects problems as text in the library instead of stopping, so one bad file
 * leaves the others usable; only synthesize logs them.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/Log.h"
#include "platform/audio/SynthRender.h"

namespace plat {
namespace synth {

// The result points into clips, so it is valid only until that vector grows or the library goes
// away.
const ClipDef* Library::find(const std::string& name) const {
    for (const ClipDef& c : clips) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

Library loadLibrary(const std::string& assetsDir) {
    namespace fs = std::filesystem;
    Library lib;
    const fs::path dir = fs::path(assetsDir) / "sounds";
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".snd" && it->is_regular_file(ec)) files.push_back(it->path());
    }
    // A missing or unlistable folder gives a library with no clips and one error.
    if (ec) {
        lib.errors.push_back(dir.string() + ": cannot list sound definitions (" + ec.message() + ")");
        return lib;
    }
    // Directory order is unspecified; sorting makes it predictable which of two duplicate clips
    // wins.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        const auto size = fs::file_size(file, ec);
        // Checked before reading, so an oversized file is never loaded; exactly 256 KiB still
        // passes.
        if (ec || size > limits::maxFileBytes) {
            lib.errors.push_back(name + ": unreadable or larger than " +
                                 std::to_string(limits::maxFileBytes / 1024) + " KiB, ignored");
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in && !in.eof()) {
            lib.errors.push_back(name + ": read failed, ignored");
            continue;
        }
        ParseResult parsed = parseSoundText(text, name);
        lib.errors.insert(lib.errors.end(), parsed.errors.begin(), parsed.errors.end());
        lib.rejected.insert(lib.rejected.end(), parsed.rejected.begin(), parsed.rejected.end());
        for (ClipDef& clip : parsed.clips) {
            // Clips already added from this same file are searched too. A duplicate goes to errors
            // but not to rejected.
            if (const ClipDef* earlier = lib.find(clip.name)) {
                lib.errors.push_back(clip.origin + ": clip '" + clip.name +
                                     "' is already defined at " + earlier->origin + ", ignored");
                continue;
            }
            lib.clips.push_back(std::move(clip));
        }
    }
    return lib;
}

}  // namespace synth

SynthClip synthesize(const std::string& assetsDir, const std::string& clipName) {
    SynthClip out;
    // Set before the early return, so a silent result still carries the render rate.
    out.sampleRate = synth::sampleRate;
    const synth::Library lib = synth::loadLibrary(assetsDir);
    for (const std::string& e : lib.errors) logOnce(LogLevel::Warning, "synth:" + e, "sound definitions: " + e);
    const synth::ClipDef* clip = lib.find(clipName);
    if (!clip) {
        logOnce(LogLevel::Warning, "synth-missing:" + clipName,
                "sound clip '" + clipName + "' is not defined in " + assetsDir + "/sounds; it stays silent");
        return out;
    }
    out.samples = synth::renderClip(*clip);
    return out;
}

std::vector<std::string> synthClipNames(const std::string& assetsDir) {
    const synth::Library lib = synth::loadLibrary(assetsDir);
    std::vector<std::string> names;
    names.reserve(lib.clips.size());
    for (const synth::ClipDef& c : lib.clips) names.push_back(c.name);
    return names;
}

}  // namespace plat
