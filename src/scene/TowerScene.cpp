/*
 * Turns short text layouts into the platforms of the tower and hands them, with the finish, pole
 * and pickups, to the Base component. BuildTower first registers named templates, then loads them
 * into the pools of Base, and finally builds the first platform directly in the scene.
 * FillPlatform does the work for both: segments with colliders, then decorations, then items, all
 * placed by slot angle. Materials and meshes come from caches keyed by name or by slot count, so a
 * change to one shows on every object that uses it. WireTower runs once "colorScheme" exists and
 * gives its colorManager the same cached materials.
 */
#include "scene/TowerScene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_gen.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/storage/resources.h"
#include "screens/colorManager.h"
#include "tower/Base.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Material;
using engine::Mesh;
namespace MeshGen = engine::MeshGen;

// ---- pools -------------------------------------------------------------------------------------
// Each pool is harder than the one before: more hazard slots ('F') and narrower gaps ('.').

const char* const kBegin[] = {"SSSSSSSSSS..", "SSSSSSSSS...", "SSSS..SSSSSS",
                              "SSSSSSS..SSS", "SS..SSSSSSSS", "SSSSS...SSSS"};
const char* const kEasy[] = {"SSSSSSSF..SS", "SSFSSSSSS..S", "SSSSS..SSFSS",
                             "SFSSSSSS..SS", "SSSS..SSSSFS", "SSSSSSFSS..S"};
const char* const kMid[] = {"SSFSSSF..SSS", "SFFSSSSS..SS", "SSSFSS.SSFS.",
                            "S.SSFSSSF.SS", "SSF..SSSFSSS", "FSSS.SSFSS.S"};
const char* const kHard[] = {"SFSSF.SSFSS.", "SSFFS.SSSFS.", "FSS.SFSSF.SS",
                             "SFFS.SSSFS.S", "SSF.SFSFSS.S", "FSSF.SSFS.SS"};
const char* const kHarder[] = {"SFFS.SFSFS.S", "FSFS.SFFSS.S", "SFFFS.SSFS.S",
                               "FSSFF.SFSS.S", "SFSFSF.SFS.S", "FFSS.SFFSS.S"};
const char* const kHell[] = {"SFFSFF.SFSFS", "FFSFSF.SFFSS", "SFFFSS.FFSFS",
                             "FSFSFSF.SFFS", "FFSSFF.SFSFS", "SFSFFF.SSFFS"};

// Items float above gaps, where the falling ball collects them.
const char* const kEasyItems[] = {"--------c---", "", "-----c------", "", "", ""};
// An item's position in its string is its slot in the layout of the same index. Here 'c' stands at
// position 7, and slot 7 of "SSFSSSF..SSS" is a gap. Moving a gap in a layout means moving its
// item as well.
const char* const kMidItems[] = {"-------c----", "", "------c-----", "", "---c--------", ""};
const char* const kHardItems[] = {"-----c------", "-----------d", "", "----c-------", "", "----d-------"};
const char* const kHarderItems[] = {"----d-------", "", "-----r------", "", "------c-----", ""};
const char* const kHellItems[] = {"------r-----", "", "------d-----", "", "", ""};

// The order is shared by kPoolItems, kPoolNames and the pools array in BuildTower. All four must
// change together, or a pool would get another one's items, template names or list in Base.
const char* const* const kPools[6] = {kBegin, kEasy, kMid, kHard, kHarder, kHell};
// The first pool has no item table. RegisterTowerTemplates tests for the null and passes an empty
// string instead.
const char* const* const kPoolItems[6] = {nullptr, kEasyItems, kMidItems, kHardItems, kHarderItems, kHellItems};
const char* const kPoolNames[6] = {"begin", "easy", "mid", "hard", "harder", "hell"};
// Must equal the number of strings in each layout and item array. The tables above hold bare
// pointers, so the loops have no other bound and a larger value would read past an array's end.
constexpr int kPoolSize = 6;

