// Sections: 1. drawing helpers (textures, flat meshes, materials); 2. the reference materials and
// their palettes; 3. backgrounds and effects; 4. the sixteen themes and the boss theme; 5. the
// scene objects.
#include "scene/ThemesScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "infra/Debug.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_gen.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/storage/resources.h"
#include "run/mc.h"
#include "scene/TowerScene.h"
#include "screens/ChangeThemes.h"
#include "screens/ChangeThemesBackdrop.h"
#include "screens/ThemeMusic.h"
#include "screens/colorManager.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Material;
using glm::vec2;
using glm::vec3;
using glm::vec4;
using MaterialPtr = std::shared_ptr<Material>;
using MeshPtr = std::shared_ptr<engine::Mesh>;
using TexturePtr = std::shared_ptr<engine::Texture>;

// Draws in code the looks of the sixteen themes and the boss theme, and sets up the scene objects
// that show them. RegisterThemeTemplates comes first: it stores one builder for each theme name,
// which takes a ThemeLook from LookOf and runs its background through a Painter and its effect
// through Effect. BuildThemes then loads those templates by the same names and fills ChangeThemes
// and colorManager. WireThemes comes last, because it looks up objects that must already be in the
// scene. The themes share two lazily made sets, SharedTextures and ColorSchemeMaterials; the
// second is how one recoloured glow material reaches each background.
constexpr float kPi = 3.14159265358979f;

// ---- 1. drawing helpers ---------------------------------------------------------------------------

// The backgrounds draw from their own small generator, never from the game's random stream, so that
// building a theme changes no level.
struct Hash {
    // The whole generator is this one number, so two Hash objects with the same seed give the same
    // sequence. Unsigned arithmetic wraps at 32 bits, which the multiplications here rely on.
    uint32_t state;
    explicit Hash(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    // Steps a linear congruential generator and keeps only the upper 24 bits, since the low bits
    // of such a generator repeat quickly. 24 bits fit a float exactly, so the result starts at 0
    // and stays below 1; the largest value is 16777215/16777216.
    float Next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) * (1.0f / 16777216.0f);
    }
    // Maps one draw linearly onto a to b. It uses up exactly one step of the sequence, so adding
    // or removing a call shifts all later draws from the same Hash and changes the shape being
    // built.
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// Turns a 0..1 colour into bytes, rounding to the nearest: adding 0.5 before the cast truncates
// gives 0.5 * 255 + 0.5 = 128, and 1.0 gives 255.5, hence 255. The clamp comes first because a
// value above 1, such as the marble's blue of g * 1.01, would otherwise overflow the byte.
glm::u8vec4 Byte(const vec4& c) {
    vec4 k = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
    return {uint8_t(k.r), uint8_t(k.g), uint8_t(k.b), uint8_t(k.a)};
}

// Painted the first time it is drawn (a theme that is never shown costs nothing), so shade keeps
// what it needs by value.
TexturePtr Paint(const char* name, int w, int h, std::function<vec4(float u, float v)> shade,
                 engine::Texture::Wrap wrap = engine::Texture::Wrap::Clamp) {
    // The closure owns shade and the size, because it runs long after Paint has returned. For the
    // same reason a shade function passed in must not capture references to locals of its caller.
    auto texture = engine::Texture::Painted(w, h, [w, h, shade = std::move(shade)](engine::Texture& t) {
        std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Samples at pixel centres, so u and v never reach 0 or 1 exactly: a width of 2
                // gives u = 0.25 and 0.75. Row 0 is the one with the smallest v.
                glm::u8vec4 c = Byte(shade((float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h)));
                // Four bytes per pixel, row after row: in a 64 wide texture, pixel x = 3, y = 2
                // starts at byte (2 * 64 + 3) * 4 = 524. The product is widened before it is
                // multiplied by the row.
                std::copy(&c[0], &c[0] + 4, pixels.begin() + (ptrdiff_t(y) * w + x) * 4);
            }
        t.SetPixels(0, 0, w, h, pixels.data());
    }, name);
    texture->wrap = wrap;
    return texture;
}

// Periodic value noise over 0..1 (period cells across), so stone textures tile without seams.
float Noise(float u, float v, int period, uint32_t seed) {
    // Gives the random value of one grid corner. A fresh Hash is seeded from the corner's
    // coordinates, so the value does not depend on the order of calls, and the different
    // multipliers keep (i, j) and (j, i) apart.
    auto lattice = [&](int i, int j) {
        // Wraps the index into 0..period-1, also for negative ones: with period 8, -1 % 8 is -1,
        // plus 8 is 7. Corner 8 becomes corner 0, which is what makes the right edge meet the left
        // one.
        i = ((i % period) + period) % period;
        j = ((j % period) + period) % period;
        Hash h(seed ^ (uint32_t(i) * 73856093u) ^ (uint32_t(j) * 19349663u));
        return h.Next();
    };
    float x = u * float(period), y = v * float(period);
    int i = int(std::floor(x)), j = int(std::floor(y));
    float fx = x - float(i), fy = y - float(j);
    // Smooths the blend weight so that its slope is zero at the grid lines; a plain linear blend
    // would show creases there. For u = 0.3 and period 8, x is 2.4, fx is 0.4 and the weight
    // becomes 0.16 * 2.2 = 0.352.
    fx = fx * fx * (3.0f - 2.0f * fx);
    fy = fy * fy * (3.0f - 2.0f * fy);
    float a = glm::mix(lattice(i, j), lattice(i + 1, j), fx);
    float b = glm::mix(lattice(i, j + 1), lattice(i + 1, j + 1), fx);
    return glm::mix(a, b, fy);
}

// Shared textures: soft particles and glows, hard discs, rings and the stone grains.
struct Textures {
    // The first four are white with their shape in the alpha channel, so a material's colour
    // decides the tint. The last three are opaque grey grains, painted with Repeat wrap.
    TexturePtr softDot, disc, ring, glow, granite, marble, basalt;
};

// Creates the set on the first call and returns the same one ever after, so themes share these
// textures instead of painting their own copies. Creation is cheap, as Paint puts off the pixel
// work.
const Textures& SharedTextures() {
    static const Textures t = [] {
        Textures s;
        // Distance from the texture's centre: 0 in the middle, 1 at the middle of each edge and
        // about 1.41 in the corners. The shapes below must therefore reach zero alpha by 1, or the
        // quad's square outline would show. It is captured by value, since the painting happens
        // after this scope has gone.
        auto radius = [](float u, float v) { return glm::length(vec2(u, v) * 2.0f - 1.0f); };
        s.softDot = Paint("soft dot", 64, 64, [radius](float u, float v) {
            float k = std::max(0.0f, 1.0f - radius(u, v));
            return vec4(1, 1, 1, k * k * (3.0f - 2.0f * k));
        });
        s.disc = Paint("disc", 128, 128, [radius](float u, float v) {
            // Fully opaque up to 47/48 of the radius, then a fade to zero. At 128 pixels the
            // radius is 64, so the soft edge is about 1.3 pixels wide, enough to hide the stair
            // steps.
            return vec4(1, 1, 1, glm::clamp((1.0f - radius(u, v)) * 48.0f, 0.0f, 1.0f));
        });
        s.ring = Paint("ring", 128, 128, [radius](float u, float v) {
            float r = radius(u, v);
            // A band that fades in from 0.62 to 0.645 and out from 0.945 to 0.97. The sine below
            // varies its alpha between 0.3 and 1, with a wave about every 0.105 of the radius, so
            // roughly three grooves show across the band.
            float band = glm::clamp((r - 0.62f) * 40.0f, 0.0f, 1.0f) * glm::clamp((0.97f - r) * 40.0f, 0.0f, 1.0f);
            return vec4(1, 1, 1, band * (0.65f + 0.35f * std::sin(r * 60.0f)));
        });
        s.glow = Paint("glow", 128, 128, [radius](float u, float v) {
            float k = std::max(0.0f, 1.0f - radius(u, v));
            return vec4(1, 1, 1, k * k);
        });
        const auto repeat = engine::Texture::Wrap::Repeat;
        s.granite = Paint("granite", 128, 128, [](float u, float v) {
            // Three sizes of grain whose weights add up to 1, so n stays within 0..1. The finest
            // has 64 cells over 128 pixels, which is two pixels per cell; a higher period would
            // bring little more detail. With the fleck, g ends between about 0.62 and 1.
            float n = 0.55f * Noise(u, v, 8, 11) + 0.3f * Noise(u, v, 32, 12) + 0.15f * Noise(u, v, 64, 13);
            float fleck = Noise(u, v, 64, 14) > 0.82f ? 0.8f : 1.0f;
            float g = (0.78f + 0.22f * n) * fleck;
            return vec4(g, g, g, 1);
        }, repeat);
        s.marble = Paint("marble", 128, 128, [](float u, float v) {
            float turb = Noise(u, v, 4, 21) + 0.5f * Noise(u, v, 8, 22) + 0.25f * Noise(u, v, 16, 23);
            // Veins run along the diagonal where the sine passes through zero, bent by the noise.
            // Going one whole step in u or v adds exactly 2 pi, and the noise repeats too, so the
            // texture still tiles; a factor other than a whole multiple of 2 pi would leave a
            // seam.
            float vein = std::fabs(std::sin((u + v) * 2.0f * kPi + turb * 5.0f));
            // The small exponent lifts all but the lowest values close to 1: a sine of 0.1 already
            // gives 0.45. This leaves narrow dark veins, never darker than 0.8, on a mostly light
            // stone.
            float g = 0.8f + 0.2f * std::pow(vein, 0.35f);
            return vec4(g, g, g * 1.01f, 1);
        }, repeat);
        s.basalt = Paint("basalt", 128, 128, [](float u, float v) {
            float n = Noise(u, v, 16, 31) * 0.6f + Noise(u, v, 64, 32) * 0.4f;
            float pore = Noise(u, v, 32, 33) > 0.78f ? 0.55f : 1.0f;
            float g = (0.7f + 0.3f * n) * pore;
            return vec4(g, g, g, 1);
        }, repeat);
        return s;
    }();
    return t;
}

