/*
 * Lays a sprite's quad around its pivot in local space and derives the world box from the same
 * four corners.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/core/game_object.h"

namespace engine {

bool SpriteRenderer::LocalCorners(glm::vec3 out[4]) const {
    if (!sprite) return false;
    glm::vec2 size = sprite->worldSize();
    // Pivot (0.5, 0.5) with size 2x1 gives lo (-1, -0.5) and hi (1, 0.5).
    glm::vec2 lo = -sprite->pivot * size, hi = lo + size;
    out[0] = {lo.x, lo.y, 0};
    out[1] = {hi.x, lo.y, 0};
    out[2] = {hi.x, hi.y, 0};
    out[3] = {lo.x, hi.y, 0};
    return true;
}

Bounds SpriteRenderer::bounds() const {
    glm::vec3 c[4];
    glm::mat4 m = transform().localToWorldMatrix();
    if (!LocalCorners(c)) return Bounds{transform().position(), glm::vec3(0.0f)};
    // Starts from a real corner, so the world origin is not pulled into the box.
    Bounds b{glm::vec3(m * glm::vec4(c[0], 1.0f)), glm::vec3(0.0f)};
    for (int i = 1; i < 4; ++i) b.Encapsulate(glm::vec3(m * glm::vec4(c[i], 1.0f)));
    return b;
}

}  // namespace engine