constexpr const char* kFirstPlatformLayout = "SSSSSSSSSS..";
// Slot k is centred on k times this angle, not started there. Segments, decorations and items all
// rely on that to line up.
constexpr float kSlotDegrees = 360.0f / float(kRingSlots);

// ---- materials and meshes ------------------------------------------------------------------------
// Shared for the life of the process: every copy of every template uses the same ones, and the
// themes hand their own materials to the tower in place of these. Never freed, so nothing depends on
// the order of destruction at exit.

std::shared_ptr<Material> Plain(const std::string& name, glm::vec4 color, float shininess = 0.3f) {
    // The name alone is the key: colour and shininess count only in the first call for a name, and
    // later calls get the existing material whatever they pass. Two looks therefore need two
    // names.
    static auto* cache = new std::map<std::string, std::shared_ptr<Material>>();
    auto& slot = (*cache)[name];
    if (!slot) {
        slot = Material::Create(name, Material::Shading::Lit, Material::Blend::Opaque, color);
        slot->SetColor("_SpecColor", glm::vec4(0.35f, 0.35f, 0.35f, 1.0f));
        slot->SetFloat("_Shininess", shininess);
    }
    return slot;
}

std::shared_ptr<Material> SafeMaterial() { return Plain("tower/safe", {0.96f, 0.86f, 0.55f, 1.0f}); }
// Diagonal bands across every slot of a hazard, red and near-black, with
// soft edges so that they do not shimmer when small.
std::shared_ptr<engine::Texture> HazardStripes() {
    // The pattern depends only on x + y and repeats every 32 pixels, so the 64-pixel square holds
    // exactly two periods and joins itself without a seam when tiled.
    constexpr int kSize = 64;
    auto texture = std::make_shared<engine::Texture>(kSize, kSize);
    std::vector<uint8_t> pixels(size_t(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Position within one period, from 0 up to 1. For x + y + 1 = 16 it is 16 / 64 * 2 =
            // 0.5, inside the bright band; for 32 it wraps to 0, in the dark part.
            const float t = std::fmod((float(x) + float(y) + 1.0f) / float(kSize) * 2.0f, 1.0f);
            // Distance to the nearer band border, scaled so that it reaches 1 at 1/24 of a period,
            // about 1.3 steps of x + y. At x + y + 1 = 7, t is 0.21875 and the edge is 0.01875 *
            // 24 = 0.45.
            const float edge = glm::clamp(std::min(std::fabs(t - 0.2f), std::fabs(t - 0.6f)) * 24.0f, 0.0f, 1.0f);
            const float band = (t > 0.2f && t < 0.6f) ? 1.0f : kHazardDarkBand;
            // Both sides of a border start from the same mid grey and move to their own band's
            // value as edge grows, so the brightness has no jump at the border.
            const float g = glm::mix(0.5f * (1.0f + kHazardDarkBand), band, edge);
            const auto v = uint8_t(std::lround(g * 255.0f));
            uint8_t* p = &pixels[(size_t(y) * kSize + size_t(x)) * 4];
            // Equal channels keep the texture grey, which leaves the hue to the material's colour.
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    texture->SetPixels(0, 0, kSize, kSize, pixels.data());
    texture->name = "hazard stripes";
    // SegmentMesh stretches u up to the number of slots, so coordinates beyond 1 must tile rather
    // than clamp.
    texture->wrap = engine::Texture::Wrap::Repeat;
    return texture;
}

std::shared_ptr<Material> HazardMaterial() {
    // The static runs the lambda once. Plain alone would return the cached material, but each call
    // would then draw the stripes again and replace the texture.
    static const std::shared_ptr<Material> m = [] {
        auto material = Plain("tower/hazard", glm::vec4(kHazardColor, 1.0f), 0.6f);
        material->SetMainTexture(HazardStripes());
        return material;
    }();
    return m;
}
std::shared_ptr<Material> FinishMaterial() { return Plain("tower/finish", {0.35f, 0.85f, 0.45f, 1.0f}, 0.6f); }
std::shared_ptr<Material> PoleMaterial() { return Plain("tower/pole", {0.62f, 0.70f, 0.82f, 1.0f}); }

// A segment over `slots` slots, centred on +Z (so its forward points out through its middle), from
// y = 0 to the ring's thickness.
std::shared_ptr<Mesh> SegmentMesh(int slots) {
    // Keyed by width only, since position and turn belong to the object. AddSegments asks for
    // widths of one to three slots, so the platforms need at most three segment meshes.
    static auto* cache = new std::map<int, std::shared_ptr<Mesh>>();
    auto& slot = (*cache)[slots];
    if (!slot) {
        const float sweep = kSlotDegrees * float(slots);
        // Starting at minus half the sweep puts the middle on +Z. With twelve slots to the ring,
        // three slots sweep 90 degrees, from -45 to 45. The subdivisions grow with the width, so
        // curves look equally smooth.
        slot = MeshGen::RingSector(kRingInner, kRingOuter, -sweep * 0.5f, sweep, kRingThickness, 6 * slots);
        // Lifts the sector by half its thickness so that its underside lies at y = 0.
        // AddDecorations and AddItems count on the top being at kRingThickness.
        slot->ApplyTransform(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, kRingThickness * 0.5f, 0.0f)));
        // One texture repeat per slot along the ring, whatever the segment's width: a hazard's bands
        // and a stone's grain keep their size.
        std::vector<glm::vec2> uv = slot->uv();
        for (glm::vec2& t : uv) t.x *= float(slots);
        slot->SetUV(std::move(uv));
        slot->name = "segment" + std::to_string(slots);
    }
    return slot;
}

