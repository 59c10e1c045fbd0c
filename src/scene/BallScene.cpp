/*
 * Builds the ball and what hangs on it in code: body, skin models, effects, sounds and scenery.
 * BuildBall must run first; it creates the object tagged "mc" and stores the new parts in its mc
 * component. WireBall then finds that object by its tag and connects it to screens and the colour
 * scheme, looking them up by name, so those objects must exist by then. Effects come in two kinds:
 * inactive templates meant to be copied, whose copies remove themselves, and lasting children of
 * the ball that are played or switched on when needed.
 */
#include "scene/BallScene.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "art/SkinLooks.h"
#include "platform/anim/animator.h"
#include "platform/anim/clip.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_gen.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/render/trail_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "run/NewAddCoreText.h"
#include "screens/FinishStars.h"
#include "run/mc.h"
#include "run/mcSkins.h"
#include "screens/UI.h"
#include "screens/colorManager.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Material;
using engine::ParticleSystem;
namespace MeshGen = engine::MeshGen;

// ---- small scene components ------------------------------------------------------------------------

// A one-shot effect copy that removes itself once its particles are gone, so a ball bouncing on one
// platform for a long time does not pile up copies until the next break clears them.
class EffectLifetime : public engine::Component {
    ENGINE_COMPONENT(EffectLifetime)
    float seconds = 1.5f;
    // The delay is read in Start and not when the component is added, which leaves EffectTemplate
    // time to set it.
    void Start() override { engine::Destroy(gameObject(), seconds); }
};

// Scenery that stays level with the ball (the front and back scene effects), without taking on the
// ball's scale the way a child of the ball would.
class FollowBallHeight : public engine::Component {
    ENGINE_COMPONENT(FollowBallHeight)
    engine::Ref<GameObject> ball;
    // Runs late in the frame so that it picks up the height the ball has reached in this one. Only
    // y is copied; x and z stay where the scenery was placed.
    void LateUpdate() override {
        if (!ball) return;
        glm::vec3 p = transform().position();
        p.y = ball->transform().position().y;
        transform().SetPosition(p);
    }
};

// ---- looks -----------------------------------------------------------------------------------------

glm::u8vec4 Byte(const glm::vec4& c) {
    // Fractions are cut off, not rounded: 1.0 gives 255 and 0.5 gives 127. Channels must lie
    // between 0 and 1, as a converted value outside a byte's range is undefined.
    return glm::u8vec4(uint8_t(c.r * 255.0f), uint8_t(c.g * 255.0f), uint8_t(c.b * 255.0f), uint8_t(c.a * 255.0f));
}

// A 64x64 pattern in the look's two colours; texture coordinates run round the sphere in u and from
// the bottom pole to the top in v, as the look's pattern does.
std::shared_ptr<engine::Texture> PatternTexture(const SkinLook& look) {
    constexpr int n = 64;
    auto texture = std::make_shared<engine::Texture>(n, n);
    texture->name = std::string("skin/") + look.name;
    // The pattern goes right round the ball, so the left and right edges meet; repeating lets them
    // join up.
    texture->wrap = engine::Texture::Wrap::Repeat;
    std::vector<uint8_t> pixels(size_t(n * n * 4));
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Samples the centre of each pixel: the first column is at 0.5 / 64, about 0.008, and
            // the last at about 0.992, so no sample falls exactly on the seam or a pole.
            const bool accent = SkinAccentAt(look, (float(x) + 0.5f) / n, (float(y) + 0.5f) / n);
            const glm::u8vec4 c = Byte(accent ? look.accent : look.base);
            // Four bytes per pixel, row after row: x = 2, y = 1 starts at byte (64 + 2) * 4 = 264.
            uint8_t* p = &pixels[size_t((y * n + x) * 4)];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    texture->SetPixels(0, 0, n, n, pixels.data());
    return texture;
}

std::shared_ptr<Material> SkinMaterial(const SkinLook& look) {
    // A glowing skin is unlit, so the scene's light does not shade it; its emission is set further
    // down.
    const bool glow = look.pattern == SkinLook::Glow;
    auto material = Material::Create(std::string("skin/") + look.name, glow ? Material::Shading::Unlit : Material::Shading::Lit,
                                     Material::Blend::Opaque, glm::vec4(1.0f));
    material->SetColor("_SpecColor", look.specular);
    material->SetFloat("_Shininess", look.shininess);
    // These three looks need a single colour. The others have both colours drawn into a texture
    // and keep the material white, so that the texture is not tinted a second time.
    if (look.pattern == SkinLook::Plain || look.pattern == SkinLook::Glow || look.pattern == SkinLook::Facets)
        material->SetColor(look.base);
    else
        material->SetMainTexture(PatternTexture(look));
    if (glow) material->SetColor("_Emission", look.base * 0.4f);
    return material;
}

std::shared_ptr<Material> Tinted(const std::string& name, glm::vec4 color, Material::Blend blend, bool lit = false) {
    return Material::Create(name, lit ? Material::Shading::Lit : Material::Shading::Unlit, blend, color);
}

// ---- meshes ----------------------------------------------------------------------------------------

std::shared_ptr<engine::Mesh> SharedMesh(const std::string& name, const std::function<std::shared_ptr<engine::Mesh>()>& make) {
    // Shared for the life of the process, so no copy depends on the order of destruction at exit.
    static auto* cache = new std::map<std::string, std::shared_ptr<engine::Mesh>>();
    // The name alone decides which mesh comes back: make runs on the first request, and a later
    // one under the same name gets that first mesh whatever it passes. Different shapes therefore
    // need different names, and a change to a returned mesh shows on every object using it.
    auto& slot = (*cache)[name];
    // make must return a mesh, since its name is set without a check.
    if (!slot) {
        slot = make();
        slot->name = name;
    }
    return slot;
}

