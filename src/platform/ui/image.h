// Image widgets: a sprite (or plain colour) stretched over the rectangle, nine-sliced by the sprite's
// border, or filled partly (a progress bar across or up, a radial loading circle).
#pragma once

#include <memory>

#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace engine {

class Image : public Graphic {
    ENGINE_COMPONENT(Image)
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
    // 1 right, 2 top, 3 left.
    enum Origin { OriginLeft = 0, OriginRight = 1, OriginBottom = 0, OriginTop = 1 };
    enum RadialOrigin { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    std::shared_ptr<Sprite> sprite;  // null draws the colour alone
    Type type = Type::Simple;
    bool preserveAspect = false;  // Simple: fit the sprite's shape inside the rectangle
    bool fillCenter = true;       // Sliced: draw the middle patch
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;  // Radial360

    float fillAmount() const { return fillAmount_; }
    // Kept within 0..1; a value that is not a number reads as 0 (a 0/0 progress shows an empty bar).
    void SetFillAmount(float amount);

    void Draw(DrawList& list, const GraphicContext& ctx) override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
