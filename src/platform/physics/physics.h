// The physics module's world: global gravity, the fixed-step clock that advances every body, and the
// contact and trigger reports delivered to components after each step. One dynamic sphere against
// moving meshes, boxes and spheres is what the game needs, and all this module sets out to do well.
#pragma once

#include <glm/glm.hpp>

#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace engine::Physics {

// Pulls every non-kinematic body that uses gravity (units per second squared).
extern glm::vec3 gravity;

struct Settings {
    // A slow frame runs at most this many fixed steps; the rest of its time is dropped so that one
    // hitch cannot make the next frame slower still.
    int maxStepsPerFrame = 8;
    // Touches slower than this along the normal do not bounce, so a ball at rest stops jittering.
    float bounceThreshold = 2.0f;
    // Gap kept between a body and what it touched; touches are also counted within twice this gap.
    float contactOffset = 0.01f;
    // A turning collider is swept in pieces of at most this turn (degrees), so that the ball's path
    // seen from the collider bends with the turn instead of cutting across it.
    float maxSweepAngle = 4.0f;
    // Sweeps and bounces of one body in one step; a body still blocked after them stops for the step.
    int maxIterations = 6;
};
Settings& settings();

// Adds the physics phase to the frame: fixed steps of Time::fixedDeltaTime() for Time::deltaTime().
void Install();
void Uninstall();

// Runs the fixed steps due for deltaTime (seconds), each followed by its reports.
void Simulate(float deltaTime);
// One step of dt seconds now, followed by its reports (tests and benchmarks).
void Step(float dt);
int stepsLastFrame();

// Forgets the time left over, the touching pairs and the settings (tests). Gravity returns to the
// default, (0, -9.81, 0).
void Reset();

}  // namespace engine::Physics
