// Themes and colour schemes: which theme, glass kind and palette a level or hell stage gets, what
// applying a theme does to the ambient light and the background and effect parents, the palette
// copies and the ball's glowing colours, and the themes of the real game scene on the tower.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include "config/Config.h"
#include "infra/Debug.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/storage/resources.h"
#include "platform/storage/settings.h"
#include "run/mc.h"
#include "scene/GameSetup.h"
#include "scene/ThemesScene.h"
#include "scene/TowerScene.h"
#include "screens/ChangeThemes.h"
#include "screens/ChangeThemesBackdrop.h"
#include "screens/colorManager.h"
#include "tower/Base.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// A level table of 300 rows, plain except for the rows given as row -> "type,color".
std::string LevelTable(const std::map<int, std::string>& special) {
    std::ostringstream out;
    out << "id,type,color,degree1,degree2,degree3,degree4,degree5,degree6,degree7,degree8,degree9,degree10,"
           "manual,boost,flash,coin,diamond,crown,pumpin,name,desc,note\n";
    for (int id = 1; id <= 300; ++id) {
        auto it = special.find(id);
        out << id << ',' << (it == special.end() ? "0,0" : it->second)
            << ",4,0,0,0,0,0,0,0,0,0,,0#0#0,0#0#0,0#0#0,0#0#0,0#0#0,0#0#0,,,\n";
    }
    return out.str();
}

glm::vec4 Col(const std::shared_ptr<engine::Material>& m, const char* property = "_Color") {
    return m->GetColor(property);
}

class ThemesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Reset();
        engine::Time::Reset();
        engine::RenderSettings::Reset();
        engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
        BaseProfile::ResetFields();
        Debug::Clear();
        static int counter = 0;
        dir_ = fs::temp_directory_path() / ("ringfall_themes_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        fs::create_directories(dir_);
        // Row 12 names palette 3, row 18 is a challenge level, rows 25, 50 and 75 digging levels;
        // stage 1 asks for theme 12, stage 2 is a boss stage, stage 3 asks for theme 7.
        Write("GradeSet.csv", LevelTable({{12, "0,3"}, {18, "1,9"}, {25, "2,5"}, {50, "2,5"}, {75, "2,5"}}));
        Write("GradeSetHell.csv",
              "id,type,color,manual,name\n1,0,12,,one\n2,1,5,,two\n3,0,7,,three\n");
        engine::Resources::SetDataDir(dir_.string());
        Config::Reset();
        RegisterThemeTemplates();

        engine::World::Get().BeginBatch();
        BuildThemes();
        engine::GameObject* ball = engine::GameObject::Create("mc");
        ball->tag = "mc";
        ball_ = ball->AddComponent<mc>();
        WireThemes();
        engine::World::Get().EndBatch();
        scheme_ = engine::Find("colorScheme");
        themes_ = scheme_->GetComponent<ChangeThemes>();
        colors_ = scheme_->GetComponent<colorManager>();
        // The tower's three materials, as WireTower hands them over.
        colors_->platformRef = engine::Material::Create("safe");
        colors_->badassRef = engine::Material::Create("hazard");
        colors_->baseCylinderRef = engine::Material::Create("pole");
        ASSERT_EQ(ball_->colorSchemen.get(), colors_) << "the ball reaches the colour manager";
    }
    void TearDown() override {
        engine::World::Get().Reset();
        engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
        Config::Reset();
        BaseProfile::ResetFields();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir_ / file, std::ios::binary) << text; }

    // Picks the theme as the colour manager does for the stored level and the hell stage.
    void Choose(int level, int hellStage = 0) {
        engine::Settings::SetInt("currentLevel", level);
        BaseProfile::GameMode = hellStage;
        colors_->ChangeThemes();
    }
    Theme* ThemeAt(int index) const { return index < 0 ? themes_->m_BossTheme.get() : themes_->m_Themes[size_t(index)].get(); }
    int VisibleChildren(const engine::Ref<engine::GameObject>& parent) const {
        int n = 0;
        for (const auto& child : parent->children()) n += child->activeSelf() ? 1 : 0;
        return n;
    }

    fs::path dir_;
    engine::GameObject* scheme_ = nullptr;
    ChangeThemes* themes_ = nullptr;
    colorManager* colors_ = nullptr;
    mc* ball_ = nullptr;
};

constexpr int kBoss = -1;

