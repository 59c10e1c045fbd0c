// The renderer on a real GL ES 3 context: lighting, shared materials, mesh re-uploads, blending, the
// 2D lists, viewports and screenshots, checked on the pixels read back. These tests need a display
// (tests/render_gl.sh runs them under Xvfb with Mesa's software renderer); without one they are
// skipped, unless RINGFALL_REQUIRE_GL is set, which makes a missing context a failure.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
#define RINGFALL_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RINGFALL_LSAN 1
#endif
#endif
#if defined(RINGFALL_LSAN)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/app/app.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/draw2d.h"
#include "platform/render/light.h"
#include "platform/render/mesh_gen.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/program_cache.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"

using namespace engine;

namespace {

constexpr int W = 96, H = 160;

struct Picture {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    glm::ivec3 at(int x, int y) const {  // bottom-left origin
        if (x < 0 || y < 0 || x >= w || y >= h) {
            ADD_FAILURE() << "pixel (" << x << ", " << y << ") is off the picture";
            return glm::ivec3(-1);
        }
        const uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    glm::ivec3 at(glm::vec3 screen) const { return at(int(screen.x), int(screen.y)); }
};

::testing::AssertionResult Near(glm::ivec3 got, glm::ivec3 want, int tolerance) {
    glm::ivec3 d = glm::abs(got - want);
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << got.x << ", " << got.y << ", " << got.z << "), expected ("
                                         << want.x << ", " << want.y << ", " << want.z << ") within " << tolerance;
}

class Gl : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return;
#if defined(RINGFALL_LSAN)
        // Mesa and GLFW keep small allocations until exit in libraries they unload, which the leak
        // checker would blame on us: check for leaks now, before any GL, and not again at exit.
        __lsan_do_leak_check();
#endif
        // Programs are kept where the test can see them, not in the user's cache.
        std::filesystem::remove_all(ProgramsFolder());
        ProgramCache::SetFolder(ProgramsFolder());
        AppOptions o;
        o.width = W;
        o.height = H;
        App::Get().Open(o);
        ok_ = Renderer::Install();
    }
    static std::string ProgramsFolder() { return std::string(RINGFALL_TEST_BINARY_DIR) + "/gl_test_programs"; }
    static void TearDownTestSuite() {
        Renderer::Uninstall();
        App::Get().Close();
    }
    void SetUp() override {
        if (!ok_) {
            if (std::getenv("RINGFALL_REQUIRE_GL")) FAIL() << "no GL ES 3 context could be made";
            GTEST_SKIP() << "no display with GL ES 3";
        }
        World::Get().Reset();
        RenderSettings::Reset();
        RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
        GameObject* c = GameObject::Create("Main Camera");
        c->tag = "MainCamera";
        cam = c->AddComponent<Camera>();
        cam->backgroundColor = {0, 0, 1, 1};
        c->transform().SetPosition({0, 0, -10});
        // The light travels to +X: the left of the picture is lit, the right only by ambient light.
        GameObject* l = GameObject::Create("light");
        l->AddComponent<Light>()->color = {1, 1, 1, 1};
        l->transform().SetEulerAngles({0, 90, 0});
        red = Material::Create("red", Material::Shading::Lit, Material::Blend::Opaque, {1, 0, 0, 1});
        red->SetColor("_SpecColor", {0, 0, 0, 1});
    }
    void TearDown() override { World::Get().Reset(); }

    Picture Frame() {
        App::Get().Step(1.0f / 60.0f);
        Picture p;
        EXPECT_TRUE(Renderer::Capture(p.rgba, p.w, p.h));
        EXPECT_EQ(p.w, W);
        EXPECT_EQ(p.h, H);
        return p;
    }
    GameObject* Ball(std::shared_ptr<Material> m) {
        GameObject* go = GameObject::Create("ball");
        go->AddComponent<MeshFilter>(MeshGen::Sphere(2.0f, 32, 16));
        go->AddComponent<MeshRenderer>(std::move(m));
        return go;
    }

    static inline bool ok_ = false;
    Camera* cam = nullptr;
    std::shared_ptr<Material> red;
};

}  // namespace

