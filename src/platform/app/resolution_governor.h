// Holds the frame rate by trading drawing resolution: a run of slow frames (30, or a second and a half
// of them on a very slow device) lowers the scale of the drawing buffer a step, a long run of quick
// ones tries a step back up (and waits longer before the next try if that step was too much). The
// browser's window feeds it; plain arithmetic on frame times, so tests can feed it too.
#pragma once

namespace engine {

class ResolutionGovernor {
public:
    // Scales run from 1 (full resolution) down to minScale.
    explicit ResolutionGovernor(float minScale = 0.5f) : min_(minScale) {}

    // The time from one drawn frame to the next, in seconds; true when scale() changed.
    bool Frame(double seconds);
    float scale() const { return scale_; }

    static constexpr double kSlow = 1.0 / 50.0;   // a window averaging slower than this steps down
    static constexpr double kQuick = 1.0 / 57.0;  // ... quicker than this counts towards a step up
    static constexpr int kWindow = 30;            // frames averaged for a step down...
    static constexpr double kWindowSeconds = 1.5; // ...or fewer, when they take this long
    static constexpr float kStep = 0.85f;

private:
    float min_;
    float scale_ = 1.0f;
    int frames_ = 0;
    double sum_ = 0;
    int quick_ = 0;            // quick frames in a row
    int upAfter_ = 180;        // quick frames needed before a step up
    bool justRaised_ = false;  // the last change was a step up
};

}  // namespace engine
