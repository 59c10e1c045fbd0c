// The camera that follows the ball down the tower, shakes on smashes and lifts after a revive.
#pragma once

#include "infra/Singletons.h"

namespace game {

class MainCamera : public SingletonManager<MainCamera> {
    ENGINE_COMPONENT(MainCamera)
    // The camera follows the ball.
    bool isFolloving = true;
};

}  // namespace game