// Flat shapes in the xy plane, facing the camera (-Z), wound clockwise as seen.
struct FlatMesh {
    // Three parallel lists: p and uv must keep the same length, and tri holds indices into both,
    // three to a triangle. Many shapes can be added to one FlatMesh, which then becomes a single
    // mesh and a single layer.
    std::vector<vec3> p;
    std::vector<vec2> uv;
    std::vector<uint32_t> tri;

    void Quad(vec2 bl, vec2 tr, vec2 uv0 = {0, 0}, vec2 uv1 = {1, 1}) {
        QuadCorners({bl.x, bl.y}, {bl.x, tr.y}, {tr.x, tr.y}, {tr.x, bl.y}, uv0, uv1);
    }
    // Corners bottom-left, top-left, top-right, bottom-right.
    void QuadCorners(vec2 a, vec2 b, vec2 c, vec2 d, vec2 uv0 = {0, 0}, vec2 uv1 = {1, 1}) {
        // Indices count from the vertices already present, so this has to be read before the new
        // corners are inserted.
        uint32_t i = uint32_t(p.size());
        p.insert(p.end(), {vec3(a, 0), vec3(b, 0), vec3(c, 0), vec3(d, 0)});
        uv.insert(uv.end(), {uv0, {uv0.x, uv1.y}, uv1, {uv1.x, uv0.y}});
        // Splits the quad along the diagonal from a to c. The order a, b, c and a, c, d is
        // clockwise only if the corners come in the order stated above; a different order would
        // turn the faces away from the camera.
        tri.insert(tri.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    }
    void Triangle(vec2 a, vec2 b, vec2 c) {
        uint32_t i = uint32_t(p.size());
        p.insert(p.end(), {vec3(a, 0), vec3(b, 0), vec3(c, 0)});
        uv.insert(uv.end(), {{0, 0}, {0.5f, 1}, {1, 0}});
        tri.insert(tri.end(), {i, i + 1, i + 2});
    }
    // Moves the lists into a new mesh, so a FlatMesh can be made only once and should not be read
    // afterwards.
    MeshPtr Make(const std::string& name) {
        auto mesh = std::make_shared<engine::Mesh>(name);
        // One normal per vertex towards the camera. This must stand before p is moved away below,
        // as the count comes from p.size().
        std::vector<vec3> normals(p.size(), vec3(0, 0, -1));
        mesh->SetVertices(std::move(p));
        mesh->SetNormals(std::move(normals));
        mesh->SetUV(std::move(uv));
        mesh->SetTriangles(std::move(tri));
        return mesh;
    }
};

// Chooses the blend from the colour's alpha: anything below 1 makes a transparent material. The
// choice is made only here, from the colour passed in, so a caller who changes the alpha later has
// to set the blend as well.
MaterialPtr Lit(const std::string& name, vec4 color, vec4 spec, float shininess) {
    auto m = Material::Create(name, Material::Shading::Lit, color.a < 1.0f ? Material::Blend::Transparent
                                                                          : Material::Blend::Opaque, color);
    m->SetColor("_SpecColor", spec);
    m->SetFloat("_Shininess", shininess);
    return m;
}

// The theme materials of the three looks.
MaterialPtr Glass(const std::string& name, vec4 color, vec3 glowTint = vec3(0)) {
    // The themes pass alphas of 0.5 to 0.62, so Lit makes these materials transparent. Full
    // specular and high shininess give the small, sharp highlights of glass.
    auto m = Lit(name, color, vec4(1, 1, 1, 1), 0.92f);
    m->SetColor("_Emission", vec4(glowTint, 0));
    return m;
}

// The colour is a vec3 and gets alpha 1, so stone is always opaque. The grain has to be a texture
// with Repeat wrap, because it is laid twice around u below.
MaterialPtr Stone(const std::string& name, vec3 color, const TexturePtr& grain, float spec = 0.12f,
                  float shininess = 0.15f) {
    auto m = Lit(name, vec4(color, 1), vec4(spec, spec, spec, 1), shininess);
    m->SetMainTexture(grain);
    // Scale in x and y, then offset: the grain repeats twice across u and once along v.
    m->SetColor("_TextureST", vec4(2, 1, 0, 0));
    return m;
}

MaterialPtr Plain(const std::string& name, vec3 color, float spec = 0.35f, float shininess = 0.45f,
                  vec3 emission = vec3(0)) {
    auto m = Lit(name, vec4(color, 1), vec4(spec, spec, spec, 1), shininess);
    m->SetColor("_Emission", vec4(emission, 0));
    return m;
}

// Background layers: unlit, both sides, no depth, drawn in the order they are added before anything
// of the tower (queues below the opaque 2000).
MaterialPtr Backdrop(const std::string& name, vec4 color, const TexturePtr& texture, int queue,
                     Material::Blend blend = Material::Blend::Transparent) {
    auto m = Material::Create(name, Material::Shading::Unlit, blend, color);
    m->cull = Material::Cull::Off;
    m->renderQueue = queue;
    if (texture) m->SetMainTexture(texture);
    return m;
}

// Creates an object under parent with just a mesh and its renderer. It sets no position, so the
// mesh's own coordinates place it relative to the parent.
GameObject* MeshObject(const std::string& name, GameObject* parent, MeshPtr mesh, MaterialPtr material) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<engine::MeshFilter>(std::move(mesh));
    g->AddComponent<engine::MeshRenderer>(std::move(material));
    return g;
}

// ---- 2. the reference materials and their palettes ------------------------------------------------

// One colour scheme: the ball (colour and highlight), ordinary segments, pole and the glow. Hazards
// look the same in every scheme (the tower's hazard look).
struct Scheme {
    vec3 ball, ballSpec, platform, pole, glow;
};

// Each scheme keeps its ball clear of its own platforms and its platforms light enough for the
// hazards to stand out in greyscale; scheme 9 is the challenge levels' (steel and fire), scheme 5
// the digging levels' (gold and earth).
constexpr Scheme kSchemes[colorManager::kPaletteSize] = {
    {{1.00f, 0.20f, 0.50f}, {1.00f, 0.78f, 0.88f}, {1.00f, 0.60f, 0.18f}, {1.00f, 0.93f, 0.82f}, {1.00f, 0.58f, 0.30f}},
    {{1.00f, 0.86f, 0.16f}, {1.00f, 0.97f, 0.70f}, {0.12f, 0.72f, 0.70f}, {0.92f, 0.98f, 0.97f}, {0.30f, 0.90f, 0.85f}},
    {{0.22f, 0.90f, 1.00f}, {0.80f, 0.97f, 1.00f}, {0.66f, 0.45f, 1.00f}, {0.93f, 0.90f, 1.00f}, {0.70f, 0.42f, 1.00f}},
    {{1.00f, 0.46f, 0.10f}, {1.00f, 0.84f, 0.62f}, {0.50f, 0.82f, 0.20f}, {1.00f, 1.00f, 0.86f}, {0.60f, 1.00f, 0.32f}},
    {{1.00f, 0.30f, 0.76f}, {1.00f, 0.80f, 0.94f}, {0.30f, 0.60f, 1.00f}, {0.95f, 0.97f, 1.00f}, {0.30f, 0.60f, 1.00f}},
    {{0.96f, 0.97f, 1.00f}, {1.00f, 1.00f, 1.00f}, {1.00f, 0.76f, 0.18f}, {0.55f, 0.35f, 0.22f}, {1.00f, 0.74f, 0.30f}},
    {{0.56f, 1.00f, 0.30f}, {0.88f, 1.00f, 0.78f}, {1.00f, 0.42f, 0.62f}, {1.00f, 0.95f, 0.97f}, {1.00f, 0.50f, 0.70f}},
    {{0.70f, 0.36f, 1.00f}, {0.90f, 0.80f, 1.00f}, {0.30f, 0.88f, 0.58f}, {0.96f, 1.00f, 0.97f}, {0.40f, 1.00f, 0.70f}},
    {{1.00f, 0.80f, 0.20f}, {1.00f, 0.95f, 0.70f}, {1.00f, 0.38f, 0.32f}, {1.00f, 0.90f, 0.80f}, {1.00f, 0.50f, 0.45f}},
    {{1.00f, 0.98f, 0.90f}, {1.00f, 0.85f, 0.55f}, {0.60f, 0.58f, 0.66f}, {0.46f, 0.12f, 0.11f}, {1.00f, 0.22f, 0.10f}},
};

// Used both for backgroundRef and for each scheme's background entry, so that changing the palette
// changes the glow's hue but not its strength.
constexpr float kGlowAlpha = 0.38f;
// Painter numbers its layers from 1000, so up to ten layers (1000 to 1009) can be added before
// PaletteGlow and still draw behind the glow.
constexpr int kGlowQueue = 1010;

// Makes one palette entry. Unlike Lit it keeps the opaque blend whatever the alpha is and sets no
// shininess: entries hold the colours of a scheme, while the reference materials hold the blend
// and gloss.
MaterialPtr Entry(const std::string& name, vec3 color, vec3 spec, float alpha = 1.0f) {
    auto m = Material::Create(name, Material::Shading::Lit, Material::Blend::Opaque, vec4(color, alpha));
    m->SetColor("_SpecColor", vec4(spec, 1));
    return m;
}

