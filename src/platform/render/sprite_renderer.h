// A sprite in the 3D scene (the spot under the ball): a quad in the object's xy plane, facing -Z, as
// large as the sprite's pixels divided by its pixels per unit, tinted by color, drawn with the
// transparent objects and visible from both sides.
#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/sprite.h"

namespace engine {

class SpriteRenderer : public Component {
    ENGINE_COMPONENT(SpriteRenderer)
    ENGINE_KIND_LIST(SpriteRenderer)
    std::shared_ptr<Sprite> sprite;
    glm::vec4 color{1.0f};
    // Null: the built-in unlit transparent material. Its colour multiplies color.
    std::shared_ptr<Material> material;
    int sortingOrder = 0;

    // The four corners in local space (bottom-left, bottom-right, top-right, top-left), empty without
    // a sprite; and the world box around them.
    bool LocalCorners(glm::vec3 out[4]) const;
    Bounds bounds() const;
};

}  // namespace engine
