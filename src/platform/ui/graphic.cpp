#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

Color Graphic::drawColor(const GraphicContext& ctx) const {
    Color c = color * tint;
    c.a *= ctx.alpha;
    return c;
}

GraphicContext Graphic::CurrentContext() const {
    GraphicContext ctx;
    RectTransform* rt = rectTransform();
    rt->Resolve(ctx.rect, ctx.frame);
    ctx.pixelScale = rt->pixelScale();
    for (const GameObject* g = gameObject(); g; g = g->parent()) {
        auto* group = g->GetComponent<CanvasGroup>();
        if (!group || !group->enabled()) continue;
        ctx.alpha *= group->alpha;
    }
    return ctx;
}

void Graphic::Awake() {
    RectTransform::Of(gameObject());
}

}  // namespace engine
