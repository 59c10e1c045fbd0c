/*
 * Keeps a trail as a queue of aging points, oldest first, so expired ones leave from the front.
 */
#include "platform/render/trail_renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace engine {

void TrailRenderer::Record(float seconds) {
    for (auto& p : points_) p.age += seconds;
    while (!points_.empty() && points_.front().age >= time) points_.pop_front();
    if (!emitting) return;
    glm::vec3 here = transform().position();
    // Measured from the last kept point, so small steps add up: moving straight at 0.04 a frame
    // passes 0.1 on the third.
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, 0.0f});
}

void TrailRenderer::LateUpdate() { Record(Time::deltaTime()); }

}  // namespace engine
