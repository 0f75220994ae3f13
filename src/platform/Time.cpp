#include "platform/Time.h"

namespace plat {

void Time::beginFrame(double dt) {
    if (!(dt > 0.0)) dt = 1.0 / 60.0;
    ++frame_;
    if (advancePending_) time_ += delta_;   // this frame starts where the previous one ended
    delta_ = dt;
    real_ = dt;
    advancePending_ = true;
    // Exponential smoothing over roughly the last ten frames.
    const float d = static_cast<float>(dt);
    smooth_ = frame_ == 0 ? d : smooth_ + (d - smooth_) * 0.1f;
}

void Time::beginSuspendedFrame(double dt) {
    if (!(dt > 0.0)) dt = 1.0 / 60.0;
    ++frame_;
    real_ = dt;
    // The frame that ran before the suspension did last its full duration.
    if (advancePending_) time_ += delta_;
    advancePending_ = false;
}

}  // namespace plat