TEST_F(Gl, LitBallShowsTheLightSideAndTheAmbientSide) {
    Ball(red);
    Picture p = Frame();
    EXPECT_TRUE(Near(p.at(2, 2), {0, 0, 255}, 1));  // background
    glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
    glm::vec3 left = cam->WorldToScreenPoint({-1.9f, 0, -0.3f});
    glm::vec3 right = cam->WorldToScreenPoint({1.9f, 0, -0.3f});
    // Facing the light: ambient + almost all of the light, clamped. Facing away: ambient only.
    EXPECT_GT(p.at(left).r, 230);
    EXPECT_TRUE(Near(p.at(right), {51, 0, 0}, 6));
    // The centre faces the camera, at right angles to the light: ambient only as well.
    EXPECT_TRUE(Near(p.at(centre), {51, 0, 0}, 12));
    EXPECT_GE(Renderer::stats().drawCalls, 1);
    EXPECT_EQ(Renderer::stats().cameras, 1);
}

TEST_F(Gl, ProgramsKeptByAnEarlierWindowDrawAsCompiledOnes) {
    namespace fs = std::filesystem;
    auto scene = [&] {
        Ball(red);
        Draw2D::Canvas().AddRect(Rect(10, 10, 20, 30), {0, 1, 0, 1});
        return Frame();
    };
    const Picture compiled = scene();
    std::vector<fs::file_time_type> kept;
    for (const char* name : {"lit", "unlit", "color"}) {
        const fs::path file = ProgramsFolder() + "/" + name + ".bin";
        ASSERT_TRUE(fs::exists(file)) << name;
        kept.push_back(fs::last_write_time(file));
    }
    // The renderer starts afresh, as at the next start: its programs come from the files, so
    // nothing is written. (The context stays: a second window would be a second connection to a
    // test display that may be shared.)
    Renderer::OnContextLost();
    World::Get().Reset();
    SetUp();
    const Picture loaded = scene();
    EXPECT_TRUE(loaded.rgba == compiled.rgba) << "a program from its binary draws another picture";
    size_t i = 0;
    for (const char* name : {"lit", "unlit", "color"})
        EXPECT_EQ(fs::last_write_time(ProgramsFolder() + "/" + name + ".bin"), kept[i++]) << name << " was compiled again";
}

TEST_F(Gl, SharedMaterialRecoloursAndChangedMeshUploadsOnce) {
    GameObject* a = Ball(red);
    GameObject* b = Instantiate(*a);
    a->transform().SetPosition({-2.5f, 2.5f, 0});
    b->transform().SetPosition({2.5f, -2.5f, 0});
    // Unlit so the colour reads back exactly.
    red->shading = Material::Shading::Unlit;
    Picture p = Frame();
    EXPECT_TRUE(Near(p.at(cam->WorldToScreenPoint({-2.5f, 2.5f, 0})), {255, 0, 0}, 1));
    red->SetColor({0, 1, 0, 1});
    p = Frame();
    EXPECT_TRUE(Near(p.at(cam->WorldToScreenPoint({-2.5f, 2.5f, 0})), {0, 255, 0}, 1));
    EXPECT_TRUE(Near(p.at(cam->WorldToScreenPoint({2.5f, -2.5f, 0})), {0, 255, 0}, 1));
    EXPECT_EQ(Renderer::stats().meshUploads, 0);  // both copies share one uploaded mesh

    // b's own mesh moves 3 units up: it is uploaded again, once, and drawn where it now is.
    Mesh* own = b->GetComponent<MeshFilter>()->mesh();
    auto v = own->vertices();
    for (auto& q : v) q.y += 3.0f;
    own->SetVertices(v);
    p = Frame();
    EXPECT_EQ(Renderer::stats().meshUploads, 1);
    EXPECT_TRUE(Near(p.at(cam->WorldToScreenPoint({2.5f, 0.5f, 0})), {0, 255, 0}, 1));
    EXPECT_TRUE(Near(p.at(cam->WorldToScreenPoint({2.5f, -2.4f, 0})), {0, 0, 255}, 1));
    Frame();
    EXPECT_EQ(Renderer::stats().meshUploads, 0);
    // A mesh whose arrays do not fit is skipped, not drawn from stale or out-of-range data.
    own->SetTriangles({0, 1, 99999});
    p = Frame();
    EXPECT_TRUE(Near(p.at(cam->WorldToScreenPoint({2.5f, 0.5f, 0})), {0, 0, 255}, 1));
}

TEST_F(Gl, MaterialShowsItsTextureOnlyWhileItHasOne) {
    // Unlit so the colours read back exactly: the texture's green tinted by the material's yellow.
    red->shading = Material::Shading::Unlit;
    red->SetColor({1, 1, 0, 1});
    Ball(red);
    const glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_TRUE(Near(Frame().at(centre), {255, 255, 0}, 1));
    red->SetMainTexture(std::make_shared<Texture>(1, 1, glm::u8vec4(0, 255, 0, 255)));
    EXPECT_TRUE(Near(Frame().at(centre), {0, 255, 0}, 1));
    red->SetMainTexture(nullptr);
    EXPECT_TRUE(Near(Frame().at(centre), {255, 255, 0}, 1));
}

