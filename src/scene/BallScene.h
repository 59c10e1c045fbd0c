// The ball's part of the game scene: the ball with its body, collider and controller, the skin models
// with their nine effects each, the bat form, the particle effects, the sound sources, the effect
// containers, and the tuning of the fall (gravity, drags) that makes a bounce a quick hop.
#pragma once

#include <glm/glm.hpp>

namespace game {

// Tuning of the fall. With the bounce speed of 60 and the start hop of 10, gravity 200 and a drag of
// about 2.2 make a bounce a hop of about 6.5 units that lasts about half a second, well below the
// platform above (15 to 18 units). A long fall lowers the drag by up to 1.68, to 0.42 at the bottom:
// the ball then tops out near 480 units a second, 8 a frame, so it cannot cross one platform and
// land on the next (about 12.5 below) within one frame, before the pass test has seen the first.
inline constexpr glm::vec3 kBallGravity{0.0f, -200.0f, 0.0f};
inline constexpr float kBallStartDrag = 2.3f;
inline constexpr float kBallFinalDrag = 2.1f;
// The ball rests over the middle of the ring on the camera's side of the pole.
inline constexpr glm::vec3 kBallStart{0.0f, 2.6f, -5.5f};
inline constexpr float kBallScale = 1.816f;  // a unit-diameter sphere scaled to the ball's size

// Creates the ball "mc" (tagged "mc") and everything it owns, the containers "wEffS" and "wPlatforms",
// and sets the physics gravity.
void BuildBall();
// Sets the ball controller's references to the other owners' objects: the death and level-complete
// screens, the score texts and progress bar, the indicator spawners, the flying icon template and
// the colour scheme. Objects are found by name (inactive ones included); missing ones stay unset.
void WireBall();

}  // namespace game
