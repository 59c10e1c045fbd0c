// Sprites: a rectangle of a texture with a pivot, as the UI images, the reward icons and the spot under
// the ball show them. A sprite is a small value shared by pointer; its texture is shared too.
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/rect.h"
#include "platform/render/texture.h"

namespace engine {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;                       // pixels of the texture, origin bottom-left
    glm::vec2 pivot{0.5f, 0.5f};     // normalized within rect
    float pixelsPerUnit = 100.0f;    // world size of the sprite in the 3D scene
    glm::vec4 border{0.0f};          // left, bottom, right, top in pixels (sliced UI images)

    // Texture coordinates of rect; the whole texture when there is no texture.
    Rect uv() const;
    glm::vec2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }

    // The whole texture (rect empty) or a part of it.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {},
                                          glm::vec2 pivot = {0.5f, 0.5f}, std::string name = "");
};

}  // namespace engine