// Creates the reference materials, starting in the colours of scheme 0, and then one entry per
// scheme in each list. The reference materials are the ones put on objects; the lists are what
// colorManager is given as palettes.
SchemeMaterials MakeSchemeMaterials() {
    SchemeMaterials s;
    const Scheme& first = kSchemes[0];
    s.mcRef = Lit("mcRef", vec4(first.ball, 1), vec4(first.ballSpec, 1), 0.75f);
    s.mcRefSuper = Lit("mcRefSuper", vec4(1.0f, 0.93f, 0.55f, 1), vec4(1.0f, 0.55f, 0.15f, 1), 0.75f);
    // The material is created with alpha 1, so Lit picks the opaque blend, and only afterwards
    // gets the 0.8. Passing 0.8 to Lit directly would make it transparent, which is the separate
    // mcRefTransp below.
    s.mcRefSuper->SetColor("_Color", vec4(1.0f, 0.93f, 0.55f, 0.8f));
    s.mcRefTransp = Lit("mcRefTransp", vec4(1.0f, 0.93f, 0.55f, 0.8f), vec4(1.0f, 0.55f, 0.15f, 1), 0.75f);
    s.mcRefTransp->blend = Material::Blend::Transparent;
    s.backgroundRef = Backdrop("backgroundRef", vec4(first.glow, kGlowAlpha), nullptr, kGlowQueue,
                               Material::Blend::Additive);
    s.trailRef = Material::Create("trailRef", Material::Shading::Unlit, Material::Blend::Transparent,
                                  vec4(first.ball, 1));
    s.trailGlobal = Material::Create("trailGlobal", Material::Shading::Unlit, Material::Blend::Additive,
                                     vec4(first.ball, 1));
    // The loop goes over pointers because both handles are members of s. Trails are flat strips,
    // so they must be drawn from both sides.
    for (const MaterialPtr* m : {&s.trailRef, &s.trailGlobal}) (*m)->cull = Material::Cull::Off;
    // All five lists grow in step, so index i means the same scheme in each of them. kSchemes
    // needs one row for each index: rows left out would compile and give black colours.
    for (int i = 0; i < colorManager::kPaletteSize; ++i) {
        const Scheme& k = kSchemes[i];
        const std::string n = std::to_string(i);
        s.mcC.push_back(Entry("mcC" + n, k.ball, k.ballSpec));
        s.platform.push_back(Entry("platform" + n, k.platform, vec3(0.3f)));
        s.baseCylinder.push_back(Entry("baseCylinder" + n, k.pole, vec3(0.25f)));
        // The same colour in each slot keeps this list as long as the others, so a scheme index is
        // valid here too.
        s.BadassRefList.push_back(Entry("Badass" + n, kHazardColor, vec3(0.45f)));
        s.background.push_back(Entry("background" + n, k.glow, vec3(0), kGlowAlpha));
    }
    return s;
}

}  // namespace

// Returns one set for the whole run. Since the members are shared pointers, a colour changed on a
// reference material shows on everything that uses it; a copy made here instead would cut the
// palette off from the backgrounds.
const SchemeMaterials& ColorSchemeMaterials() {
    static const SchemeMaterials s = MakeSchemeMaterials();
    return s;
}

namespace {

// ---- 3. backgrounds and effects -------------------------------------------------------------------

// Lays out one background in view units (see ThemeBackdrop): y -1..1 is the picture's height, x
// runs about +-0.56 on a phone held upright and further on wider screens, so the layers reach
// +-2.2. Each layer draws after the one before.
class Painter {
public:
    Painter(GameObject* root, const std::string& key) : root_(root), key_(key) {}

    // Adds one mesh with a material of its own and the next queue number. Layers have no depth
    // test to sort them, so the order of calls is the order from back to front. Only the
    // material's name carries the key; the object is simply called what.
    GameObject* Layer(const std::string& what, MeshPtr mesh, vec4 color, const TexturePtr& texture,
                      Material::Blend blend = Material::Blend::Transparent) {
        const std::string name = key_ + "/" + what;
        return MeshObject(what, root_, std::move(mesh), Backdrop(name, color, texture, queue_++, blend));
    }

    // A layer of one flat colour (hills, blocks, spikes). One that hides what is behind it is drawn
    // without blending: the far layers rise while the ball falls, so these are drawn every frame,
    // and blending costs a phone's fill rate for nothing there.
    GameObject* Solid(const std::string& what, MeshPtr mesh, vec4 color) {
        return Layer(what, std::move(mesh), color, nullptr,
                     color.a >= 1.0f ? Material::Blend::Opaque : Material::Blend::Transparent);
    }

    // Stops must be given in rising order of at, and Sky needs at least one, since it reads the
    // first without a check.
    struct Stop {
        float at;  // 0 bottom .. 1 top
        vec3 color;
    };
    void Sky(std::vector<Stop> stops) {
        // Only two pixels wide, because the colour changes with v alone. The stops are captured by
        // value, as the painting happens later.
        auto gradient = Paint("sky", 2, 128, [stops](float, float v) {
            vec3 c = stops.front().color;
            for (size_t i = 1; i < stops.size(); ++i)
                if (v >= stops[i - 1].at) {
                    // Each segment that starts at or below v overwrites the colour, so the last
                    // one wins, and the clamp holds the final colour above the last stop. With
                    // stops at 0, 0.6 and 1, v = 0.8 first gives the second colour, then t = 0.5,
                    // halfway to the third. The lower limit on the divisor covers two stops at the
                    // same height.
                    float t = glm::clamp((v - stops[i - 1].at) / std::max(1e-4f, stops[i].at - stops[i - 1].at), 0.0f, 1.0f);
                    c = glm::mix(stops[i - 1].color, stops[i].color, t * t * (3.0f - 2.0f * t));
                }
            return vec4(c, 1);
        });
        FlatMesh m;
        // The quad is larger than the picture, so stops are measured over y -1.15 to 1.15: the
        // picture's bottom at -1 lies near v = 0.07 and its top near 0.93. The middle of the
        // picture is v = 0.5.
        m.Quad({-2.4f, -1.15f}, {2.4f, 1.15f}, {0, 0.01f}, {1, 0.99f});
        // Opaque, so it covers whatever was drawn before it; the sky therefore has to be the first
        // layer.
        Layer("sky", m.Make("sky"), vec4(1), gradient, Material::Blend::Opaque);
    }

    // c is the centre and r the half width and half height, so unequal values give an ellipse.
    // Without a texture the hard disc is used.
    void Disc(vec2 c, vec2 r, vec4 color, const TexturePtr& texture = nullptr) {
        FlatMesh m;
        m.Quad(c - r, c + r);
        Layer("disc", m.Make("disc"), color, texture ? texture : SharedTextures().disc);
    }
    void Disc(vec2 c, float r, vec4 color) { Disc(c, vec2(r), color); }
    // The additive blend only brightens, with the colour's alpha as strength. On a sky that is
    // already light it soon saturates, so the effect is strongest on dark ones.
    void Glow(vec2 c, float r, vec4 color) {
        FlatMesh m;
        m.Quad(c - vec2(r), c + vec2(r));
        Layer("glow", m.Make("glow"), color, SharedTextures().glow, Material::Blend::Additive);
    }
    // Puffs of overlapping discs.
    void Cloud(vec2 c, float size, vec4 color, uint32_t seed) {
        Hash h(seed);
        FlatMesh m;
        // Big puffs in the middle, smaller ones towards the ends, all resting on one flat-ish base.
        for (int i = 0; i < 7; ++i) {
            float x = (float(i) / 6.0f) * 2.0f - 1.0f;
            // Before the random 15 percent either way, the radius runs from 0.62 of size in the
            // middle (x = 0) to 0.32 at the ends (x = -1 and 1).
            float r = size * (0.62f - 0.3f * std::fabs(x)) * h.Range(0.85f, 1.15f);
            // Raising each puff by 0.55 of its own radius leaves 0.45 of it below c.y, so large
            // and small puffs end at nearly the same height and form the base. The puffs span 2.3
            // times size from first to last centre.
            vec2 at = c + vec2(size * 1.15f * x, r * 0.55f + size * h.Range(-0.04f, 0.04f));
            m.Quad(at - vec2(r), at + vec2(r));
        }
        Layer("cloud", m.Make("cloud"), color, SharedTextures().disc);
    }

    // Scattered dots (stars, lit windows, seeds) inside the box lo..hi.
    void Dots(int count, vec2 lo, vec2 hi, vec2 size, vec4 color, uint32_t seed, bool additive = true) {
        Hash h(seed);
        FlatMesh m;
        for (int i = 0; i < count; ++i) {
            vec2 at(h.Range(lo.x, hi.x), h.Range(lo.y, hi.y));
            // size holds the smallest and largest half width of a dot, not a width and a height.
            float r = h.Range(size.x, size.y);
            m.Quad(at - vec2(r), at + vec2(r));
        }
        Layer("dots", m.Make("dots"), color, SharedTextures().softDot,
              additive ? Material::Blend::Additive : Material::Blend::Transparent);
    }

    // A ridge of hills or mountains from the bottom of the picture up to base + amp * shape, where
    // jag 0 gives rounded hills and 1 sharp peaks.
    GameObject* Ridge(float base, float amp, float waves, float jag, vec4 color, uint32_t seed, float parallax = 0.0f) {
        // Builds the ridge from 160 upright strips, 0.03 wide each, whose tops follow height(x).
        // The strips i and i + 1 compute their common edge with the same formula, so no gap opens
        // between them.
        Hash h(seed);
        const float phase = h.Range(0.0f, 10.0f);
        const int period = 64;
        FlatMesh m;
        const int steps = 160;
        // The strips reach 0.6 below the picture's lower edge at -1, so that a layer raised by
        // parallax does not show its bottom. The largest factor in use here, 0.0008, allows a
        // shift of 0.32, which leaves the edge at -1.28.
        const float x0 = -2.4f, x1 = 2.4f, bottom = -1.6f;
        auto height = [&](float x) {
            float u = (x - x0) / (x1 - x0);
            // Reads the noise along one fixed row. Noise multiplies by period again, so the first
            // term crosses waves * 8 grid cells over the full width, 40 for waves = 5, and the
            // second three times as many at less than half the weight.
            float smooth = Noise(u * waves / float(period) * 8.0f + phase, 0.37f, period, seed) * 0.7f +
                           Noise(u * waves / float(period) * 24.0f + phase, 0.71f, period, seed + 1) * 0.3f;
            // Gives a sharp crest wherever u * waves + phase is a whole number, so waves counts
            // the peaks over the full width of 4.8. A phone shows about 1.12 of that, so waves = 4
            // puts roughly one peak in view. Squaring narrows the crests.
            float peaks = 1.0f - std::fabs(std::sin((u * waves + phase) * kPi));
            peaks = peaks * peaks * (0.6f + 0.4f * Noise(u * 4.0f + phase, 0.5f, period, seed + 2));
            return base + amp * glm::mix(smooth, peaks, jag);
        };
        for (int i = 0; i < steps; ++i) {
            float xa = x0 + (x1 - x0) * float(i) / steps, xb = x0 + (x1 - x0) * float(i + 1) / steps;
            m.QuadCorners({xa, bottom}, {xa, height(xa)}, {xb, height(xb)}, {xb, bottom}, {0.5f, 0.5f}, {0.5f, 0.5f});
        }
        GameObject* layer = Solid("ridge", m.Make("ridge"), color);
        Parallax(layer, parallax);
        return layer;
    }

