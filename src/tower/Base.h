// The tower: the component that builds a level's tower from the level tables, turns it with the
// player's drag, dresses the platforms for the theme and the level type and cuts the pole at the
// finish. It also carries the player profile (inherited class-wide fields, see profile/Profile.h).
#pragma once

#include "infra/Singletons.h"
#include "profile/Profile.h"

namespace game {

class Base : public SingletonManager<Base>, public BaseProfile {
    ENGINE_COMPONENT(Base)

    // Set in the scene: wipe the whole store when the tower is created (a development switch).
    bool reset = false;

    void Awake() override;
    // Loads the profile (the stored fields, then the steps that touch the scene).
    void GetBaseData();
};

}  // namespace game