// Calls make only when the name is new, so the builder's shape is fixed by its first use. Each
// shape needs its own name, and make must return a mesh, because its name is set at once.
std::shared_ptr<Mesh> Shared(const std::string& name, const std::function<std::shared_ptr<Mesh>()>& make) {
    static auto* cache = new std::map<std::string, std::shared_ptr<Mesh>>();
    auto& slot = (*cache)[name];
    if (!slot) {
        slot = make();
        slot->name = name;
    }
    return slot;
}

// Changes the mesh it is given and returns that same one. Pass only a freshly generated mesh:
// moving one from Shared or SegmentMesh would shift it for every object and add up with each call.
std::shared_ptr<Mesh> Moved(std::shared_ptr<Mesh> mesh, const glm::vec3& by) {
    mesh->ApplyTransform(glm::translate(glm::mat4(1.0f), by));
    return mesh;
}

// Adds no collider, so an object made with this alone is only visible. AddSegment attaches the
// collider for the parts the ball can land on.
GameObject* MeshChild(GameObject& parent, const std::string& name, const std::string& tag, std::shared_ptr<Mesh> mesh,
                      std::shared_ptr<Material> material) {
    GameObject* child = GameObject::Create(name, &parent);
    child->tag = tag;
    child->AddComponent<engine::MeshFilter>(std::move(mesh));
    child->AddComponent<engine::MeshRenderer>(std::move(material));
    return child;
}

// Places an object at a slot of the ring: radius r from the axis, height y, its forward outwards.
void AtSlot(GameObject* object, float degrees, float r, float y) {
    // Angle 0 lies on +Z and 90 on +X. Using the same angle for the yaw makes +Z of the object
    // point away from the axis, which is what the segment meshes are built for.
    const float a = glm::radians(degrees);
    object->transform().SetLocalPosition({r * std::sin(a), y, r * std::cos(a)});
    object->transform().SetLocalEulerAngles({0.0f, degrees, 0.0f});
}

