// The menu's offer of the skin trial (the box "skinChanceBox" of the screen controller): it comes up
// once in a scene, when the trial is due and the menu is free, before the run is started, and lends
// the skin or is turned down.
#pragma once

#include "platform/core/component.h"

namespace game {

// On the object holding the menu's prompts, beside the seven-day panel ("7day") and the revive-money
// prompt ("AnChanceToGetRevive"), which come first.
class SkinChanceOffer : public engine::Component {
    ENGINE_COMPONENT(SkinChanceOffer)
    void Start() override;
    void Update() override;
    // The box's answers: "TRY IT", and "No thanks" (its cross and the player's back too).
    void Take();
    void TurnDown();

private:
    bool due_ = false;
};

}  // namespace game
