#pragma once
// Writes what the player does, frame by frame, as an automation-driver script, so that
//   catcounter --headless --seed N --script FILE
// plays the same session again (a bug report that reproduces). It sits between the world and
// the real input source: every frame's input passes through it unchanged.
//
// Pointer positions are written in world units through the main camera as it stands when the
// frame's input is read, which is when the driver converts them back; idle frames are merged
// into one "frames N" line. Typed text has no driver command yet and is kept as a comment.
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

    // Opens the file and writes the header (seed and scene the replay needs). False when the
    // file cannot be written (the game then plays unrecorded).
    bool open(const std::string& file, uint64_t seed, const std::string& scene);
    bool isOpen() const { return out_.is_open(); }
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
