// The stamina read-out: while it is shown, stamina comes back over real time (one point per
// RespiritTime seconds up to SpiritMax), with the time left until the next point, or "MAX".
#pragma once

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class Text;
}

namespace game {

class TiliUpdate : public engine::Component {
    ENGINE_COMPONENT(TiliUpdate)
    engine::Ref<engine::Text> timeText;   // time until the next point
    engine::Ref<engine::Text> countText;  // current stamina
    engine::DateTime _timeLastAdd;        // anchor of the countdown

    void Start() override;
    void Update() override;

    // The countdown for seconds left (negative once the point is due): "MM:SS", never negative.
    static std::string Countdown(long long remaining);

private:
    // A point came for a player out of stamina on the death screen while a box stood over it: the
    // restart it brings waits until the box is closed.
    bool restartDue_ = false;
    void RestartOnceUncovered();

    // The stored anchor; a text that is not a stored date-time (only this component writes it) is
    // logged and replaced by now, so a damaged value restarts the countdown instead of stopping it.
    engine::DateTime LoadAnchor(engine::DateTime now);
};

}  // namespace game
