// Lighting: the directional light component (the sun of the scene) and the ambient light that the
// themes set. Lit materials take the ambient light plus the first active directional light.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

// Light travels along the transform's forward. Only directional lights exist; a scene without one
// is lit by a default light from above and behind the camera's left.
class Light : public Component {
    ENGINE_COMPONENT(Light)
    ENGINE_KIND_LIST(Light)
    glm::vec4 color{1.0f, 0.957f, 0.839f, 1.0f};
    float intensity = 1.0f;

    glm::vec3 direction() const;  // where the light travels, unit length
};

namespace RenderSettings {
const glm::vec4& ambientLight();
void SetAmbientLight(const glm::vec4& color);
// The light used when the scene has no Light: direction it travels and colour (times intensity).
glm::vec3 defaultLightDirection();
void Reset();  // the starting values (tests)
}  // namespace RenderSettings

}  // namespace engine