    // City blocks standing on base; with windows of windowColor when its alpha is above 0.
    GameObject* Skyline(float base, vec2 heights, vec2 widths, vec4 color, vec4 windowColor, uint32_t seed,
                        float parallax = 0.0f) {
        // One Hash drives the widths, heights, aerials and windows in turn, so a change to the
        // window grid also changes the buildings that follow. The windows are drawn from it even
        // if windowColor is transparent, which keeps the blocks the same with or without lights.
        Hash h(seed);
        FlatMesh blocks, windows;
        for (float x = -2.4f; x < 2.4f;) {
            float w = h.Range(widths.x, widths.y), top = base + h.Range(heights.x, heights.y);
            blocks.Quad({x, -1.6f}, {x + w, top}, {0.5f, 0.5f}, {0.5f, 0.5f});
            // About three blocks in ten carry a thin aerial, 0.05 high and 12 percent of the
            // block's width.
            if (h.Next() < 0.3f) blocks.Quad({x + w * 0.4f, top}, {x + w * 0.52f, top + 0.05f}, {0.5f, 0.5f}, {0.5f, 0.5f});
            const float cell = 0.028f;
            // Rows run from just below the roof to 0.6 under base, where nearer layers usually
            // cover them. Columns keep clear of both walls: with a cell of 0.028, a block 0.1 wide
            // has room for one column and one 0.2 wide for four. Each place is lit with a chance
            // of 33 percent.
            for (float wy = top - cell * 1.6f; wy > base - 0.6f; wy -= cell * 1.5f)
                for (float wx = x + cell * 0.8f; wx + cell < x + w - cell * 0.4f; wx += cell * 1.4f)
                    if (h.Next() < 0.33f) windows.Quad({wx, wy}, {wx + cell * 0.7f, wy + cell * 0.8f}, {0.5f, 0.5f}, {0.5f, 0.5f});
            x += w + h.Range(0.0f, 0.03f);
        }
        GameObject* layer = Solid("skyline", blocks.Make("skyline"), color);
        Parallax(layer, parallax);
        if (windowColor.a > 0.0f && !windows.p.empty()) {
            // The lights need another blend and colour, hence a second layer directly above the
            // blocks. Their texture coordinates all point at the disc's centre, where it is fully
            // opaque. They must have the same parallax as the blocks, or the windows would slide
            // off the buildings.
            GameObject* lights = Layer("windows", windows.Make("windows"), windowColor, SharedTextures().disc,
                                       Material::Blend::Additive);
            Parallax(lights, parallax);
        }
        return layer;
    }

    // Triangles standing on base: pines, spikes, leaves.
    GameObject* Spikes(float base, vec2 heights, vec2 widths, vec4 color, uint32_t seed, float lean = 0.0f,
                       float parallax = 0.0f) {
        Hash h(seed);
        FlatMesh m;
        for (float x = -2.4f; x < 2.4f;) {
            float w = h.Range(widths.x, widths.y), top = base + h.Range(heights.x, heights.y);
            // The tip moves from the centre of the foot by at most lean times the width; with lean
            // 0.5 it still stays above its own foot. The draw is taken even if lean is 0, so
            // changing lean leaves the other sizes alone.
            float tip = x + w * 0.5f + lean * h.Range(-1.0f, 1.0f) * w;
            // The foot lies 0.02 below base, so it overlaps the ground quad added after the loop
            // and no line of sky shows between them.
            m.Triangle({x, base - 0.02f}, {tip, top}, {x + w, base - 0.02f});
            // The step is only 45 to 90 percent of the width, so neighbours overlap into one
            // closed row. Widths must be above zero, or the loop would not advance.
            x += w * h.Range(0.45f, 0.9f);
        }
        m.Quad({-2.4f, -1.6f}, {2.4f, base}, {0.5f, 0.5f}, {0.5f, 0.5f});
        GameObject* layer = Solid("spikes", m.Make("spikes"), color);
        Parallax(layer, parallax);
        return layer;
    }

    // One mountain with a flat top (a volcano): centre of its foot, foot and top widths, height.
    GameObject* Mountain(vec2 foot, float footWidth, float topWidth, float height, vec4 color, float parallax = 0.0f) {
        FlatMesh m;
        // The lower corners are at -1.6, not at foot.y, so footWidth is the width down there and
        // the visible part is narrower. For the volcano (foot -0.78, height 0.54, widths 1.1 and
        // 0.16) the top is at -0.24, and at the picture's edge at -1 it is about 0.69 wide.
        m.QuadCorners({foot.x - footWidth * 0.5f, -1.6f}, {foot.x - topWidth * 0.5f, foot.y + height},
                      {foot.x + topWidth * 0.5f, foot.y + height}, {foot.x + footWidth * 0.5f, -1.6f}, {0.5f, 0.5f},
                      {0.5f, 0.5f});
        GameObject* layer = Solid("mountain", m.Make("mountain"), color);
        Parallax(layer, parallax);
        return layer;
    }

    // A wavy band of light across the sky (aurora).
    void Ribbon(float y, float amp, float thick, vec4 color, uint32_t seed) {
        Hash h(seed);
        const float phase = h.Range(0.0f, 6.0f);
        FlatMesh m;
        const int steps = 90;
        for (int i = 0; i < steps; ++i) {
            float xa = -2.4f + 4.8f * float(i) / steps, xb = -2.4f + 4.8f * float(i + 1) / steps;
            // A slow wave plus a finer one at 0.4 of its height, so the band strays at most 1.4 *
            // amp from y. The seed moves only the slow wave and the thickness.
            auto yAt = [&](float x) { return y + amp * std::sin(x * 3.1f + phase) + amp * 0.4f * std::sin(x * 7.3f); };
            // Half the band's height, between 0.2 and 1.0 times thick. It never reaches zero, so
            // the strips cannot turn over.
            auto tAt = [&](float x) { return thick * (0.6f + 0.4f * std::sin(x * 2.3f + phase * 2.0f)); };
            m.QuadCorners({xa, yAt(xa) - tAt(xa)}, {xa, yAt(xa) + tAt(xa)}, {xb, yAt(xb) + tAt(xb)},
                          {xb, yAt(xb) - tAt(xb)}, {0.5f, 0.0f}, {0.5f, 1.0f});
        }
        auto band = Paint("ribbon", 2, 64, [](float, float v) {
            // The sine brings the alpha to zero at both edges of the band, and the second factor
            // makes the upper part brighter than the lower. This fits the coordinates above, where
            // v is 0 along the lower edge and 1 along the upper one.
            float k = std::sin(v * kPi);
            return vec4(1, 1, 1, k * k * (0.4f + 0.6f * v));
        });
        Layer("ribbon", m.Make("ribbon"), color, band, Material::Blend::Additive);
    }

    // The palette's glow behind the tower (backgroundRef, recoloured for every level).
    void PaletteGlow() {
        FlatMesh m;
        m.Quad({-1.3f, -1.1f}, {1.3f, 1.1f});
        // Uses the shared backgroundRef itself instead of going through Layer, which would create
        // a separate material that no palette change reaches. Its place in the order therefore
        // comes from kGlowQueue and not from queue_. The material is made without a texture;
        // BuildThemes hands the glow texture to a TextureChanger for it.
        MeshObject("paletteGlow", root_, m.Make("paletteGlow"), ColorSchemeMaterials().backgroundRef);
        // Layers added from now on draw over the glow.
        queue_ = std::max(queue_, kGlowQueue + 1);
    }

private:
    // A factor of 0 adds no component, so the layer stays fixed. The limit grows with the factor,
    // 0.12 for 0.0003 and 0.24 for 0.0006, so near and far layers keep their ratio when they reach
    // it.
    static void Parallax(GameObject* layer, float factor) {
        if (factor <= 0.0f) return;
        auto* p = layer->AddComponent<ThemeParallax>();
        p->factor = factor;
        p->maxShift = factor * 400.0f;
    }

