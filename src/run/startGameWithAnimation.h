// The start control of the menu: checks the entry costs (a hell ticket for a hell stage, stamina for
// any run), sets the game mode and theme, and plays the camera's opening clip; when the clip ends the
// screen controller starts the run.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class Animation;
}

namespace game {

class MainCamera;

// On the start panel, the object named "mainstart".
class startGameWithAnimation : public engine::Component {
    ENGINE_COMPONENT(startGameWithAnimation)
    static constexpr const char* kClip = "MainCameraTap";

    engine::Ref<engine::Animation> anim;  // holds the clip "MainCameraTap"
    bool isPlay = false;                  // the clip has been seen running
    engine::Ref<MainCamera> _cameraScript;

    void Start() override;
    void Update() override;

    // GameMode 0 starts normal play; a hell stage passes its stage number.
    void StartAnimation(int GameMode);
};

}  // namespace game
