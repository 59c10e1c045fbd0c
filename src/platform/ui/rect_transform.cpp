// Rectangle arithmetic of the layout: from the parent's rectangle to this one's, and back from the screen.
#include "platform/ui/rect_transform.h"

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"

namespace engine {

RectTransform* RectTransform::Of(GameObject* object) {
    if (!object) return nullptr;
    if (auto* rt = object->GetComponent<RectTransform>()) return rt;
    return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    for (GameObject* p = gameObject() ? gameObject()->parent() : nullptr; p; p = p->parent())
        if (auto* rt = p->GetComponent<RectTransform>()) return rt;
    return nullptr;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) found = c;
    return found;
}

float RectTransform::pixelScale() const {
    Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

void RectTransform::Compute(const Rect& parent, const RectFrame& parentFrame, Rect& r, RectFrame& f) const {
    glm::vec2 aMin = parent.min() + anchorMin * parent.size();
    glm::vec2 aMax = parent.min() + anchorMax * parent.size();
    glm::vec2 size = (aMax - aMin) + sizeDelta;
    r = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    glm::vec2 at = aMin + (aMax - aMin) * pivot + anchoredPosition;
    f.offset = parentFrame.ToCanvas(at);
    f.scale = parentFrame.scale * localScale;
}

// The canvas's own rectangle is the screen's safe area in canvas units; a rectangle outside any
// canvas is laid out on the screen in pixels.
void RectTransform::Resolve(Rect& r, RectFrame& f) const {
    Canvas* c = gameObject() ? gameObject()->GetComponent<Canvas>() : nullptr;
    if (c && c->isRootCanvas()) {
        glm::vec2 size = c->size();
        r = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
        f.offset = c->origin() + pivot * size;
        f.scale = glm::vec2(1.0f);
        return;
    }
    if (const RectTransform* parent = parentRect()) {
        Rect pr;
        RectFrame pf;
        parent->Resolve(pr, pf);
        Compute(pr, pf, r, f);
        return;
    }
    Compute(Rect(0, 0, float(Screen::width()), float(Screen::height())), RectFrame{}, r, f);
}

Rect RectTransform::rect() const {
    Rect r;
    RectFrame f;
    Resolve(r, f);
    return r;
}

RectFrame RectTransform::frame() const {
    Rect r;
    RectFrame f;
    Resolve(r, f);
    return f;
}

Rect RectTransform::canvasRect() const {
    Rect r;
    RectFrame f;
    Resolve(r, f);
    return f.ToCanvas(r);
}

Rect RectTransform::screenRect() const {
    Rect c = canvasRect();
    float s = pixelScale();
    return Rect(c.x * s, c.y * s, c.width * s, c.height * s);
}

glm::vec2 RectTransform::position() const {
    return frame().offset * pixelScale();
}

void RectTransform::SetPosition(glm::vec2 pixels) {
    glm::vec2 target = pixels / pixelScale();
    glm::vec2 now = frame().offset;
    // The parent's scale stretches a move of anchoredPosition.
    RectTransform* parent = parentRect();
    glm::vec2 parentScale = parent ? parent->frame().scale : glm::vec2(1.0f);
    anchoredPosition += (target - now) / parentScale;
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 pixels) const {
    return frame().FromCanvas(pixels / pixelScale());
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    RectTransform* parent = parentRect();
    float span = 0.0f;
    if (parent)
        span = (anchorMax[i] - anchorMin[i]) * parent->rect().size()[i];
    else if (!gameObject()->GetComponent<Canvas>())
        span = (anchorMax[i] - anchorMin[i]) * float(i == 0 ? Screen::width() : Screen::height());
    sizeDelta[i] = size - span;
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float a = end ? 1.0f : 0.0f;
    anchorMin[i] = a;
    anchorMax[i] = a;
    sizeDelta[i] = size;
    anchoredPosition[i] = end ? -inset - size * (1.0f - pivot[i]) : inset + size * pivot[i];
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {0.0f, 0.0f};
    anchoredPosition = {0.0f, 0.0f};
}

}  // namespace engine
