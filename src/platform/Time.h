#pragma once
// Frame time. time() is the time of the current frame (0 in the first frame) and stays
// the same for the whole frame.
#include <cstdint>

namespace plat {

class Time {
public:
    double time() const { return time_; }                   // seconds since the first frame
    float deltaTime() const { return static_cast<float>(delta_); }   // duration of this frame, seconds
    float smoothDeltaTime() const { return smooth_; }       // smoothed frame duration, seconds
    int64_t frameCount() const { return frame_; }           // index of the current frame; -1 before the first
    // Duration of this frame on the wall clock, also while the world is suspended (when game
    // time stands still). For what keeps moving over a suspended game, such as a full-screen ad.
    float realDeltaTime() const { return static_cast<float>(real_); }
    int targetFrameRate() const { return targetFps_; }
    void setTargetFrameRate(int fps) { targetFps_ = fps > 0 ? fps : 60; }

    // Called by the World at the start of each frame.
    void beginFrame(double dt);
    // A frame of a suspended world: counted, but game time does not advance.
    void beginSuspendedFrame(double dt);

private:
    double time_ = 0.0;
    double delta_ = 1.0 / 60.0;
    double real_ = 1.0 / 60.0;
    bool advancePending_ = false;   // the last running frame's duration is still to be added
    float smooth_ = 1.f / 60.f;
    int64_t frame_ = -1;
    int targetFps_ = 60;
};

}  // namespace plat
