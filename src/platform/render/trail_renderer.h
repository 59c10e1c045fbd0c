// Trails behind moving objects (the ball's chain trails): the path the object took over the last
// `time` seconds, drawn as a ribbon facing the camera that narrows and fades from the object to the
// tail. The path is recorded in LateUpdate, headless runs included; the renderer draws it.
#pragma once

#include <deque>
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"

namespace engine {

class TrailRenderer : public Component {
    ENGINE_COMPONENT(TrailRenderer)
    ENGINE_KIND_LIST(TrailRenderer)
    struct Point {
        glm::vec3 position;
        float age = 0.0f;
    };

    float time = 0.5f;               // seconds a point of the path stays
    float startWidth = 1.0f;         // at the object
    float endWidth = 0.0f;           // at the tail
    Gradient colorGradient;          // 0 at the object, 1 at the tail; multiplies the material colour
    float minVertexDistance = 0.1f;  // the object moves this far before a new point is kept
    bool emitting = true;            // false: no new points, the old ones run out
    std::shared_ptr<Material> material;  // null: the built-in unlit transparent material
    int sortingOrder = 0;

    // Forgets the path (also done whenever the object becomes active, so a trail shown again does not
    // streak from where it was hidden).
    void Clear() { points_.clear(); }
    // Recorded points, oldest first; the ribbon runs from them to the object's current position.
    const std::deque<Point>& points() const { return points_; }
    // Advances the path by seconds (LateUpdate calls it with the frame time).
    void Record(float seconds);

    void OnEnable() override { Clear(); }
    void LateUpdate() override;

private:
    std::deque<Point> points_;
};

}  // namespace engine