TEST_F(Gl, TransparentBlendsOverWhatIsBehindItAndHidesNothingInFront) {
    auto glass = Material::Create("glass", Material::Shading::Unlit, Material::Blend::Transparent, {1, 1, 1, 0.5f});
    GameObject* pane = GameObject::Create("pane");
    pane->AddComponent<MeshFilter>(MeshGen::Quad(20, 20));
    pane->AddComponent<MeshRenderer>(glass);
    pane->transform().SetPosition({0, 0, -2});  // in front of the ball
    red->shading = Material::Shading::Unlit;
    Ball(red);
    Picture p = Frame();
    EXPECT_TRUE(Near(p.at(2, 2), {128, 128, 255}, 2));   // half white over blue
    EXPECT_TRUE(Near(p.at(W / 2, H / 2), {255, 128, 128}, 2));  // half white over red
}

TEST_F(Gl, TwoDListsDrawOverTheSceneInPixelsFromTheBottomLeft) {
    Draw2D::Canvas().AddRect(Rect(4, 4, 10, 10), {1, 1, 0, 1});
    auto tex = std::make_shared<Texture>(2, 1);
    const uint8_t px[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    tex->SetPixels(0, 0, 2, 1, px);
    tex->filter = Texture::Filter::Nearest;
    Draw2D::SetPainter("test", [&](DrawList& canvas) {
        canvas.PushScissor(Rect(40, 40, 5, 100));
        canvas.AddQuad(tex, Rect(40, 40, 20, 20), Rect(0, 0, 1, 1), {1, 1, 1, 1});
        canvas.PopScissor();
        canvas.AddRect(Rect(70, 4, 10, 10), {0, 1, 1, 1});  // plain again after a texture
    });
    Draw2D::Overlay().AddRect(Rect(10, 10, 4, 4), {1, 1, 1, 0.5f});
    Picture p = Frame();
    Draw2D::SetPainter("test", nullptr);
    EXPECT_TRUE(Near(p.at(5, 5), {255, 255, 0}, 1));
    EXPECT_TRUE(Near(p.at(11, 11), {255, 255, 128}, 2));  // the overlay goes over the canvas
    EXPECT_TRUE(Near(p.at(42, 45), {255, 0, 0}, 1));      // left texel, inside the scissor
    EXPECT_TRUE(Near(p.at(55, 45), {0, 0, 255}, 1));      // right texel, clipped away
    EXPECT_TRUE(Near(p.at(75, 9), {0, 255, 255}, 1));
    // The lists are emptied after the frame: the next frame has none of it.
    p = Frame();
    EXPECT_TRUE(Near(p.at(5, 5), {0, 0, 255}, 1));
}

TEST_F(Gl, ViewportRectAndCameraOrder) {
    cam->SetRect(Rect(0.5f, 0.0f, 0.5f, 1.0f));
    GameObject* c2 = GameObject::Create("second");
    auto* second = c2->AddComponent<Camera>();
    second->depth = 1;
    second->SetRect(Rect(0.0f, 0.0f, 0.25f, 0.25f));
    second->backgroundColor = {0, 1, 0, 1};
    Picture p = Frame();
    EXPECT_TRUE(Near(p.at(W / 4, H / 2), {0, 0, 0}, 1));       // no camera draws there
    EXPECT_TRUE(Near(p.at(3 * W / 4, H / 2), {0, 0, 255}, 1));
    EXPECT_TRUE(Near(p.at(5, 5), {0, 255, 0}, 1));
    EXPECT_EQ(Renderer::stats().cameras, 2);
    // Depth-only clears keep what the earlier camera drew.
    second->SetRect(Rect(0.5f, 0.0f, 0.5f, 1.0f));
    second->clearFlags = Camera::ClearFlags::Depth;
    p = Frame();
    EXPECT_TRUE(Near(p.at(3 * W / 4, H / 2), {0, 0, 255}, 1));
}

TEST_F(Gl, ParticlesAndSpritesDraw) {
    GameObject* go = GameObject::Create("sparks");
    go->transform().SetPosition({0, 0, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->bursts.push_back({0.0f, 20.0f});
    ps->startSpeed = 0;
    ps->startSize = 4;
    ps->startColorMin = ps->startColorMax = {1, 0, 0, 1};
    ps->shape = ParticleSystem::Shape::Point;
    ps->material = Material::Create("spark", Material::Shading::Unlit, Material::Blend::Additive);
    // A sprite: 16 pixels at 8 per unit is two units wide, tinted green, seen from its front.
    GameObject* spot = GameObject::Create("spot");
    auto* sr = spot->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(std::make_shared<Texture>(16, 16, glm::u8vec4(255)));
    sr->sprite->pixelsPerUnit = 8;
    sr->color = {0, 1, 0, 1};
    spot->transform().SetPosition({1.5f, -4, 0});
    Picture p = Frame();
    EXPECT_TRUE(Near(p.at(cam->WorldToScreenPoint({1.5f + 0.9f, -4 + 0.9f, 0})), {0, 255, 0}, 1));
    EXPECT_TRUE(Near(p.at(cam->WorldToScreenPoint({1.5f + 1.2f, -4, 0})), {0, 0, 255}, 1));
    EXPECT_EQ(Renderer::stats().particles, 20);
    // Twenty soft red spots added on blue at the centre: red saturates, blue stays.
    EXPECT_TRUE(Near(p.at(W / 2, H / 2), {255, 0, 255}, 2));
}

TEST_F(Gl, TrailDrawsAlongThePathAndFades) {
    GameObject* ball = GameObject::Create("ball");
    auto* trail = ball->AddComponent<TrailRenderer>();
    trail->time = 10;
    trail->startWidth = trail->endWidth = 1;
    trail->minVertexDistance = 0.1f;
    trail->material = Material::Create("trail", Material::Shading::Unlit, Material::Blend::Transparent, {1, 1, 1, 1});
    trail->colorGradient.keys = {{0.0f, {1, 0, 0, 1}}, {1.0f, {1, 0, 0, 1}}};
    for (int i = 0; i <= 10; ++i) {  // from (-2.5, 0) to (2.5, 0)
        ball->transform().SetPosition({-2.5f + 0.5f * float(i), 0, 0});
        Frame();
    }
    Picture p = Frame();
    EXPECT_TRUE(Near(p.at(cam->WorldToScreenPoint({0, 0, 0})), {255, 0, 0}, 1));
    EXPECT_TRUE(Near(p.at(cam->WorldToScreenPoint({-2.2f, 0.3f, 0})), {255, 0, 0}, 1));
    EXPECT_TRUE(Near(p.at(cam->WorldToScreenPoint({0, 0.8f, 0})), {0, 0, 255}, 1));   // past its width
    EXPECT_TRUE(Near(p.at(cam->WorldToScreenPoint({-3.0f, 0, 0})), {0, 0, 255}, 1));  // before it starts
}

TEST_F(Gl, ScreenshotFileHoldsTheFrame) {
    red->shading = Material::Shading::Unlit;
    Ball(red);
    Picture p = Frame();
    std::string path = std::string(RINGFALL_TEST_BINARY_DIR) + "/gl_test_shot.png";
    ASSERT_TRUE(App::Get().screenshot);
    ASSERT_TRUE(App::Get().screenshot(path));
    auto png = Texture::LoadPNG(path);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), W);
    EXPECT_EQ(png->height(), H);
    // Same picture, same orientation (the file is flipped back on load).
    for (glm::ivec2 at : {glm::ivec2(2, 2), glm::ivec2(W / 2, H / 2), glm::ivec2(W - 3, H - 10)}) {
        glm::u8vec4 q = png->GetPixel(at.x, at.y);
        EXPECT_TRUE(Near({q.r, q.g, q.b}, p.at(at.x, at.y), 0));
    }
    EXPECT_FALSE(Renderer::WriteScreenshot("/nonexistent-folder/shot.png"));
    std::remove(path.c_str());
}

// The checker half of tests/render_gl.sh: the game's own --screenshot file has the window's size.
TEST(ScreenshotFile, HasTheWindowSize) {
    const char* file = std::getenv("RINGFALL_SCREENSHOT");
    const char* size = std::getenv("RINGFALL_SCREENSHOT_SIZE");
    if (!file || !size) GTEST_SKIP() << "run by tests/render_gl.sh";
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(size, "%dx%d", &w, &h), 2);
    auto png = Texture::LoadPNG(file);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), w);
    EXPECT_EQ(png->height(), h);
}

