// Layout rectangles of UI objects: anchors in the parent's rectangle, a pivot, a size and a position,
// as game editors lay out screens. A RectTransform is a component next to the object's Transform; the
// Transform stays the object's place in the 3D world and the canvas ignores it.
#pragma once

#include <algorithm>
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/rect.h"

namespace engine {

class Canvas;

// How a rectangle's local points (relative to its pivot) map to canvas units: offset + scale * p.
struct RectFrame {
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
    glm::vec2 ToCanvas(glm::vec2 p) const { return offset + scale * p; }
    glm::vec2 FromCanvas(glm::vec2 c) const { return (c - offset) / scale; }
    Rect ToCanvas(const Rect& r) const {
        glm::vec2 a = ToCanvas(r.min()), b = ToCanvas(r.max());
        return Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    }
};

class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform)
    // Anchors are fractions of the parent's rectangle; equal anchors pin a point, apart they stretch.
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    // Size beyond the anchors' span (the whole size when the anchors meet).
    glm::vec2 sizeDelta{100.0f, 100.0f};
    // The pivot's place relative to the anchors' reference point.
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    // Scales the rectangle and its children about the pivot (the floating icons swell with it).
    glm::vec2 localScale{1.0f, 1.0f};

    // The rectangle relative to the pivot, in the parent's units.
    Rect rect() const;
    // Where the rectangle is on its canvas (canvas units, origin bottom-left) and on the screen (pixels,
    // origin bottom-left, the pointer's coordinates).
    Rect canvasRect() const;
    Rect screenRect() const;
    RectFrame frame() const;
    // The pivot on the screen, in pixels; setting it moves anchoredPosition.
    glm::vec2 position() const;
    void SetPosition(glm::vec2 pixels);
    // A screen point (pixels) in this rectangle's local units, relative to its pivot.
    glm::vec2 ScreenToLocal(glm::vec2 pixels) const;

    // Pixels per canvas unit of the canvas this belongs to (1 outside any canvas).
    float pixelScale() const;
    // The outermost canvas among this object and its ancestors, or null.
    Canvas* canvas() const;
    // The nearest ancestor's RectTransform, or null.
    RectTransform* parentRect() const;

    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };
    // Keeps the anchors and the pivot's place; changes sizeDelta so that the size becomes size.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Pins the rectangle to one edge of its parent at a distance (what layout groups do to children).
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Fills the parent: anchors at the corners, no size delta or offset.
    void Stretch();

    // The object's RectTransform, added when it has none.
    static RectTransform* Of(GameObject* object);

    // One step of the hierarchy walk: this rectangle and frame from the parent's.
    void Compute(const Rect& parentRect, const RectFrame& parentFrame, Rect& rect, RectFrame& frame) const;

    // This rectangle and frame, from the root down.
    void Resolve(Rect& rect, RectFrame& frame) const;
};

}  // namespace engine
