#include "Time.h"

namespace plat {

void Time::beginFrame(float dt) {
    if (!(dt > 0.f)) dt = 1.f / 60.f;
    ++frame_;
    if (frame_ > 0) time_ += delta_;   // this frame starts where the previous one ended
    delta_ = dt;
    // Exponential smoothing over roughly the last ten frames.
    smooth_ = frame_ == 0 ? dt : smooth_ + (dt - smooth_) * 0.1f;
}

}  // namespace plat
