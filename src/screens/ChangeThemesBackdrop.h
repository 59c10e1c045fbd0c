// Keeps a theme's background and effect in front of the main camera. A background is laid out in
// view units (y from -1 at the bottom of the picture to +1 at the top, x across by the aspect) and
// drawn before the tower, so it fills the picture at any screen shape and whatever the camera does.
#pragma once

#include "platform/core/component.h"

namespace engine {
class Camera;
}

namespace game {

class ThemeBackdrop : public engine::Component {
    ENGINE_COMPONENT(ThemeBackdrop)
    // How far in front of the camera the object sits, as a share of the far clip distance (at most
    // maxDistance units); the background writes no depth, so the distance only has to keep it
    // inside the view.
    float farShare = 0.7f;
    float maxDistance = 500.0f;
    // Scales x and y so that local y -1..1 spans the view's height at that distance; without it the
    // object only follows the camera (effects, in world units).
    bool fitView = true;

    void LateUpdate() override;
    // Follows the given camera now.
    void Place(const engine::Camera& camera);
};

// Moves a background layer up while the camera goes down, by factor view units per world unit of
// descent below the highest point the camera reached, up to maxShift: the far scenery rises slowly
// as the ball falls.
class ThemeParallax : public engine::Component {
    ENGINE_COMPONENT(ThemeParallax)
    float factor = 0.0008f;
    float maxShift = 0.35f;

    void LateUpdate() override;

private:
    bool started_ = false;
    float topY_ = 0.0f;
    float baseY_ = 0.0f;
};

// Runs a theme effect ahead by `seconds` in its first LateUpdate, so the air is already full of snow
// or embers when the level appears rather than filling up while the player looks.
class ThemeEffectWarmup : public engine::Component {
    ENGINE_COMPONENT(ThemeEffectWarmup)
    float seconds = 4.0f;

    void LateUpdate() override;

private:
    bool done_ = false;
};

}  // namespace game
