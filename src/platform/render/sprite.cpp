/*
 * Builds sprites from texture regions and turns their pixel rectangles into 0 to 1 texture
 * coordinates.
 */
#include "platform/render/sprite.h"

namespace engine {

Rect Sprite::uv() const {
    if (!texture || rect.empty()) return {0.0f, 0.0f, 1.0f, 1.0f};
    float w = float(texture->width()), h = float(texture->height());
    // In a texture 128 pixels wide, a rect at x 64 with width 32 gives 0.5 and 0.25.
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot, std::string name) {
    auto s = std::make_shared<Sprite>();
    if (rect.empty() && texture) rect = Rect(0.0f, 0.0f, float(texture->width()), float(texture->height()));
    s->rect = rect;
    s->pivot = pivot;
    // Has to run before texture is moved from on the next line, because it reads texture->name.
    s->name = name.empty() && texture ? texture->name : std::move(name);
    s->texture = std::move(texture);
    return s;
}

}  // namespace engine
