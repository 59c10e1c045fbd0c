// Cutting a triangle mesh with a plane: the pole of the tower is stacked from identical 15-unit
// segments, so the last one is cut at the finish height and everything below the plane is thrown
// away. The clipper works on any mesh and plane orientation; the tower only uses a level plane.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"

namespace engine {
class Mesh;
}

namespace game {

// A segment between two points.
struct Line {
    glm::vec3 _v0{0.0f};
    glm::vec3 _v1{0.0f};

    Line() = default;
    Line(const glm::vec3& a, const glm::vec3& b) : _v0(a), _v1(b) {}

    // The segment (already in plane space) crosses the height Y: an endpoint lying on the plane
    // never counts, so a triangle touching the plane at a corner is not split there.
    bool getColide(float Y, glm::vec3& point, float& t) const;
    // The endpoint this line shares with other (the first of ours that matches), else _v0.
    glm::vec3 commonVec3(const Line& other) const;
    // The endpoint that is not p.
    glm::vec3 getAnOtherPoint(const glm::vec3& p) const;
};

// What one triangle's edges do against the plane, in the order the edges were tested.
struct ContactInfo {
    std::vector<std::pair<Line, glm::vec3>> _collideInfos;  // crossed world edge -> world crossing point
    std::vector<std::pair<Line, float>> Ks;                 // crossed world edge -> t from _v0 to _v1

    bool hasCollide() const { return _collideInfos.size() == 2; }
};

// The cutting plane: a point P lies above it when (inverse(rotation) * P).y > Y.
struct M_Plane {
    float Y = 0.0f;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    ContactInfo getContactInfo(const glm::vec3& P, const glm::vec3& Q, const glm::vec3& R) const;
    // Signed height of a world point over the plane.
    float heightOf(const glm::vec3& world) const { return (glm::inverse(rotation) * world).y - Y; }
};

// Sits on the last pole segment. SetPlane asks for a cut; the next Update performs it once.
class MeshClipFunctions : public engine::Component {
    ENGINE_COMPONENT(MeshClipFunctions)

    // Split pass bound: list positions past this are left alone (about 3,300 triangles).
    static constexpr size_t kSplitLimit = 10001;

    std::optional<M_Plane> _CutPlane;

    void SetPlane(float y, const glm::quat& rotation);
    void Update() override;

    // Cuts this object's own copy of its mesh (through its MeshFilter). False when nothing changed:
    // no mesh, or nothing would stay above the plane.
    bool Cut(const M_Plane& plane);

    // The cut itself on the arrays of a mesh placed by toWorld (tests and tools use it directly).
    static bool CutMesh(engine::Mesh& mesh, const glm::mat4& toWorld, const M_Plane& plane);
};

}  // namespace game
