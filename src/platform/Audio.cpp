/*
 * Passes sound operations on to the audio device, dropping them when there is none; the all-paused
 * flag is kept either way.
 */
#include "platform/Audio.h"

#include "platform/World.h"

namespace plat {

void Audio::send(const AudioOp& op) {
    if (AudioDevice* d = world_.devices().audio) d->apply(op);
}

void Audio::pauseAll() {
    allPaused_ = true;
    AudioOp op;
    op.kind = AudioOp::Kind::PauseAll;
    send(op);
}

void Audio::resumeAll() {
    allPaused_ = false;
    AudioOp op;
    op.kind = AudioOp::Kind::ResumeAll;
    send(op);
}

}  // namespace plat
