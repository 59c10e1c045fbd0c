// Transform and activation properties: the ones every clip of the game can count on.
#include "platform/anim/property.h"
#include "platform/core/game_object.h"

namespace engine {

namespace {

void RegisterVec3(const char* name, glm::vec3 (*get)(const Transform&), void (*set)(Transform&, const glm::vec3&)) {
    AnimProperty::RegisterGroup(
        name, {"x", "y", "z"},
        [get](const GameObject& o, float* v) {
            glm::vec3 p = get(o.transform());
            v[0] = p.x, v[1] = p.y, v[2] = p.z;
            return true;
        },
        [set](GameObject& o, const float* v) {
            set(o.transform(), glm::vec3(v[0], v[1], v[2]));
            return true;
        });
}

}  // namespace

void RegisterTransformAnimProperties() {
    RegisterVec3(
        "localPosition", [](const Transform& t) { return t.localPosition(); },
        [](Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); });
    RegisterVec3(
        "localScale", [](const Transform& t) { return t.localScale(); },
        [](Transform& t, const glm::vec3& v) { t.SetLocalScale(v); });
    // Degrees. A clip that animates all three angles never reads the rotation back, so turns past
    // 360 or through the poles come out as keyed.
    RegisterVec3(
        "localEulerAngles", [](const Transform& t) { return t.localEulerAngles(); },
        [](Transform& t, const glm::vec3& v) { t.SetLocalEulerAngles(v); });
    AnimProperty::RegisterGroup(
        "localRotation", {"x", "y", "z", "w"},
        [](const GameObject& o, float* v) {
            glm::quat q = o.transform().localRotation();
            v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w;
            return true;
        },
        [](GameObject& o, const float* v) {
            glm::quat q(v[3], v[0], v[1], v[2]);
            float len = glm::length(q);
            o.transform().SetLocalRotation(len > 1e-6f ? q / len : glm::quat(1, 0, 0, 0));
            return true;
        });
    // The object's own active flag: above one half is active, as a stepped curve of 0 and 1 keys.
    AnimProperty::Register(
        "active",
        [](const GameObject& o, float& v) {
            v = o.activeSelf() ? 1.0f : 0.0f;
            return true;
        },
        [](GameObject& o, float v) {
            bool on = v > 0.5f;
            if (o.activeSelf() != on) o.SetActive(on);
            return true;
        });
}

}  // namespace engine
