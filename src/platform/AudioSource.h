#pragma once
// A sound player on a scene object. isPlaying() follows the clip's length on every
// backend (a non-looping clip stops being played when its time has run out).
#include "platform/Component.h"

#include <string>

namespace plat {

class AudioSource : public Component {
    PLAT_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);

    std::string clip;            // clip name in the sound bank
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void setVolume(float v);     // clamped to 0..1
    bool loop() const { return loop_; }
    void setLoop(bool l);

    void play();                                  // (re)starts `clip` from the beginning
    void playOneShot(const std::string& clipName, float volumeScale = 1.f);   // overlaps, no state
    void stop();
    void pause();
    void resume();
    bool isPlaying() const;
    uint64_t sourceId() const { return id_; }

    void awake() override;
    void onDestroy() override;

private:
    void send(int kind, const std::string& clipName, float vol) const;
    uint64_t id_ = 0;
    float volume_ = 1.f;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    double startTime_ = 0;       // world time of play(), moved on by pauses
    double pausedAt_ = 0;
    double length_ = 0;
};

}  // namespace plat