// A flat, ragged splat lying in the xz plane a hair above y = 0, facing up.
std::shared_ptr<engine::Mesh> SplatMesh() {
    return SharedMesh("ball/splat", [] {
        constexpr int points = 14;
        // Vertex 0 is the centre of the fan and the rim follows from index 1. The height of 0.02
        // keeps the splat from lying in the same plane as the surface under it.
        std::vector<glm::vec3> v{{0.0f, 0.02f, 0.0f}};
        std::vector<glm::vec3> n{{0, 1, 0}};
        std::vector<glm::vec2> uv{{0.5f, 0.5f}};
        for (int i = 0; i < points; ++i) {
            const float a = glm::two_pi<float>() * float(i) / float(points);
            // Long and short points take turns, and a wave with three crests varies them by up to
            // 18 percent. Point 0 has radius 1.0; point 1, at about 0.449 radians, has 0.62 *
            // 1.175, or about 0.73.
            const float r = (i % 2 == 0 ? 1.0f : 0.62f) * (1.0f + 0.18f * std::sin(3.0f * a));
            v.push_back({r * std::sin(a), 0.02f, r * std::cos(a)});
            n.push_back({0, 1, 0});
            // The texture coordinates follow a full circle whatever the point's radius, so they
            // stay between 0 and 1.
            uv.push_back({0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        }
        std::vector<uint32_t> tris;
        for (int i = 0; i < points; ++i) {
            // The remainder closes the ring: for the last point, i = 13, a is 14 and b is 1 + 14 %
            // 14 = 1, the first rim vertex.
            const uint32_t a = uint32_t(1 + i), b = uint32_t(1 + (i + 1) % points);
            tris.insert(tris.end(), {0u, b, a});  // clockwise seen from above
        }
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->SetVertices(std::move(v));
        mesh->SetNormals(std::move(n));
        mesh->SetUV(std::move(uv));
        mesh->SetTriangles(std::move(tris));
        return mesh;
    });
}

// A bat wing: a flat fan with a scalloped trailing edge, reaching out along +x.
std::shared_ptr<engine::Mesh> WingMesh() {
    return SharedMesh("ball/wing", [] {
        // Vertex 0 is the root at the ball and the others run along the outline, so the three
        // triangles below all start from it. The left wing is this same mesh mirrored by
        // BuildBatman.
        std::vector<glm::vec3> v{{0, 0, 0}, {1.1f, 0.35f, 0}, {0.9f, -0.15f, 0}, {0.55f, -0.05f, 0}, {0.3f, -0.3f, 0}};
        // The normals point along -z, the side on which the skins' eyes look at the camera.
        std::vector<glm::vec3> n(v.size(), glm::vec3(0, 0, -1));
        std::vector<glm::vec2> uv(v.size(), glm::vec2(0.5f));
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->SetVertices(std::move(v));
        mesh->SetNormals(std::move(n));
        mesh->SetUV(std::move(uv));
        mesh->SetTriangles({0, 1, 2, 0, 2, 3, 0, 3, 4});
        return mesh;
    });
}

GameObject* MeshObject(const std::string& name, GameObject* parent, std::shared_ptr<engine::Mesh> mesh,
                       std::shared_ptr<Material> material) {
    GameObject* object = GameObject::Create(name, parent);
    object->AddComponent<engine::MeshFilter>(std::move(mesh));
    object->AddComponent<engine::MeshRenderer>(std::move(material));
    return object;
}

// ---- particles -------------------------------------------------------------------------------------

struct BurstSpec {
    int count = 12;
    engine::MinMax speed{4.0f, 9.0f};
    engine::MinMax size{0.3f, 0.6f};
    engine::MinMax lifetime{0.3f, 0.6f};
    // The two ends of the range of starting colours, not a change over a particle's life; the fade
    // is set in AddBurst.
    glm::vec4 from{1.0f}, to{1.0f};
    float gravity = 0.0f;
    ParticleSystem::Shape shape = ParticleSystem::Shape::Sphere;
    float radius = 0.5f;
    // On for templates, whose copies should burst as soon as they appear; turned off for the
    // ball's own bursts, which wait for a call to Play.
    bool playOnAwake = true;
    // AddBurst sets a material of its own only for Additive; with the default the system keeps the
    // one it came with.
    Material::Blend blend = Material::Blend::Transparent;
};

ParticleSystem* AddBurst(GameObject* object, const BurstSpec& s) {
    // Turns a BurstSpec into a system that throws out its whole count at time 0 and then stops.
    // AddStream starts from the same setup and changes what a continuous emitter needs.
    auto* ps = object->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->playOnAwake = s.playOnAwake;
    ps->duration = s.lifetime.max;
    ps->rateOverTime = 0.0f;
    ps->bursts = {ParticleSystem::Burst{0.0f, float(s.count), 1, 0.01f}};
    ps->startSpeed = s.speed;
    ps->startSize = s.size;
    ps->startLifetime = s.lifetime;
    ps->startColorMin = s.from;
    ps->startColorMax = s.to;
    ps->gravityModifier = s.gravity;
    ps->shape = s.shape;
    ps->radius = s.radius;
    // Particles live in world space, so they stay where they were thrown while the ball moves on.
    ps->simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->sizeOverLifetimeEnabled = true;
    ps->sizeOverLifetime = engine::Curve::Linear(1.0f, 0.2f);
    ps->colorOverLifetimeEnabled = true;
    // White with falling alpha changes only the opacity, so the starting colour is kept to the
    // end.
    ps->colorOverLifetime.keys = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    // Room for the whole burst, with a floor of 8: a count of 40 gives 40, a count of 5 gives 8.
    ps->maxParticles = std::max(s.count, 8);
    if (s.blend == Material::Blend::Additive) ps->material = Tinted("ball/spark", glm::vec4(1.0f), Material::Blend::Additive);
    return ps;
}

// A looping emitter (glows, sparkles, scenery motes).
ParticleSystem* AddStream(GameObject* object, float rate, const BurstSpec& s, bool worldSpace = true) {
    ParticleSystem* ps = AddBurst(object, s);
    ps->looping = true;
    // Without this the spec's burst would go off again on each loop, on top of the steady rate. A
    // stream's count therefore has no effect.
    ps->bursts.clear();
    ps->rateOverTime = rate;
    ps->duration = 1.0f;
    // The rate times the longest lifetime is how many particles can be alive at once, with 8 to
    // spare: 6 per second living up to 4 seconds need 24, so the limit is 32.
    ps->maxParticles = int(rate * s.lifetime.max) + 8;
    // Local space makes the particles travel with their object, as the ball's glow needs; world
    // space leaves them behind as a trail.
    ps->simulationSpace = worldSpace ? ParticleSystem::SimulationSpace::World : ParticleSystem::SimulationSpace::Local;
    return ps;
}

// An inactive effect template that removes its copies after lifetime seconds.
GameObject* EffectTemplate(const std::string& name, GameObject* parent, const BurstSpec& s, float lifetime = 1.5f) {
    GameObject* object = GameObject::Create(name, parent);
    AddBurst(object, s);
    // The lifetime has to be longer than the spec's longest particle lifetime, or copies vanish
    // with particles still in view. The callers keep to this, for example 0.6 against 0.45 seconds
    // for the small splash.
    object->AddComponent<EffectLifetime>()->seconds = lifetime;
    object->SetActive(false);
    return object;
}

// ---- the skin animator -----------------------------------------------------------------------------

engine::ControllerPtr SkinController() {
    // Built on the first call and shared by every skin model, so a change to a state or clip here
    // affects all skins.
    static engine::ControllerPtr controller = [] {
        // Takes whole scales at given times and splits them into three curves, because a curve
        // carries one number.
        auto scale = [](std::initializer_list<std::pair<float, glm::vec3>> keys, const char* name, bool loop) {
            auto clip = std::make_shared<engine::AnimationClip>(name);
            engine::AnimationCurve x, y, z;
            for (const auto& [t, v] : keys) {
                x.AddKey(t, v.x);
                y.AddKey(t, v.y);
                z.AddKey(t, v.z);
            }
            // The clips scale the skin model, which sits below the ball, so they multiply with the
            // ball's own scale. DeathMoment can squash the ball and Revive can reset it without
            // disturbing the animator.
            clip->SetCurve("", "localScale.x", x);
            clip->SetCurve("", "localScale.y", y);
            clip->SetCurve("", "localScale.z", z);
            clip->wrapMode = loop ? engine::WrapMode::Loop : engine::WrapMode::Once;
            return clip;
        };
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "skin";
        // A landing squashes the ball and lets it spring back.
        c->AddState("stand", scale({{0.0f, {1.22f, 0.72f, 1.22f}}, {0.08f, {0.92f, 1.1f, 0.92f}}, {0.18f, {1, 1, 1}}}, "stand", false));
        // Falling through the gaps the ball stretches along its path.
        c->AddState("dash", scale({{0.0f, {1, 1, 1}}, {0.1f, {0.86f, 1.2f, 0.86f}}, {1.0f, {0.86f, 1.2f, 0.86f}}}, "dash", false));
        // Unlike the landing, this ends flattened and does not spring back. Its final height of
        // 0.6 on a ball squashed to 0.5 leaves 0.3 of the full height.
        c->AddState("die", scale({{0.0f, {1, 1, 1}}, {0.12f, {1.1f, 0.55f, 1.1f}}, {0.3f, {1.05f, 0.6f, 1.05f}}}, "die", false));
        return engine::ControllerPtr(c);
    }();
    return controller;
}

// ---- the skin models -------------------------------------------------------------------------------

GameObject* BuildSkin(int id, GameObject* list) {
    // The look is used without a check, so id must be one that SkinLookOf knows; BuildBall passes
    // 0 up to kSkinLookCount - 1.
    const SkinLook& look = *SkinLookOf(id);
    // Both spheres have radius 0.5, the same as the collider, so every skin touches the platforms
    // where it seems to. The faceted one gets its look from having few segments.
    std::shared_ptr<engine::Mesh> mesh =
        look.pattern == SkinLook::Facets ? SharedMesh("ball/facets", [] { return MeshGen::Sphere(0.5f, 8, 6); })
                                         : SharedMesh("ball/sphere", [] { return MeshGen::Sphere(0.5f, 32, 20); });
    auto skinMaterial = SkinMaterial(look);
    GameObject* model = MeshObject(std::string("skin_") + std::to_string(id) + "_" + look.name, list, mesh, skinMaterial);

    // Features that make a skin more than a colour.
    if (look.ring) {
        // The ring is a child of the model, so it is squashed and stretched along with the ball.
        // Its radius is given in multiples of the ball's 0.5.
        GameObject* ring = MeshObject("ring", model, SharedMesh("ball/ring", [] { return MeshGen::Torus(0.5f * kSkinRingRadius, 0.05f, 40, 8); }),
                                      Tinted("skin/planet_ring", look.accent, Material::Blend::Opaque, true));
        ring->transform().SetLocalEulerAngles({18.0f, 0.0f, 12.0f});
    }
    // An alpha of 0 in the look means that the skin has no eyes.
    if (look.eyes.a > 0.0f) {  // eyes looking at the camera
        auto eyeMaterial = Tinted(std::string("skin/eyes_") + look.name, look.eyes, Material::Blend::Opaque);
        for (float side : {-1.0f, 1.0f}) {
            GameObject* eye = MeshObject("eye", model, SharedMesh("ball/eye", [] { return MeshGen::Sphere(0.08f, 10, 6); }), eyeMaterial);
            // The eye's centre is about 0.497 from the middle, since 0.16² + 0.1² + 0.46² is about
            // 0.247. That is just inside the surface at 0.5, so roughly half of each eye stands
            // out.
            eye->transform().SetLocalPosition({0.16f * side, 0.1f, -0.46f});
        }
    }

    auto* animator = model->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = SkinController();

    // The nine effects, in their slot order.
    auto* effects = model->AddComponent<ActiveSkinEffect>();
    // The small splash takes its colours from the look. The large one and the end effect are
    // derived from it, so a change here also reaches the values they do not override.
    BurstSpec little;
    little.count = 10;
    little.speed = {3.0f, 7.0f};
    little.size = {0.25f, 0.5f};
    little.lifetime = {0.2f, 0.45f};
    little.from = look.base;
    little.to = look.accent;
    little.shape = ParticleSystem::Shape::Hemisphere;
    little.gravity = 2.0f;
    effects->_littlePot = EffectTemplate("_littlePot", model, little, 0.6f);

    // Keeps the colours, the half-sphere shape and the gravity of the small splash, with more,
    // faster and larger drops.
    BurstSpec large = little;
    large.count = 24;
    large.speed = {6.0f, 14.0f};
    large.size = {0.4f, 0.9f};
    large.lifetime = {0.3f, 0.7f};
    effects->_largePot = EffectTemplate("_largePot", model, large, 0.9f);

    // Makes a ribbon that narrows to nothing and fades from the accent colour at the ball to a
    // transparent base colour at its tail. Each one starts switched off.
    auto trail = [&](const char* name, float time, float width, float alpha) {
        GameObject* object = GameObject::Create(name, model);
        auto* t = object->AddComponent<engine::TrailRenderer>();
        t->time = time;
        t->startWidth = width;
        t->endWidth = 0.0f;
        // A new point is added only after this much movement, which keeps a slow ball from
        // crowding the ribbon with points.
        t->minVertexDistance = 0.15f;
        t->colorGradient.keys = {{0.0f, glm::vec4(look.accent.r, look.accent.g, look.accent.b, alpha)},
                                 {1.0f, glm::vec4(look.base.r, look.base.g, look.base.b, 0.0f)}};
        object->SetActive(false);
        return object;
    };
    effects->_littleChongCi = trail("_littleChongCi", 0.25f, 0.9f, 0.8f);
    GameObject* big = trail("_bigChongCi", 0.45f, 1.4f, 1.0f);
    BurstSpec fire;
    fire.from = look.accent;
    fire.to = glm::vec4(1.0f, 0.85f, 0.4f, 1.0f);
    fire.speed = {0.5f, 2.0f};
    fire.size = {0.3f, 0.7f};
    fire.lifetime = {0.2f, 0.4f};
    fire.blend = Material::Blend::Additive;
    // The fire sits on the trail's own object, so switching the big trail on or off takes the fire
    // with it.
    AddStream(big, 40.0f, fire);
    effects->_bigChongCi = big;

    // The landing mark is a mesh and not a particle effect, so it gets no EffectLifetime and does
    // not remove itself.
    GameObject* decal = MeshObject("_GloalColor", model, SplatMesh(),
                                   Tinted(std::string("skin/splat_") + look.name, look.accent, Material::Blend::Opaque, true));
    decal->SetActive(false);
    effects->_GloalColor = decal;

    // Starts from the large splash but goes from grey to the base colour, with a few more
    // particles.
    BurstSpec end = large;
    end.count = 30;
    end.from = glm::vec4(0.3f, 0.3f, 0.3f, 1.0f);
    end.to = look.base;
    effects->_EndEffect = EffectTemplate("_EndEffect", model, end, 1.0f);

    // The revive shield: a glassy shell with a glitter, around the ball until the next contact.
    GameObject* shield = MeshObject("_ReviveEffect", model, SharedMesh("ball/shield", [] { return MeshGen::Sphere(0.78f, 24, 14); }),
                                    Tinted("ball/shield", glm::vec4(0.55f, 0.85f, 1.0f, 0.35f), Material::Blend::Transparent));
    // The glitter is emitted at radius 0.8, just outside the shell's 0.78, so the glassy surface
    // does not cover it.
    BurstSpec glitter;
    glitter.from = glm::vec4(0.8f, 0.95f, 1.0f, 1.0f);
    glitter.to = glm::vec4(1.0f);
    glitter.speed = {0.2f, 0.8f};
    glitter.size = {0.1f, 0.25f};
    glitter.lifetime = {0.3f, 0.6f};
    glitter.radius = 0.8f;
    glitter.blend = Material::Blend::Additive;
    AddStream(shield, 25.0f, glitter);
    // Hidden until Revive shows this slot; the glitter is on the same object and goes on and off
    // with it.
    shield->SetActive(false);
    effects->_ReviveEffect = shield;

    // The largest of the skin's bursts. Its particles live up to 1.5 seconds, so the template
    // keeps its copies for 2.
    BurstSpec finish;
    finish.count = 60;
    finish.speed = {8.0f, 20.0f};
    finish.size = {0.3f, 0.7f};
    finish.lifetime = {0.8f, 1.5f};
    finish.from = look.accent;
    finish.to = glm::vec4(1.0f, 0.95f, 0.4f, 1.0f);
    finish.gravity = 3.0f;
    finish.shape = ParticleSystem::Shape::Hemisphere;
    effects->_FinishEffect = EffectTemplate("_FinishEffect", model, finish, 2.0f);

    BurstSpec boom;
    boom.count = 36;
    boom.speed = {10.0f, 24.0f};
    boom.size = {0.2f, 0.5f};
    boom.lifetime = {0.3f, 0.8f};
    boom.from = glm::vec4(0.85f, 0.95f, 1.0f, 1.0f);
    boom.to = look.accent;
    boom.gravity = 4.0f;
    // A circle of radius 2 makes the blast start as a ring around the ball and not at its centre.
    boom.shape = ParticleSystem::Shape::Circle;
    boom.radius = 2.0f;
    effects->_BoomEffect = EffectTemplate("_BoomEffect", model, boom, 1.0f);

    // One model at a time is meant to be visible, and at the start that is skin 0.
    model->SetActive(id == 0);
    return model;
}

// Wings on a dark body: shown over the ball from a Boost to the next contact when skin 7 is worn.
GameObject* BuildBatman(GameObject* list) {
    auto dark = Tinted("ball/bat", glm::vec4(0.12f, 0.06f, 0.16f, 1.0f), Material::Blend::Opaque, true);
    // The left wing is mirrored by a negative x scale, which turns its triangles the other way
    // round. With culling on, one of the two wings would not be drawn.
    dark->cull = Material::Cull::Off;
    GameObject* bat = GameObject::Create("Batman", list);
    for (float side : {-1.0f, 1.0f}) {
        GameObject* wing = MeshObject(side < 0 ? "wingL" : "wingR", bat, WingMesh(), dark);
        wing->transform().SetLocalPosition({0.3f * side, 0.05f, -0.1f});
        // A side of -1 flips the mesh, which reaches out along +x, so that it points left.
        wing->transform().SetLocalScale({side, 1.0f, 1.0f});
    }
    for (float side : {-1.0f, 1.0f}) {
        GameObject* ear = MeshObject("ear", bat, SharedMesh("ball/ear", [] { return MeshGen::Cone(0.09f, 0.22f, 8); }), dark);
        ear->transform().SetLocalPosition({0.18f * side, 0.5f, -0.05f});
    }
    // Wings and ears share this parent, so one switch shows or hides the whole costume.
    bat->SetActive(false);
    return bat;
}

// A soft round glow behind the ball; the colour scheme tints it with the ball's colour.
std::shared_ptr<engine::Sprite> SpotSprite() {
    // Made once and kept for the life of the process, like the shared meshes, so nothing depends
    // on the order of destruction at exit.
    static auto* sprite = new std::shared_ptr<engine::Sprite>([] {
        constexpr int n = 64;
        auto texture = std::make_shared<engine::Texture>(n, n);
        texture->name = "ball/spot";
        std::vector<uint8_t> pixels(size_t(n * n * 4));
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Maps the pixel centres to the range -1 to 1 around the middle: column 0 gives
                // about -0.98 and column 63 about 0.98.
                const float dx = (float(x) + 0.5f) / n * 2.0f - 1.0f, dy = (float(y) + 0.5f) / n * 2.0f - 1.0f;
                // Falls from 1 in the middle to 0 at the edge of the circle. The corners lie
                // farther out than 1, so without the lower limit they would turn negative and
                // break the byte below.
                const float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
                uint8_t* p = &pixels[size_t((y * n + x) * 4)];
                // The pixels are white and only the alpha varies, so the renderer's colour alone
                // decides the tint.
                p[0] = p[1] = p[2] = 255;
                // Squaring softens the rim: halfway out, 0.5 becomes 0.25 and the byte is 63.
                p[3] = uint8_t(255.0f * a * a);
            }
        texture->SetPixels(0, 0, n, n, pixels.data());
        auto s = engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, "ball/spot");
        s->pixelsPerUnit = 40.0f;  // 1.6 across, about twice the ball
        return s;
    }());
    return *sprite;
}

