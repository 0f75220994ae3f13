#include "Time.h"

namespace plat {

void Time::beginFrame(double dt) {
    if (!(dt > 0.0)) dt = 1.0 / 60.0;
    ++frame_;
    if (frame_ > 0) time_ += delta_;   // this frame starts where the previous one ended
    delta_ = dt;
    // Exponential smoothing over roughly the last ten frames.
    const float d = static_cast<float>(dt);
    smooth_ = frame_ == 0 ? d : smooth_ + (d - smooth_) * 0.1f;
}

}  // namespace plat