void AddSegment(GameObject& root, char kind, int firstSlot, int slots, const std::string& tag) {
    // The segment's origin is on the axis (its mesh reaches out to the ring), turned to its middle.
    const float middle = kSlotDegrees * (float(firstSlot) + 0.5f * float(slots - 1));
    // The tag is tested before the kind, because the finish is laid out with 'F' slots and would
    // otherwise look like a hazard.
    std::shared_ptr<Material> material =
        tag == "Finish" ? FinishMaterial() : kind == 'F' ? HazardMaterial() : SafeMaterial();
    auto mesh = SegmentMesh(slots);
    GameObject* segment = MeshChild(root, kind == 'F' ? "hazard" : "segment", tag, mesh, material);
    // Radius 0 leaves only the turn. For slots 4 to 6 at 30 degrees each, the middle is 30 * (4 +
    // 1) = 150 degrees.
    AtSlot(segment, middle, 0.0f, 0.0f);
    auto* collider = segment->AddComponent<engine::MeshCollider>();
    // The collider takes the triangles of the visible mesh, so the gaps the player sees are the
    // gaps the ball can fall through.
    collider->SetMesh(mesh->vertices(), mesh->triangles());
}

// Runs of equal slots become one segment, at most three slots long so that a smash still scatters a
// handful of pieces.
void AddSegments(GameObject& root, const std::string& layout, const std::string& tag) {
    // "SSSSSSSSSS.." gives safe segments of 3, 3, 3 and 1 slots and then skips the two gaps. Runs
    // do not join across the end of the string, so the last and first slots are separate segments
    // even when they are equal.
    const int n = int(layout.size());
    int k = 0;
    while (k < n) {
        const char kind = layout[size_t(k)];
        int run = 1;
        while (k + run < n && run < 3 && layout[size_t(k + run)] == kind) ++run;
        // Characters other than 'S' and 'F' leave a hole. Hazards get the tag "Fail" whatever tag
        // was passed, except on the finish, where every segment keeps "Finish".
        if (kind == 'S' || kind == 'F') AddSegment(root, kind, k, run, kind == 'F' ? (tag == "Finish" ? tag : "Fail") : tag);
        // A run is at least 1 long, so the loop always advances; a fourth equal slot begins a new
        // segment.
        k += run;
    }
}

// ---- decorations -------------------------------------------------------------------------------
// Every theme's decorations ride on every platform; the tower removes those the level's type and
// theme do not want.