// A lasting burst, unlike EffectTemplate: the object stays active, does not remove itself and can
// be played again and again.
GameObject* ChildBurst(const std::string& name, GameObject* parent, const BurstSpec& s) {
    GameObject* object = GameObject::Create(name, parent);
    AddBurst(object, s);
    return object;
}

GameObject* Container(const std::string& name, GameObject* parent = nullptr) { return GameObject::Create(name, parent); }

// Each clip gets an object and source of its own, so one sound can start while another is still
// playing and each has its own volume.
engine::Ref<engine::AudioSource> Sound(GameObject* parent, const std::string& clip, float volume = 1.0f) {
    GameObject* object = GameObject::Create("sound_" + clip, parent);
    auto* source = object->AddComponent<engine::AudioSource>(engine::AudioClip::Load(clip));
    source->set_volume(volume);
    return source;
}

// ---- scene effects ---------------------------------------------------------------------------------

// One-shot effects of item pickups (by effect id) and of the level types (by gametype 0, 1, 2).
void BuildScenceEffects(mc& ball, GameObject* templates, GameObject* scenery) {
    // The pickup effects differ in name, colours and count only. Copies last 1 second, a little
    // over the longest particle life of 0.8.
    auto pickup = [&](const char* name, glm::vec4 a, glm::vec4 b, int count) {
        BurstSpec s;
        s.count = count;
        s.speed = {3.0f, 9.0f};
        s.size = {0.25f, 0.6f};
        s.lifetime = {0.4f, 0.8f};
        s.from = a;
        s.to = b;
        s.blend = Material::Blend::Additive;
        return EffectTemplate(name, templates, s, 1.0f);
    };
    // The position in this list is the effect id, so the order must not change and new effects go
    // at the end. Id 0 has no effect, and whoever reads the list has to expect the empty entry.
    ball.wScenceEffect = {nullptr,
                          pickup("scence_boost", {1.0f, 0.55f, 0.1f, 1}, {1.0f, 0.9f, 0.3f, 1}, 40),
                          pickup("scence_flash", {0.4f, 0.9f, 1.0f, 1}, {1.0f, 1.0f, 1.0f, 1}, 40),
                          pickup("scence_coin", {1.0f, 0.85f, 0.2f, 1}, {1.0f, 1.0f, 0.6f, 1}, 16),
                          pickup("scence_diamond", {0.3f, 0.7f, 1.0f, 1}, {0.8f, 0.95f, 1.0f, 1}, 20),
                          pickup("scence_crown", {0.95f, 0.75f, 0.2f, 1}, {0.7f, 0.3f, 1.0f, 1}, 24)};

    // Level types: 0 ordinary, 1 challenge, 2 the type with its own ball rules.
    const glm::vec4 typeColor[3] = {{1.0f, 1.0f, 1.0f, 1}, {1.0f, 0.35f, 0.25f, 1}, {0.5f, 1.0f, 0.6f, 1}};
    // The four lists are indexed by level type. Emptying them first keeps entry k at type k even
    // if they already held something.
    ball.endScenceEffect.clear();
    ball.randomScenceEffect.clear();
    ball.frontScenceEffect.clear();
    ball.backScenceEffect.clear();
    // Each pass adds one end burst, one ring burst and a front and a back emitter, so that index k
    // means the same level type in all four lists.
    for (int k = 0; k < 3; ++k) {
        BurstSpec end;
        end.count = 40;
        end.speed = {5.0f, 16.0f};
        end.size = {0.3f, 0.8f};
        end.lifetime = {0.5f, 1.0f};
        end.from = glm::vec4(0.35f, 0.35f, 0.4f, 1.0f);
        end.to = typeColor[k];
        end.gravity = 2.0f;
        ball.endScenceEffect.push_back(EffectTemplate("scence_end_" + std::to_string(k), templates, end, 1.5f));

        BurstSpec ring;
        ring.count = 14;
        ring.speed = {2.0f, 4.0f};
        ring.size = {0.15f, 0.35f};
        ring.lifetime = {0.3f, 0.5f};
        ring.from = typeColor[k];
        ring.to = glm::vec4(1.0f);
        ring.shape = ParticleSystem::Shape::Circle;
        ring.radius = 1.2f;
        ring.blend = Material::Blend::Additive;
        ball.randomScenceEffect.push_back(EffectTemplate("scence_random_" + std::to_string(k), templates, ring, 0.8f));

        // Persistent motes drifting in front of and behind the tower, level with the ball.
        for (int side = 0; side < 2; ++side) {
            GameObject* motes = GameObject::Create((side == 0 ? "scence_front_" : "scence_back_") + std::to_string(k), scenery);
            // Negative z is the camera's side, so the first emitter drifts before the tower and
            // the second behind it. The positions are relative to the scenery object, which
            // follows the ball's height.
            motes->transform().SetLocalPosition({0.0f, 0.0f, side == 0 ? -14.0f : 18.0f});
            BurstSpec s;
            s.from = glm::vec4(typeColor[k].r, typeColor[k].g, typeColor[k].b, 0.5f);
            s.to = glm::vec4(1.0f, 1.0f, 1.0f, 0.3f);
            s.speed = {0.3f, 1.2f};
            s.size = {0.15f, 0.4f};
            s.lifetime = {2.0f, 4.0f};
            s.shape = ParticleSystem::Shape::Box;
            // The motes stay in world space: the emitter follows the ball, while those already
            // there are left behind, which shows how fast the ball falls.
            ParticleSystem* ps = AddStream(motes, 6.0f, s);
            // BurstSpec has no box size, so it is set on the finished system.
            ps->boxSize = glm::vec3(30.0f, 40.0f, 4.0f);
            // All of them start switched off, as the level type decides which pair belongs on
            // screen.
            motes->SetActive(false);
            (side == 0 ? ball.frontScenceEffect : ball.backScenceEffect).push_back(motes);
        }
    }
}

