// The flying reward icon: an icon that travels from where it appears to the counter it increases
// (revive coins, stamina or hell tickets) along a progress curve, swells on arrival and is gone
// after one second.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "platform/anim/curve.h"
#include "platform/core/component.h"

namespace engine {
struct Sprite;
}

namespace game {

class PicMoveByCruve : public engine::Component {
    ENGINE_COMPONENT(PicMoveByCruve)
    static constexpr float kSpeed = 1.15f;  // curve time per second: the flight lasts 1 / 1.15 s

    // Destination: screen pixels for an icon on the canvas (z unused), world space otherwise.
    glm::vec3 m_targetPos{0.0f};
    engine::AnimationCurve m_picMoveCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    glm::vec3 m_DertaPos{0.0f};  // destination - start
    glm::vec3 m_ZeroPos{0.0f};   // start
    float _f_time = 0.0f;
    std::shared_ptr<engine::Sprite> revive, sprite, ticket;

    // Captures the start and the distance to the target.
    void calDertaPos();
    // Starts a flight with the icon of type 1 (revive coins), 2 (stamina) or 3 (ticket).
    void init(int type);
    void Update() override;
};

}  // namespace game