TEST_F(Gl, StillBackdropFarBelowTheOriginComesFromOnePicture) {
    // A sky and two bands in front of a camera that falls far below the origin, carried with it, as a
    // theme's background is: the rounding of the camera's place must not make them count as moving.
    auto layer = [&](const char* name, int queue, glm::vec2 size, glm::vec2 at, glm::vec4 color, Material::Blend blend) {
        GameObject* g = GameObject::Create(name, cam->gameObject());
        auto m = Material::Create(name, Material::Shading::Unlit, blend, color);
        m->renderQueue = queue;
        m->cull = Material::Cull::Off;
        g->AddComponent<MeshFilter>(MeshGen::Quad(size.x, size.y));
        g->AddComponent<MeshRenderer>(m);
        g->transform().SetLocalPosition({at.x, at.y, 50.0f});
        return g;
    };
    layer("sky", 1000, {200, 200}, {0, 0}, {0, 1, 0, 1}, Material::Blend::Opaque);
    layer("haze", 1001, {200, 40}, {0, -20}, {1, 0, 0, 0.5f}, Material::Blend::Transparent);
    GameObject* hill = layer("hill", 1002, {10, 10}, {0, 0}, {1, 1, 1, 1}, Material::Blend::Opaque);
    Picture p;
    for (int i = 0; i < 8; ++i) {
        cam->transform().SetPosition({0.0f, -20000.0f - 0.37f * float(i), -10.0f});
        p = Frame();
    }
    EXPECT_EQ(Renderer::stats().drawCalls, 1);
    EXPECT_TRUE(Near(p.at(W / 2, H - 3), {0, 255, 0}, 1));
    EXPECT_TRUE(Near(p.at(3, 3), {128, 128, 0}, 2));
    EXPECT_TRUE(Near(p.at(W / 2, H / 2), {255, 255, 255}, 1));
    // The front layer rising a little each frame is drawn over the picture of the two behind it.
    for (int i = 0; i < 3; ++i) {
        hill->transform().SetLocalPosition({0.0f, 0.05f * float(i + 1), 50.0f});
        p = Frame();
    }
    EXPECT_EQ(Renderer::stats().drawCalls, 2);
    EXPECT_TRUE(Near(p.at(W / 2, H / 2), {255, 255, 255}, 1));
    EXPECT_TRUE(Near(p.at(W / 2, H - 3), {0, 255, 0}, 1));
}

