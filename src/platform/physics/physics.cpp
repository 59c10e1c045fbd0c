// The physics step. Sections: state and registration - poses and bounds - broad phase - narrow phase -
// frozen axes - moving a body - touches and reports - the clock.
//
// How a step keeps the ball out of the segments. The tower turns in Update, between physics phases, so
// a segment jumps from its last pose to its new one once a frame. The frame's fixed steps share that
// jump: step k of n moves every collider along the screw (turn about an axis plus a slide) from its
// pose at (k-1)/n of the jump to its pose at k/n. For each collider near the ball the ball's straight
// path in the world is expressed in the collider's own frame at sampled times, which makes it a curve
// swept in straight pieces of at most a few degrees of turn; each piece is swept exactly against the
// triangles, box or sphere. Whatever the ball's speed and the tower's spin, the first touch found this
// way is the first touch of the true motion up to the bend inside one piece (a few thousandths of a
// unit for a segment a few units from the axis), and it is never skipped. Substeps bounded by a
// maximum travel would need dozens of steps a frame at six turns a second; this needs none.
#include "platform/physics/physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/world_internal.h"

namespace engine {

namespace Physics {
glm::vec3 gravity{0.0f, -9.81f, 0.0f};
}

namespace physics_detail {
namespace {

using Kind = ShapeDesc::Kind;

// Colliders taller than this are kept out of the sorted index so that one tall shape does not widen
// every look-up; they are tested on their own.
constexpr float kTallCollider = 64.0f;

// ---- State and registration ------------------------------------------------------------------------

struct Entry {
    // Read for every candidate of a look-up: kept together at the front.
    const Transform* tf = nullptr;  // the collider's own transform (a component never changes object)
    Pose start, target;             // this frame's motion
    glm::vec3 scale{1.0f};
    float yMin = 0.0f, yMax = 0.0f;  // its key in the index: the heights the shape covers this frame
    glm::vec3 boundsCentre{0.0f}, boundsHalf{0.0f};  // the shape's bounds in its own frame
    Kind kind = Kind::Sphere;
    bool shapeStale = true;
    bool indexed = false;
    bool tall = false;  // in the tall list instead of the sorted walk
    Collider* c = nullptr;
    // Used when a body comes near.
    uint64_t seq = 0;  // registration order: ties in the index and every loop follow it
    ShapeDesc shape;
    uint64_t poseFrame = 0;    // frame for which start and target hold
    uint64_t motionFrame = 0;  // frame for which motion, lo and hi hold
    uint64_t keyFrame = 0;     // frame whose upkeep last re-read its heights
    Screw motion;
    bool moving = false;
    glm::vec3 lo{0.0f}, hi{0.0f};  // world bounds over the frame's motion
    Rigidbody* body = nullptr;     // valid when bodyStep is the current step
    uint64_t bodyStep = 0;
};

struct Key {
    float yMin, yMax;
    uint64_t seq;
    int entry;
    bool operator<(const Key& o) const { return yMin < o.yMin || (yMin == o.yMin && seq < o.seq); }
};

struct BodyEntry {
    Rigidbody* rb = nullptr;
    std::vector<int> colliders;  // this step's attached colliders
};

struct PairKey {
    std::array<uint32_t, 4> ids;
    bool trigger;
    // Spelled out: the web toolchain's std::array has no operator<=> to default this from.
    bool operator==(const PairKey& o) const { return ids == o.ids && trigger == o.trigger; }
    bool operator<(const PairKey& o) const { return ids != o.ids ? ids < o.ids : trigger < o.trigger; }
};

struct Touch {
    PairKey key;
    Ref<Collider> self;   // the moving body's collider
    Ref<Collider> other;
    bool trigger = false;
    glm::vec3 point{0.0f}, normal{0.0f, 1.0f, 0.0f};  // normal from other towards self
    glm::vec3 relativeVelocity{0.0f};  // other's point relative to self
};

struct State {
    std::vector<Entry> entries;
    std::vector<int> freeEntries;
    std::vector<int> pending;  // registered since the last step
    std::vector<Key> index;    // sorted by (yMin, seq)
    std::vector<int> tall;
    float maxExtent = 0.0f;    // of the keys in the sorted walk; only shrinks when the index is rebuilt
    bool indexDirty = false;
    std::vector<Transform::Moved> moved;  // this frame's moves, as the transforms listed them
    std::vector<int> rekey, movedLastFrame;
    std::vector<BodyEntry> bodies;
    bool bodiesDirty = false;
    uint64_t nextSeq = 1, frame = 0, step = 0;
    double accumulator = 0.0;
    int lastSteps = 0;
    int stepIndex = 0, stepCount = 1;
    float dt = 0.0f;
    std::vector<PairKey> touching;  // sorted, as of the last step
    std::vector<Touch> current;
    Physics::Settings settings;
    std::vector<int> scratch;
    std::vector<uint32_t> warnedBodies;
};

State& S() {
    // Never destroyed: colliders owned by static objects may leave the world after main returns.
    static State* s = new State;
    return *s;
}

}  // namespace

void AddCollider(Collider* c) {
    State& s = S();
    Slot& slot = PhysicsWorldAccess::slot(*c);
    if (slot.index >= 0) return;
    int idx;
    if (!s.freeEntries.empty()) {
        idx = s.freeEntries.back();
        s.freeEntries.pop_back();
    } else {
        idx = int(s.entries.size());
        s.entries.emplace_back();
    }
    s.entries[size_t(idx)] = Entry{};
    s.entries[size_t(idx)].c = c;
    s.entries[size_t(idx)].tf = &c->transform();
    s.entries[size_t(idx)].seq = s.nextSeq++;
    slot.index = idx;
    s.pending.push_back(idx);
    Transform::TrackMoves();
}

void RemoveCollider(Collider* c) {
    Slot& slot = PhysicsWorldAccess::slot(*c);
    if (slot.index < 0) return;
    State& s = S();
    Entry& e = s.entries[size_t(slot.index)];
    e.c = nullptr;
    e.shape = ShapeDesc{};
    if (e.indexed) s.indexDirty = true;
    slot.index = -1;
}

void ColliderShapeChanged(Collider* c) {
    int idx = PhysicsWorldAccess::slot(*c).index;
    if (idx < 0) return;
    Entry& e = S().entries[size_t(idx)];
    e.shape = c->Shape(e.scale);
    e.kind = e.shape.kind;
    e.boundsCentre = 0.5f * (e.shape.lo + e.shape.hi);
    e.boundsHalf = 0.5f * (e.shape.hi - e.shape.lo);
    e.shapeStale = false;
    e.motionFrame = 0;
}

void AddBody(Rigidbody* rb) {
    State& s = S();
    Slot& slot = PhysicsWorldAccess::slot(*rb);
    if (slot.index >= 0) return;
    slot.index = int(s.bodies.size());
    s.bodies.push_back({rb, {}});
}

void RemoveBody(Rigidbody* rb) {
    Slot& slot = PhysicsWorldAccess::slot(*rb);
    if (slot.index < 0) return;
    State& s = S();
    s.bodies[size_t(slot.index)].rb = nullptr;
    s.bodiesDirty = true;
    slot.index = -1;
}

// ---- Poses and bounds ------------------------------------------------------------------------------

WorldXform Compose(const WorldXform& parent, const Transform& local) {
    WorldXform w;
    w.pose.p = parent.pose.p + parent.pose.q * (parent.scale * local.localPosition());
    w.pose.q = parent.pose.q * local.localRotation();
    w.scale = parent.scale * local.localScale();
    return w;
}

WorldXform WorldOf(const Transform& t) {
    Transform* p = t.parent();
    if (!p) return {{t.localPosition(), t.localRotation()}, t.localScale()};
    return Compose(WorldOf(*p), t);
}

namespace {

WorldXform Compose(const WorldXform& parent, const Transform::Local& local) {
    WorldXform w;
    w.pose.p = parent.pose.p + parent.pose.q * (parent.scale * local.position);
    w.pose.q = parent.pose.q * local.rotation;
    w.scale = parent.scale * local.scale;
    return w;
}

// A transform's place in the world from the local values at the start of this motion frame (back 0)
// or the last one (back 1). The segments of one platform share a parent and come one after another
// in a look-up: the last parent's place is remembered for the frame.
struct FrameStartCache {
    ObjectId parent;
    uint64_t frame = 0;
    WorldXform value;
};
WorldXform FrameStartWorld(const Transform& t, int back, uint64_t frame, FrameStartCache* cache) {
    Transform::Local local = t.LocalAtFrameStart(back);
    const Transform* p = t.parent();
    if (!p) return {{local.position, local.rotation}, local.scale};
    if (cache) {
        ObjectId id = p->gameObject()->id();
        if (!(cache->parent == id) || cache->frame != frame) {
            cache->parent = id;
            cache->frame = frame;
            cache->value = FrameStartWorld(*p, back, frame, nullptr);
        }
        return Compose(cache->value, local);
    }
    return Compose(FrameStartWorld(*p, back, frame, nullptr), local);
}

void YRange(const Pose& pose, const glm::vec3& c, const glm::vec3& h, float& yMin, float& yMax) {
    const glm::quat& q = pose.q;
    // Row y of the rotation matrix.
    float r0 = 2.0f * (q.x * q.y + q.w * q.z);
    float r1 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float r2 = 2.0f * (q.y * q.z - q.w * q.x);
    float cy = pose.p.y + r0 * c.x + r1 * c.y + r2 * c.z;
    float ey = std::abs(r0) * h.x + std::abs(r1) * h.y + std::abs(r2) * h.z;
    yMin = cy - ey;
    yMax = cy + ey;
}

void WorldBounds(const Pose& pose, const ShapeDesc& shape, glm::vec3& lo, glm::vec3& hi) {
    glm::mat3 r = glm::mat3_cast(pose.q);
    glm::vec3 c = 0.5f * (shape.lo + shape.hi), h = 0.5f * (shape.hi - shape.lo);
    glm::vec3 wc = pose.ToWorld(c);
    glm::vec3 e;
    for (int i = 0; i < 3; ++i) e[i] = std::abs(r[0][i]) * h.x + std::abs(r[1][i]) * h.y + std::abs(r[2][i]) * h.z;
    lo = wc - e;
    hi = wc + e;
}

void ReadShape(Entry& e, const glm::vec3& scale) {
    if (e.shapeStale || scale != e.scale || e.kind != Kind::Mesh) {
        e.shape = e.c->Shape(scale);
        e.kind = e.shape.kind;
        e.boundsCentre = 0.5f * (e.shape.lo + e.shape.hi);
        e.boundsHalf = 0.5f * (e.shape.hi - e.shape.lo);
        e.shapeStale = false;
    }
    e.scale = scale;
}

// Where the collider stands for this frame's steps and where it stood for the last frame's: read the
// first time a body comes near it in a frame, or when its object moved up or down. Both are the
// values at the start of their frames, whichever step asks.
void Poses(Entry& e) {
    State& s = S();
    if (e.poseFrame == s.frame) return;
    static FrameStartCache now, before;
    WorldXform x = FrameStartWorld(*e.tf, 0, s.frame, &now);
    e.start = e.poseFrame + 1 == s.frame ? e.target : FrameStartWorld(*e.tf, 1, s.frame, &before).pose;
    e.target = x.pose;
    ReadShape(e, x.scale);
    e.poseFrame = s.frame;
    e.motionFrame = 0;
}

// A collider joining, or one whose place jumped: it stands where it is now, without motion.
void PlaceNow(Entry& e) {
    WorldXform x = WorldOf(*e.tf);
    ReadShape(e, x.scale);
    e.start = e.target = x.pose;
    e.poseFrame = S().frame;
    e.motionFrame = 0;
}

// The frame's motion of a collider and its bounds over it, worked out the first time a body comes
// near the collider in this frame.
Entry& Moving(Entry& e) {
    State& s = S();
    if (e.motionFrame == s.frame) return e;
    Poses(e);
    e.motionFrame = s.frame;
    e.moving = !(e.start == e.target);
    e.motion = e.moving ? Screw::Between(e.start, e.target) : Screw{e.start, {}, 0.0f, {}, {}, e.start.q, false};
    glm::vec3 lo0, hi0, lo1, hi1;
    WorldBounds(e.start, e.shape, lo0, hi0);
    WorldBounds(e.target, e.shape, lo1, hi1);
    e.lo = glm::min(lo0, lo1);
    e.hi = glm::max(hi0, hi1);
    if (e.motion.rotates) {
        // A turning shape bulges out of the box of its two ends by the sag of its farthest point.
        glm::vec3 c = 0.5f * (lo0 + hi0);
        glm::vec3 off = c - e.motion.pivot;
        off -= glm::dot(off, e.motion.axis) * e.motion.axis;
        float rho = glm::length(off) + glm::length(0.5f * (hi0 - lo0));
        glm::vec3 sag(e.motion.Sag(rho));
        e.lo -= sag;
        e.hi += sag;
    }
    return e;
}

bool Overlaps(const glm::vec3& alo, const glm::vec3& ahi, const glm::vec3& blo, const glm::vec3& bhi) {
    return alo.x <= bhi.x && ahi.x >= blo.x && alo.y <= bhi.y && ahi.y >= blo.y && alo.z <= bhi.z && ahi.z >= blo.z;
}

// The heights a collider covers over this frame's motion: those of both ends, and above them when it
// turns about a tilted axis.
void Heights(Entry& e, float& yMin, float& yMax) {
    float a0, a1, b0, b1;
    YRange(e.start, e.boundsCentre, e.boundsHalf, a0, a1);
    YRange(e.target, e.boundsCentre, e.boundsHalf, b0, b1);
    yMin = std::min(a0, b0);
    yMax = std::max(a1, b1);
    const glm::quat& a = e.start.q;
    const glm::quat& b = e.target.q;
    if (!(a == b)) {
        glm::quat d = b * glm::conjugate(a);
        if (std::abs(d.x) > 1e-6f || std::abs(d.z) > 1e-6f) {
            Moving(e);
            yMin = std::min(yMin, e.lo.y);
            yMax = std::max(yMax, e.hi.y);
        }
    }
}

void SortIndex() {
    State& s = S();
    // Nearly sorted most of the time: insertion sort is linear then.
    for (size_t i = 1; i < s.index.size(); ++i) {
        Key k = s.index[i];
        size_t j = i;
        while (j > 0 && k < s.index[j - 1]) {
            s.index[j] = s.index[j - 1];
            --j;
        }
        s.index[j] = k;
    }
}

// Keeps the tall list and the largest extent of the sorted walk in step with one key.
void Classify(int idx) {
    State& s = S();
    Entry& e = s.entries[size_t(idx)];
    float ext = e.yMax - e.yMin;
    bool tall = ext > kTallCollider;
    if (!tall) s.maxExtent = std::max(s.maxExtent, ext);
    if (tall == e.tall) return;
    e.tall = tall;
    if (tall)
        s.tall.push_back(idx);
    else
        std::erase(s.tall, idx);
}

// Moves one entry's key to its new heights; the keys it passes are few, since heights move little
// from one frame to the next.
void Rekey(int idx, float yMin, float yMax) {
    State& s = S();
    Entry& e = s.entries[size_t(idx)];
    Key old{e.yMin, e.yMax, e.seq, idx};
    auto it = std::lower_bound(s.index.begin(), s.index.end(), old);
    size_t i = size_t(it - s.index.begin());
    e.yMin = yMin;
    e.yMax = yMax;
    Key k{yMin, yMax, e.seq, idx};
    while (i > 0 && k < s.index[i - 1]) {
        s.index[i] = s.index[i - 1];
        --i;
    }
    while (i + 1 < s.index.size() && s.index[i + 1] < k) {
        s.index[i] = s.index[i + 1];
        ++i;
    }
    s.index[i] = k;
    Classify(idx);
}

// Index upkeep before a step: drops colliders that left and takes in new ones; at a frame's first
// step, re-reads the heights of the colliders whose objects moved up or down (and of those that
// moved in the last frame, whose keys still cover that motion). A tower turning about its axis
// moves no key, so a frame costs nothing per collider the ball is not near.
void Prepare(bool newFrame) {
    State& s = S();
    if (s.indexDirty) {
        std::erase_if(s.index, [&](const Key& k) {
            Entry& e = s.entries[size_t(k.entry)];
            if (e.c) return false;
            e.indexed = false;
            if (e.tall) std::erase(s.tall, k.entry);
            e.tall = false;
            s.freeEntries.push_back(k.entry);
            return true;
        });
        s.indexDirty = false;
    }
    if (newFrame) {
        ++s.frame;
        bool everything = false;
        Transform::BeginMotionFrame(s.moved, everything);
        s.rekey.clear();
        auto mark = [&](int idx, bool jumped) {
            Entry& e = s.entries[size_t(idx)];
            if (!e.c || !e.indexed) return;
            if (jumped) PlaceNow(e);
            if (e.keyFrame == s.frame) return;
            e.keyFrame = s.frame;
            s.rekey.push_back(idx);
        };
        if (everything) {
            for (const Key& k : s.index) mark(k.entry, false);
        } else {
            for (const Transform::Moved& m : s.moved) {
                auto* g = static_cast<GameObject*>(detail::Resolve(m.object));
                if (!g || !g->inWorld()) continue;
                auto walk = [&](auto& self, GameObject* at) -> void {
                    for (auto& comp : at->components())
                        if (comp->kindList() == &Collider::enabledList())
                            if (int idx = PhysicsWorldAccess::slot(*static_cast<Collider*>(comp.get())).index; idx >= 0)
                                mark(idx, m.reparented);
                    for (auto& child : at->children()) self(self, child.get());
                };
                walk(walk, g);
            }
        }
        size_t movedNow = s.rekey.size();
        for (int idx : s.movedLastFrame) mark(idx, false);
        s.movedLastFrame.assign(s.rekey.begin(), s.rekey.begin() + long(movedNow));
        if (s.rekey.size() > s.index.size() / 8 + 16) {
            // Much moved (a scene built, everything listed): all keys at once, then one sort.
            for (int idx : s.rekey) {
                Entry& e = s.entries[size_t(idx)];
                Poses(e);
                Heights(e, e.yMin, e.yMax);
            }
            for (Key& k : s.index) {
                const Entry& e = s.entries[size_t(k.entry)];
                k.yMin = e.yMin;
                k.yMax = e.yMax;
            }
            SortIndex();
            s.maxExtent = 0.0f;
            for (const Key& k : s.index) Classify(k.entry);
        } else {
            for (int idx : s.rekey) {
                Entry& e = s.entries[size_t(idx)];
                Poses(e);
                float y0, y1;
                Heights(e, y0, y1);
                Rekey(idx, y0, y1);
            }
        }
    }
    for (int idx : s.pending) {
        Entry& e = s.entries[size_t(idx)];
        if (!e.c) {
            s.freeEntries.push_back(idx);
            continue;
        }
        PlaceNow(e);
        YRange(e.target, e.boundsCentre, e.boundsHalf, e.yMin, e.yMax);
        e.indexed = true;
        Key k{e.yMin, e.yMax, e.seq, idx};
        s.index.insert(std::upper_bound(s.index.begin(), s.index.end(), k), k);
        Classify(idx);
    }
    s.pending.clear();
}

// ---- Broad phase -----------------------------------------------------------------------------------

// Indices of colliders whose frame bounds meet the box, in a fixed order.
void Query(const glm::vec3& lo, const glm::vec3& hi, std::vector<int>& out) {
    State& s = S();
    out.clear();
    auto consider = [&](int idx) {
        Entry& e = s.entries[size_t(idx)];
        if (!e.c) return;
        Moving(e);
        if (Overlaps(lo, hi, e.lo, e.hi)) out.push_back(idx);
    };
    float from = lo.y - s.maxExtent;
    auto it = std::lower_bound(s.index.begin(), s.index.end(), from,
                               [](const Key& k, float y) { return k.yMin < y; });
    for (; it != s.index.end() && it->yMin <= hi.y; ++it) {
        if (it->yMax < lo.y || it->yMax - it->yMin > kTallCollider) continue;
        consider(it->entry);
    }
    for (int idx : s.tall) consider(idx);
}

// ---- Narrow phase ----------------------------------------------------------------------------------

float StepToFrame(float t) {
    State& s = S();
    return (float(s.stepIndex) + t) / float(s.stepCount);
}

Pose PoseAt(const Entry& e, float t) { return e.moving ? e.motion.At(StepToFrame(t)) : e.target; }

bool Approaching(const glm::vec3& a, const glm::vec3& b, const glm::vec3& n) { return glm::dot(b - a, n) < 0.0f; }

// A sphere of radius r moving from a to b in the shape's frame. Solid: the first touch that the
// motion drives into (a start already touching counts when moving in). Not solid: any overlap.
bool SweepLocal(const ShapeDesc& shape, const glm::vec3& a, const glm::vec3& b, float r, bool solid, SweepHit& hit) {
    switch (shape.kind) {
        case Kind::Sphere: {
            glm::vec3 d = a - shape.center;
            float reach = shape.radius + r;
            float len2 = glm::dot(d, d);
            if (len2 < reach * reach) {
                if (!solid) return true;
                glm::vec3 n = len2 > 1e-20f ? d / std::sqrt(len2) : glm::vec3(0, 1, 0);
                if (!Approaching(a, b, n)) return false;
                hit.s = 0.0f;
                hit.normal = n;
                hit.point = shape.center + n * shape.radius;
                return true;
            }
            return SweepSphere(shape.center, shape.radius, a, b, r, hit);
        }
        case Kind::Box: {
            glm::vec3 la = a - shape.center, lb = b - shape.center;
            glm::vec3 cp = ClosestOnBox(shape.half, la);
            glm::vec3 d = la - cp;
            float len2 = glm::dot(d, d);
            if (len2 < r * r) {
                if (!solid) return true;
                glm::vec3 n;
                if (len2 > 1e-20f) {
                    n = d / std::sqrt(len2);
                } else {
                    // The centre is inside: out through the nearest face.
                    float depth;
                    n = NearestFaceOut(shape.half, la, depth);
                }
                if (!Approaching(la, lb, n)) return false;
                hit.s = 0.0f;
                hit.normal = n;
                hit.point = cp + shape.center;
                return true;
            }
            if (!SweepBox(shape.half, la, lb, r, hit)) return false;
            if (!solid) return true;
            hit.point += shape.center;
            return true;
        }
        case Kind::Mesh: {
            if (!shape.mesh) return false;
            glm::vec3 lo = glm::min(a, b) - glm::vec3(r), hi = glm::max(a, b) + glm::vec3(r);
            if (!Overlaps(lo, hi, shape.mesh->lo, shape.mesh->hi)) return false;
            bool any = false;
            for (const Triangle& t : shape.mesh->triangles) {
                if (!Overlaps(lo, hi, t.lo, t.hi)) continue;
                glm::vec3 cp = ClosestOnTriangle(t, a);
                glm::vec3 d = a - cp;
                float len2 = glm::dot(d, d);
                SweepHit h;
                if (len2 < r * r) {
                    if (!solid) return true;
                    glm::vec3 n;
                    if (len2 > 1e-20f)
                        n = d / std::sqrt(len2);
                    else
                        n = glm::dot(b - a, t.n) > 0.0f ? -t.n : t.n;
                    if (!Approaching(a, b, n)) continue;
                    h.s = 0.0f;
                    h.normal = n;
                    h.point = cp;
                } else if (!SweepTriangle(t, a, b, r, h)) {
                    continue;
                }
                if (!solid) return true;
                if (!any || h.s < hit.s) {
                    hit = h;
                    any = true;
                    if (h.s == 0.0f) break;
                }
            }
            return any;
        }
    }
    return false;
}

struct EntryHit {
    int entry = -1;
    float t = 2.0f;  // when the touch happens, as a fraction of the step
    glm::vec3 centre{0.0f};  // where the sphere's centre stops: the contact offset off the surface
    glm::vec3 normal{0.0f, 1.0f, 0.0f}, point{0.0f};
};

// Sweeps a sphere whose centre goes from pa (step time ta) to pb (tb) against a collider moving along
// its frame motion, in pieces of bounded turn.
bool SweepEntry(Entry& e, const glm::vec3& pa, const glm::vec3& pb, float ta, float tb, float r, bool solid,
                EntryHit& out) {
    State& s = S();
    int pieces = 1;
    if (e.moving && e.motion.rotates) {
        float turn = e.motion.angle * (StepToFrame(tb) - StepToFrame(ta));
        float maxTurn = glm::radians(std::max(0.5f, s.settings.maxSweepAngle));
        pieces = std::clamp(int(std::ceil(turn / maxTurn)), 1, 64);
    }
    Pose pose = PoseAt(e, ta);
    glm::vec3 la = pose.ToLocal(pa);
    float t0 = ta;
    for (int k = 1; k <= pieces; ++k) {
        float f = float(k) / float(pieces);
        float t1 = k == pieces ? tb : ta + (tb - ta) * f;
        glm::vec3 world = k == pieces ? pb : pa + (pb - pa) * f;
        Pose p1 = PoseAt(e, t1);
        glm::vec3 lb = p1.ToLocal(world);
        SweepHit h;
        if (SweepLocal(e.shape, la, lb, r, solid, h)) {
            if (!solid) return true;
            // Time runs on to the touch; the gap is kept along the normal. Backing off along the
            // path instead would turn back the clock, and a wall closing in slowly would then
            // catch the ball again and again within one step without time moving on.
            out.t = t0 + h.s * (t1 - t0);
            Pose at = PoseAt(e, out.t);
            out.centre = at.ToWorld(la + h.s * (lb - la) + h.normal * s.settings.contactOffset);
            out.normal = glm::normalize(at.q * h.normal);
            out.point = at.ToWorld(h.point);
            return true;
        }
        la = lb;
        t0 = t1;
    }
    return false;
}

// ---- Frozen axes -----------------------------------------------------------------------------------

glm::vec3 FreeOnly(glm::vec3 x, const glm::bvec3& frozen) {
    for (int i = 0; i < 3; ++i)
        if (frozen[i]) x[i] = 0.0f;
    return x;
}

// The one axis a body may move along, or -1 when it has none or more than one.
int SoleFreeAxis(const glm::bvec3& frozen) {
    int free = -1;
    for (int i = 0; i < 3; ++i) {
        if (frozen[i]) continue;
        if (free >= 0) return -1;
        free = i;
    }
    return free;
}

// How far a sphere of radius r at c must go along the world direction `way` to be clear of the shape:
// a sphere swept back towards c from beyond the shape's far side stops at that place. Negative when
// nothing along that way touches.
float Clearance(const Entry& e, const Pose& pose, const glm::vec3& c, float r, const glm::vec3& way) {
    glm::vec3 x = pose.ToLocal(c);
    glm::vec3 dir = glm::conjugate(pose.q) * way;
    float far = glm::length(x - e.boundsCentre) + glm::length(e.boundsHalf) + r + 1.0f;
    SweepHit h;
    if (!SweepLocal(e.shape, x + dir * far, x, r, true, h)) return -1.0f;
    return far * (1.0f - h.s);
}

// ---- Moving a body ---------------------------------------------------------------------------------

// A touch whose normal keeps less than this along a body's free axes is met from a frozen direction.
constexpr float kLeastFreeNormal = 0.25f;

struct Mover {
    int entry;
    glm::vec3 offset;  // from the body's position to the sphere's centre
    float radius;
    bool trigger;
};

PairKey MakeKey(const Collider* self, const Collider* other, bool trigger) {
    ObjectId a = self->id(), b = other->id();
    return {{a.index, a.generation, b.index, b.generation}, trigger};
}

Touch* FindTouch(const PairKey& key) {
    for (Touch& t : S().current)
        if (t.key == key) return &t;
    return nullptr;
}

void RecordTouch(Collider* self, Collider* other, bool trigger, const glm::vec3& point, const glm::vec3& normal,
                 const glm::vec3& relativeVelocity) {
    PairKey key = MakeKey(self, other, trigger);
    if (FindTouch(key)) return;
    Touch t;
    t.key = key;
    t.self = self;
    t.other = other;
    t.trigger = trigger;
    t.point = point;
    t.normal = normal;
    t.relativeVelocity = relativeVelocity;
    S().current.push_back(std::move(t));
}

// May the mover's body touch this collider at all? Not its own colliders, and not those of other
// moving bodies: the game has one ball, and balls pushing balls is more than it needs.
bool Eligible(const Entry& e, const Rigidbody* rb) {
    State& s = S();
    if (!e.c || e.bodyStep != s.step || !e.body) return e.c != nullptr;
    if (e.body == rb) return false;
    return e.body->isKinematic;
}

glm::vec3 PathLo(const glm::vec3& a, const glm::vec3& b, float r) { return glm::min(a, b) - glm::vec3(r); }
glm::vec3 PathHi(const glm::vec3& a, const glm::vec3& b, float r) { return glm::max(a, b) + glm::vec3(r); }

// Trigger overlaps along the part of the body's path from pa (ta) to pb (tb).
void TriggerPass(const std::vector<Mover>& movers, Rigidbody* rb, const glm::vec3& pa, const glm::vec3& pb, float ta,
                 float tb) {
    State& s = S();
    std::vector<int> found;
    for (const Mover& m : movers) {
        glm::vec3 a = pa + m.offset, b = pb + m.offset;
        Query(PathLo(a, b, m.radius), PathHi(a, b, m.radius), found);
        Collider* self = s.entries[size_t(m.entry)].c;
        for (int idx : found) {
            Entry& e = s.entries[size_t(idx)];
            if (!Eligible(e, rb) || (!m.trigger && !e.c->isTrigger)) continue;
            PairKey key = MakeKey(self, e.c, true);
            if (FindTouch(key)) continue;
            EntryHit h;
            if (SweepEntry(e, a, b, ta, tb, m.radius, false, h))
                RecordTouch(self, e.c, true, b, glm::vec3(0.0f), glm::vec3(0.0f));
        }
    }
}

// A ball found inside a shape at the start of a step (a collider switched on around it, the ball put
// there by game code) is pushed out along the shortest way before it moves. A body with frozen axes
// goes out along its free axis, whichever way is shorter, or along what is left of the shortest way.
void Depenetrate(const Mover& m, Rigidbody* rb, glm::vec3& pos, float t) {
    State& s = S();
    float skin = s.settings.contactOffset;
    std::vector<int> found;
    for (int pass = 0; pass < 4; ++pass) {
        glm::vec3 c = pos + m.offset;
        Query(c - glm::vec3(m.radius), c + glm::vec3(m.radius), found);
        bool pushed = false;
        for (int idx : found) {
            Entry& e = s.entries[size_t(idx)];
            if (!Eligible(e, rb) || e.c->isTrigger) continue;
            Pose pose = PoseAt(e, t);
            glm::vec3 x = pose.ToLocal(c);
            glm::vec3 dir(0.0f);
            float push = 0.0f;
            const ShapeDesc& sh = e.shape;
            if (sh.kind == Kind::Sphere) {
                glm::vec3 d = x - sh.center;
                float len = glm::length(d);
                if (len < sh.radius + m.radius - 1e-4f) {
                    dir = len > 1e-8f ? d / len : glm::vec3(0, 1, 0);
                    push = sh.radius + m.radius - len + skin;
                }
            } else if (sh.kind == Kind::Box) {
                glm::vec3 lx = x - sh.center;
                glm::vec3 cp = ClosestOnBox(sh.half, lx);
                float len = glm::length(lx - cp);
                if (len > 1e-8f && len < m.radius - 1e-4f) {
                    dir = (lx - cp) / len;
                    push = m.radius - len + skin;
                } else if (len <= 1e-8f) {
                    float depth;
                    dir = NearestFaceOut(sh.half, lx, depth);
                    push = depth + m.radius + skin;
                }
            } else if (sh.mesh) {
                // Inside a closed mesh: out through the face nearest behind the centre. Otherwise away
                // from the deepest touch.
                float inside = INFINITY, front = 0.0f;
                glm::vec3 insideDir(0.0f), frontDir(0.0f);
                glm::vec3 lo = x - glm::vec3(m.radius), hi = x + glm::vec3(m.radius);
                for (const Triangle& t : sh.mesh->triangles) {
                    if (!Overlaps(lo, hi, t.lo, t.hi)) continue;
                    glm::vec3 cp = ClosestOnTriangle(t, x);
                    float len = glm::length(x - cp);
                    if (len >= m.radius - 1e-4f) continue;
                    float plane = glm::dot(x - t.a, t.n);
                    bool overFace = glm::length(x - plane * t.n - cp) < 1e-4f;
                    if (plane < 0.0f && overFace) {
                        if (-plane < inside) {
                            inside = -plane;
                            insideDir = t.n;
                        }
                    } else if (len > 1e-8f && m.radius - len > front) {
                        front = m.radius - len;
                        frontDir = (x - cp) / len;
                    }
                }
                if (inside < INFINITY) {
                    dir = insideDir;
                    push = inside + m.radius + skin;
                } else if (front > 0.0f) {
                    dir = frontDir;
                    push = front + skin;
                }
            }
            if (push > 0.0f) {
                glm::vec3 worldDir = pose.q * dir;
                const glm::bvec3& frozen = rb->freezePosition;
                if (int axis = SoleFreeAxis(frozen); axis >= 0) {
                    glm::vec3 up(0.0f);
                    up[axis] = 1.0f;
                    float above = Clearance(e, pose, c, m.radius, up);
                    float below = Clearance(e, pose, c, m.radius, -up);
                    if (above < 0.0f && below < 0.0f) continue;
                    bool goUp = below < 0.0f || (above >= 0.0f && above <= below);
                    worldDir = goUp ? up : -up;
                    push = (goUp ? above : below) + skin;
                } else if (glm::any(frozen)) {
                    glm::vec3 left = FreeOnly(worldDir, frozen);
                    float len = glm::length(left);
                    if (len < 1e-3f) continue;
                    worldDir = left / len;
                    push /= len;
                }
                pos += worldDir * push;
                RecordTouch(s.entries[size_t(m.entry)].c, e.c, false, pose.ToWorld(x - dir * m.radius), worldDir,
                            glm::vec3(0.0f));
                pushed = true;
                break;  // look again from the new place
            }
        }
        if (!pushed) return;
    }
}

void MoveBody(BodyEntry& body) {
    State& s = S();
    Rigidbody* rb = body.rb;
    const Physics::Settings& cfg = s.settings;
    float dt = s.dt;
    glm::vec3 v = rb->velocity;
    if (rb->useGravity) v += Physics::gravity * dt;
    v *= 1.0f / (1.0f + std::max(0.0f, rb->drag) * dt);
    const glm::bvec3 frozen = rb->freezePosition;
    const bool anyFrozen = glm::any(frozen);
    v = FreeOnly(v, frozen);

    Transform& tr = rb->transform();
    WorldXform bodyX = WorldOf(tr);
    glm::vec3 pos = bodyX.pose.p;
    std::vector<Mover> movers;
    for (int idx : body.colliders) {
        Entry& e = s.entries[size_t(idx)];
        if (e.shape.kind != Kind::Sphere) {
            uint32_t id = e.c->id().index;
            if (std::find(s.warnedBodies.begin(), s.warnedBodies.end(), id) == s.warnedBodies.end()) {
                s.warnedBodies.push_back(id);
                Log::Warning("Physics: only sphere colliders move with a body; " + std::string(e.c->TypeName()) +
                             " on " + e.c->gameObject()->name + " is ignored while its body moves");
            }
            continue;
        }
        WorldXform cx = WorldOf(e.c->transform());
        ShapeDesc sh = e.c->Shape(cx.scale);
        movers.push_back({idx, cx.pose.ToWorld(sh.center) - pos, sh.radius, e.c->isTrigger});
    }

    bool anySolid = false;
    for (Mover& m : movers)
        if (!m.trigger) {
            anySolid = true;
            Depenetrate(m, rb, pos, 0.0f);
        }

    // Where a place along the body's path keeps the body's frozen coordinates.
    const glm::vec3 held = pos;
    auto keep = [&](glm::vec3 p) {
        for (int i = 0; i < 3; ++i)
            if (frozen[i]) p[i] = held[i];
        return p;
    };
    // Shapes that came at a body with frozen axes from a frozen direction: they move into it for the
    // rest of the step, and the closing depenetration takes it out along its free axis.
    std::vector<int> passing;

    std::vector<int> found;
    float t = 0.0f;
    for (int iter = 0; iter < cfg.maxIterations && t < 1.0f; ++iter) {
        glm::vec3 end = pos + v * (dt * (1.0f - t));
        EntryHit best;
        const Mover* bestMover = nullptr;
        if (anySolid) {
            for (const Mover& m : movers) {
                if (m.trigger) continue;
                glm::vec3 a = pos + m.offset, b = end + m.offset;
                Query(PathLo(a, b, m.radius + cfg.contactOffset), PathHi(a, b, m.radius + cfg.contactOffset), found);
                for (int idx : found) {
                    Entry& e = s.entries[size_t(idx)];
                    if (!Eligible(e, rb) || e.c->isTrigger) continue;
                    if (std::find(passing.begin(), passing.end(), idx) != passing.end()) continue;
                    EntryHit h;
                    if (SweepEntry(e, a, b, t, 1.0f, m.radius, true, h) && h.t < best.t) {
                        best = h;
                        best.entry = idx;
                        bestMover = &m;
                    }
                }
            }
        }
        if (!bestMover) {
            end = keep(end);
            TriggerPass(movers, rb, pos, end, t, 1.0f);
            pos = end;
            t = 1.0f;
            break;
        }
        glm::vec3 hitPos = keep(best.centre - bestMover->offset);
        TriggerPass(movers, rb, pos, hitPos, t, best.t);
        pos = hitPos;
        t = best.t;

        // A body with frozen axes answers a touch only along its free axes; a touch that leaves nothing
        // to answer there (a wall closing in sideways on a body that only falls) does not stop it.
        glm::vec3 normal = best.normal;
        if (anyFrozen) {
            normal = FreeOnly(normal, frozen);
            float len = glm::length(normal);
            if (len < kLeastFreeNormal) {
                passing.push_back(best.entry);
                continue;
            }
            normal /= len;
        }

        // Bounce and slide against the surface, in the frame of the surface's own motion.
        Entry& other = s.entries[size_t(best.entry)];
        Collider* self = s.entries[size_t(bestMover->entry)].c;
        glm::vec3 surface =
            other.moving ? other.motion.PointVelocity(best.point, s.dt * float(s.stepCount)) : glm::vec3(0.0f);
        glm::vec3 before = v;
        glm::vec3 rel = v - surface;
        float vn = glm::dot(rel, normal);
        if (vn < 0.0f) {
            float e = -vn < cfg.bounceThreshold ? 0.0f
                                                : CombineBounciness(self->material.get(), other.c->material.get());
            v -= (1.0f + e) * vn * normal;
            v = FreeOnly(v, frozen);
        }
        RecordTouch(self, other.c, false, best.point, best.normal, surface - before);
    }

    // Out of iterations (a ball wedged against a turning wall), or rounding: whatever still overlaps
    // at the end of the step pushes the ball out before anyone sees it.
    if (anySolid)
        for (const Mover& m : movers)
            if (!m.trigger) Depenetrate(m, rb, pos, 1.0f);

    if (pos != bodyX.pose.p) tr.SetPosition(pos);
    rb->velocity = v;

    // Resting touches: a body lying within twice the contact offset of a shape still touches it.
    if (!anySolid) return;
    float reach = 2.0f * cfg.contactOffset;
    for (const Mover& m : movers) {
        if (m.trigger) continue;
        glm::vec3 c = pos + m.offset;
        Query(c - glm::vec3(m.radius + reach), c + glm::vec3(m.radius + reach), found);
        Collider* self = s.entries[size_t(m.entry)].c;
        for (int idx : found) {
            Entry& e = s.entries[size_t(idx)];
            if (!Eligible(e, rb) || e.c->isTrigger) continue;
            if (FindTouch(MakeKey(self, e.c, false))) continue;
            Pose pose = PoseAt(e, 1.0f);
            glm::vec3 x = pose.ToLocal(c);
            glm::vec3 cp = ClosestLocal(e.shape, x);
            float dist = glm::length(x - cp);
            if (dist > m.radius + reach) continue;
            glm::vec3 n = dist > 1e-8f ? pose.q * ((x - cp) / dist) : glm::vec3(0, 1, 0);
            glm::vec3 wp = pose.ToWorld(cp);
            glm::vec3 surface = e.moving ? e.motion.PointVelocity(wp, s.dt * float(s.stepCount)) : glm::vec3(0.0f);
            RecordTouch(self, e.c, false, wp, n, surface - v);
        }
    }
}

void CollectBodies() {
    State& s = S();
    if (s.bodiesDirty) {
        std::erase_if(s.bodies, [](const BodyEntry& b) { return b.rb == nullptr; });
        for (size_t i = 0; i < s.bodies.size(); ++i) PhysicsWorldAccess::slot(*s.bodies[i].rb).index = int(i);
        s.bodiesDirty = false;
    }
    for (BodyEntry& b : s.bodies) {
        b.colliders.clear();
        if (!b.rb->isActiveAndEnabled()) continue;
        // The body's object and its children, except those under another body.
        struct Walk {
            State& s;
            BodyEntry& b;
            void operator()(GameObject* g, bool root) {
                if (!g->activeInHierarchy()) return;
                if (!root) {
                    Rigidbody* nested = g->GetComponent<Rigidbody>();
                    if (nested && nested->isActiveAndEnabled()) return;
                }
                for (auto& comp : g->components()) {
                    auto* c = dynamic_cast<Collider*>(comp.get());
                    if (!c) continue;
                    int idx = PhysicsWorldAccess::slot(*c).index;
                    if (idx < 0 || !s.entries[size_t(idx)].indexed) continue;
                    s.entries[size_t(idx)].body = b.rb;
                    s.entries[size_t(idx)].bodyStep = s.step;
                    b.colliders.push_back(idx);
                }
                for (auto& child : g->children()) (*this)(child.get(), false);
            }
        };
        Walk{s, b}(b.rb->gameObject(), true);
    }
}

// ---- Touches and reports ---------------------------------------------------------------------------

void DeliverSide(const Touch& t, bool selfSide) {
    Ref<Collider> meRef = selfSide ? t.self : t.other;
    Ref<Collider> themRef = selfSide ? t.other : t.self;
    Collider* me = meRef.get();
    if (!me || !themRef) return;
    std::vector<Ref<GameObject>> receivers{me->gameObject()};
    if (Rigidbody* rb = me->attachedRigidbody(); rb && rb->gameObject() != me->gameObject())
        receivers.push_back(rb->gameObject());
    for (const Ref<GameObject>& objRef : receivers) {
        GameObject* obj = objRef.get();
        if (!obj) continue;
        std::vector<Ref<Component>> comps;
        comps.reserve(obj->components().size());
        for (auto& c : obj->components()) comps.push_back(c.get());
        for (const Ref<Component>& compRef : comps) {
            // A handler before this one may have destroyed either side, or switched the other one
            // off (a platform that broke under the first of two touches in one step is not there
            // for the second).
            Collider* them = themRef.get();
            me = meRef.get();
            if (!them || !me || !them->isActiveAndEnabled()) return;
            Component* comp = compRef.get();
            if (!comp || !comp->isActiveAndEnabled()) continue;
            if (t.trigger) {
                comp->OnTriggerEnter(*them);
                continue;
            }
            Collision col;
            col.collider = them;
            col.gameObject = them->gameObject();
            col.rigidbody = them->attachedRigidbody();
            col.relativeVelocity = selfSide ? t.relativeVelocity : -t.relativeVelocity;
            ContactPoint p;
            p.point = t.point;
            p.normal = selfSide ? t.normal : -t.normal;
            col.contacts.push_back(p);
            comp->OnCollisionEnter(col);
        }
    }
}

// Pairs touching now and not at the last step begin here; the others end by not being listed.
std::vector<Touch> TakeBeginnings() {
    State& s = S();
    std::vector<Touch> begun;
    std::vector<PairKey> now;
    now.reserve(s.current.size());
    for (Touch& t : s.current) {
        now.push_back(t.key);
        if (!std::binary_search(s.touching.begin(), s.touching.end(), t.key)) begun.push_back(std::move(t));
    }
    std::sort(now.begin(), now.end());
    s.touching = std::move(now);
    s.current.clear();
    return begun;
}

void RunStep(int index, int count, float dt) {
    State& s = S();
    s.stepIndex = index;
    s.stepCount = count;
    s.dt = dt;
    Prepare(index == 0);
    ++s.step;
    CollectBodies();
    for (size_t i = 0; i < s.bodies.size(); ++i) {
        BodyEntry& b = s.bodies[i];
        if (!b.rb || !b.rb->isActiveAndEnabled() || b.rb->isKinematic) continue;
        MoveBody(b);
    }
    // Reports come after the whole step, from a list of their own: a handler may destroy anything.
    std::vector<Touch> begun = TakeBeginnings();
    for (const Touch& t : begun) {
        DeliverSide(t, true);
        DeliverSide(t, false);
    }
}

}  // namespace
}  // namespace physics_detail

// ---- The clock -------------------------------------------------------------------------------------

namespace Physics {

Settings& settings() { return physics_detail::S().settings; }

void Install() {
    World::Get().SetHook(World::Phase::Physics, "physics", [] { Simulate(Time::deltaTime()); });
}

void Uninstall() { World::Get().SetHook(World::Phase::Physics, "physics", nullptr); }

void Simulate(float deltaTime) {
    auto& s = physics_detail::S();
    double fixed = Time::fixedDeltaTime();
    s.accumulator += std::max(0.0f, deltaTime);
    int steps = 0;
    int cap = std::max(1, s.settings.maxStepsPerFrame);
    // A frame of exactly two steps must not come out as one because of rounding.
    while (s.accumulator >= fixed * (1.0 - 1e-4) && steps < cap) {
        s.accumulator -= fixed;
        ++steps;
    }
    if (s.accumulator >= fixed) s.accumulator = std::fmod(s.accumulator, fixed);
    if (s.accumulator < 0.0) s.accumulator = 0.0;
    s.lastSteps = steps;
    for (int i = 0; i < steps; ++i) physics_detail::RunStep(i, steps, float(fixed));
}

void Step(float dt) {
    physics_detail::S().lastSteps = 1;
    physics_detail::RunStep(0, 1, dt);
}

int stepsLastFrame() { return physics_detail::S().lastSteps; }

void Reset() {
    auto& s = physics_detail::S();
    s.accumulator = 0.0;
    s.lastSteps = 0;
    s.touching.clear();
    s.current.clear();
    s.warnedBodies.clear();
    s.settings = Settings{};
    gravity = glm::vec3(0.0f, -9.81f, 0.0f);
}

}  // namespace Physics
}  // namespace engine
