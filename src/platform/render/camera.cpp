/*
 * Turns the camera's fields and transform into view and projection matrices, and converts points
 * between world, viewport and screen. World points pass through both matrices to viewport
 * coordinates, then through the pixel rectangle to the screen. The way back inverts the matrix
 * product and works on the line from the near plane to the far plane. Nothing is cached, so
 * results follow the current transform, fields and screen size.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace engine {

Rect Camera::pixelRect() const {
    float w = float(Screen::width()), h = float(Screen::height());
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

float Camera::aspect() const {
    Rect p = pixelRect();
    // An empty viewport reads as square, which keeps a zero or infinite aspect out of the
    // projection.
    return p.height > 0.0f && p.width > 0.0f ? p.width / p.height : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // Position and rotation only: a scaled parent does not distort the picture. The z flip turns the
    // game's "looks along +Z" into GL's "looks along -z".
    glm::mat4 world = glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const {
    // The projection divides by f - n, so a far plane at or before the near one moves to near + 1:
    // 5 and 5 become 5 and 6.
    float n = nearClipPlane, f = farClipPlane > nearClipPlane ? farClipPlane : nearClipPlane + 1.0f;
    if (orthographic) {
        float hh = orthographicSize, hw = hh * aspect();
        return glm::ortho(-hw, hw, -hh, hh, n, f);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), n, f);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 clip = viewProjectionMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 eye = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    // Under perspective w is 0 for a point level with the camera; the tiny value avoids dividing
    // by zero.
    float w = clip.w != 0.0f ? clip.w : 1e-20f;
    glm::vec3 ndc = glm::vec3(clip) / w;
    // Depth comes from eye space because ndc depth is not a distance. In front of the camera eye.z
    // is negative, so the result is positive there and negative behind.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -eye.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    Rect p = pixelRect();
    return {p.width != 0.0f ? (s.x - p.x) / p.width : 0.0f, p.height != 0.0f ? (s.y - p.y) / p.height : 0.0f, s.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
    // The point at distance v.z along the camera's forward that projects to (v.x, v.y).
    glm::mat4 inv = glm::inverse(viewProjectionMatrix());
    glm::vec4 nearP = inv * glm::vec4(v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f, -1.0f, 1.0f);
    glm::vec4 farP = inv * glm::vec4(v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f, 1.0f, 1.0f);
    glm::vec3 a = glm::vec3(nearP) / nearP.w, b = glm::vec3(farP) / farP.w;
    glm::vec3 fwd = transform().forward();
    float da = glm::dot(a - transform().position(), fwd), db = glm::dot(b - transform().position(), fwd);
    // Distance along forward changes evenly from a to b, so a plain ratio finds the point. With
    // planes at 0.3 and 1000 and v.z = 10, t = 9.7 / 999.7, about 0.0097.
    float t = db != da ? (v.z - da) / (db - da) : 0.0f;
    return a + (b - a) * t;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const glm::vec2& v) const {
    glm::mat4 inv = glm::inverse(viewProjectionMatrix());
    glm::vec4 nearP = inv * glm::vec4(v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f, -1.0f, 1.0f);
    glm::vec4 farP = inv * glm::vec4(v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f, 1.0f, 1.0f);
    glm::vec3 a = glm::vec3(nearP) / nearP.w, b = glm::vec3(farP) / farP.w;
    return {a, glm::normalize(b - a)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& s) const {
    glm::vec3 v = ScreenToViewportPoint(glm::vec3(s, 0.0f));
    return ViewportPointToRay(glm::vec2(v));
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Component* c : enabledList().items()) {
        auto* cam = static_cast<Camera*>(c);
        // A tagged camera wins at once, wherever it stands in the list; the first one seen is only
        // the fallback.
        if (cam->CompareTag("MainCamera")) return cam;
        if (!first) first = cam;
    }
    return first;
}

}  // namespace engine