void AddDecorations(GameObject& root, const std::string& layout) {
    // Slot numbers by kind, in ring order. The decorations pick from the safe list so that they do
    // not stand over a gap or on a hazard.
    std::vector<int> safe, hazard;
    for (int k = 0; k < int(layout.size()); ++k) {
        if (layout[size_t(k)] == 'S') safe.push_back(k);
        if (layout[size_t(k)] == 'F') hazard.push_back(k);
    }
    // Without a safe slot there is nowhere to stand, and slotOf would divide by zero in its
    // remainder. The warning sign is skipped as well.
    if (safe.empty()) return;
    // Wraps when a platform has few safe slots. "SFFS.SFSFS.S" has six (0, 3, 5, 7, 9, 11), so
    // entry 7 takes the second of them, slot 3, at 90 degrees with twelve slots. Two decorations
    // can then share a slot.
    auto slotOf = [&](size_t i) { return kSlotDegrees * float(safe[i % safe.size()]); };
    const float top = kRingThickness;
    const float rim = kRingOuter - 0.45f;

    // Each decoration mesh is raised so that it rests on y = 0, here by half of the height 2.6.
    // AtSlot can then put them all at the same height, the platform's top.
    auto wall = Shared("deco/wall", [] { return Moved(MeshGen::Box({3.2f, 2.6f, 0.35f}), {0, 1.3f, 0}); });
    // Thicker than the wall, 0.45 against 0.35, so it stands out by 0.05 on both faces when the
    // two share a slot and does not flicker against the wall.
    auto window = Shared("deco/window", [] { return Moved(MeshGen::Box({1.2f, 0.9f, 0.45f}), {0, 1.5f, 0}); });
    auto fence = Shared("deco/fence", [] {
        auto m = Moved(MeshGen::Box({3.0f, 0.12f, 0.12f}), {0, 0.8f, 0});
        // Append merges the posts into the rail's mesh, so the whole fence is one object with one
        // material. The temporary boxes are not kept.
        for (float x : {-1.4f, -0.47f, 0.47f, 1.4f}) m->Append(*Moved(MeshGen::Box({0.12f, 0.9f, 0.12f}), {x, 0.45f, 0}));
        return m;
    });
    auto sign = Shared("deco/sign", [] {
        auto m = Moved(MeshGen::Box({0.1f, 1.0f, 0.1f}), {0, 0.5f, 0});
        m->Append(*Moved(MeshGen::Box({0.9f, 0.6f, 0.08f}), {0, 1.2f, 0}));
        return m;
    });
    auto candy = Shared("deco/candy", [] { return Moved(MeshGen::Sphere(0.45f, 16, 10), {0, 0.45f, 0}); });
    auto lamp = Shared("deco/lamp", [] {
        auto m = Moved(MeshGen::Cylinder(0.08f, 1.4f, 8), {0, 0.7f, 0});
        m->Append(*Moved(MeshGen::Sphere(0.25f, 12, 8), {0, 1.5f, 0}));
        return m;
    });
    auto spider = Shared("deco/spider", [] {
        auto m = Moved(MeshGen::Sphere(0.4f, 14, 8), {0, 0.4f, 0});
        // The head sits towards +Z, which AtSlot turns outwards, so the creature looks away from
        // the pole.
        m->Append(*Moved(MeshGen::Sphere(0.22f, 10, 6), {0, 0.35f, 0.5f}));
        for (float x : {-0.45f, 0.45f}) m->Append(*Moved(MeshGen::Box({0.5f, 0.06f, 0.06f}), {x, 0.25f, 0.0f}));
        return m;
    });
    auto fruit = Shared("deco/dragonfruit", [] {
        auto m = Moved(MeshGen::Sphere(0.5f, 16, 10), {0, 0.5f, 0});
        m->Append(*Moved(MeshGen::Cone(0.15f, 0.4f, 8), {0, 1.15f, 0}));
        return m;
    });
    auto city = Shared("deco/city", [] {
        auto m = Moved(MeshGen::Box({0.8f, 1.8f, 0.8f}), {-0.6f, 0.9f, 0});
        m->Append(*Moved(MeshGen::Box({0.7f, 1.1f, 0.7f}), {0.5f, 0.55f, 0}));
        return m;
    });
    auto spikes = Shared("deco/spikes", [] {
        auto m = Moved(MeshGen::Cone(0.25f, 0.7f, 8), {-0.4f, 0.35f, 0});
        m->Append(*Moved(MeshGen::Cone(0.25f, 0.7f, 8), {0.4f, 0.35f, 0}));
        return m;
    });

    struct Deco {
        const char* tag;
        std::shared_ptr<Mesh> mesh;
        glm::vec4 color;
        size_t slot;  // which safe slot (wrapped)
    };
    // Wall and window must keep the same slot number, since the window is placed on the wall only
    // through it. The tag also serves as the object's name and, after "deco/", as the key of its
    // material, so a repeated tag would share the first colour.
    const Deco decos[] = {
        {"wall", wall, {0.78f, 0.74f, 0.70f, 1}, 0},
        {"window", window, {0.55f, 0.78f, 0.95f, 1}, 0},
        {"fence", fence, {0.55f, 0.38f, 0.22f, 1}, 2},
        {"candy", candy, {0.98f, 0.45f, 0.72f, 1}, 3},
        {"miner lamp", lamp, {1.0f, 0.86f, 0.35f, 1}, 4},
        {"zhizhu", spider, {0.18f, 0.16f, 0.20f, 1}, 5},
        {"dragonfruit", fruit, {0.92f, 0.22f, 0.55f, 1}, 6},
        {"chenshi", city, {0.50f, 0.55f, 0.62f, 1}, 1},
        {"Fail_0", spikes, {0.86f, 0.12f, 0.16f, 1}, 7},
    };
    for (const Deco& d : decos) {
        GameObject* child = MeshChild(root, d.tag, d.tag, d.mesh, Plain(std::string("deco/") + d.tag, d.color));
        AtSlot(child, slotOf(d.slot), rim, top);
    }
    // Warning signs stand beside the hazards.
    if (!hazard.empty()) {
        // One sign per platform, at the angle of the first hazard slot: slot 7 for "SSSSSSSF..SS",
        // which is 210 degrees with twelve slots.
        GameObject* child = MeshChild(root, "warning labels", "warning labels", sign, Plain("deco/sign", {1.0f, 0.82f, 0.1f, 1}));
        AtSlot(child, kSlotDegrees * float(hazard[0]), rim, top);
    }
}

