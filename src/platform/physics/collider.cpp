#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_internal.h"

namespace engine {

using physics_detail::ShapeDesc;

float CombineBounciness(const PhysicMaterial* a, const PhysicMaterial* b) {
    static const PhysicMaterial none;
    if (!a) a = &none;
    if (!b) b = &none;
    PhysicMaterialCombine mode = std::max(a->bounceCombine, b->bounceCombine);
    switch (mode) {
        case PhysicMaterialCombine::Average: return 0.5f * (a->bounciness + b->bounciness);
        case PhysicMaterialCombine::Minimum: return std::min(a->bounciness, b->bounciness);
        case PhysicMaterialCombine::Multiply: return a->bounciness * b->bounciness;
        case PhysicMaterialCombine::Maximum: return std::max(a->bounciness, b->bounciness);
    }
    return 0.0f;
}

// ---- Collider --------------------------------------------------------------------------------------

Collider::~Collider() { physics_detail::RemoveCollider(this); }

void Collider::OnEnable() { physics_detail::AddCollider(this); }
void Collider::OnDisable() { physics_detail::RemoveCollider(this); }

Rigidbody* Collider::attachedRigidbody() const {
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (Rigidbody* rb = g->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& position) const {
    if (!gameObject()) return position;
    physics_detail::WorldXform x = physics_detail::WorldOf(transform());
    ShapeDesc shape = Shape(x.scale);
    return x.pose.ToWorld(physics_detail::ClosestLocal(shape, x.pose.ToLocal(position)));
}

namespace physics_detail {
glm::vec3 ClosestLocal(const ShapeDesc& shape, const glm::vec3& x) {
    switch (shape.kind) {
        case ShapeDesc::Kind::Sphere: {
            glm::vec3 d = x - shape.center;
            float len = glm::length(d);
            if (len <= shape.radius) return x;
            return shape.center + d * (shape.radius / len);
        }
        case ShapeDesc::Kind::Box: return shape.center + ClosestOnBox(shape.half, x - shape.center);
        case ShapeDesc::Kind::Mesh: {
            glm::vec3 best = x;
            float bestD = INFINITY;
            if (shape.mesh)
                for (const Triangle& t : shape.mesh->triangles) {
                    glm::vec3 c = ClosestOnTriangle(t, x);
                    float d = glm::dot(c - x, c - x);
                    if (d < bestD) {
                        bestD = d;
                        best = c;
                    }
                }
            return best;
        }
    }
    return x;
}
}  // namespace physics_detail

// ---- Shapes ----------------------------------------------------------------------------------------

ShapeDesc SphereCollider::Shape(const glm::vec3& scale) const {
    ShapeDesc s;
    s.kind = ShapeDesc::Kind::Sphere;
    glm::vec3 a = glm::abs(scale);
    s.center = center * scale;
    s.radius = std::abs(radius) * std::max(a.x, std::max(a.y, a.z));
    s.lo = s.center - glm::vec3(s.radius);
    s.hi = s.center + glm::vec3(s.radius);
    return s;
}

ShapeDesc BoxCollider::Shape(const glm::vec3& scale) const {
    ShapeDesc s;
    s.kind = ShapeDesc::Kind::Box;
    s.center = center * scale;
    s.half = glm::abs(size * scale) * 0.5f;
    s.lo = s.center - s.half;
    s.hi = s.center + s.half;
    return s;
}

struct MeshCollider::Data {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
    std::shared_ptr<const physics_detail::MeshShape> unit;  // at scale 1
};

namespace {
template <class Index>
std::vector<uint32_t> Widen(const std::vector<Index>& indices, bool& negative) {
    std::vector<uint32_t> out;
    out.reserve(indices.size());
    negative = false;
    for (Index i : indices) {
        if constexpr (std::is_signed_v<Index>) {
            if (i < 0) {
                negative = true;
                out.push_back(UINT32_MAX);  // dropped as out of range
                continue;
            }
        }
        out.push_back(uint32_t(i));
    }
    return out;
}
}  // namespace

void MeshCollider::SetMesh(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices) {
    auto data = std::make_shared<Data>();
    data->vertices = vertices;
    data->indices = indices;
    int dropped = 0;
    data->unit = std::make_shared<physics_detail::MeshShape>(
        physics_detail::BuildMesh(data->vertices, data->indices, glm::vec3(1.0f), &dropped));
    if (indices.size() % 3 != 0)
        Log::Warning("MeshCollider on " + (gameObject() ? gameObject()->name : std::string("?")) +
                     ": the index count is not a multiple of three; the last indices are ignored");
    if (dropped > 0)
        Log::Warning("MeshCollider on " + (gameObject() ? gameObject()->name : std::string("?")) + ": " +
                     std::to_string(dropped) + " degenerate or out-of-range triangles were skipped");
    data_ = std::move(data);
    scaled_.reset();
    physics_detail::ColliderShapeChanged(this);
}

void MeshCollider::SetMesh(const std::vector<glm::vec3>& vertices, const std::vector<uint16_t>& indices) {
    bool negative;
    SetMesh(vertices, Widen(indices, negative));
}

void MeshCollider::SetMesh(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices) {
    bool negative;
    SetMesh(vertices, Widen(indices, negative));
}

size_t MeshCollider::triangleCount() const { return data_ ? data_->unit->triangles.size() : 0; }

ShapeDesc MeshCollider::Shape(const glm::vec3& scale) const {
    ShapeDesc s;
    s.kind = ShapeDesc::Kind::Mesh;
    if (!data_) return s;
    if (scale == glm::vec3(1.0f)) {
        s.keep = data_->unit;
    } else {
        if (!scaled_ || scaledFor_ != scale) {
            scaled_ = std::make_shared<physics_detail::MeshShape>(
                physics_detail::BuildMesh(data_->vertices, data_->indices, scale));
            scaledFor_ = scale;
        }
        s.keep = scaled_;
    }
    s.mesh = s.keep.get();
    s.lo = s.mesh->lo;
    s.hi = s.mesh->hi;
    return s;
}

}  // namespace engine