TEST_F(ThemesTest, LevelsAndHellStagesPickThemeGlassKindAndPalette) {
    struct Case {
        const char* what;
        int level, hellStage;
        int theme;  // index into m_Themes, or kBoss
        int glass, palette;
        int currentColor;  // -1: a hell run leaves it alone
    };
    const Case cases[] = {
        {"level 0 is row 1: theme 1, glass", 0, 0, 1, 1, 0, 0},
        {"level 14 is row 15: theme 15, stone (a multiple of 5)", 14, 0, 15, 2, 4, 0},
        {"level 15 is row 16: the themes start again at 1", 15, 0, 1, 1, 5, 0},
        {"level 29 is row 30: theme 0, stone", 29, 0, 0, 2, 9, 0},
        {"level 299 is row 300: theme 0", 299, 0, 0, 2, 9, 0},
        {"level 300 wraps to row 1", 300, 0, 1, 1, 0, 0},
        {"row 7 is theme 7: an ordinary kind", 6, 0, 7, 0, 6, 0},
        {"row 22 is theme 7 too", 21, 0, 7, 0, 1, 0},
        {"row 11 is theme 11, stone", 10, 0, 11, 2, 0, 0},
        {"the table's colour 3 wins over level 11 mod 10", 11, 0, 12, 2, 3, 3},
        {"a challenge row takes the boss theme; its index still gives the glass kind", 17, 0, kBoss, 1, 9, 9},
        {"the digging levels take their themes in turn: row 25 the desert", 24, 0, 5, 2, 5, 5},
        {"row 50 the volcano", 49, 0, 13, 2, 5, 5},
        {"row 75 the moon", 74, 0, 0, 2, 5, 5},
        {"hell stage 1: theme 12 of its colour, stone, palette 0", 37, 1, 12, 2, 0, -1},
        {"hell stage 2 is a boss stage", 37, 2, kBoss, 2, 0, -1},
        {"hell stage 3: theme 7, ordinary", 37, 3, 7, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ball_->isGlass = 9;
        BaseProfile::currentLevel = -5;
        BaseProfile::currentColor = -1;
        Choose(c.level, c.hellStage);
        EXPECT_EQ(ChangeThemes::m_chooseTheme(), ThemeAt(c.theme));
        EXPECT_EQ(ball_->isGlass, c.glass);
        EXPECT_EQ(colors_->color, c.palette);
        EXPECT_EQ(BaseProfile::currentLevel, c.level) << "the level is read from the store again";
        EXPECT_EQ(BaseProfile::currentColor, c.currentColor);
    }
}

TEST_F(ThemesTest, ThemeIndexAndGlassKindRules) {
    const int levelType[][2] = {{0, 0}, {7, 7}, {15, 15}, {16, 1}, {29, 14}, {30, 0}, {300, 0}, {301, 1}};
    for (const auto& [i, expected] : levelType) EXPECT_EQ(ChangeThemes::getLevelType(i), expected) << i;
    const int kinds[16] = {2, 1, 1, 1, 1, 2, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(ChangeThemes::GlassKind(i), kinds[i]) << i;
}

TEST_F(ThemesTest, AmbientLightComesFromTheThemeOrItsBaseLight) {
    Choose(0);  // theme 1 has a light of its own
    Theme* own = ThemeAt(1);
    ASSERT_NE(own->m_ThemeLight, glm::vec4(0.0f));
    EXPECT_EQ(engine::RenderSettings::ambientLight(), own->m_ThemeLight);

    Choose(5);  // theme 6 leaves its light at zero
    Theme* base = ThemeAt(6);
    ASSERT_EQ(base->m_ThemeLight, glm::vec4(0.0f));
    EXPECT_EQ(engine::RenderSettings::ambientLight(), base->m_baseLight);
}

TEST_F(ThemesTest, OnlyTheNewestBackgroundAndEffectShow) {
    auto backgrounds = themes_->m_BackGroundParent, effects = themes_->m_EffectParent;
    ASSERT_TRUE(themes_->m_BackGroundBase);
    EXPECT_TRUE(themes_->m_BackGroundBase->activeSelf()) << "the default background shows before any theme";
    EXPECT_EQ(ChangeThemes::m_chooseTheme(), nullptr);

    Choose(0);
    EXPECT_FALSE(themes_->m_BackGroundBase->activeSelf());
    EXPECT_EQ(VisibleChildren(backgrounds), 1);
    EXPECT_EQ(VisibleChildren(effects), 1);

    Choose(12);  // theme 13, with an effect: the older copies stay, hidden
    EXPECT_EQ(VisibleChildren(backgrounds), 1);
    EXPECT_EQ(VisibleChildren(effects), 1);
    EXPECT_EQ(backgrounds->childCount(), 3u);
    EXPECT_TRUE(backgrounds->children().back()->activeSelf());
    EXPECT_TRUE(effects->children().back()->activeSelf());

    // Theme 10 has no effect: the snow or embers of the theme before must not stay on.
    ASSERT_FALSE(ThemeAt(10)->m_Effect);
    Choose(9);
    EXPECT_EQ(ChangeThemes::m_chooseTheme(), ThemeAt(10));
    EXPECT_EQ(VisibleChildren(effects), 0);
    EXPECT_EQ(VisibleChildren(backgrounds), 1);
}

TEST_F(ThemesTest, PaletteCopiesAndTheBallsColours) {
    const SchemeMaterials& s = ColorSchemeMaterials();
    Choose(11);  // palette 3 from the table, level 11
    ASSERT_EQ(colors_->color, 3);
    EXPECT_EQ(Col(colors_->platformRef), Col(s.platform[3]));
    EXPECT_EQ(Col(colors_->platformRef, "_SpecColor"), Col(s.platform[3], "_SpecColor"));
    EXPECT_EQ(Col(colors_->badassRef), Col(s.BadassRefList[3]));
    EXPECT_EQ(Col(colors_->baseCylinderRef), Col(s.baseCylinder[3]));
    EXPECT_EQ(Col(s.backgroundRef), Col(s.background[3]));
    EXPECT_EQ(Col(s.mcRef), Col(s.mcC[3]));
    EXPECT_EQ(Col(s.mcRef, "_SpecColor"), Col(s.mcC[3], "_SpecColor"));
    // Derived: the see-through ball takes the glowing colours, the trails the ball's.
    EXPECT_EQ(Col(s.mcRefTransp), Col(s.mcRefSuper));
    EXPECT_EQ(Col(s.mcRefTransp, "_SpecColor"), Col(s.mcRefSuper, "_SpecColor"));
    EXPECT_EQ(Col(s.trailRef), Col(s.mcRef));
    EXPECT_EQ(Col(s.trailGlobal), Col(s.mcRef));

    colors_->HuiseOn();
    EXPECT_TRUE(colors_->isGlowing);
    EXPECT_EQ(Col(s.mcRef), Col(s.mcRefSuper));
    EXPECT_EQ(Col(s.mcRef, "_SpecColor"), Col(s.mcRefSuper, "_SpecColor"));
    EXPECT_EQ(Col(s.trailRef), Col(s.mcRefSuper));

    // Back to normal: the highlight from the palette in use, the ball's colour from the level
    // (11 mod 10 = 1), not from the table's colour 3.
    colors_->HuiseOff();
    EXPECT_FALSE(colors_->isGlowing);
    EXPECT_EQ(Col(s.mcRef), Col(s.mcC[1]));
    EXPECT_EQ(Col(s.mcRef, "_SpecColor"), Col(s.mcC[3], "_SpecColor"));
    EXPECT_EQ(Col(s.trailGlobal), Col(s.mcC[1]));
    EXPECT_EQ(Col(colors_->platformRef), Col(s.platform[3])) << "the platforms keep palette 3";

    // A colour change moves the ball's colour one on and tints the spot with the highlight.
    auto* spot = engine::GameObject::Create("spot")->AddComponent<engine::SpriteRenderer>();
    colors_->spot = spot;
    colors_->ChangeColor();
    EXPECT_EQ(colors_->shift, 1);
    EXPECT_EQ(spot->color, Col(s.mcRef, "_SpecColor"));
    colors_->HuiseOff();
    EXPECT_EQ(Col(s.mcRef), Col(s.mcC[2]));
}

TEST_F(ThemesTest, ShortPalettesAndMissingThemesAreLoggedNotFatal) {
    const glm::vec4 before = Col(colors_->platformRef);
    colors_->platform.resize(2);
    Choose(5);  // palette 5 does not exist in a list of two
    EXPECT_EQ(Col(colors_->platformRef), before);
    bool logged = false;
    for (const std::string& line : Debug::lines()) logged |= line.find("platform has no colour 5") != std::string::npos;
    EXPECT_TRUE(logged);

    // The ball's list too short: the per-frame HuiseOff neither fails nor floods the log.
    colors_->mcC.resize(1);
    const size_t lines = Debug::lines().size();
    for (int i = 0; i < 3; ++i) colors_->HuiseOff();
    EXPECT_EQ(Debug::lines().size(), lines);

    // No theme at all for the index and no boss theme: nothing is chosen.
    themes_->m_Themes.clear();
    themes_->m_BossTheme = nullptr;
    themes_->change(0, 3);
    EXPECT_EQ(ChangeThemes::m_chooseTheme(), nullptr);
    EXPECT_EQ(ball_->isGlass, 1);
}

TEST_F(ThemesTest, EmptyEntryFallsBackToTheBossTheme) {
    Theme* boss = themes_->m_BossTheme.get();
    ASSERT_NE(boss, nullptr);
    themes_->m_Themes[4] = nullptr;
    themes_->change(0, 4);
    EXPECT_EQ(ChangeThemes::m_chooseTheme(), boss);
    EXPECT_EQ(ball_->isGlass, 1);
}

// The themes' own data: the look of each theme fits the way its platforms break, and every palette
// has ten entries whose ball stands out from its platforms.
TEST_F(ThemesTest, ThemeLooksMatchTheirGlassKindAndPalettesAreComplete) {
    for (int i = 0; i < ChangeThemes::kThemeCount; ++i) {
        SCOPED_TRACE("theme " + std::to_string(i));
        Theme* t = ThemeAt(i);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->m_BackGround);
        ASSERT_TRUE(t->x_Panzi);
        switch (ChangeThemes::GlassKind(i)) {
            case 1:  // glass: see-through platforms
                ASSERT_TRUE(t->m_Panzi);
                EXPECT_EQ(t->m_Panzi->blend, engine::Material::Blend::Transparent);
                EXPECT_LT(Col(t->m_Panzi).a, 0.8f);
                break;
            case 2:  // stone: solid platforms
                ASSERT_TRUE(t->m_Panzi);
                EXPECT_EQ(t->m_Panzi->blend, engine::Material::Blend::Opaque);
                EXPECT_TRUE(t->m_ClinderMat);
                break;
            default:  // coloured by the palette: the tower keeps its own materials
                EXPECT_FALSE(t->m_Panzi);
                break;
        }
    }
    EXPECT_FALSE(ThemeAt(kBoss)->m_Panzi) << "the challenge levels' palettes colour the boss theme";

    const SchemeMaterials& s = ColorSchemeMaterials();
    for (const auto* list : {&s.mcC, &s.platform, &s.baseCylinder, &s.BadassRefList, &s.background})
        EXPECT_GE(list->size(), size_t(colorManager::kPaletteSize));
    for (int i = 0; i < colorManager::kPaletteSize; ++i) {
        const glm::vec3 ball(Col(s.mcC[size_t(i)])), platform(Col(s.platform[size_t(i)]));
        EXPECT_GT(glm::length(ball - platform), 0.4f) << "palette " << i;
    }
}

// How bright a material looks in greyscale: the relative luminance of its colour times its texture,
// averaged over the texture (a striped hazard is as bright as its bands together).
double Luminance(glm::vec3 c) {
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double Grey(const engine::Material& m) {
    const glm::vec3 color(m.color());
    const auto texture = m.GetTexture("_Texture");
    if (!texture || texture->width() == 0) return Luminance(color);
    double sum = 0.0;
    for (int y = 0; y < texture->height(); ++y)
        for (int x = 0; x < texture->width(); ++x) sum += Luminance(color * glm::vec3(texture->GetPixel(x, y)) / 255.0f);
    return sum / double(texture->width() * texture->height());
}
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Players who cannot tell the hazard's red from the safe colour still see it: every theme has the
// same hazard, banded rather than flat, at least 3:1 against each of its safe segments in greyscale
// (the palette's, for every palette, where the theme leaves the segments to the palette).
TEST_F(ThemesTest, HazardsLookTheSameEverywhereAndStandOutInGreyscale) {
    const auto hazard = TowerHazardMaterial();
    const auto bands = hazard->GetTexture("_Texture");
    ASSERT_TRUE(bands);
    double darkest = 1.0, lightest = 0.0;
    for (int x = 0; x < bands->width(); ++x) {
        const double g = Luminance(glm::vec3(bands->GetPixel(x, 0)) / 255.0f);
        darkest = std::min(darkest, g);
        lightest = std::max(lightest, g);
    }
    EXPECT_GE(Contrast(darkest, lightest), 3.0) << "the bands themselves are told apart";

    const SchemeMaterials& s = ColorSchemeMaterials();
    for (const auto& entry : s.BadassRefList) EXPECT_EQ(glm::vec3(Col(entry)), kHazardColor) << "palettes keep the hazard's colour";
    const double h = Grey(*hazard);
    for (int i = kBoss; i < ChangeThemes::kThemeCount; ++i) {
        SCOPED_TRACE("theme " + std::to_string(i));
        Theme* t = ThemeAt(i);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->m_DiePanzi, hazard);
        std::vector<std::shared_ptr<engine::Material>> safe;
        if (t->m_Panzi)
            safe.push_back(t->m_Panzi);
        else
            safe.insert(safe.end(), s.platform.begin(), s.platform.end());
        if (t->x_Panzi) safe.push_back(t->x_Panzi);
        for (const auto& m : safe) EXPECT_GE(Contrast(Grey(*m), h), 3.0) << m->name;
    }
}

// The whole game scene: the colour manager picks the theme before the tower starts, so the first
// platform wears the theme's materials, or the palette's colour in a palette-coloured theme.
TEST(ThemesScene, TheGameSceneDressesTheFirstPlatform) {
    struct Case {
        int level;
        bool themed;  // the theme has platform materials of its own
    };
    for (const Case c : {Case{10, true}, Case{5, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        engine::World::Get().Reset();
        engine::RenderSettings::Reset();
        engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
        engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
        Config::Reset();
        BaseProfile::ResetFields();
        mc::go2Next = false;
        engine::Settings::SetInt("currentLevel", c.level);
        RegisterScenes();
        engine::SceneManager::LoadSceneNow("game");
        engine::Time::BeginFrame(1.0f / 60.0f, 1.0f / 60.0f);
        engine::World::Get().Frame();

        Theme* theme = ChangeThemes::m_chooseTheme();
        ASSERT_NE(theme, nullptr);
        auto* colors = engine::FindObjectOfType<colorManager>();
        ASSERT_NE(colors, nullptr);
        ASSERT_TRUE(colors->platformRef) << "the tower hands its safe material over";
        Base* base = Base::Instance();
        ASSERT_NE(base, nullptr);
        int checked = 0;
        for (const auto& child : base->firstPlatform->children()) {
            if (!child->CompareTag("Untagged")) continue;
            auto* renderer = child->GetComponent<engine::MeshRenderer>();
            if (!renderer) continue;
            ++checked;
            if (c.themed) {
                EXPECT_EQ(renderer->material(), theme->m_Panzi);
            } else {
                EXPECT_EQ(renderer->material(), colors->platformRef);
                EXPECT_EQ(renderer->material()->color(), Col(colors->platform[size_t(colors->color)]));
            }
        }
        EXPECT_GT(checked, 0);
    }
    engine::World::Get().Reset();
}

// The background sits in front of the camera and its view units fill the picture from edge to edge;
// a parallax layer rises with the camera's descent, up to its limit.
TEST(ThemesBackdrop, FillsThePictureAndRisesWhileTheCameraFalls) {
    engine::World::Get().Reset();
    engine::Time::Reset();
    engine::Screen::SetSize(540, 960);
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = 50.0f;
    eye->transform().SetEulerAngles({22.0f, 0.0f, 0.0f});
    engine::GameObject* backdrop = engine::GameObject::Create("background");
    backdrop->AddComponent<ThemeBackdrop>();
    engine::GameObject* layer = engine::GameObject::Create("hills", backdrop);
    layer->transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
    auto* parallax = layer->AddComponent<ThemeParallax>();
    parallax->factor = 0.001f;
    parallax->maxShift = 0.05f;
    float now = 0.0f;
    auto frame = [&] {
        now += 1.0f / 60.0f;
        engine::Time::BeginFrame(1.0f / 60.0f, now);
        engine::World::Get().Frame();
    };

    for (float y : {14.0f, -300.0f}) {
        eye->transform().SetPosition({0.0f, y, -50.0f});
        frame();
        const engine::Transform& t = backdrop->transform();
        for (float v : {-1.0f, 1.0f}) {
            glm::vec3 seen = camera->WorldToViewportPoint(t.TransformPoint({0.0f, v, 0.0f}));
            EXPECT_NEAR(seen.y, v > 0 ? 1.0f : 0.0f, 1e-3f);
            EXPECT_NEAR(seen.x, 0.5f, 1e-3f);
            EXPECT_GT(seen.z, camera->nearClipPlane);
            EXPECT_LT(seen.z, camera->farClipPlane);
        }
        glm::vec3 side = camera->WorldToViewportPoint(t.TransformPoint({camera->aspect(), 0.0f, 0.0f}));
        EXPECT_NEAR(side.x, 1.0f, 1e-3f) << "x runs by the aspect";
    }
    // 314 units down from the top: the layer has risen by its whole allowance.
    EXPECT_NEAR(layer->transform().localPosition().y, -0.45f, 1e-5f);
    eye->transform().SetPosition({0.0f, -6.0f, -50.0f});
    frame();
    EXPECT_NEAR(layer->transform().localPosition().y, -0.48f, 1e-5f);
    engine::World::Get().Reset();
}

}  // namespace