    // The parent of all layers; the Painter only points to it and can go away once the background
    // is built.
    GameObject* root_;
    std::string key_;
    // The queue number of the next layer. It only rises, and PaletteGlow lifts it to at least
    // 1011.
    int queue_ = 1000;
};

// Effects are particles in world units around the tower, in front of the camera (see the effect
// parent), simulated in the world so that they stream past while the ball falls.
struct Drift {
    // LookOf sets these fields by name, and C++ requires such initialisers in the order of
    // declaration, so moving a field here stops the themes from compiling. Rate and size are not
    // final values: Effect multiplies them by 1.5 and 1.8.
    float rate = 20.0f;
    engine::MinMax life{5.0f, 8.0f}, size{0.2f, 0.5f}, speed{0.0f, 0.6f};
    vec4 color0{1}, color1{1};
    float gravity = 0.0f;  // times the world's gravity; negative rises
    float damping = 0.6f;
    bool additive = false;
};

GameObject* Effect(const std::string& name, GameObject* parent, const Drift& d) {
    GameObject* g = GameObject::Create(name, parent);
    // The parent sits at the camera, so the box is centred 44 units ahead and 8 below. With a
    // depth of 40 its near side is 24 units away, and no particle is born right in front of the
    // lens.
    g->transform().SetLocalPosition({0.0f, -8.0f, 44.0f});
    auto* ps = g->AddComponent<engine::ParticleSystem>();
    ps->shape = engine::ParticleSystem::Shape::Box;
    ps->boxSize = {44.0f, 64.0f, 40.0f};
    ps->simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    ps->rateOverTime = d.rate * 1.5f;
    ps->startLifetime = d.life;
    ps->startSize = engine::MinMax(d.size.min * 1.8f, d.size.max * 1.8f);
    ps->startSpeed = d.speed;
    ps->startColorMin = d.color0;
    ps->startColorMax = d.color1;
    ps->gravityModifier = d.gravity;
    ps->damping = d.damping;
    // Leaves room for the densest theme: snow has rate 28, so 42 particles a second living 6.5
    // seconds on average, about 273 at once. A theme with the default lifetime would hit the limit
    // at a rate of about 41.
    ps->maxParticles = 400;
    ps->colorOverLifetimeEnabled = true;
    // Fades each particle in over the first 15 percent of its life and out over the last 20, so
    // none pops in or out of view.
    ps->colorOverLifetime.keys = {{0.0f, vec4(1, 1, 1, 0)}, {0.15f, vec4(1)}, {0.8f, vec4(1)}, {1.0f, vec4(1, 1, 1, 0)}};
    // Only glowing effects get a material of their own; the others keep the particle system's
    // default one.
    if (d.additive) {
        ps->material = Material::Create(name + "/particles", Material::Shading::Unlit, Material::Blend::Additive);
        ps->material->SetMainTexture(SharedTextures().softDot);
    }
    // As long as the longest lifetime, but at most 6 seconds: 3 for the drizzle, 6 for the default
    // lifetime of up to 8. That gives a full spread of particles from the start instead of an
    // empty space that slowly fills.
    g->AddComponent<ThemeEffectWarmup>()->seconds = std::min(6.0f, d.life.max);
    return g;
}

// ---- 4. the sixteen themes and the boss theme ------------------------------------------------------

struct ThemeLook {
    // The fields hold what a theme gets if its case in LookOf leaves them alone: desert, marble,
    // jade, volcano, glacier and the boss keep this type.
    ThemeType type = Defualt;
    MaterialPtr panzi, xPanzi, clinder;  // empty: the palette's reference materials
    vec4 themeLight{0.0f}, baseLight{0.55f, 0.55f, 0.6f, 1.0f};
    // Kept as functions and run by BuildThemeTemplate, so that LookOf itself creates no scene
    // objects.
    std::function<void(Painter&)> background;
    std::function<void(GameObject* root)> effect;  // absent: the theme has no effect
};

// The same value as the field's default, written out in cases 6 to 9. Those four give no panzi or
// clinder and set a baseLight of their own.
const vec4 kNoLight(0.0f);

// Returns the description of one theme, with new materials on each call. The backgrounds follow
// one pattern: sky first, then what hangs in it, then PaletteGlow, then the land from far to near,
// with a larger parallax factor the nearer the layer is.
ThemeLook LookOf(int index) {
    const Textures& tex = SharedTextures();
    ThemeLook t;
    switch (index) {
        case 0:  // moon base: grey regolith under a black sky, the blue planet rising
            t.type = TaiKong;
            t.panzi = Stone("moon rock", {0.66f, 0.68f, 0.74f}, tex.granite, 0.15f, 0.2f);
            t.clinder = Plain("moon pole", {0.86f, 0.88f, 0.93f}, 0.5f, 0.6f);
            t.xPanzi = Plain("moon panel", {0.2f, 0.9f, 1.0f}, 0.6f, 0.8f, {0.1f, 0.45f, 0.55f});
            t.themeLight = {0.42f, 0.45f, 0.6f, 1};
            t.background = [](Painter& p) {
                p.Sky({{0.0f, {0.10f, 0.12f, 0.28f}}, {0.6f, {0.03f, 0.03f, 0.11f}}, {1.0f, {0.01f, 0.01f, 0.05f}}});
                p.Dots(170, {-2.2f, -0.6f}, {2.2f, 1.1f}, {0.004f, 0.014f}, {1, 1, 1, 0.9f}, 1);
                // The halo comes before the planet so that the disc covers its middle and only the
                // rim glows. The two green patches follow and lie wholly inside the disc's radius
                // of 0.21, since nothing clips them to it.
                p.Glow({0.30f, 0.60f}, 0.55f, {0.3f, 0.5f, 1.0f, 0.45f});
                p.Disc({0.30f, 0.60f}, 0.21f, {0.28f, 0.52f, 0.95f, 1});
                p.Disc({0.25f, 0.64f}, {0.09f, 0.05f}, {0.35f, 0.75f, 0.45f, 0.85f});
                p.Disc({0.38f, 0.54f}, {0.06f, 0.04f}, {0.35f, 0.75f, 0.45f, 0.85f});
                p.PaletteGlow();
                p.Ridge(-0.72f, 0.10f, 5.0f, 0.2f, {0.34f, 0.35f, 0.42f, 1}, 2, 0.0003f);
                p.Ridge(-0.86f, 0.07f, 3.0f, 0.1f, {0.20f, 0.20f, 0.26f, 1}, 3, 0.0006f);
            };
            t.effect = [](GameObject* root) {
                Effect("stardust", root, {.rate = 10, .size = {0.08f, 0.2f}, .color0 = {0.7f, 0.8f, 1, 0.8f},
                                          .color1 = {1, 1, 1, 1}, .additive = true});
            };
            break;
        case 1:  // ice glass: clear aqua glass under a cold bright sky, snow
            t.type = Boli;
            t.panzi = Glass("ice glass", {0.30f, 0.78f, 1.0f, 0.62f}, {0.02f, 0.10f, 0.16f});
            t.clinder = Glass("frost glass", {0.75f, 0.92f, 1.0f, 0.5f});
            t.xPanzi = Glass("ice glass light", {0.8f, 0.95f, 1.0f, 0.6f});
            t.themeLight = {0.62f, 0.68f, 0.75f, 1};
            t.background = [](Painter& p) {
                p.Sky({{0.0f, {0.80f, 0.93f, 1.0f}}, {0.45f, {0.45f, 0.74f, 0.95f}}, {1.0f, {0.16f, 0.40f, 0.78f}}});
                p.Glow({-0.3f, 0.72f}, 0.6f, {1, 1, 1, 0.5f});
                p.PaletteGlow();
                p.Ridge(-0.42f, 0.26f, 4.0f, 0.85f, {0.74f, 0.85f, 0.96f, 1}, 4, 0.0003f);
                p.Ridge(-0.68f, 0.16f, 3.0f, 0.7f, {0.92f, 0.97f, 1.0f, 1}, 5, 0.0006f);
            };
            t.effect = [](GameObject* root) {
                Effect("snow", root, {.rate = 28, .size = {0.22f, 0.5f}, .speed = {0.0f, 0.4f},
                                      .color0 = {1, 1, 1, 0.85f}, .color1 = {0.9f, 0.96f, 1, 1}, .gravity = 0.04f});
            };
            break;
        case 2:  // rose glass: pink glass at sunset, petals
            t.type = Boli;
            t.panzi = Glass("rose glass", {1.0f, 0.38f, 0.66f, 0.62f}, {0.12f, 0.02f, 0.06f});
            t.clinder = Glass("pearl glass", {1.0f, 0.9f, 0.95f, 0.62f});
            t.xPanzi = Glass("rose glass light", {1.0f, 0.8f, 0.88f, 0.6f});
            t.themeLight = {0.66f, 0.55f, 0.6f, 1};
            t.background = [](Painter& p) {
                p.Sky({{0.0f, {1.0f, 0.80f, 0.56f}}, {0.4f, {1.0f, 0.58f, 0.62f}}, {1.0f, {0.52f, 0.36f, 0.72f}}});
                p.Glow({0.0f, -0.35f}, 0.9f, {1.0f, 0.72f, 0.5f, 0.55f});
                p.Disc({0.0f, -0.35f}, 0.28f, {1.0f, 0.92f, 0.74f, 1});
                p.PaletteGlow();
                p.Cloud({-0.35f, 0.55f}, 0.18f, {1.0f, 0.82f, 0.86f, 0.8f}, 6);
                p.Ridge(-0.55f, 0.14f, 2.5f, 0.0f, {0.80f, 0.46f, 0.62f, 1}, 7, 0.0003f);
                p.Ridge(-0.72f, 0.12f, 2.0f, 0.0f, {0.56f, 0.30f, 0.50f, 1}, 8, 0.0006f);
            };
            t.effect = [](GameObject* root) {
                Effect("petals", root, {.rate = 14, .size = {0.25f, 0.45f}, .speed = {0.2f, 0.8f},
                                        .color0 = {1.0f, 0.62f, 0.78f, 1}, .color1 = {1.0f, 0.88f, 0.92f, 1},
                                        .gravity = 0.03f});
            };
            break;
        case 3:  // aurora glass: emerald glass in the polar night
            t.type = Boli;
            t.panzi = Glass("emerald glass", {0.15f, 0.9f, 0.5f, 0.6f}, {0.02f, 0.12f, 0.06f});
            t.clinder = Glass("mint glass", {0.75f, 1.0f, 0.9f, 0.58f});
            t.xPanzi = Glass("emerald glass light", {0.6f, 1.0f, 0.8f, 0.6f});
            t.themeLight = {0.40f, 0.50f, 0.56f, 1};
            t.background = [](Painter& p) {
                p.Sky({{0.0f, {0.06f, 0.24f, 0.32f}}, {0.55f, {0.03f, 0.08f, 0.18f}}, {1.0f, {0.02f, 0.03f, 0.10f}}});
                p.Dots(110, {-2.2f, -0.3f}, {2.2f, 1.1f}, {0.004f, 0.012f}, {1, 1, 1, 0.85f}, 9);
                p.Ribbon(0.42f, 0.09f, 0.13f, {0.2f, 1.0f, 0.6f, 0.55f}, 10);
                p.Ribbon(0.66f, 0.07f, 0.09f, {0.6f, 0.32f, 1.0f, 0.45f}, 11);
                p.PaletteGlow();
                p.Ridge(-0.5f, 0.2f, 3.0f, 0.8f, {0.10f, 0.20f, 0.28f, 1}, 12, 0.0003f);
                p.Spikes(-0.72f, {0.08f, 0.2f}, {0.04f, 0.08f}, {0.03f, 0.09f, 0.11f, 1}, 13, 0.0f, 0.0006f);
            };
            t.effect = [](GameObject* root) {
                Effect("sparkles", root, {.rate = 12, .size = {0.1f, 0.25f}, .color0 = {0.4f, 1.0f, 0.7f, 1},
                                          .color1 = {0.9f, 1, 1, 1}, .gravity = -0.01f, .additive = true});
            };
            break;
        case 4:  // amber glass: honey glass in the golden hour, fireflies
            t.type = Boli;
            t.panzi = Glass("amber glass", {1.0f, 0.62f, 0.1f, 0.62f}, {0.15f, 0.07f, 0.0f});
            t.clinder = Glass("warm glass", {1.0f, 0.95f, 0.8f, 0.6f});
            t.xPanzi = Glass("amber glass light", {1.0f, 0.86f, 0.5f, 0.6f});
            t.themeLight = {0.70f, 0.60f, 0.50f, 1};
            t.background = [](Painter& p) {
                p.Sky({{0.0f, {1.0f, 0.82f, 0.44f}}, {0.4f, {0.96f, 0.56f, 0.30f}}, {1.0f, {0.36f, 0.20f, 0.40f}}});
                p.Glow({0.26f, -0.05f}, 0.7f, {1.0f, 0.8f, 0.4f, 0.6f});
                p.Disc({0.26f, -0.05f}, 0.16f, {1.0f, 0.96f, 0.78f, 1});
                p.PaletteGlow();
                p.Ridge(-0.45f, 0.16f, 3.5f, 0.15f, {0.64f, 0.36f, 0.30f, 1}, 14, 0.0003f);
                p.Spikes(-0.66f, {0.1f, 0.22f}, {0.05f, 0.1f}, {0.30f, 0.16f, 0.18f, 1}, 15, 0.0f, 0.0006f);
            };
            t.effect = [](GameObject* root) {
                Effect("fireflies", root, {.rate = 9, .size = {0.18f, 0.32f}, .speed = {0.2f, 0.9f},
                                           .color0 = {1.0f, 0.9f, 0.3f, 1}, .color1 = {0.8f, 1.0f, 0.4f, 1},
                                           .damping = 0.2f, .additive = true});
            };
            break;
        case 5:  // desert: sandstone under a hot sky, dunes and mesas
            t.panzi = Stone("sandstone", {0.94f, 0.72f, 0.48f}, tex.granite);
            t.clinder = Stone("terracotta", {0.80f, 0.44f, 0.30f}, tex.granite);
            t.xPanzi = Stone("sandstone light", {1.0f, 0.86f, 0.62f}, tex.granite);
            t.themeLight = {0.62f, 0.55f, 0.48f, 1};
            t.background = [](Painter& p) {
                p.Sky({{0.0f, {1.0f, 0.90f, 0.68f}}, {0.5f, {0.62f, 0.80f, 0.95f}}, {1.0f, {0.32f, 0.60f, 0.92f}}});
                p.Glow({-0.25f, 0.68f}, 0.5f, {1.0f, 1.0f, 0.85f, 0.7f});
                p.Disc({-0.25f, 0.68f}, 0.09f, {1.0f, 1.0f, 0.92f, 1});
                p.PaletteGlow();
                const vec4 mesa{0.94f, 0.70f, 0.52f, 1};
                // Each vec4 packs one mesa as centre x, foot width, top width and height; the
                // first one tops out at -0.56 + 0.13 = -0.43. The two near x = -1.1 and 1.05 lie
                // outside a phone's +-0.56 and appear only on wider screens.
                for (const vec4& m : {vec4(-0.42f, 0.34f, 0.16f, 0.13f), vec4(0.40f, 0.26f, 0.12f, 0.17f),
                                      vec4(-1.1f, 0.4f, 0.2f, 0.1f), vec4(1.05f, 0.36f, 0.16f, 0.12f)})
                    p.Mountain({m.x, -0.56f}, m.y, m.z, m.w, mesa, 0.0003f);
                p.Ridge(-0.66f, 0.12f, 2.0f, 0.0f, {0.98f, 0.76f, 0.50f, 1}, 17, 0.0005f);
                p.Ridge(-0.82f, 0.1f, 1.5f, 0.0f, {0.88f, 0.58f, 0.36f, 1}, 18, 0.0008f);
            };
            t.effect = [](GameObject* root) {
                Effect("sand", root, {.rate = 16, .size = {0.08f, 0.18f}, .speed = {1.0f, 2.5f},
                                      .color0 = {0.95f, 0.8f, 0.6f, 0.6f}, .color1 = {1.0f, 0.9f, 0.7f, 0.8f},
                                      .damping = 0.1f});
            };
            break;
        case 6:  // candy: pastel sky and candy hills; the palette colours the tower
            t.type = Cake;
            t.xPanzi = Plain("icing", {1.0f, 0.97f, 0.97f}, 0.6f, 0.7f);
            t.themeLight = kNoLight;
            t.baseLight = {0.62f, 0.58f, 0.60f, 1};
            t.background = [](Painter& p) {
                p.Sky({{0.0f, {1.0f, 0.93f, 0.95f}}, {0.6f, {1.0f, 0.78f, 0.88f}}, {1.0f, {0.92f, 0.64f, 0.86f}}});
                p.PaletteGlow();
                p.Cloud({-0.32f, 0.62f}, 0.16f, {1, 1, 1, 0.9f}, 19);
                p.Cloud({0.36f, 0.3f}, 0.13f, {1, 0.95f, 0.98f, 0.9f}, 20);
                p.Ridge(-0.55f, 0.14f, 4.0f, 0.0f, {1.0f, 0.84f, 0.92f, 1}, 21, 0.0003f);
                p.Ridge(-0.74f, 0.12f, 3.0f, 0.0f, {0.98f, 0.66f, 0.80f, 1}, 22, 0.0006f);
                // Ordinary blending instead of additive, because added light would hardly show on
                // the pale hills.
                p.Dots(40, {-1.2f, -1.0f}, {1.2f, -0.7f}, {0.008f, 0.014f}, {1, 1, 1, 0.9f}, 23, false);
            };
            t.effect = [](GameObject* root) {
                Effect("sprinkles", root, {.rate = 18, .size = {0.15f, 0.3f}, .speed = {0.2f, 0.6f},
                                           .color0 = {1.0f, 0.4f, 0.7f, 1}, .color1 = {0.4f, 0.85f, 1.0f, 1},
                                           .gravity = 0.05f});
            };
            break;
        case 7:  // fruit: fresh green and an orange sun, bubbles
            t.type = ShuiGuo;
            t.xPanzi = Plain("fruit flesh", {1.0f, 0.9f, 0.5f}, 0.6f, 0.7f);
            t.themeLight = kNoLight;
            t.baseLight = {0.60f, 0.62f, 0.55f, 1};
            t.background = [](Painter& p) {
                p.Sky({{0.0f, {1.0f, 0.98f, 0.76f}}, {0.55f, {0.78f, 0.94f, 0.56f}}, {1.0f, {0.50f, 0.84f, 0.44f}}});
                p.Glow({0.3f, 0.62f}, 0.45f, {1.0f, 0.8f, 0.3f, 0.45f});
                // Three discs on one centre, the largest first, as each covers the middle of the
                // one before.
                p.Disc({0.3f, 0.62f}, 0.19f, {1.0f, 0.60f, 0.14f, 1});
                p.Disc({0.3f, 0.62f}, 0.165f, {1.0f, 0.82f, 0.36f, 1});
                p.Disc({0.3f, 0.62f}, 0.05f, {1.0f, 0.95f, 0.8f, 1});
                p.PaletteGlow();
                p.Ridge(-0.55f, 0.18f, 5.0f, 0.0f, {0.42f, 0.74f, 0.30f, 1}, 24, 0.0003f);
                p.Ridge(-0.74f, 0.14f, 7.0f, 0.0f, {0.22f, 0.54f, 0.20f, 1}, 25, 0.0006f);
            };
            t.effect = [](GameObject* root) {
                Effect("bubbles", root, {.rate = 10, .size = {0.3f, 0.8f}, .speed = {0.0f, 0.3f},
                                         .color0 = {1, 1, 1, 0.35f}, .color1 = {1, 1, 0.9f, 0.55f}, .gravity = -0.03f});
            };
            break;
        case 8:  // dragon fruit: magenta flesh dotted with seeds, spiky green leaves
            t.type = ShuiGuo_HuoLongGuo;
            t.xPanzi = Plain("dragon fruit flesh", {1.0f, 0.95f, 0.97f}, 0.6f, 0.7f);
            t.themeLight = kNoLight;
            t.baseLight = {0.62f, 0.55f, 0.60f, 1};
            t.background = [](Painter& p) {
                p.Sky({{0.0f, {1.0f, 0.58f, 0.78f}}, {0.5f, {0.90f, 0.28f, 0.60f}}, {1.0f, {0.58f, 0.10f, 0.44f}}});
                // The dark seeds need ordinary blending: an additive layer of a nearly black
                // colour would be almost invisible. The light dots in the next line are additive.
                p.Dots(70, {-2.0f, -0.4f}, {2.0f, 1.1f}, {0.006f, 0.011f}, {0.12f, 0.04f, 0.10f, 0.85f}, 26, false);
                p.Dots(50, {-2.0f, -0.4f}, {2.0f, 1.1f}, {0.01f, 0.02f}, {1.0f, 0.85f, 0.95f, 0.5f}, 27);
                p.PaletteGlow();
                p.Spikes(-0.56f, {0.12f, 0.3f}, {0.08f, 0.16f}, {0.44f, 0.78f, 0.34f, 1}, 28, 0.4f, 0.0003f);
                p.Spikes(-0.74f, {0.1f, 0.24f}, {0.1f, 0.2f}, {0.24f, 0.56f, 0.24f, 1}, 29, 0.5f, 0.0006f);
            };
            t.effect = [](GameObject* root) {
                Effect("seeds", root, {.rate = 10, .size = {0.12f, 0.25f}, .color0 = {1.0f, 0.7f, 0.9f, 1},
                                       .color1 = {1, 1, 1, 1}, .gravity = -0.01f, .additive = true});
            };
            break;
        case 9:  // nebula: violet clouds of deep space and a ringed planet
            t.type = TaiKong;
            t.xPanzi = Plain("nebula panel", {0.75f, 0.4f, 1.0f}, 0.6f, 0.8f, {0.3f, 0.12f, 0.45f});
            t.themeLight = kNoLight;
            t.baseLight = {0.46f, 0.42f, 0.56f, 1};
            t.background = [](Painter& p) {
                p.Sky({{0.0f, {0.26f, 0.08f, 0.36f}}, {0.5f, {0.10f, 0.05f, 0.22f}}, {1.0f, {0.03f, 0.03f, 0.12f}}});
                p.Glow({-0.3f, 0.3f}, 0.8f, {0.9f, 0.3f, 0.7f, 0.35f});
                p.Glow({0.35f, -0.2f}, 0.7f, {0.2f, 0.4f, 1.0f, 0.32f});
                p.Dots(180, {-2.2f, -1.0f}, {2.2f, 1.1f}, {0.004f, 0.014f}, {1, 1, 1, 0.9f}, 30);
                p.Disc({0.30f, 0.68f}, 0.11f, {0.96f, 0.72f, 0.46f, 1});
                // The ring texture is squeezed into an ellipse. Its band starts at 0.62 of the
                // half width, about 0.149, so a gap remains beside the planet, whose radius is
                // 0.11.
                p.Disc({0.30f, 0.68f}, {0.24f, 0.06f}, {1.0f, 0.86f, 0.64f, 0.8f}, SharedTextures().ring);
                p.PaletteGlow();
            };
            t.effect = [](GameObject* root) {
                Effect("stardust", root, {.rate = 14, .size = {0.08f, 0.22f}, .color0 = {0.9f, 0.6f, 1, 0.9f},
                                          .color1 = {0.6f, 0.8f, 1, 1}, .additive = true});
            };
            break;
        case 10:  // city: concrete over a skyline at dusk; no effect
            t.type = ChenShi;
            t.panzi = Stone("concrete", {0.72f, 0.72f, 0.75f}, tex.granite, 0.15f, 0.2f);
            t.clinder = Plain("steel", {0.56f, 0.59f, 0.64f}, 0.7f, 0.75f);
            t.xPanzi = Plain("city sign", {0.95f, 0.82f, 0.35f}, 0.5f, 0.6f, {0.2f, 0.15f, 0.0f});
            t.themeLight = {0.56f, 0.50f, 0.56f, 1};
            t.background = [](Painter& p) {
                p.Sky({{0.0f, {1.0f, 0.64f, 0.40f}}, {0.45f, {0.80f, 0.46f, 0.56f}}, {1.0f, {0.26f, 0.24f, 0.50f}}});
                p.Glow({0.0f, -0.5f}, 1.0f, {1.0f, 0.6f, 0.3f, 0.4f});
                p.PaletteGlow();
                p.Skyline(-0.42f, {0.1f, 0.42f}, {0.08f, 0.2f}, {0.52f, 0.40f, 0.56f, 1}, {1.0f, 0.85f, 0.5f, 0.5f}, 31, 0.0003f);
                p.Skyline(-0.62f, {0.05f, 0.3f}, {0.1f, 0.24f}, {0.22f, 0.18f, 0.30f, 1}, {1.0f, 0.88f, 0.5f, 0.9f}, 32, 0.0006f);
            };
            break;
        case 11:  // marble: white marble, a gold pole and a clear blue sky; no effect
            t.panzi = Stone("marble", {0.97f, 0.96f, 0.94f}, tex.marble, 0.5f, 0.6f);
            t.clinder = Plain("gold", {1.0f, 0.78f, 0.32f}, 0.9f, 0.8f);
            t.xPanzi = Stone("grey marble", {0.82f, 0.84f, 0.9f}, tex.marble, 0.5f, 0.6f);
            t.themeLight = {0.66f, 0.66f, 0.70f, 1};
            t.background = [](Painter& p) {
                p.Sky({{0.0f, {0.80f, 0.90f, 1.0f}}, {0.5f, {0.50f, 0.72f, 0.98f}}, {1.0f, {0.24f, 0.50f, 0.92f}}});
                p.PaletteGlow();
                p.Cloud({-0.34f, 0.70f}, 0.15f, {1, 1, 1, 0.95f}, 33);
                p.Cloud({0.40f, 0.42f}, 0.12f, {1, 1, 1, 0.9f}, 34);
                p.Cloud({-0.15f, -0.2f}, 0.1f, {1, 1, 1, 0.8f}, 35);
                p.Ridge(-0.7f, 0.1f, 2.0f, 0.0f, {0.84f, 0.90f, 0.97f, 1}, 36, 0.0004f);
            };
            break;
        case 12:  // jade: green stone among misty ink mountains, a red sun
            t.panzi = Stone("jade", {0.34f, 0.74f, 0.56f}, tex.marble, 0.55f, 0.7f);
            t.clinder = Plain("dark wood", {0.44f, 0.25f, 0.16f}, 0.2f, 0.25f);
            t.xPanzi = Stone("pale jade", {0.62f, 0.90f, 0.76f}, tex.marble, 0.55f, 0.7f);
            t.themeLight = {0.58f, 0.62f, 0.60f, 1};
            t.background = [](Painter& p) {
                p.Sky({{0.0f, {0.93f, 0.95f, 0.90f}}, {0.6f, {0.78f, 0.88f, 0.84f}}, {1.0f, {0.60f, 0.76f, 0.74f}}});
                p.Disc({0.26f, 0.56f}, 0.08f, {0.94f, 0.36f, 0.30f, 1});
                p.PaletteGlow();
                p.Ridge(-0.2f, 0.3f, 3.0f, 0.9f, {0.74f, 0.84f, 0.80f, 1}, 37, 0.0002f);
                p.Ridge(-0.38f, 0.26f, 4.0f, 0.9f, {0.58f, 0.72f, 0.68f, 1}, 38, 0.0004f);
                p.Ridge(-0.56f, 0.22f, 3.5f, 0.85f, {0.42f, 0.58f, 0.55f, 1}, 39, 0.0006f);
                p.Ridge(-0.76f, 0.16f, 3.0f, 0.8f, {0.28f, 0.42f, 0.40f, 1}, 40, 0.0008f);
            };
            t.effect = [](GameObject* root) {
                // Few but very large puffs: Effect's factor of 1.8 makes them 9 to 16 units wide.
                // The alpha has to stay this low, because many of them overlap in front of the
                // tower.
                Effect("mist", root, {.rate = 5, .life = {7.0f, 10.0f}, .size = {5.0f, 9.0f}, .speed = {0.2f, 0.8f},
                                      .color0 = {1, 1, 1, 0.12f}, .color1 = {0.95f, 1, 0.98f, 0.2f}, .damping = 0.1f});
            };
            break;
        case 13:  // volcano: basalt and glowing lava under a red-black sky, embers
            t.panzi = Stone("basalt", {0.80f, 0.76f, 0.80f}, tex.basalt, 0.25f, 0.35f);
            t.clinder = Stone("scorched rock", {0.30f, 0.26f, 0.28f}, tex.basalt);
            t.xPanzi = Plain("magma crust", {0.85f, 0.45f, 0.25f}, 0.3f, 0.4f, {0.2f, 0.05f, 0.0f});
            t.themeLight = {0.52f, 0.40f, 0.38f, 1};
            t.background = [](Painter& p) {
                p.Sky({{0.0f, {0.78f, 0.20f, 0.06f}}, {0.4f, {0.36f, 0.07f, 0.06f}}, {1.0f, {0.07f, 0.03f, 0.05f}}});
                p.Glow({0.05f, -0.18f}, 0.6f, {1.0f, 0.45f, 0.1f, 0.55f});
                // Sits just above the volcano's flat top at -0.24 and is drawn before the
                // mountain, which hides its lower half; what remains looks like light from the
                // crater.
                p.Glow({-0.36f, -0.22f}, 0.35f, {1.0f, 0.5f, 0.1f, 0.7f});
                p.PaletteGlow();
                p.Mountain({-0.36f, -0.78f}, 1.1f, 0.16f, 0.54f, {0.15f, 0.05f, 0.06f, 1}, 0.0003f);
                p.Ridge(-0.7f, 0.5f, 1.0f, 1.0f, {0.13f, 0.05f, 0.06f, 1}, 41, 0.0003f);
                p.Ridge(-0.82f, 0.12f, 4.0f, 0.6f, {0.06f, 0.02f, 0.03f, 1}, 42, 0.0006f);
            };
            t.effect = [](GameObject* root) {
                Effect("embers", root, {.rate = 22, .size = {0.1f, 0.28f}, .speed = {0.2f, 1.0f},
                                        .color0 = {1.0f, 0.5f, 0.1f, 1}, .color1 = {1.0f, 0.85f, 0.3f, 1},
                                        .gravity = -0.06f, .additive = true});
            };
            break;
        case 14:  // glacier: ice-blue stone among icebergs, diamond dust
            t.panzi = Stone("glacier ice", {0.72f, 0.88f, 0.98f}, tex.granite, 0.8f, 0.85f);
            t.clinder = Plain("snow", {0.96f, 0.98f, 1.0f}, 0.4f, 0.4f);
            t.xPanzi = Stone("blue ice", {0.6f, 0.84f, 1.0f}, tex.granite, 0.8f, 0.85f);
            t.themeLight = {0.62f, 0.68f, 0.76f, 1};
            t.background = [](Painter& p) {
                p.Sky({{0.0f, {0.56f, 0.82f, 0.94f}}, {0.5f, {0.28f, 0.56f, 0.80f}}, {1.0f, {0.10f, 0.28f, 0.56f}}});
                p.PaletteGlow();
                p.Ridge(-0.5f, 0.22f, 5.0f, 1.0f, {0.80f, 0.92f, 0.98f, 1}, 43, 0.0003f);
                p.Ridge(-0.64f, 0.16f, 4.0f, 1.0f, {0.62f, 0.82f, 0.94f, 1}, 44, 0.0005f);
                // With an amplitude of only 0.02 this ridge is almost a level line between -0.8
                // and -0.78, a calm dark surface in front of the ice.
                p.Ridge(-0.8f, 0.02f, 8.0f, 0.0f, {0.12f, 0.32f, 0.50f, 1}, 45, 0.0007f);
            };
            t.effect = [](GameObject* root) {
                Effect("diamond dust", root, {.rate = 16, .size = {0.06f, 0.16f}, .color0 = {0.8f, 0.95f, 1, 1},
                                              .color1 = {1, 1, 1, 1}, .gravity = 0.01f, .additive = true});
            };
            break;
        case 15:  // neon night: dark granite, neon hazards, a city of lights, drizzle
            t.type = ChenShi;
            t.panzi = Stone("granite", {0.62f, 0.63f, 0.74f}, tex.granite, 0.3f, 0.4f);
            t.clinder = Plain("chrome", {0.52f, 0.54f, 0.62f}, 0.9f, 0.9f);
            t.xPanzi = Plain("neon cyan", {0.2f, 0.95f, 1.0f}, 0.6f, 0.8f, {0.1f, 0.4f, 0.5f});
            t.themeLight = {0.40f, 0.38f, 0.52f, 1};
            t.background = [](Painter& p) {
                p.Sky({{0.0f, {0.56f, 0.12f, 0.46f}}, {0.35f, {0.18f, 0.08f, 0.32f}}, {1.0f, {0.03f, 0.03f, 0.10f}}});
                p.Dots(60, {-2.2f, 0.2f}, {2.2f, 1.1f}, {0.003f, 0.009f}, {1, 1, 1, 0.7f}, 46);
                p.Glow({-0.28f, 0.66f}, 0.3f, {0.8f, 0.8f, 1.0f, 0.35f});
                p.Disc({-0.28f, 0.66f}, 0.08f, {0.92f, 0.88f, 1.0f, 1});
                p.PaletteGlow();
                p.Skyline(-0.36f, {0.12f, 0.5f}, {0.07f, 0.18f}, {0.16f, 0.10f, 0.30f, 1}, {0.3f, 0.9f, 1.0f, 0.7f}, 47, 0.0003f);
                p.Skyline(-0.6f, {0.05f, 0.32f}, {0.1f, 0.22f}, {0.06f, 0.04f, 0.12f, 1}, {1.0f, 0.3f, 0.7f, 0.9f}, 48, 0.0006f);
            };
            t.effect = [](GameObject* root) {
                // Nearly full gravity and a life of 2 to 3 seconds make these fall like rain,
                // while the snow of case 1 uses 0.04. The high rate makes up for the short life.
                Effect("drizzle", root, {.rate = 40, .life = {2.0f, 3.0f}, .size = {0.06f, 0.12f},
                                         .color0 = {0.6f, 0.75f, 1.0f, 0.5f}, .color1 = {0.8f, 0.9f, 1.0f, 0.7f},
                                         .gravity = 0.9f, .damping = 0.3f});
            };
            break;
        // Reached with kBossIndex, but also with any other number that has no case: a seventeenth
        // theme needs its own case above, or it would look like the boss theme.
        default:  // the boss theme: the underworld; the palette colours the tower
            t.xPanzi = Plain("hellfire", {1.0f, 0.45f, 0.12f}, 0.5f, 0.5f, {0.5f, 0.1f, 0.0f});
            t.themeLight = {0.56f, 0.38f, 0.38f, 1};
            t.background = [](Painter& p) {
                p.Sky({{0.0f, {0.56f, 0.05f, 0.04f}}, {0.4f, {0.22f, 0.02f, 0.04f}}, {1.0f, {0.04f, 0.0f, 0.02f}}});
                p.Glow({-0.25f, 0.64f}, 0.5f, {1.0f, 0.2f, 0.1f, 0.5f});
                p.Disc({-0.25f, 0.64f}, 0.15f, {0.86f, 0.16f, 0.10f, 1});
                p.PaletteGlow();
                p.Spikes(-0.5f, {0.1f, 0.4f}, {0.05f, 0.12f}, {0.18f, 0.03f, 0.04f, 1}, 49, 0.2f, 0.0003f);
                p.Spikes(-0.7f, {0.08f, 0.3f}, {0.06f, 0.14f}, {0.07f, 0.01f, 0.02f, 1}, 50, 0.3f, 0.0006f);
            };
            t.effect = [](GameObject* root) {
                Effect("ash and embers", root, {.rate = 24, .size = {0.1f, 0.3f}, .speed = {0.2f, 1.0f},
                                                .color0 = {1.0f, 0.3f, 0.05f, 1}, .color1 = {1.0f, 0.7f, 0.2f, 1},
                                                .gravity = -0.05f, .additive = true});
            };
            break;
    }
    return t;
}

// One below the first theme, so that a single loop starting here registers the boss and the
// numbered themes. The default case of LookOf depends on it matching no theme number.
constexpr int kBossIndex = -1;

// The one place where the names are formed: -1 gives "ThemeBoss", 3 gives "Theme3". Registering
// and loading both go through it and so cannot drift apart.
std::string TemplateName(int index) { return index == kBossIndex ? "ThemeBoss" : "Theme" + std::to_string(index); }

// Fills root with a Theme component and up to two children. Materials a look leaves empty are
// passed on as null, and a look without an effect, as in cases 10 and 11, leaves m_Effect unset,
// so readers of Theme have to expect both.
void BuildThemeTemplate(GameObject& root, int index) {
    ThemeLook look = LookOf(index);
    auto* theme = root.AddComponent<Theme>();
    theme->m_ThemeType = look.type;
    theme->m_Panzi = look.panzi;
    theme->x_Panzi = look.xPanzi;
    theme->m_DiePanzi = TowerHazardMaterial();  // one hazard look everywhere
    theme->m_ClinderMat = look.clinder;
    theme->m_ThemeLight = look.themeLight;
    theme->m_baseLight = look.baseLight;
    if (look.background) {
        GameObject* background = GameObject::Create("BackGround", &root);
        // The template's name becomes the prefix of the material names, for example
        // "Theme3/ridge". The painter is needed only while the layers are created.
        Painter painter(background, TemplateName(index));
        look.background(painter);
        theme->m_BackGround = background;
    }
    if (look.effect) {
        GameObject* effect = GameObject::Create("Effect", &root);
        look.effect(effect);
        theme->m_Effect = effect;
    }
}

// The default background before any theme: a plain sky and the palette's glow.
void BuildBaseBackground(GameObject& root) {
    Painter p(&root, "ThemeBackgroundBase");
    p.Sky({{0.0f, {0.60f, 0.76f, 0.96f}}, {1.0f, {0.26f, 0.42f, 0.78f}}});
    p.PaletteGlow();
}

}  // namespace