// ---- items and pickups -------------------------------------------------------------------------

// A holder (tagged for the forced break) with one trigger child (tagged for the ball's trigger
// contact) that also carries the visible mesh.
void FillItem(GameObject& holder, const std::string& holderTag, const std::string& triggerTag,
              std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> materials, glm::vec3 box) {
    // Holder and child may carry different tags, such as "boost" and "Boost". The tags are plain
    // strings that differ only in case there, so copy them exactly.
    holder.tag = holderTag;
    GameObject* trigger = GameObject::Create(triggerTag, &holder);
    trigger->tag = triggerTag;
    trigger->AddComponent<engine::MeshFilter>(std::move(mesh));
    // Takes a list because a mesh can have several parts; the pumpkin passes one material for the
    // body and one for the stem.
    trigger->AddComponent<engine::MeshRenderer>()->SetMaterials(std::move(materials));
    auto* collider = trigger->AddComponent<engine::BoxCollider>();
    // A trigger reports the contact without stopping the ball, so items do not deflect its fall.
    collider->isTrigger = true;
    // The box is set apart from the mesh, so the pick-up range can be changed without touching the
    // look. A coin of radius 0.6 gets a box 1.4 wide, a little more than it shows.
    collider->size = box;
}

void FillCoin(GameObject& holder) {
    FillItem(holder, "coin", "coin", Shared("item/coin", [] { return MeshGen::Coin(0.6f, 0.15f); }),
             {Plain("item/gold", {1.0f, 0.80f, 0.15f, 1}, 0.9f)}, glm::vec3(1.4f));
}
void FillDiamond(GameObject& holder) {
    FillItem(holder, "diamond", "diamond", Shared("item/diamond", [] { return MeshGen::Diamond(0.6f, 1.0f); }),
             {Plain("item/diamond", {0.45f, 0.85f, 1.0f, 1}, 0.9f)}, glm::vec3(1.4f));
}
// Shares "item/gold" with the coin. Whichever is built first creates the material, so the colour
// and shininess in both calls must stay equal.
void FillCrown(GameObject& holder) {
    FillItem(holder, "crown", "crown", Shared("item/crown", [] { return MeshGen::Crown(0.55f, 0.35f); }),
             {Plain("item/gold", {1.0f, 0.80f, 0.15f, 1}, 0.9f)}, glm::vec3(1.4f));
}

void AddItems(GameObject& root, const std::string& items) {
    for (int k = 0; k < int(items.size()); ++k) {
        const char kind = items[size_t(k)];
        // Tested before the holder is created, so that a '-' leaves no empty object behind. An
        // empty string adds nothing.
        if (kind != 'c' && kind != 'd' && kind != 'r') continue;
        GameObject* holder = GameObject::Create("item", &root);
        if (kind == 'c') FillCoin(*holder);
        if (kind == 'd') FillDiamond(*holder);
        if (kind == 'r') FillCrown(*holder);
        // Halfway between the inner and outer edge of the ring and 1.2 above its top.
        AtSlot(holder, kSlotDegrees * float(k), 0.5f * (kRingInner + kRingOuter), kRingThickness + 1.2f);
    }
}

// ---- templates ---------------------------------------------------------------------------------

std::string TemplateName(int pool, int index) {
    return std::string("tower/") + kPoolNames[pool] + "/" + std::to_string(index);
}