TEST_F(Gl, BackdropShowsAroundOpaqueObjectsAndThroughSeeThroughOnes) {
    // The backdrop is laid after the opaque objects, where none of them stands; a blended object of
    // the opaque queue still comes after it and shows it through.
    auto layer = [&](const char* name, int queue, glm::vec4 color, Material::Blend blend) {
        GameObject* g = GameObject::Create(name, cam->gameObject());
        auto m = Material::Create(name, Material::Shading::Unlit, blend, color);
        m->renderQueue = queue;
        m->cull = Material::Cull::Off;
        g->AddComponent<MeshFilter>(MeshGen::Quad(200, 200));
        g->AddComponent<MeshRenderer>(m);
        g->transform().SetLocalPosition({0, 0, 50.0f});
    };
    layer("sky", 1000, {0, 1, 0, 1}, Material::Blend::Opaque);
    layer("haze", 1001, {1, 0, 0, 0.5f}, Material::Blend::Transparent);
    red->shading = Material::Shading::Unlit;
    Ball(red)->transform().SetPosition({0, -2.5f, 0});
    auto glass = Material::Create("glass", Material::Shading::Unlit, Material::Blend::Transparent, {1, 1, 1, 0.5f});
    glass->renderQueue = 2000;
    Ball(glass)->transform().SetPosition({0, 2.5f, 0});
    for (int with : {0, 1}) {  // layer by layer, then from the picture once it has stood still
        Picture p;
        for (int i = 0; i < (with ? 12 : 1); ++i) p = Frame();
        SCOPED_TRACE(with ? "from the picture" : "layer by layer");
        EXPECT_EQ(Renderer::stats().drawCalls, with ? 3 : 4);
        EXPECT_TRUE(Near(p.at(cam->WorldToScreenPoint({0, -2.5f, 0})), {255, 0, 0}, 1));
        EXPECT_TRUE(Near(p.at(cam->WorldToScreenPoint({0, 2.5f, 0})), {191, 191, 128}, 3));
        EXPECT_TRUE(Near(p.at(cam->WorldToScreenPoint({3.0f, -2.5f, 0})), {128, 128, 0}, 2));
    }
}