// Must run before BuildThemes, which loads by these names. Each builder captures its index by
// value, because it can run after the loop has ended.
void RegisterThemeTemplates() {
    for (int i = kBossIndex; i < ChangeThemes::kThemeCount; ++i)
        engine::Resources::RegisterTemplate(TemplateName(i), [i](GameObject& root) { BuildThemeTemplate(root, i); });
    engine::Resources::RegisterTemplate("ThemeBackgroundBase", BuildBaseBackground);
}

// ---- 5. the scene objects --------------------------------------------------------------------------

void BuildThemes() {
    const SchemeMaterials& s = ColorSchemeMaterials();

    // This object carries ChangeThemes, colorManager and TextureChanger together. WireThemes finds
    // it again by its name, so the name must be the same in both places.
    GameObject* scheme = GameObject::Create("colorScheme");
    auto* themes = scheme->AddComponent<ChangeThemes>();
    for (int i = 0; i < ChangeThemes::kThemeCount; ++i) {
        GameObject* templ = engine::Resources::LoadTemplate(TemplateName(i));
        // A template that fails to load still takes its slot as null. Skipping it would move all
        // later themes down by one, and the numbers in m_DigThemes would then mean other themes.
        themes->m_Themes.push_back(templ ? templ->GetComponent<Theme>() : nullptr);
    }
    if (GameObject* boss = engine::Resources::LoadTemplate(TemplateName(kBossIndex)))
        themes->m_BossTheme = boss->GetComponent<Theme>();
    // Digging goes through stone and earth: desert, volcano, moon, jade, glacier.
    themes->m_DigThemes = {5, 13, 0, 12, 14};

    // Both parents follow the camera: the background fitted to the picture far away, the effect at
    // the camera itself so that its particles fill the space around the tower.
    GameObject* backgrounds = GameObject::Create("BackGroundParent");
    backgrounds->AddComponent<ThemeBackdrop>();
    GameObject* effects = GameObject::Create("EffectParent");
    effects->AddComponent<ThemeBackdrop>()->fitView = false;
    themes->m_BackGroundParent = backgrounds;
    themes->m_EffectParent = effects;
    if (GameObject* base = engine::Resources::LoadTemplate("ThemeBackgroundBase")) {
        // The base background is copied into the scene from its template; if the template is
        // missing, m_BackGroundBase is simply not set.
        GameObject* copy = engine::Instantiate(*base, backgrounds);
        copy->name = "BackGroundBase";
        themes->m_BackGroundBase = copy;
    }

    // Hands over the reference materials and the palette lists. They are the same shared objects
    // that the backgrounds use, which is why a colour set through backgroundRef shows in the glow
    // quads.
    auto* colors = scheme->AddComponent<colorManager>();
    colors->mcRef = s.mcRef;
    colors->mcC = s.mcC;
    colors->mcRefTransp = s.mcRefTransp;
    colors->mcRefSuper = s.mcRefSuper;
    // platformRef, badassRef and baseCylinderRef are the tower's materials (WireTower).
    colors->platform = s.platform;
    colors->baseCylinder = s.baseCylinder;
    colors->BadassRefList = s.BadassRefList;
    colors->backgroundRef = s.backgroundRef;
    colors->background = s.background;
    colors->trailRef = s.trailRef;
    colors->trailGlobal = s.trailGlobal;

    // The music carries on across the reloads: the first scene of the game makes it.
    if (!engine::Find("ThemeMusic")) {
        GameObject* music = GameObject::Create("ThemeMusic");
        auto* player = music->AddComponent<ThemeMusic>();
        // The source sits on the same object as the player, so keeping that one object across
        // scene loads keeps both. The search by name above prevents a second player from starting
        // when the scene is built again.
        player->source = music->AddComponent<engine::AudioSource>();
        engine::DontDestroyOnLoad(music);
    }

    // Gives backgroundRef, which was created without a texture, the soft round glow; without it
    // the glow quad would be a plain tinted rectangle.
    auto* glow = scheme->AddComponent<TextureChanger>();
    glow->mat = s.backgroundRef;
    glow->texturte = SharedTextures().glow;
}

// Connects the colour manager with the ball and the "spot" sprite, which are made elsewhere, so it
// has to run after BuildThemes and after those exist. Whatever is not found is skipped without a
// message, and the field keeps its earlier value.
void WireThemes() {
    GameObject* scheme = engine::Find("colorScheme");
    auto* colors = scheme ? scheme->GetComponent<colorManager>() : nullptr;
    if (!colors) return;
    if (GameObject* spot = engine::Find("spot")) colors->spot = spot->GetComponent<engine::SpriteRenderer>();
    if (mc* ball = mc::Instance()) ball->colorSchemen = colors;
}

}  // namespace game
