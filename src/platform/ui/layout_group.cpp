// Layout groups: measure the children along the main axis, place them from the top (or left) with the
// group's alignment, and pin them to the parent's top-left as game editors do.
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine {

float LayoutGroup::PreferredSize(RectTransform& child, int axis) {
    if (auto* e = child.GetComponent<LayoutElement>(); e && e->isActiveAndEnabled()) {
        float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        if (v >= 0.0f) return v;
    }
    if (auto* t = child.GetComponent<Text>(); t && t->isActiveAndEnabled())
        return axis == 0 ? t->preferredWidth() : t->preferredHeight();
    return child.rect().size()[axis];
}

void LayoutGroup::Arrange() {
    RectTransform* self = RectTransform::Of(gameObject());
    Rect area = self->rect();
    std::vector<RectTransform*> kids;
    for (auto& c : gameObject()->children()) {
        if (!c->activeSelf()) continue;
        auto* rt = c->GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* e = c->GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) continue;
        kids.push_back(rt);
    }
    if (kids.empty()) return;

    const int main = isVertical() ? 1 : 0, cross = 1 - main;
    const bool controlMain = main == 1 ? childControlHeight : childControlWidth;
    const bool controlCross = cross == 1 ? childControlHeight : childControlWidth;
    const bool expandMain = main == 1 ? childForceExpandHeight : childForceExpandWidth;
    const bool expandCross = cross == 1 ? childForceExpandHeight : childForceExpandWidth;
    glm::vec2 inner(area.width - padding.left - padding.right, area.height - padding.top - padding.bottom);
    // Fractions of the spare room before the children: main axis measured from the start (top or left).
    float alignMain = main == 1 ? AnchorDown(childAlignment) : AnchorX(childAlignment);
    float alignCross = cross == 1 ? AnchorDown(childAlignment) : AnchorX(childAlignment);

    auto edge = [](int axis) { return axis == 1 ? RectTransform::Edge::Top : RectTransform::Edge::Left; };
    // Across first: a wrapped text's height depends on the width it is given.
    for (RectTransform* k : kids) {
        float crossSize =
            controlCross ? (expandCross ? inner[cross] : PreferredSize(*k, cross)) : k->rect().size()[cross];
        float crossStart =
            (cross == 1 ? padding.top : padding.left) + (inner[cross] - crossSize) * alignCross;
        k->SetInsetAndSizeFromParentEdge(edge(cross), crossStart, crossSize);
    }

    std::vector<float> sizes;
    float total = spacing * float(kids.size() - 1);
    for (RectTransform* k : kids) {
        float s = controlMain ? PreferredSize(*k, main) : k->rect().size()[main];
        sizes.push_back(s);
        total += s;
    }
    float spare = inner[main] - total;
    if (controlMain && expandMain && spare > 0.0f) {
        for (float& s : sizes) s += spare / float(kids.size());
        spare = 0.0f;
    }
    float pos = (main == 1 ? padding.top : padding.left) + std::max(0.0f, spare) * alignMain;
    for (size_t i = 0; i < kids.size(); ++i) {
        kids[i]->SetInsetAndSizeFromParentEdge(edge(main), pos, sizes[i]);
        pos += sizes[i] + spacing;
    }
}

}  // namespace engine
