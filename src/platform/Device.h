#pragma once
// What a backend provides. The headless backend (src/platform/headless) implements all of
// them for tests and automation; the SDL backend for the desktop game.
#include "platform/Input.h"
#include "platform/Log.h"

#include <string>

namespace plat {

class World;

// Frame duration source.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds the coming frame lasts (headless: exactly 1/60).
    virtual double nextFrameSeconds(int targetFrameRate) = 0;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // The input of the coming frame. Called once per frame, before anything else runs.
    virtual InputState poll() = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the world as it stands at the end of the frame.
    virtual void draw(World& world) = 0;
};

// One operation on an audio source, as the engine sends it to the device.
struct AudioOp {
    enum class Kind { Play, PlayOneShot, Stop, Pause, Resume, SetVolume, SetLoop, PauseAll, ResumeAll };
    Kind kind = Kind::Play;
    uint64_t sourceId = 0;       // stable per AudioSource; 0 for PauseAll/ResumeAll
    std::string sourceName;      // the source's object name
    std::string clip;
    float volume = 1.f;
    bool loop = false;
};
const char* audioOpName(AudioOp::Kind kind);

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void apply(const AudioOp& op) = 0;
    // A source was destroyed: release whatever the device holds for it.
    virtual void release(uint64_t /*sourceId*/) {}
};

class Vibration {
public:
    virtual ~Vibration() = default;
    virtual void vibrate() = 0;
};

// Text measurement for preferred sizes. Headless uses a deterministic estimate.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Width and height in reference pixels of the UTF-8 text at the font size (lines split on '\n').
    virtual Vec2 measure(const std::string& utf8, float fontSize) const = 0;
    // The same in the bold weight (wider in most fonts); by default as the regular.
    virtual Vec2 measure(const std::string& utf8, float fontSize, bool bold) const {
        (void)bold;
        return measure(utf8, fontSize);
    }
};

// The deterministic estimate: Latin letters, digits and signs by their kind (0.3 em for a space
// to 1.1 em for the widest capitals; digits 0.64 em), wide characters (Hangul, CJK, symbols)
// 1 em, line height 1.2 em. Never narrower than the desktop's font for the game's texts.
class EstimatedFontMetrics : public FontMetrics {
public:
    using FontMetrics::measure;
    Vec2 measure(const std::string& utf8, float fontSize) const override;
};

// A backend bundles the devices; the World uses whatever is set (null members are skipped).
struct Devices {
    Clock* clock = nullptr;
    InputSource* input = nullptr;
    Renderer* renderer = nullptr;
    AudioDevice* audio = nullptr;
    Vibration* vibration = nullptr;
    const FontMetrics* fonts = nullptr;
};

}  // namespace plat
