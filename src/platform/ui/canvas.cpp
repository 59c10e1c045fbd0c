// Canvas scaling and the registry of canvases the UI walks every frame.
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine {
namespace {
struct Registry {
    std::vector<Ref<Canvas>> canvases;
    long next = 0;
};
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference, float match, ScreenMatchMode mode) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    if (mode == ScreenMatchMode::Expand) return std::min(screen.x / reference.x, screen.y / reference.y);
    // Blending on a log scale: halfway between a scale of 2 and 0.5 is 1, not 1.25.
    float logW = std::log2(screen.x / reference.x);
    float logH = std::log2(screen.y / reference.y);
    float t = std::clamp(match, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * t);
}

float Canvas::scaleFactor() const {
    return ScaleFor(Screen::safeArea().size(), referenceResolution, matchWidthOrHeight, screenMatchMode);
}

glm::vec2 Canvas::size() const { return Screen::safeArea().size() / scaleFactor(); }

glm::vec2 Canvas::origin() const { return Screen::safeArea().min() / scaleFactor(); }

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject() ? gameObject()->parent() : nullptr; g; g = g->parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Awake() {
    RectTransform::Of(gameObject());
    UISystem::Install();
}

void Canvas::OnEnable() {
    Registry& r = R();
    order_ = r.next++;
    r.canvases.push_back(this);
}

void Canvas::OnDisable() {
    auto& list = R().canvases;
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const Ref<Canvas>& c) { return !c || c.get() == this; }),
        list.end());
}

void Canvas::OnDestroy() {
    OnDisable();
}

std::vector<Canvas*> Canvas::Sorted() {
    std::vector<Canvas*> out;
    for (auto& ref : R().canvases)
        if (Canvas* c = ref.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->order_ < b->order_;
    });
    return out;
}

}  // namespace engine