// ---- finding other owners' objects -----------------------------------------------------------------

GameObject* FindAnywhere(const std::string& name) {
    // Tries the quick lookup first, then goes through every root and its descendants, which also
    // reaches objects that are switched off, such as menus not yet opened. If a name occurs more
    // than once, a match from the first lookup wins.
    if (GameObject* active = engine::Find(name)) return active;
    for (const auto& root : engine::World::Get().roots()) {
        // The root's own name is compared here, apart from the search below it.
        if (root->name == name) return root.get();
        if (GameObject* found = root->FindDeep(name)) return found;
    }
    return nullptr;
}

template <class T>
engine::Ref<T> FindComponent(const std::string& name) {
    // Gives an empty reference both when the object is missing and when it lacks the component.
    // Users of these references test them before use.
    GameObject* object = FindAnywhere(name);
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

// ---- the ball --------------------------------------------------------------------------------------

void BuildBall() {
    // Gravity belongs to the whole physics world, so this affects every falling body and not just
    // the ball.
    engine::Physics::gravity = kBallGravity;

    GameObject* object = GameObject::Create("mc");
    // WireBall finds the ball by this tag; without it none of the screens would be connected.
    object->tag = "mc";
    object->transform().SetPosition(kBallStart);
    // The scale applies to everything below the ball as well, so the sizes and offsets of its
    // children here are in ball units, with the ball's radius at 0.5.
    object->transform().SetLocalScale(glm::vec3(kBallScale));

    auto* body = object->AddComponent<engine::Rigidbody>();
    body->useGravity = true;
    body->drag = kBallStartDrag;
    // The player turns the tower, never the ball: it only rises and falls on its own column, and a
    // segment that turns into it lifts it onto its top or lets it drop past, never shoves it round.
    body->freezePosition = glm::bvec3(true, false, true);
    auto material = std::make_shared<engine::PhysicMaterial>();
    material->name = "ball";
    material->bounciness = 0.9f;
    // The larger of the two bounce values counts on contact, so the ball keeps at least 0.9 even
    // on a platform with a dull material.
    material->bounceCombine = engine::PhysicMaterialCombine::Maximum;
    auto* shape = object->AddComponent<engine::SphereCollider>();
    shape->radius = 0.5f;
    shape->material = material;

    auto* ball = object->AddComponent<mc>();
    ball->rb = body;
    ball->mat = material;
    ball->startDrag = kBallStartDrag;
    ball->finalDrag = kBallFinalDrag;
    // A first colour taken from skin 0. WireBall replaces the material with the colour scheme's if
    // there is one, and DeathMoment reads the colour of the pieces from whichever is set.
    ball->mcMat = Material::Create("ball/smashed", Material::Shading::Lit, Material::Blend::Opaque, SkinLookOf(0)->base);

    // Skins: one model per skin id, the first shown until the marker says otherwise.
    GameObject* list = GameObject::Create("SkinsList", object);
    // Revive, DeathMoment and WireBall look this object up by the name "SkinsList", so renaming it
    // would leave the model visible during the shatter and the scheme unconnected.
    auto* skins = list->AddComponent<SkinsListInfo>();
    // Models are added in id order, so the index in Skins is the skin id.
    for (int id = 0; id < kSkinLookCount; ++id) skins->Skins.push_back(BuildSkin(id, list));
    skins->Batman = BuildBatman(list);

    GameObject* spot = GameObject::Create("spot", object);
    auto* spotRenderer = spot->AddComponent<engine::SpriteRenderer>();
    spotRenderer->sprite = SpotSprite();
    spotRenderer->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.45f);
    // Farther from the camera than the ball's back at 0.5, so the glow shows only around the rim.
    spot->transform().SetLocalPosition({0.0f, 0.0f, 0.6f});

    // Effects that follow the ball.
    ball->wEffM = Container("wEffM", object);
    BurstSpec splash;
    splash.count = 8;
    splash.speed = {2.0f, 5.0f};
    splash.size = {0.2f, 0.4f};
    splash.lifetime = {0.2f, 0.35f};
    splash.from = glm::vec4(1.0f, 1.0f, 1.0f, 0.9f);
    splash.to = SkinLookOf(0)->accent;
    splash.shape = ParticleSystem::Shape::Hemisphere;
    // Without this the splash would go off once when the scene starts. The specs copied from this
    // one take the setting along.
    splash.playOnAwake = false;
    ball->psSplash = ChildBurst("psSplash", object, splash)->GetComponent<ParticleSystem>();
    BurstSpec extra = splash;
    extra.count = 30;
    extra.speed = {8.0f, 18.0f};
    extra.size = {0.3f, 0.7f};
    extra.lifetime = {0.3f, 0.6f};
    extra.from = glm::vec4(1.0f, 0.95f, 0.7f, 1.0f);
    ball->extraSplash = ChildBurst("extraSplash", object, extra)->GetComponent<ParticleSystem>();

    // The ball's pieces when it dies; the ball gives them its colour at that moment.
    BurstSpec shatter;
    // No colours are given here: the pieces stay white unless DeathMoment finds a material to
    // colour them from.
    shatter.count = 34;
    shatter.speed = {6.0f, 14.0f};
    shatter.size = {0.4f, 0.8f};
    shatter.lifetime = {0.5f, 0.8f};
    shatter.gravity = 4.0f;
    shatter.radius = 0.4f;
    shatter.playOnAwake = false;
    ball->psShatter = ChildBurst("psShatter", object, shatter)->GetComponent<ParticleSystem>();

    // Confetti over the finish: three colours, thrown up and drifting down.
    GameObject* confetti = GameObject::Create("confetti", object);
    confetti->transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    // One system per colour pair, because a system has a single range of starting colours and one
    // range across all six would give muddy mixtures.
    for (const auto& [from, to] : {std::pair{glm::vec4(1.0f, 0.82f, 0.2f, 1.0f), glm::vec4(1.0f, 0.55f, 0.1f, 1.0f)},
                                   std::pair{glm::vec4(1.0f, 0.3f, 0.55f, 1.0f), glm::vec4(0.85f, 0.2f, 0.9f, 1.0f)},
                                   std::pair{glm::vec4(0.3f, 0.85f, 1.0f, 1.0f), glm::vec4(0.35f, 1.0f, 0.5f, 1.0f)}}) {
        BurstSpec piece;
        piece.count = 22;
        piece.speed = {9.0f, 17.0f};
        piece.size = {0.3f, 0.55f};
        piece.lifetime = {1.0f, 1.6f};
        piece.from = from;
        piece.to = to;
        piece.gravity = 1.4f;
        piece.shape = ParticleSystem::Shape::Cone;
        piece.radius = 1.2f;
        piece.playOnAwake = false;
        // The list's present size numbers the objects: confetti0, confetti1, confetti2. WinHop
        // plays the whole list together.
        GameObject* burst = ChildBurst("confetti" + std::to_string(ball->confetti.size()), confetti, piece);
        auto* ps = burst->GetComponent<ParticleSystem>();
        // Cone angle and rotation are not part of BurstSpec, so they are set on the finished
        // system. The pieces shrink to 0.7 and not to the usual 0.2, so they can still be seen as
        // they drift down.
        ps->angle = 40.0f;
        ps->startRotation = {0.0f, 360.0f};
        ps->sizeOverLifetime = engine::Curve::Linear(1.0f, 0.7f);
        ball->confetti.push_back(ps);
    }

    BurstSpec glow;
    glow.from = glm::vec4(1.0f, 0.8f, 0.3f, 0.6f);
    glow.to = glm::vec4(1.0f, 0.5f, 0.2f, 0.3f);
    glow.speed = {0.0f, 0.3f};
    glow.size = {1.2f, 1.8f};
    glow.lifetime = {0.2f, 0.3f};
    glow.blend = Material::Blend::Additive;
    GameObject* glowObject = GameObject::Create("psGlow", object);
    // The last argument keeps the glow in local space, so it stays around a fast ball and does not
    // trail behind it.
    ball->psGlow = AddStream(glowObject, 20.0f, glow, false);
    // Only the glow's object is switched off; psGlow still refers to the system on it.
    glowObject->SetActive(false);

    GameObject* flash = GameObject::Create("psFlash", object);
    BurstSpec sparkle;
    sparkle.from = glm::vec4(0.5f, 0.9f, 1.0f, 1.0f);
    sparkle.to = glm::vec4(1.0f);
    sparkle.speed = {0.5f, 2.0f};
    sparkle.size = {0.15f, 0.35f};
    sparkle.lifetime = {0.3f, 0.7f};
    sparkle.radius = 0.9f;
    sparkle.blend = Material::Blend::Additive;
    // Sparkles and halo hang on one object, so psFlash switches both together.
    AddStream(flash, 40.0f, sparkle);
    MeshObject("halo", flash, SharedMesh("ball/halo", [] { return MeshGen::Sphere(0.7f, 20, 12); }),
               Tinted("ball/flash", glm::vec4(0.5f, 0.9f, 1.0f, 0.25f), Material::Blend::Additive));
    flash->SetActive(false);
    ball->psFlash = flash;

    // Derived from the splash, so it too waits for Play; only count, colours and speed differ.
    BurstSpec bat = splash;
    bat.count = 20;
    bat.from = glm::vec4(0.25f, 0.05f, 0.3f, 1.0f);
    bat.to = glm::vec4(0.05f, 0.0f, 0.05f, 1.0f);
    bat.speed = {3.0f, 8.0f};
    ball->wBatEffect = ChildBurst("wBatEffect", object, bat)->GetComponent<ParticleSystem>();
    BurstSpec fireworks;
    fireworks.count = 50;
    fireworks.speed = {10.0f, 22.0f};
    fireworks.size = {0.3f, 0.6f};
    fireworks.lifetime = {0.8f, 1.4f};
    fireworks.from = glm::vec4(1.0f, 0.3f, 0.5f, 1.0f);
    fireworks.to = glm::vec4(0.4f, 0.8f, 1.0f, 1.0f);
    fireworks.gravity = 3.0f;
    fireworks.shape = ParticleSystem::Shape::Hemisphere;
    fireworks.playOnAwake = false;
    fireworks.blend = Material::Blend::Additive;
    GameObject* fireworksObject = ChildBurst("wFireworks", object, fireworks);
    // Raised above the ball by 4 of its own units, which the ball's scale enlarges.
    fireworksObject->transform().SetLocalPosition({0.0f, 4.0f, 0.0f});
    ball->wFireworks = fireworksObject->GetComponent<ParticleSystem>();

    // Sounds.
    GameObject* sounds = GameObject::Create("sounds", object);
    ball->pass = Sound(sounds, "pass");
    ball->splash = Sound(sounds, "splash", 0.8f);
    ball->gbreak = Sound(sounds, "gbreak");
    ball->sbreak = Sound(sounds, "sbreak");
    ball->gold = Sound(sounds, "gold");
    ball->diamond = Sound(sounds, "diamond");
    ball->crown = Sound(sounds, "crown");
    ball->openg = Sound(sounds, "openg");
    ball->death = Sound(sounds, "death");
    ball->fireworks = Sound(sounds, "fireworks");

    // Containers and templates left in the world.
    ball->wEffS = Container("wEffS");
    ball->wPlatforms = Container("wPlatforms");
    GameObject* templates = Container("mcTemplates");
    // Being inactive, the container keeps everything under it from running, so a template does not
    // play by itself. A copy has to be placed elsewhere to be seen.
    templates->SetActive(false);
    BurstSpec pickup;
    pickup.count = 12;
    pickup.speed = {4.0f, 10.0f};
    pickup.size = {0.2f, 0.5f};
    pickup.lifetime = {0.3f, 0.6f};
    pickup.from = glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
    pickup.to = glm::vec4(1.0f, 0.9f, 0.5f, 1.0f);
    pickup.shape = ParticleSystem::Shape::Cone;
    pickup.blend = Material::Blend::Additive;
    GameObject* pickupTemplate = EffectTemplate("psPickup", templates, pickup, 1.0f);
    // Set on the template, so copies made from it have the same cone.
    pickupTemplate->GetComponent<ParticleSystem>()->angle = 35.0f;
    ball->psPickup = pickupTemplate;

    GameObject* scenery = Container("ballScenery");
    // Starts at the ball's height so that the motes are in view from the first frame.
    scenery->transform().SetPosition({0.0f, kBallStart.y, 0.0f});
    scenery->AddComponent<FollowBallHeight>()->ball = object;
    // Comes last because it needs both containers and the ball's component.
    BuildScenceEffects(*ball, templates, scenery);
}

