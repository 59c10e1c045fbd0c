#include "platform/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"

namespace engine {

glm::quat EulerDegrees(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    // Applied to a vector: Z first, then X, then Y.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 ToEulerDegrees(const glm::quat& q) {
    // Inverse of EulerDegrees (Y * X * Z), angles in [0, 360).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sx = -m[2][1];
    sx = glm::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 e = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        e[i] = std::fmod(e[i], 360.0f);
        if (e[i] < 0) e[i] += 360.0f;
    }
    return e;
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

glm::vec3 Transform::localEulerAngles() const { return ToEulerDegrees(rotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }

// ---- Motion frames ---------------------------------------------------------------------------------

namespace {
// Frame 0 is "never changed"; the first frame is 2 so that a fresh transform never reads as changed in
// the frame just before.
uint32_t g_motionFrame = 2;
bool g_trackMoves = false;
bool g_everythingMoved = false;
std::vector<Transform::Moved> g_moved;
// More than this many listed moves between two steps: the list is dropped and everything counts as
// moved, so a build loop without steps cannot grow it without bound.
constexpr size_t kMovedCap = 4096;

void List(const GameObject* owner, bool reparented) {
    if (g_everythingMoved) return;
    if (g_moved.size() >= kMovedCap) {
        g_everythingMoved = true;
        g_moved.clear();
        return;
    }
    g_moved.push_back({owner->id(), reparented});
}
}  // namespace

void Transform::WillChange(bool keepsHeights) {
    if (changedIn_ != g_motionFrame) {
        older_ = changedIn_ + 1 == g_motionFrame ? prev_ : Local{position_, rotation_, scale_};
        prev_ = {position_, rotation_, scale_};
        changedIn_ = g_motionFrame;
    }
    if (!keepsHeights && g_trackMoves && listedIn_ != g_motionFrame) {
        listedIn_ = g_motionFrame;
        List(owner_, false);
    }
}

bool Transform::TurnKeepsHeights(const glm::quat& q) const {
    if (!g_trackMoves || listedIn_ == g_motionFrame) return true;  // nothing to list, or listed already
    glm::quat d = q * glm::conjugate(rotation_);
    if (d.x != 0.0f || d.z != 0.0f) return false;
    for (const Transform* p = parent(); p; p = p->parent())
        if (p->rotation_.x != 0.0f || p->rotation_.z != 0.0f) return false;
    return true;
}

Transform::Local Transform::LocalAtFrameStart(int back) const {
    const Local now{position_, rotation_, scale_};
    if (changedIn_ == g_motionFrame) return back == 0 ? prev_ : older_;
    if (back == 1 && changedIn_ + 1 == g_motionFrame) return prev_;
    return now;
}

void Transform::BeginMotionFrame(std::vector<Moved>& moved, bool& everything) {
    moved.swap(g_moved);
    g_moved.clear();
    everything = g_everythingMoved;
    g_everythingMoved = false;
    ++g_motionFrame;
}

void Transform::TrackMoves() { g_trackMoves = true; }

void Transform::NoteReparented() {
    if (g_trackMoves) List(owner_, true);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    if (p == position_) return;
    WillChange(false);
    position_ = p;
}

void Transform::SetLocalRotation(const glm::quat& q) {
    if (q == rotation_) return;
    WillChange(TurnKeepsHeights(q));
    rotation_ = q;
}

void Transform::SetLocalScale(const glm::vec3& s) {
    if (s == scale_) return;
    WillChange(false);
    scale_ = s;
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position_);
    m *= glm::mat4_cast(rotation_);
    return glm::scale(m, scale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    Transform* p = parent();
    return p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
}
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(position_) : position_;
}
glm::quat Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * rotation_ : rotation_;
}
glm::vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? p->lossyScale() * scale_ : scale_;
}

void Transform::SetPosition(const glm::vec3& world) {
    Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}
void Transform::SetRotation(const glm::quat& world) {
    Transform* p = parent();
    SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerDegrees(degrees)); }

void Transform::Rotate(const glm::vec3& degrees, bool world) {
    glm::quat q = EulerDegrees(degrees);
    if (world)
        SetRotation(q * rotation());
    else
        SetLocalRotation(rotation_ * q);
}

void Transform::Translate(const glm::vec3& delta, bool world) {
    if (world)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

void Transform::CopyLocalFrom(const Transform& other) {
    position_ = other.position_;
    rotation_ = other.rotation_;
    scale_ = other.scale_;
}

}  // namespace engine