void FillFinish(GameObject& root) {
    root.tag = "Finish";
    // A full ring without gaps. With twelve slots it becomes four segments of three, all with the
    // finish material and tag.
    AddSegments(root, std::string(size_t(kRingSlots), 'F'), "Finish");
}

void FillPole(GameObject& root) {
    // Origin at the bottom: segment i spans 60 - 15 i up to 75 - 15 i, so the last one always
    // reaches the finish and the cut keeps what is above it.
    auto mesh = Shared("pole", [] {
        // Raising the cylinder by half its height puts the object's origin at its lower end.
        return Moved(MeshGen::Cylinder(kPoleRadius, kPoleSegmentHeight, 32), {0, kPoleSegmentHeight * 0.5f, 0});
    });
    root.AddComponent<engine::MeshFilter>(mesh);
    root.AddComponent<engine::MeshRenderer>(PoleMaterial());
}

void FillBoost(GameObject& root) {
    FillItem(root, "boost", "Boost", Shared("pickup/boost", [] { return MeshGen::Cone(0.6f, 1.4f); }),
             {Plain("pickup/boost", {1.0f, 0.45f, 0.1f, 1}, 0.8f)}, glm::vec3(1.6f));
}
void FillFlash(GameObject& root) {
    FillItem(root, "flash", "Flash", Shared("pickup/flash", [] { return MeshGen::Diamond(0.7f, 1.4f, 4); }),
             {Plain("pickup/flash", {1.0f, 0.95f, 0.3f, 1}, 0.8f)}, glm::vec3(1.6f));
}
void FillPumpkin(GameObject& root) {
    FillItem(root, "pumpin", "pumpin", Shared("pickup/pumpkin", [] { return MeshGen::Pumpkin(0.7f); }),
             {Plain("pickup/pumpkin", {1.0f, 0.5f, 0.05f, 1}), Plain("pickup/stem", {0.25f, 0.55f, 0.15f, 1})},
             glm::vec3(1.6f));
}

// Registered once per process; the store builds each template on first use and keeps it.
void RegisterTowerTemplates() {
    static bool registered = false;
    // Registers again if the finish can no longer be loaded, so the flag alone is not trusted. The
    // flag comes first so that the store is not asked before the first registration.
    if (registered && engine::Resources::LoadTemplate("tower/finish")) return;
    registered = true;
    for (int pool = 0; pool < 6; ++pool)
        for (int i = 0; i < kPoolSize; ++i) {
            const std::string layout = kPools[pool][i];
            const std::string items = kPoolItems[pool] ? kPoolItems[pool][i] : "";
            // The strings are captured by value because the store runs the function later, when
            // these loop variables are gone.
            engine::Resources::RegisterTemplate(TemplateName(pool, i),
                                                [layout, items](GameObject& root) { FillPlatform(root, layout, items); });
        }
    engine::Resources::RegisterTemplate("tower/finish", FillFinish);
    engine::Resources::RegisterTemplate("tower/pole", FillPole);
    engine::Resources::RegisterTemplate("tower/boost", FillBoost);
    engine::Resources::RegisterTemplate("tower/flash", FillFlash);
    engine::Resources::RegisterTemplate("tower/pumpin", FillPumpkin);
}

void BuildDragHint(GameObject& tower, Base& base) {
    // Two arrows in front of the first platform, shown until the player has played once.
    GameObject* hint = GameObject::Create("m_Beginer_RightLeft");
    auto arrow = Shared("hint/arrow", [] { return MeshGen::Cone(0.5f, 1.2f, 16); });
    auto material = Plain("hint/arrow", {1.0f, 1.0f, 1.0f, 1}, 0.1f);
    for (int side = -1; side <= 1; side += 2) {
        GameObject* a = MeshChild(*hint, side < 0 ? "left" : "right", "Untagged", arrow, material);
        a->transform().SetLocalPosition({2.2f * float(side), 0.0f, 0.0f});
        // Turns the cone's upward axis to +X on the right and to -X on the left, so the arrows
        // point away from each other.
        a->transform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f * float(side)});
    }
    // On the -Z side, one unit beyond the ring's outer edge, so the platform does not cover it.
    hint->transform().SetPosition({0.0f, 5.0f, -kRingOuter - 1.0f});
    hint->SetActive(false);
    base.m_Beginer_RightLeft = hint;
    (void)tower;
}

}  // namespace

