/*
 * Tracks playback by world time and sends matching operations through Audio to the device. play()
 * notes the start time and clip length, pause() and resume() move the start on, and isPlaying()
 * answers from these without asking the device.
 */
#include "platform/AudioSource.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

#include <algorithm>

namespace plat {

// Copies the settings only: the copy starts stopped with id 0, so it gets a source id of its own
// instead of steering the original's.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), playOnAwake(o.playOnAwake), volume_(o.volume_), loop_(o.loop_) {}

void AudioSource::awake() {
    if (!id_) id_ = world().audio().newSourceId();
    if (playOnAwake && !clip.empty()) play();
}

void AudioSource::onDestroy() {
    if (playing_) stop();
    if (AudioDevice* d = world().devices().audio) d->release(id_);
}

void AudioSource::send(int kind, const std::string& clipName, float vol) const {
    // Before attachment nothing is sent, but changed settings are kept and go out with the next
    // Play.
    if (!attached()) return;
    AudioOp op;
    op.kind = static_cast<AudioOp::Kind>(kind);
    op.sourceId = id_;
    op.sourceName = object().name();
    op.clip = clipName;
    op.volume = vol;
    op.loop = loop_;
    world().audio().send(op);
}

void AudioSource::setVolume(float v) {
    // NaN becomes 0 first, since clamp would let it through.
    v = std::clamp(v != v ? 0.f : v, 0.f, 1.f);
    if (v == volume_) return;
    volume_ = v;
    send(static_cast<int>(AudioOp::Kind::SetVolume), clip, volume_);
}

void AudioSource::setLoop(bool l) {
    if (l == loop_) return;
    loop_ = l;
    send(static_cast<int>(AudioOp::Kind::SetLoop), clip, volume_);
}

void AudioSource::play() {
    if (!attached()) return;
    if (!id_) id_ = world().audio().newSourceId();
    length_ = world().sounds().length(clip);
    // An empty clip or a length of 0 counts as not playing, though Play is still sent.
    playing_ = !clip.empty() && length_ > 0;
    paused_ = false;
    startTime_ = world().time().time();
    send(static_cast<int>(AudioOp::Kind::Play), clip, volume_);
}

void AudioSource::playOneShot(const std::string& clipName, float volumeScale) {
    if (!attached()) return;
    if (!id_) id_ = world().audio().newSourceId();
    send(static_cast<int>(AudioOp::Kind::PlayOneShot), clipName, std::clamp(volumeScale, 0.f, 1.f) * volume_);
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    send(static_cast<int>(AudioOp::Kind::Stop), clip, volume_);
}

void AudioSource::pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    pausedAt_ = world().time().time();
    send(static_cast<int>(AudioOp::Kind::Pause), clip, volume_);
}

void AudioSource::resume() {
    if (!paused_) return;
    paused_ = false;
    // Leaves the pause out of the elapsed time: started at 10, paused at 12 and resumed at 15, the
    // start becomes 13, so 2 seconds have still been played.
    startTime_ += world().time().time() - pausedAt_;
    send(static_cast<int>(AudioOp::Kind::Resume), clip, volume_);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || paused_ || !attached()) return false;
    if (world().audio().allPaused()) return false;
    if (loop_) return true;
    return world().time().time() - startTime_ < length_;
}

}  // namespace plat
