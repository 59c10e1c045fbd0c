/*
 * Drives the camera each frame in two independent parts. ShakeStep jitters the viewport rectangle,
 * while FollowStep writes the transform, so a shake never disturbs the followed height. FollowStep
 * rebuilds the play view by removing the offset it added last frame, then applies the title view
 * again, weighted by titleBlend.
 */
#include "run/MainCamera.h"

#include <algorithm>

#include "infra/PerformanceRecoder.h"
#include "platform/anim/property.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "run/mc.h"

namespace game {

void MainCamera::Awake() {
    selfCamera = GetComponent<engine::Camera>();
    changeRect = engine::Rect(0.0f, 0.0f, 1.0f, 1.0f);
    // Taken before FollowStep first writes the rotation; read later, it could already contain the
    // title pitch.
    playRotation_ = transform().rotation();
}

void MainCamera::Start() {
    fps = shakeFps;
    shakeTime = setShakeTime;
    frameTime = 0.03f;
    shakeDelta = 0.005f;
}

void MainCamera::Update() {
    const float dt = engine::Time::deltaTime();
    ShakeStep(dt);
    PerformanceRecoder::Scope timing("MainCamera");
    FollowStep();
}

void MainCamera::ShakeStep(float dt) {
    if (!isshakeCamera || shakeTime <= 0.0f) return;
    shakeTime -= dt;
    engine::Camera* camera = selfCamera.get();
    if (shakeTime <= 0.0f) {
        changeRect.SetXMin(0.0f);
        changeRect.SetYMin(0.0f);
        if (camera) camera->SetRect(changeRect);
        isshakeCamera = false;
        fps = shakeFps;
        shakeTime = setShakeTime;
        frameTime = 0.03f;
        shakeDelta = 0.005f;
        return;
    }
    frameTime += dt;
    // At 45 steps per second the threshold is about 0.022 s, so the starting frameTime of 0.03
    // makes a shake's first frame move at once.
    if (frameTime > 1.0f / fps) {
        frameTime = 0.0f;
        // Moving the viewport's lower-left corner by a few thousandths of the screen shakes the picture.
        changeRect.SetXMin(shakeDelta * (shakeLevel * engine::Random::value() - 1.0f));
        changeRect.SetYMin(shakeDelta * (shakeLevel * engine::Random::value() - 1.0f));
        if (camera) camera->SetRect(changeRect);
    }
}

float MainCamera::AppliedTitleBlend() const {
    game::mc* ball = game::mc::Instance();
    return ball && !ball->isGameStarted ? std::clamp(titleBlend, 0.0f, 1.0f) : 0.0f;
}

void MainCamera::FollowStep() {
    engine::Transform& t = transform();
    // The play view is where the camera would be without the title offset of the last frame.
    glm::vec3 base = t.position() - appliedOffset_;
    if (isFolloving) {
        float height = base.y;
        // The height can only drop: at height 100 with Yoffset 16, a ball at 90 gives min(90, 84)
        // + 16 = 100, and a ball at 80 gives 96.
        if (engine::GameObject* ball = mc.get()) height = std::min(ball->transform().position().y, height - Yoffset) + Yoffset;
        base = glm::vec3(0.0f, height, followZ);
    }
    const float blend = AppliedTitleBlend();
    appliedOffset_ = titleOffset * blend;
    t.SetPosition(base + appliedOffset_);
    // Multiplying on the right pitches about the camera's own x axis. Starting from playRotation_
    // every frame keeps the pitch from accumulating.
    const glm::quat title = playRotation_ * glm::angleAxis(glm::radians(titlePitch), glm::vec3(1.0f, 0.0f, 0.0f));
    t.SetRotation(glm::slerp(playRotation_, title, blend));
}

void MainCamera::RegisterAnimProperties() {
    engine::AnimProperty::Register(
        "titleBlend",
        [](const engine::GameObject& g, float& v) {
            auto* cam = g.GetComponent<MainCamera>();
            if (cam) v = cam->titleBlend;
            return cam != nullptr;
        },
        [](engine::GameObject& g, float v) {
            auto* cam = g.GetComponent<MainCamera>();
            if (cam) cam->titleBlend = v;
            return cam != nullptr;
        });
}

void MainCamera::shake(float level, float time) {
    // A call during a shake replaces its level and remaining time; nothing is added up.
    shakeLevel = level;
    shakeTime = time;
    isshakeCamera = true;
}

void MainCamera::GoUp() {
    // Following must stop first, or FollowStep would pull the lifted camera back to Yoffset above
    // the ball.
    isFolloving = false;
    StartCoroutine(GoUpRoutine());
}

engine::Routine MainCamera::GoUpRoutine() {
    float time = 1.0f;
    while (time > 0.0f) {
        const float dt = engine::Time::deltaTime();
        time -= dt;
        transform().Translate({0.0f, 15.0f * dt, 0.0f}, true);
        co_await engine::NextFrame();
    }
}

}  // namespace game
