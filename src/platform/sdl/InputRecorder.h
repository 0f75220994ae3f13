#pragma once
// Writes what the player does, frame by frame, as an automation-driver script, so that
//   catcounter --headless --script FILE
// plays the same session again (a bug report that reproduces). The script starts with
// "seed N": the recorder reseeds the game's random source with N as the recording starts. It sits between the world and
// the real input source: every frame's input passes through it unchanged.
//
// Pointer positions are written in world units through the main camera as it stands when the
// frame's input is read, which is when the driver converts them back; idle frames are merged
// into one "frames N" line. Typed text becomes "type TEXT"; erasing and Enter have no driver
// command and are kept as comments.
#include "platform/Device.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace plat {
class World;
}

namespace plat::sdl {

class InputRecorder : public InputSource {
public:
    InputRecorder(World& world, InputSource& inner);
    ~InputRecorder() override;

    // Opens the file, writes the header (the scene the replay starts in) and "seed N", and
    // reseeds the world's random source with it. `startSeeded`: the game started with --seed
    // N rather than the default seed, so the replay's start needs it too. False when the file
    // cannot be written (the game then plays unrecorded, its random source untouched).
    bool open(const std::string& file, uint64_t seed, const std::string& scene, bool startSeeded = false);
    // Writes the idle frames still pending; called by the destructor too.
    void finish();

    InputState poll() override;

    // The commands for one frame's input, without the frame step ("" for an idle frame).
    static std::string commandsFor(const InputState& now, const InputState& before, Vec2 pointerWorld);

private:
    World& world_;
    InputSource& inner_;
    std::ofstream out_;
    InputState last_;
    int64_t idle_ = 0;
};

}  // namespace plat::sdl
