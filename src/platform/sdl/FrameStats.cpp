/*
 * Answers questions about recorded frame times by scanning them on each call, with 0 for an empty
 * run, and reads the process's peak memory from the system.
 */
#include "platform/sdl/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace plat::sdl {

double FrameStats::percentile(double p) const {
    if (frames_.empty()) return 0.0;
    // A copy is sorted because worstIndex needs frames_ in recorded order.
    std::vector<double> v = frames_;
    std::sort(v.begin(), v.end());
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(v.size()));
    // For 10 frames the 95th percentile has rank 10, index 9; p = 0 has rank 0 and takes the
    // smallest frame.
    const size_t i = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
    return v[std::min(i, v.size() - 1)];
}

double FrameStats::max() const { return frames_.empty() ? 0.0 : *std::max_element(frames_.begin(), frames_.end()); }

size_t FrameStats::worstIndex() const {
    if (frames_.empty()) return 0;
    return static_cast<size_t>(std::max_element(frames_.begin(), frames_.end()) - frames_.begin());
}

size_t FrameStats::countOver(double seconds) const {
    return static_cast<size_t>(std::count_if(frames_.begin(), frames_.end(), [seconds](double f) { return f > seconds; }));
}

double FrameStats::mean() const {
    return frames_.empty() ? 0.0 : std::accumulate(frames_.begin(), frames_.end(), 0.0) / static_cast<double>(frames_.size());
}

size_t peakResidentBytes() {
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
    return static_cast<size_t>(u.ru_maxrss) * 1024u;   // kilobytes on Linux
}

}  // namespace plat::sdl