// These three return the shared materials themselves, not copies. A colour set through them shows
// on every tower part that still uses them.
std::shared_ptr<engine::Material> TowerSafeMaterial() { return SafeMaterial(); }
std::shared_ptr<engine::Material> TowerHazardMaterial() { return HazardMaterial(); }
std::shared_ptr<engine::Material> TowerPoleMaterial() { return PoleMaterial(); }

// For a pool outside 0 to 5 it returns null and sets the count to 0, so a loop over the count does
// nothing. The count pointer may be null.
const char* const* PoolLayouts(int pool, int* count) {
    if (count) *count = pool >= 0 && pool < 6 ? kPoolSize : 0;
    return pool >= 0 && pool < 6 ? kPools[pool] : nullptr;
}

// Safe segments stay "Untagged" while AddSegments marks the hazards. The layout and item strings
// should both cover the same ring, one character per slot.
void FillPlatform(GameObject& root, const std::string& layout, const std::string& items) {
    AddSegments(root, layout, "Untagged");
    AddDecorations(root, layout);
    AddItems(root, items);
}

void BuildTower() {
    // Must come before the LoadTemplate calls below, which look the templates up by name.
    RegisterTowerTemplates();

    GameObject* tower = GameObject::Create("Base");
    auto* base = tower->AddComponent<Base>();

    // Tuning: a drag across the whole screen turns the tower by 320 degrees, and a quick one flings
    // it on to about a full turn. Moves of more than 200 pixels in one frame are touch jumps.
    base->rotateSpeed = 320.0f;
    base->minSwipeDistX = 0.003f;
    base->maxRotSpeed = 200.0f;
    base->constructAngle = 0.0f;
    base->currentYOffset = -15.0f;

    // Pointers to the lists of Base in the order of kPools, so that one loop can fill them all.
    // Each list receives its templates in the order of the layout table.
    std::vector<Base::ObjectRef>* pools[6] = {&base->begin, &base->easy, &base->mid,
                                              &base->hard, &base->harder, &base->hell};
    for (int pool = 0; pool < 6; ++pool)
        for (int i = 0; i < kPoolSize; ++i) pools[pool]->push_back(engine::Resources::LoadTemplate(TemplateName(pool, i)));
    base->finish = engine::Resources::LoadTemplate("tower/finish");
    base->UnitGeom = engine::Resources::LoadTemplate("tower/pole");
    base->boost = engine::Resources::LoadTemplate("tower/boost");
    base->flash = engine::Resources::LoadTemplate("tower/flash");
    base->pumpin = engine::Resources::LoadTemplate("tower/pumpin");

    GameObject* first = GameObject::Create("firstPlatform", tower);
    // Built in place as a child of the tower rather than from a template, and without items.
    FillPlatform(*first, kFirstPlatformLayout);
    base->firstPlatform = first;
    // The list starts with the platform already in the scene.
    base->platforms = {first};

    GameObject* branch = GameObject::Create("mainBranch", tower);
    base->mainBranch = branch;

    BuildDragHint(*tower, *base);
}

// Call it after BuildThemes, which creates "colorScheme". If the object or its colorManager is
// absent it returns quietly and the references stay as they were.
void WireTower() {
    engine::GameObject* scheme = engine::Find("colorScheme");
    auto* colors = scheme ? scheme->GetComponent<colorManager>() : nullptr;
    if (!colors) return;
    // These are the same objects that the templates' renderers use, so recolouring a reference
    // recolours the platforms, including copies that share it.
    colors->platformRef = SafeMaterial();
    colors->badassRef = HazardMaterial();
    colors->baseCylinderRef = PoleMaterial();
}

}  // namespace game
