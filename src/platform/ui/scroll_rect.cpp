// Scroll view motion: drag with a rubber band beyond the ends, then inertia and the spring back,
// frame-rate independent (real frame time, so a paused game still scrolls).
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace engine {
namespace {

float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target (the usual smooth-damp of game engines).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // No overshoot past the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0.0f;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return RectTransform::Of(gameObject());
}

glm::vec2 ScrollRect::ContentParentScale() const {
    RectTransform* c = content.get();
    RectTransform* p = c ? c->parentRect() : nullptr;
    return p ? p->frame().scale : glm::vec2(1.0f);
}

void ScrollRect::Bounds(Rect& viewBounds, Rect& contentBounds) {
    RectTransform* v = view();
    Rect vr;
    RectFrame vf;
    v->Resolve(vr, vf);
    viewBounds = vr;
    Rect cr;
    RectFrame cf;
    content->Resolve(cr, cf);
    Rect inCanvas = cf.ToCanvas(cr);
    glm::vec2 a = vf.FromCanvas(inCanvas.min()), b = vf.FromCanvas(inCanvas.max());
    contentBounds =
        Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    // Content smaller than the view behaves as if it filled it, resting at its pivot's side.
    glm::vec2 excess = viewBounds.size() - contentBounds.size();
    glm::vec2 pivot = content->pivot;
    for (int i = 0; i < 2; ++i) {
        if (excess[i] > 0.0f) {
            float centre = (i == 0 ? contentBounds.center().x : contentBounds.center().y) -
                           excess[i] * (pivot[i] - 0.5f);
            float size = viewBounds.size()[i];
            if (i == 0) {
                contentBounds.x = centre - size * 0.5f;
                contentBounds.width = size;
            } else {
                contentBounds.y = centre - size * 0.5f;
                contentBounds.height = size;
            }
        }
    }
}

// How far the content (moved by delta, view units) would have to move to be back within its bounds.
glm::vec2 ScrollRect::Offset(glm::vec2 delta) {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Rect viewB, contentB;
    Bounds(viewB, contentB);
    glm::vec2 mn = contentB.min() + delta, mx = contentB.max() + delta;
    if (horizontal) {
        float minOffset = viewB.xMin() - mn.x, maxOffset = viewB.xMax() - mx.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float maxOffset = viewB.yMax() - mx.y, minOffset = viewB.yMin() - mn.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    if (horizontal) c->anchoredPosition.x = p.x;
    if (vertical) c->anchoredPosition.y = p.y;
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) {
    velocity = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (!content) return;
    dragging_ = true;
    pointerStart_ = view()->ScreenToLocal(e.position);
    contentStart_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!dragging_ || !content) return;
    RectTransform* v = view();
    glm::vec2 now = v->ScreenToLocal(e.position);
    // View units to the units of the content's parent (the same when the content sits in the view).
    glm::vec2 k = v->frame().scale / ContentParentScale();
    glm::vec2 pos = contentStart_ + (now - pointerStart_) * k;
    glm::vec2 offset = Offset((pos - content->anchoredPosition) / k) * k;
    pos += offset;
    if (movementType == MovementType::Elastic) {
        glm::vec2 viewSize = v->rect().size() * k;
        if (offset.x != 0.0f) pos.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0.0f) pos.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = glm::vec2(0.0f);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    glm::vec2 k = view()->frame().scale / ContentParentScale();
    glm::vec2 offset = Offset(glm::vec2(0.0f)) * k;
    if (!dragging_ && (offset != glm::vec2(0.0f) || velocity != glm::vec2(0.0f)) && dt > 0.0f) {
        glm::vec2 pos = c->anchoredPosition;
        for (int i = 0; i < 2; ++i) {
            if ((i == 0 && !horizontal) || (i == 1 && !vertical)) {
                velocity[i] = 0.0f;
                continue;
            }
            if (movementType == MovementType::Elastic && offset[i] != 0.0f) {
                float speed = velocity[i];
                pos[i] = SmoothDamp(pos[i], pos[i] + offset[i], speed, elasticity, dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                velocity[i] = speed;
            } else {
                velocity[i] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity[i]) < 1.0f) velocity[i] = 0.0f;
                pos[i] += velocity[i] * dt;
            }
        }
        if (movementType == MovementType::Clamped) {
            SetContentPosition(pos);
            glm::vec2 back = Offset(glm::vec2(0.0f)) * k;
            pos += back;
            if (back.x != 0.0f) velocity.x = 0.0f;
            if (back.y != 0.0f) velocity.y = 0.0f;
        }
        SetContentPosition(pos);
    }
    if (dragging_ && dt > 0.0f) {
        glm::vec2 fresh = (c->anchoredPosition - prevPosition_) / dt;
        velocity = glm::mix(velocity, fresh, std::min(1.0f, dt * 10.0f));
    }
    prevPosition_ = c->anchoredPosition;
}

float ScrollRect::verticalNormalizedPosition() {
    if (!content) return 0.0f;
    Rect viewB, contentB;
    Bounds(viewB, contentB);
    float range = contentB.height - viewB.height;
    if (range <= 0.0f) return contentB.yMin() > viewB.yMin() ? 1.0f : 0.0f;
    return (viewB.yMin() - contentB.yMin()) / range;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    if (!content) return;
    Rect viewB, contentB;
    Bounds(viewB, contentB);
    float range = contentB.height - viewB.height;
    if (range <= 0.0f) return;
    float want = viewB.yMin() - std::clamp(value, 0.0f, 1.0f) * range;
    float k = view()->frame().scale.y / ContentParentScale().y;
    content->anchoredPosition.y += (want - contentB.yMin()) * k;
    velocity.y = 0.0f;
}

}  // namespace engine
