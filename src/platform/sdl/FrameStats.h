#pragma once
// Frame times of a benchmark run and their percentiles.
#include <string>
#include <vector>

namespace plat::sdl {

class FrameStats {
public:
    void add(double seconds) { frames_.push_back(seconds); }
    size_t count() const { return frames_.size(); }
    // The p-th percentile (0..100) in seconds, nearest rank; 0 without frames.
    double percentile(double p) const;
    double max() const;
    size_t worstIndex() const;   // the slowest frame's place (0 without frames)
    size_t countOver(double seconds) const;
    double mean() const;

private:
    std::vector<double> frames_;
};

// Peak resident memory of this process in bytes (0 where unknown).
size_t peakResidentBytes();

}  // namespace plat::sdl
