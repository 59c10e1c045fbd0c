// Geometry behind the physics step (internal to the physics module): rigid poses, the screw motion of
// a collider between two poses, and the sweep and closest-point queries of a sphere against triangles,
// boxes and spheres. Everything here works in one shape's own frame and knows nothing of components.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::physics_detail {

// Position and rotation, no scale: the frame a collider's shape is expressed in.
struct Pose {
    glm::vec3 p{0.0f};
    glm::quat q{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 ToWorld(const glm::vec3& local) const { return p + q * local; }
    glm::vec3 ToLocal(const glm::vec3& world) const { return glm::conjugate(q) * (world - p); }
    bool operator==(const Pose&) const = default;
};

// The motion from one pose to another as a rotation about a fixed axis plus a slide along it. A
// segment turning with the tower then moves on its arc, not on the chord between two frames, which
// keeps the sweep honest when the tower turns a tenth of a turn in one frame.
struct Screw {
    Pose from;
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    float angle = 0.0f;          // radians, in [0, pi]
    glm::vec3 pivot{0.0f};       // a point of the axis
    glm::vec3 slide{0.0f};       // translation over the whole motion when it does not rotate, else along the axis
    glm::quat to{1.0f, 0.0f, 0.0f, 0.0f};
    bool rotates = false;

    static Screw Between(const Pose& a, const Pose& b);
    Pose At(float f) const;
    // Velocity of a point carried by the moving frame, for a motion lasting duration seconds.
    glm::vec3 PointVelocity(const glm::vec3& worldPoint, float duration) const;
    // How far a point at distance rho from the axis strays from the straight line between its ends.
    float Sag(float rho) const { return rotates ? rho * (1.0f - std::cos(0.5f * angle)) : 0.0f; }
};

struct Triangle {
    glm::vec3 a, b, c;
    glm::vec3 n;       // unit normal, by the winding (a, b, c) counter-clockwise
    glm::vec3 lo, hi;  // bounds
};

struct MeshShape {
    std::vector<Triangle> triangles;
    glm::vec3 lo{0.0f}, hi{0.0f};
};

// Builds the triangles (degenerate ones and out-of-range indices are dropped; dropped counts both).
MeshShape BuildMesh(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices, glm::vec3 scale,
                    int* dropped = nullptr);

// The first touch of a sphere of radius r whose centre moves from a to b: s in [0, 1] along the move,
// the normal pointing from the shape towards the centre, the touching point on the shape. The sweeps
// assume the sphere does not already overlap the shape at a (callers test that first).
struct SweepHit {
    float s = 1.0f;
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec3 point{0.0f};
};

bool SweepSphere(const glm::vec3& centre, float radius, const glm::vec3& a, const glm::vec3& b, float r, SweepHit& hit);
bool SweepCapsule(const glm::vec3& p, const glm::vec3& q, const glm::vec3& a, const glm::vec3& b, float r, SweepHit& hit);
bool SweepTriangle(const Triangle& t, const glm::vec3& a, const glm::vec3& b, float r, SweepHit& hit);
// Box centred at the origin, axis-aligned, with the given half extents.
bool SweepBox(const glm::vec3& half, const glm::vec3& a, const glm::vec3& b, float r, SweepHit& hit);

glm::vec3 ClosestOnSegment(const glm::vec3& p, const glm::vec3& q, const glm::vec3& x);
glm::vec3 ClosestOnTriangle(const Triangle& t, const glm::vec3& x);
glm::vec3 ClosestOnBox(const glm::vec3& half, const glm::vec3& x);
// For a point inside the box: the outward normal of the face nearest to it, and how deep under that
// face it lies (the way out of the box that moves it least).
glm::vec3 NearestFaceOut(const glm::vec3& half, const glm::vec3& x, float& depth);

}  // namespace engine::physics_detail
