// The drawable widgets' common part: colour, whether the pointer can hit it, the tint a button puts on
// it, and how it turns into triangles on the canvas.
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/render/draw2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_types.h"

namespace engine {

// Where a graphic is drawn this frame.
struct GraphicContext {
    Rect rect;                // the graphic's rectangle, local units relative to its pivot
    RectFrame frame;          // local units to canvas units
    float pixelScale = 1.0f;  // canvas units to pixels
    float alpha = 1.0f;       // from the canvas groups above it
    glm::vec2 ToPixels(glm::vec2 local) const { return frame.ToCanvas(local) * pixelScale; }
    Rect pixelRect() const {
        Rect c = frame.ToCanvas(rect);
        return Rect(c.x * pixelScale, c.y * pixelScale, c.width * pixelScale, c.height * pixelScale);
    }
};

class Graphic : public Component {
public:
    Color color{1.0f};
    // Whether the pointer stops at this graphic (and its buttons and scroll views above it get it).
    bool raycastTarget = true;
    // A button's colour transition multiplies the colour with this.
    Color tint{1.0f};

    RectTransform* rectTransform() const;
    // The colour the triangles get: colour, tint and the canvas groups' alpha.
    Color drawColor(const GraphicContext& ctx) const;

    virtual void Draw(DrawList& list, const GraphicContext& ctx) = 0;
    // Its place now, computed from the hierarchy (tools and tests; the canvas walk computes it on the way).
    GraphicContext CurrentContext() const;

    void Awake() override;
};

}  // namespace engine