void WireBall() {
    // If the ball has not been built yet this does nothing, so it must be called after BuildBall.
    // A name that is not found leaves its reference empty, which the death and win code skips, so
    // a renamed screen object disappears without an error.
    GameObject* object = engine::FindWithTag("mc");
    mc* ball = object ? object->GetComponent<mc>() : nullptr;
    if (!ball) return;

    // Death screen.
    ball->restartMenu = FindAnywhere("restartMenu");
    ball->restartBTN = FindAnywhere("restartBTN");
    ball->restartADBTN = FindComponent<engine::Button>("restartADBTN");
    ball->reviveBTN = FindAnywhere("reviveBTN");
    ball->newRecord = FindComponent<engine::Text>("newRecord");
    ball->best = FindComponent<engine::Text>("best");
    ball->bestScore = FindComponent<engine::Text>("bestScore");
    ball->nowScore = FindComponent<engine::Text>("nowScore");
    ball->levelFrom = FindComponent<engine::Text>("levelFrom");
    ball->levelTo = FindComponent<engine::Text>("levelTo");
    ball->bestUI = FindAnywhere("bestUI");

    // Level-complete screen.
    ball->finishMenu = FindAnywhere("finishMenu");
    ball->finishStars = FindComponent<FinishStars>("finishStars");
    ball->finishLevelText = FindComponent<engine::Text>("finishLevelText");
    ball->finishSpirit = FindAnywhere("finishSpirit");
    ball->finishSpiritText = FindComponent<engine::Text>("finishSpiritText");
    ball->finishTimeText = FindComponent<engine::Text>("finishTimeText");
    ball->finishSkinText = FindComponent<engine::Text>("finishSkinText");
    ball->finishSkinIcon = FindComponent<engine::Image>("finishSkinIcon");
    ball->finishSkinBar = FindAnywhere("finishSkinBar");
    ball->finishSkinBarProcess = FindComponent<engine::Image>("finishSkinBarProcess");

    // Play screen.
    ball->scoreNowText = FindComponent<engine::Text>("scoreNowText");
    ball->scoreText = FindComponent<engine::Text>("scoreText");
    ball->progression = FindComponent<engine::Image>("progression");
    ball->m_newAddCoreText = engine::FindObjectOfType<NewAddCoreText>(true);
    ball->m_newAddNanGuaReward = engine::FindObjectOfType<NewAddNanGuaReward>(true);
    ball->m_PicMoveTemplate = FindAnywhere("PicMoveTemplate");

    // Flying reward icons head for the counters they raise, found by these tags.
    if (UI* ui = UI::Instance()) {
        auto mark = [](GameObject* counter, const char* tag) {
            // An object that already has a tag keeps it, since something else may look it up by
            // that one.
            if (counter && counter->CompareTag("Untagged")) counter->tag = tag;
        };
        mark(ui->spiritCount.get(), "spriteTargetPos");
        mark(ui->ReviveCount.get(), "reveiveTargetPos");
        // hellTickets is a component, so it is tested before its object is asked for; the other
        // two are passed as they are and tested in mark.
        if (ui->hellTickets) mark(ui->hellTickets->gameObject(), "ticketTargerpos");
    }

    // The colour scheme recolours the classic ball, its trails and the smashed segments each level.
    if (GameObject* scheme = FindAnywhere("colorScheme")) {
        if (colorManager* colors = scheme->GetComponent<colorManager>()) {
            ball->colorSchemen = colors;
            if (GameObject* list = object->FindChild("SkinsList")) {
                if (auto* skins = list->GetComponent<SkinsListInfo>(); skins && !skins->Skins.empty() && skins->Skins[0]) {
                    GameObject* classic = skins->Skins[0].get();
                    if (colors->mcRef) {
                        // The ball and the scheme now share one material, so a recolouring shows
                        // on the classic skin at once, and pieces from a later death have the
                        // current colour. Without mcRef the material from BuildBall stays.
                        classic->GetComponent<engine::MeshRenderer>()->SetMaterial(colors->mcRef);
                        ball->mcMat = colors->mcRef;
                    }
                    if (auto* effects = classic->GetComponent<ActiveSkinEffect>()) {
                        // The trail's material is shared in the same way. The effect object is
                        // tested too, as either side may be missing.
                        if (colors->trailRef && effects->_littleChongCi)
                            effects->_littleChongCi->GetComponent<engine::TrailRenderer>()->material = colors->trailRef;
                        if (colors->trailGlobal && effects->_bigChongCi)
                            effects->_bigChongCi->GetComponent<engine::TrailRenderer>()->material = colors->trailGlobal;
                    }
                }
            }
        }
    }
}

}  // namespace game
