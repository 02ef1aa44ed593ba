#pragma once
// A steady tapping rate spread over logic frames. The k-th frame since tapping began taps when the count of taps
// due by its end, k × rate / 30, passes a whole number, so a rate meets the frames the same way every run.
#include <cmath>

#include "apps/commands/Language.h"

namespace cmd {

class TapSchedule {
public:
    // Taps `perSecond` times a second from the next frame on; 0 stops.
    void Set(double perSecond) {
        rate_ = perSecond;
        frames_ = 0;
    }
    double rate() const { return rate_; }
    // Call once per frame run; true when that frame taps.
    bool Due() {
        if (rate_ <= 0) return false;
        ++frames_;
        const double perFrame = rate_ / kFramesPerSecond;
        const double before = std::floor(static_cast<double>(frames_ - 1) * perFrame + 1e-9);
        const double after = std::floor(static_cast<double>(frames_) * perFrame + 1e-9);
        return after > before;
    }

private:
    double rate_ = 0;
    long frames_ = 0;
};

}  // namespace cmd
