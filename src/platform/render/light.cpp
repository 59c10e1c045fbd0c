#include "platform/render/light.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace engine {

glm::vec3 Light::direction() const { return glm::normalize(transform().forward()); }

namespace RenderSettings {
namespace {
const glm::vec4 kDefaultAmbient{0.212f, 0.227f, 0.259f, 1.0f};
glm::vec4 g_ambient = kDefaultAmbient;
}  // namespace
const glm::vec4& ambientLight() { return g_ambient; }
void SetAmbientLight(const glm::vec4& color) { g_ambient = color; }
glm::vec3 defaultLightDirection() { return glm::normalize(EulerDegrees({50.0f, -30.0f, 0.0f}) * glm::vec3(0, 0, 1)); }
void Reset() { g_ambient = kDefaultAmbient; }
}  // namespace RenderSettings

}  // namespace engine
