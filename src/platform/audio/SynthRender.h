#pragma once
// Turns a parsed clip definition into PCM: oscillators, envelopes, filters, the
// note sequencer for tunes, an echo, then peak normalisation and edge fades.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/SoundDefinition.h"

namespace plat::synth {

inline constexpr int sampleRate = 44100;

// Mono 16-bit samples at `sampleRate`. Loop clips wrap every sound that runs
// past the end back to the start, so the last sample flows into the first.
std::vector<int16_t> renderClip(const ClipDef& clip);
// The number of samples renderClip makes of the clip, without rendering it.
std::size_t clipSampleCount(const ClipDef& clip);

}  // namespace plat::synth
