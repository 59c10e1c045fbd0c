// Scroll views: dragging moves the content inside the viewport; on release it glides on and slows
// down, and content pulled past its ends springs back (or is held at them when clamped).
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/ui/events.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    ENGINE_COMPONENT(ScrollRect)
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object's rectangle when not set
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes, roughly
    float decelerationRate = 0.135f;  // velocity kept after one second
    glm::vec2 velocity{0.0f};         // content units per second

    void StopMovement() { velocity = glm::vec2(0.0f); }
    bool dragging() const { return dragging_; }
    // 0 at the bottom of the content, 1 at its top.
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);

    void OnInitializePotentialDrag(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* view() const;
    // Content and viewport bounds in the viewport's local units.
    void Bounds(Rect& viewBounds, Rect& contentBounds);
    glm::vec2 Offset(glm::vec2 delta);
    void SetContentPosition(glm::vec2 p);
    glm::vec2 ContentParentScale() const;

    bool dragging_ = false;
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    glm::vec2 prevPosition_{0.0f};
};

}  // namespace engine
