// The bot: plays Ringfall the way a player does, through the pointer only. Each frame it looks at the
// next platform under the ball, finds where its gaps and hazards are, and drags the tower so that a
// gap turns under the ball without sweeping a hazard through it; it taps the start, continue and
// restart controls when they show. Tests and `ringfall --bot` use it.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/object.h"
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

// PlatformArcs of one platform at a time, worked out again only when a segment changes (shown or
// hidden, moved on the platform, given another mesh or tag) or the platform does more than turn about
// the vertical: while the tower turns, the arcs just turn with it.
class PlatformArcCache {
public:
    const std::vector<Arc>& Of(const engine::GameObject& platform);

private:
    struct SegmentState {
        engine::ObjectId child;
        bool shown = false;
        std::string tag;
        const void* mesh = nullptr;
        size_t vertices = 0;
        glm::vec3 position{0.0f}, scale{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool operator==(const SegmentState&) const = default;
    };
    engine::ObjectId platform_;
    std::vector<SegmentState> segments_, segmentsNow_;
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};  // the platform's, when the arcs were worked out
    glm::vec3 scale_{1.0f};
    std::vector<Arc> arcsThen_, arcsNow_;
};

// What the bot wants under the ball: a gap to fall through, a safe segment to land on, or (in a run
// that is meant to die) a hazard.
enum class Aim { Gap, Safe, Hazard };

// The turn of the world angle (degrees, positive counter-clockwise) that brings the middle of the
// nearest stretch of what is wanted under ballAngle, preferring a way round that carries no hazard
// under the ball. 0 when nothing can be aimed at.
float TurnToTarget(const std::vector<Arc>& arcs, float ballAngle, Aim aim);
// The turn that brings a point well inside a gap under ballAngle, the nearest to a preferred turn.
// sweepMatters: a way round that sweeps hazards under the ball counts as longer.
float TurnToGapNear(const std::vector<Arc>& arcs, float ballAngle, float preferred, bool sweepMatters);

// Where the ball may come down: through a gap, else on a safe segment; on either, whichever is nearer;
// on a safe segment only (to bounce there again).
enum class Landing { GapFirst, Either, Safe };
// The turn within `reach` degrees of a preferred turn that leaves the ball over what `landing` accepts,
// the nearest such turn to the preferred one; the preferred turn itself, with *found false, when there
// is none in reach.
float TurnToLandingNear(const std::vector<Arc>& arcs, float ballAngle, float preferred, float reach, Landing landing,
                        bool* found = nullptr);
// The turn within `reach` degrees of pickupTurn (where the ball still takes the pickup) that leaves
// the ball best placed once it has it: over a gap, else over a safe segment, the nearest such turn to
// pickupTurn; pickupTurn itself when the whole stretch is over hazards.
float TurnThroughPickup(const std::vector<Arc>& arcs, float ballAngle, float pickupTurn, float reach);

// How a person plays, for the level lab: they read a platform while the ball is still above the one
// before it and aim at it only once it has been in view for a reaction time (a fast fall through
// several gaps outruns them), turn the tower no faster than their thumb can, and aim a little off,
// by an amount drawn from the seed for each new target and again every half second on the same one.
// The values make a casual player: most early levels won at the first try, late ones in a handful.
struct HumanLike {
    float reactionSeconds = 0.25f;
    float maxTurnDegreesPerSecond = 720.0f;
    float aimErrorDegrees = 5.0f;  // standard deviation of the aim
    uint64_t seed = 1;
};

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
    // On its way down the bot turns each boost, flash and pumpkin of the next platform under the
    // ball before it looks for a gap (pumpkins first: a Boost or a Flash breaks their platform),
    // bouncing on that platform as often as it takes; in a fast fall or a long chain it lands on the
    // platform above one with pickups first (in a fast fall it looks two platforms ahead).
    void SetAimAtPickups(bool aim) { aimAtPickups_ = aim; }
    // Plays like a person instead of a perfect player.
    void SetHuman(const HumanLike& human);
    // Whether it taps the start, restart and continue controls; the lab starts and restarts runs
    // itself (a hell stage has no start control), so its bot only closes pop-ups.
    void SetTapsRunControls(bool taps) { tapsRunControls_ = taps; }

    // What the bot did so far.
    int taps = 0;
    int drags = 0;
    std::string lastAction;

private:
    void Decide(engine::Input::FrameState& state);
    bool TapControls(engine::Input::FrameState& state);
    void Steer(engine::Input::FrameState& state);
    bool MeansToDie() const;
    // Whether the ball goes by the next platform's height only once more: a Boost run breaks it, or a
    // landing smashes it.
    bool OnePass() const;
    void Tap(engine::Input::FrameState& state, glm::vec2 at, const std::string& what);
    // The turn (degrees) towards what the bot aims at on a platform: a pickup when one is given,
    // else a gap (the one nearest the pickup below, if any), safe segment or hazard as the mode asks.
    float TurnFor(const engine::GameObject& platform, const engine::GameObject* pickup, const engine::GameObject* below,
                  float ballAngle);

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
    bool aimAtPickups_ = true;
    bool tapsRunControls_ = true;

    PlatformArcCache arcs_;

    // The human-like player: what it is aiming at (a platform and a pickup on it, as last seen), the
    // frame each platform of the tower came into view (the next one under the ball or the one after),
    // and its aim error for that target.
    bool human_ = false;
    HumanLike humanLike_;
    std::mt19937_64 rng_;
    int seenPlatform_ = -1;
    engine::Ref<engine::GameObject> seenPickup_;
    long frame_ = 0;
    engine::ObjectId viewedTower_;
    std::vector<long> inViewSince_;
    float aimError_ = 0.0f;
    int aimFrames_ = 0;  // frames on the current aim error
};

}  // namespace bot
