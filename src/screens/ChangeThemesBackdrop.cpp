/*
 * Ties theme scenery to the main camera, working in LateUpdate so that camera moves made during
 * Update are already in. The backdrop copies the camera's pose and can scale itself to the view,
 * the parallax shifts a layer's local height by the camera's descent, and the warm-up advances
 * particles once.
 */
#include "screens/ChangeThemesBackdrop.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"

namespace game {

void ThemeBackdrop::LateUpdate() {
    if (const engine::Camera* camera = engine::Camera::main()) Place(*camera);
}

void ThemeBackdrop::Place(const engine::Camera& camera) {
    const engine::Transform& eye = camera.transform();
    const float distance = std::min(maxDistance, camera.farClipPlane * farShare);
    const glm::quat rotation = eye.rotation();
    transform().SetRotation(rotation);
    transform().SetPosition(eye.position() + rotation * glm::vec3(0.0f, 0.0f, fitView ? distance : 0.0f));
    if (!fitView) return;
    // Half the view's height at that distance: 210 units and a 60 degree field give about 121.
    const float half = camera.orthographic ? camera.orthographicSize
                                           : distance * std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    transform().SetLocalScale({half, half, 1.0f});
}

void ThemeParallax::LateUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const float y = camera->transform().position().y;
    if (!started_) {
        started_ = true;
        topY_ = y;
        baseY_ = transform().localPosition().y;
    }
    topY_ = std::max(topY_, y);
    glm::vec3 p = transform().localPosition();
    // A descent of 100 units at factor 0.0008 lifts the layer 0.08; climbing back lowers it again.
    p.y = baseY_ + std::min(maxShift, (topY_ - y) * factor);
    transform().SetLocalPosition(p);
}

void ThemeEffectWarmup::LateUpdate() {
    if (done_) return;
    done_ = true;
    for (engine::ParticleSystem* ps : gameObject()->GetComponentsInChildren<engine::ParticleSystem>()) {
        ps->Play(false);
        for (float t = 0.0f; t < seconds; t += 0.1f) ps->Simulate(0.1f);
    }
}

}  // namespace game
