#include "platform/app/resolution_governor.h"

#include <algorithm>

namespace engine {

bool ResolutionGovernor::Frame(double seconds) {
    // A page in the background, a pause for the garbage collector or a scene load says nothing
    // about how fast frames are drawn.
    if (seconds <= 0 || seconds > 0.25) return false;
    quick_ = seconds < kQuick ? quick_ + 1 : 0;
    sum_ += seconds;
    if (++frames_ == kWindow || sum_ >= kWindowSeconds) {
        double average = sum_ / frames_;
        frames_ = 0;
        sum_ = 0;
        if (average > kSlow && scale_ > min_) {
            scale_ = std::max(min_, scale_ * kStep);
            // A step up that made frames slow again was one too many: try less often.
            if (justRaised_) upAfter_ = std::min(upAfter_ * 2, 60 * 60);
            justRaised_ = false;
            quick_ = 0;
            return true;
        }
    }
    if (quick_ >= upAfter_ && scale_ < 1.0f) {
        scale_ = std::min(1.0f, scale_ / kStep);
        justRaised_ = true;
        quick_ = 0;
        frames_ = 0;
        sum_ = 0;
        return true;
    }
    return false;
}

}  // namespace engine
