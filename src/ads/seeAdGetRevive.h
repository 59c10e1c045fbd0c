// The watch-a-video-for-revive-money button: opens the screen controller's ad box for the request,
// optionally one that rests the revive-money prompt for an hour once its video has been seen.
#pragma once

#include "platform/core/component.h"

namespace game {

class seeAdGetRevive : public engine::Component {
    ENGINE_COMPONENT(seeAdGetRevive)
    // bRegisterTime: ask the ad box for request kind 4 (the video rests the prompt), else 3.
    void onClick(bool bRegisterTime);
    void startADS(bool bRegisterTime) { onClick(bRegisterTime); }
};

}  // namespace game
