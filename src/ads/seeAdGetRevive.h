// The watch-a-video-for-revive-money button: optionally records when the offer was taken (the
// revive-money prompt rests for an hour after that), then opens the screen controller's ad box for
// the request.
#pragma once

#include "platform/core/component.h"

namespace game {

class seeAdGetRevive : public engine::Component {
    ENGINE_COMPONENT(seeAdGetRevive)
    // bRegisterTime: store the time of the offer and ask for the ad box as request kind 4, else 3.
    void onClick(bool bRegisterTime);
    void startADS(bool bRegisterTime) { onClick(bRegisterTime); }
};

}  // namespace game
