// Cameras: perspective (or orthographic) projection, a normalized viewport rectangle on the screen
// (the camera shake moves its lower-left corner), background colour and clear flags, and the
// conversions between world points, viewport points, screen pixels and rays.
//
// A camera looks along its transform's forward (+Z) with +Y up and +X to the right of the picture.
// Screen points are pixels with the origin at the bottom-left of the screen (like the pointer);
// viewport points are 0..1 over the camera's rectangle; the z of either is the distance in front of
// the camera along its forward.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/rect.h"

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public Component {
    ENGINE_COMPONENT(Camera)
    ENGINE_KIND_LIST(Camera)
    // Skybox clears like SolidColor (there is no sky); Depth keeps what earlier cameras drew.
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    ClearFlags clearFlags = ClearFlags::SolidColor;
    float depth = 0.0f;            // cameras draw from low to high depth

    // The viewport in 0..1 of the screen. Values outside 0..1 are kept: the picture then moves partly
    // off the screen (what the shake does), and only the on-screen part is cleared.
    const Rect& rect() const { return rect_; }
    void SetRect(const Rect& r) { rect_ = r; }
    // The viewport in screen pixels, for the current Screen size.
    Rect pixelRect() const;
    float aspect() const;

    // World to camera space in the GL convention (the camera looks down -z there), and the projection.
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // From the near plane through the point, away from the camera.
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    // The first active camera tagged "MainCamera", else the first active camera; null when none.
    static Camera* main();

private:
    Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
