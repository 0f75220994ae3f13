#pragma once
// The game's sounds are made, not recorded: every clip is synthesised at start-up
// from the text definitions in <assets>/sounds/*.snd (format: assets/sounds/README.md).
// Standard library only, so every backend and every test can use it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/SoundDefinition.h"

namespace plat {

struct SynthClip {
    std::vector<int16_t> samples;  // mono
    int sampleRate = 44100;
};

// Renders the named clip from the definitions in assetsDir/sounds/. An unknown
// name or a clip whose definition has an error gives empty samples (logged once).
SynthClip synthesize(const std::string& assetsDir, const std::string& clipName);

// Every clip that is defined without errors, in file then definition order.
std::vector<std::string> synthClipNames(const std::string& assetsDir);

namespace synth {

// All definition files of a folder, parsed. Files are read in name order; a clip
// defined twice keeps its first definition and the second is reported.
struct Library {
    std::vector<ClipDef> clips;
    std::vector<std::string> errors;
    std::vector<std::string> rejected;  // names whose definitions were refused

    const ClipDef* find(const std::string& name) const;
};

Library loadLibrary(const std::string& assetsDir);

}  // namespace synth
}  // namespace plat
