// The bot: plays Ringfall the way a player does, through the pointer only. Each frame it looks at the
// next platform under the ball, finds where its gaps and hazards are, and drags the tower so that a
// gap turns under the ball without sweeping a hazard through it; it taps the start, continue and
// restart controls when they show. Tests and `ringfall --bot` use it.
#pragma once

#include <string>
#include <vector>

#include "platform/input/input.h"

namespace engine {
class GameObject;
}

namespace bot {

// An arc of a platform as seen from above, in world degrees (atan2(z, x)), from start counter-clockwise
// to end.
struct Arc {
    float start = 0.0f, end = 0.0f;
    enum Kind { Safe, Hazard } kind = Safe;
};

// The arcs covered by a platform's segments (children with meshes), by the world pose of each vertex.
std::vector<Arc> PlatformArcs(const engine::GameObject& platform);

// What the bot wants under the ball: a gap to fall through, a safe segment to land on, or (in a run
// that is meant to die) a hazard.
enum class Aim { Gap, Safe, Hazard };

// The turn of the world angle (degrees, positive counter-clockwise) that brings the middle of the
// nearest stretch of what is wanted under ballAngle, preferring a way round that carries no hazard
// under the ball. 0 when nothing can be aimed at.
float TurnToTarget(const std::vector<Arc>& arcs, float ballAngle, Aim aim);

class Bot {
public:
    // Clumsy: dies once on every level (on purpose), then plays it through; the run meets every death
    // screen's offers without staying on one level.
    enum class Mode { Play, Die, Idle, Clumsy };

    // Installs itself as the app's input filter.
    explicit Bot(Mode mode = Mode::Play);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    void SetMode(Mode mode) { mode_ = mode; }
    Mode mode() const { return mode_; }

    // What the bot did so far.
    int taps = 0;
    int drags = 0;
    std::string lastAction;

private:
    void Decide(engine::Input::FrameState& state);
    bool TapControls(engine::Input::FrameState& state);
    void Steer(engine::Input::FrameState& state);
    void Tap(engine::Input::FrameState& state, glm::vec2 at, const std::string& what);

    Mode mode_;
    // Pointer the bot holds: down, where, and a tap that still has to be released.
    bool down_ = false;
    glm::vec2 at_{0.0f};
    int tapFrames_ = 0;
    int cooldown_ = 0;
    int visibleFrames_ = 0;  // how long the control about to be tapped has been on screen
    // A control just tapped is left alone for a while: its screen may take time to go (the start
    // control plays the camera's opening clip, and a second tap would start it over).
    std::string lastControl_;
    int sameControlWait_ = 0;
    int clumsyLevel_ = -1;  // the level a clumsy bot has died on already
};

}  // namespace bot
