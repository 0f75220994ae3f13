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
    int targetFrameRate() const { return targetFps_; }
    void setTargetFrameRate(int fps) { targetFps_ = fps > 0 ? fps : 60; }

    // Called by the World at the start of each frame.
    void beginFrame(double dt);

private:
    double time_ = 0.0;
    double delta_ = 1.0 / 60.0;
    float smooth_ = 1.f / 60.f;
    int64_t frame_ = -1;
    int targetFps_ = 60;
};

}  // namespace plat
