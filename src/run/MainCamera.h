// The main camera: looks at the tower from a fixed side position and follows the ball down (never
// up), shakes the picture by moving the viewport's corner for a moment, and can be lifted. Before a
// run starts it holds the title view, which the opening clip blends away.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "infra/Singletons.h"
#include "platform/core/rect.h"
#include "platform/core/routine.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

// On the object named "Main Camera".
class MainCamera : public SingletonManager<MainCamera> {
    ENGINE_COMPONENT(MainCamera)

    bool isshakeCamera = false;
    float shakeLevel = 3.0f;
    float setShakeTime = 0.2f;  // duration restored after a shake
    float shakeFps = 45.0f;     // steps per second restored after a shake
    float fps = 45.0f;
    float shakeTime = 0.2f;   // seconds left of the shake
    float frameTime = 0.03f;  // seconds since the last shake step
    float shakeDelta = 0.005f;  // one shake offset, viewport units
    engine::Ref<engine::Camera> selfCamera;
    engine::Rect changeRect{0.0f, 0.0f, 1.0f, 1.0f};
    float Yoffset = 16.0f;  // height above the ball (scene value)
    engine::Ref<engine::GameObject> mc;  // the ball
    bool isFolloving = true;
    float followZ = -50.0f;  // the camera's fixed distance in front of the tower axis

    // The title view of the menu, as an offset from the play view: blended by titleBlend (1 on the
    // menu; the opening clip takes it to 0) while the ball's run has not started.
    float titleBlend = 1.0f;
    glm::vec3 titleOffset{0.0f, 0.0f, 0.0f};
    float titlePitch = 0.0f;  // degrees added to the camera's downward look

    void Awake() override;
    void Start() override;
    void Update() override;

    // Registers the clip property "titleBlend" of objects that carry a MainCamera (the opening clip).
    static void RegisterAnimProperties();

    void shake(float level, float time);
    void GoUp();
    engine::Routine GoUpRoutine();

    // The parts of one frame, for a frame time of dt seconds.
    void ShakeStep(float dt);
    void FollowStep();

private:
    float AppliedTitleBlend() const;
    glm::vec3 appliedOffset_{0.0f};
    glm::quat playRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
