// Dressing the platforms for the level type and theme, the theme's materials, the stage pickups,
// the pole cut at the finish and the skin operations, on the real tower and its templates.
#include "tower_fixture.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "run/mcSkins.h"
#include "screens/ChangeThemes.h"
#include "screens/colorManager.h"
#include "tower/MeshClipFunctions.h"

using namespace game;
using namespace tower_test;

namespace {

// KeptDecorations looks for these tags and no others. A tag added here also has to join the set of
// the "any other type" case, which lists all ten, and it has to occur in the towers that
// OneGradeLevels produces.
const char* const kDecorations[] = {"wall",   "window",      "fence",   "warning labels", "candy",
                                    "miner lamp", "zhizhu", "dragonfruit", "chenshi", "Fail_0"};

// Where a pickup stands round the tower's pole, in degrees.
float AngleRoundPole(const engine::GameObject& holder) {
    const glm::vec3 at = holder.transform().position() - Base::Instance()->transform().position();
    return glm::degrees(std::atan2(at.z, at.x));
}

// The tests write the level table and choose a theme first and build the tower afterwards, because
// the build is what turns both into materials and kept decorations. A test that never calls
// UseTheme runs without any theme.
class Dressing : public TowerTest {
protected:
    // A "colorScheme" whose chosen theme is of the given type, with materials of its own.
    Theme* UseTheme(ThemeType type) {
        // The theme sits on a child object below the scheme. Each material is a separate new
        // object, so a test can tell by pointer alone which theme slot a renderer received.
        engine::GameObject* scheme = engine::GameObject::Create("colorScheme");
        auto* changer = scheme->AddComponent<ChangeThemes>();
        engine::GameObject* holder = engine::GameObject::Create("theme", scheme);
        Theme* theme = holder->AddComponent<Theme>();
        theme->m_ThemeType = type;
        theme->m_Panzi = engine::Material::Create("panzi");
        theme->m_DiePanzi = engine::Material::Create("die");
        theme->x_Panzi = engine::Material::Create("x");
        theme->m_ClinderMat = engine::Material::Create("cylinder");
        // Assigning the instance directly fixes the theme for the test, whatever the choosing code
        // would have picked.
        changer->m_chooseThemeInstance = theme;
        return theme;
    }
    // The decoration tags still active on the level's platforms (first platform and finish aside).
    std::set<std::string> KeptDecorations() const {
        // The set is a union over the whole tower: a tag counts as kept if one active child
        // carries it, and repeats collapse. It doesn't tell which platform the decoration stands
        // on.
        std::set<std::string> kept;
        const auto& platforms = Base::Instance()->platforms;
        // Writing i + 1 < size() rather than i < size() - 1 matters because the size is unsigned.
        // With an empty list the subtraction would wrap round to a huge bound.
        for (size_t i = 1; i + 1 < platforms.size(); ++i)
            for (const auto& child : platforms[i]->children())
                for (const char* tag : kDecorations)
                    if (child->CompareTag(tag) && child->activeSelf()) kept.insert(tag);
        return kept;
    }
    // All 300 rows are alike, so the level index has no influence on type or grades. Two platforms
    // in each of the first six grades give twelve platforms, which brings decorations from several
    // grades of template into one tower.
    void OneGradeLevels(int type) {
        WriteData("GradeSet.csv", LevelTable(300, [type](int) {
                      LevelRow r;
                      r.type = type;
                      r.degrees = {2, 2, 2, 2, 2, 2, 0, 0, 0, 0};
                      return r;
                  }));
    }
};

}  // namespace

// The theme decides within type 0, and in type 1 it can still take away what the type keeps: Cake
// leaves walls and windows, ShuiGuo leaves nothing.
TEST_F(Dressing, LevelTypeAndThemeDecideWhichDecorationsStay) {
    using Set = std::set<std::string>;
    struct Case {
        const char* what;
        int gametype;
        ThemeType theme;
        Set kept;
    };
    const Case cases[] = {
        {"normal level, default theme", 0, Defualt, {}},
        {"normal level, fruit theme", 0, ShuiGuo, {}},
        {"normal level, dragon fruit", 0, ShuiGuo_HuoLongGuo, {"dragonfruit"}},
        {"normal level, space", 0, TaiKong, {"chenshi"}},
        {"normal level, city", 0, ChenShi, {"Fail_0"}},
        {"challenge level keeps walls and windows", 1, Cake, {"wall", "window"}},
        {"challenge level in the fruit theme loses them", 1, ShuiGuo, {}},
        {"type 2 keeps fences, signs and lamps", 2, Boli, {"fence", "warning labels", "miner lamp"}},
        {"any other type keeps everything", 3, Cake, {"wall", "window", "fence", "warning labels", "candy",
                                                      "miner lamp", "zhizhu", "dragonfruit", "chenshi", "Fail_0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty world, so the scheme and tower of the case before can't
        // be found by the next build. Table and theme then have to be in place before StartLevel.
        engine::World::Get().Reset();
        OneGradeLevels(c.gametype);
        UseTheme(c.theme);
        StartLevel(2);
        // This first check runs before a frame has passed, so a removed decoration must already be
        // inactive at this point. The second check shows that the end of the frame takes away
        // nothing more.
        EXPECT_EQ(KeptDecorations(), c.kept);
        Frame();
        EXPECT_EQ(KeptDecorations(), c.kept) << "removed decorations are destroyed at the end of the frame";
    }
}

// This is the control for the other decoration tests. With no theme all ten tags are found, so an
// empty set elsewhere means that decorations were removed and not that the templates lack them.
TEST_F(Dressing, WithoutAThemeNothingIsDressedTintedOrPoled) {
    OneGradeLevels(0);
    Base* base = StartLevel(2);
    EXPECT_EQ(KeptDecorations().size(), std::size(kDecorations));
    EXPECT_EQ(base->mainBranch->childCount(), 0u) << "the pole needs a theme";
    // Index 1 is the first platform the build adds below the starting one, and its first child is
    // an ordinary segment that still has the tower's own safe material.
    const auto& seg = *base->platforms[1]->GetChild(0);
    EXPECT_EQ(seg.GetComponent<engine::MeshRenderer>()->material()->name, "tower/safe");
}

// Here the tag picks the material: "Untagged" segments take m_Panzi and "Fail" segments take
// m_DiePanzi.
TEST_F(Dressing, ThemeMaterialsReplaceSegmentMaterialsByTag) {
    OneGradeLevels(0);
    Theme* theme = UseTheme(Defualt);
    theme->x_Panzi = nullptr;  // a theme without a material keeps the tower's own
    Base* base = StartLevel(2);
    int safe = 0, hazard = 0;
    // Unlike KeptDecorations this loop includes index 0, since the first platform is tinted as
    // well. Only the last entry, the finish, is left out and checked on its own below.
    for (size_t i = 0; i + 1 < base->platforms.size(); ++i)
        for (const auto& child : base->platforms[i]->children()) {
            auto* renderer = child->GetComponent<engine::MeshRenderer>();
            // Children that draw nothing carry no renderer and have no material to compare.
            if (!renderer) continue;
            if (child->CompareTag("Untagged")) {
                EXPECT_EQ(renderer->material(), theme->m_Panzi);
                ++safe;
            } else if (child->CompareTag("Fail")) {
                EXPECT_EQ(renderer->material(), theme->m_DiePanzi);
                // The hazard segment must end up with a single material slot, so no earlier
                // material stays behind the theme's.
                EXPECT_EQ(renderer->materials().size(), 1u);
                ++hazard;
            }
        }
    // Both counters must have moved, or the comparisons in the loop could pass without having seen
    // a segment.
    EXPECT_GT(safe, 0);
    EXPECT_GT(hazard, 0);
    EXPECT_NE(base->platforms.back()->GetChild(0)->GetComponent<engine::MeshRenderer>()->material(), theme->m_Panzi)
        << "the finish keeps its colour";
}

// No game is started here, so the dressing seen is that of the menu and not of a level build.
TEST_F(Dressing, MenuDressingOfTheFirstPlatform) {
    struct Case {
        ThemeType type;
        bool roomDecorationsShown;
    };
    for (const Case& c : {Case{Cake, false}, Case{Defualt, true}, Case{TaiKong, true}}) {
        engine::World::Get().Reset();
        // The theme must exist before the frame below, because Start reads it there.
        UseTheme(c.type);
        Base* base = BuildScene();
        Frame();  // Start dresses the first platform for the menu
        const engine::GameObject* first = base->firstPlatform.get();
        EXPECT_EQ(CountTagged(first, "wall") == 1, c.roomDecorationsShown) << int(c.type);
        EXPECT_EQ(CountTagged(first, "candy"), 0) << "the profile load hides candy and spiders";
        EXPECT_EQ(CountTagged(first, "zhizhu"), 0);
        // Only TaiKong shows its "chenshi" decoration on the first platform, and exactly once;
        // with the other two themes the tag must be missing.
        EXPECT_EQ(CountTagged(first, "chenshi"), c.type == TaiKong ? 1 : 0);
        EXPECT_EQ(CountTagged(first, "Fail_0"), 0);
    }
}

// The cases lie on both sides of each threshold. By index, boosts begin at 4 and flashes at 48,
// while pumpkins come when index + 1 divides by five: 4, 9 and 49 have them, 3, 8 and 48 don't.
TEST_F(Dressing, StagePickupsByLevel) {
    WriteData("GradeSet.csv", LevelTable(300, [](int) {
                  LevelRow r;
                  r.degrees[0] = 20;
                  return r;
              }));
    SetConstant("PumpinBoxCount", 3);
    struct Case {
        int level;
        int boosts, flashes, pumpkins;
    };
    const Case cases[] = {{3, 0, 0, 0}, {4, 1, 0, 3}, {8, 1, 0, 0}, {9, 1, 0, 3}, {48, 1, 1, 0}, {49, 1, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Only the world is cleared. The table and the constant written before the loop serve all
        // six cases.
        engine::World::Get().Reset();
        Base* base = StartLevel(c.level);
        EXPECT_EQ(CountTaggedInTower("boost"), c.boosts);
        EXPECT_EQ(CountTaggedInTower("flash"), c.flashes);
        EXPECT_EQ(CountTaggedInTower("pumpin"), c.pumpkins);
        if (c.level == 4) {
            // The fixed boost of levels 4 to 8: entry L - 3, at 270 degrees, which is right above
            // the ball's own column before the tower has turned.
            ASSERT_EQ(CountTagged(base->platforms[1].get(), "boost"), 1);
            for (const auto& child : base->platforms[1]->children())
                if (child->CompareTag("boost")) {
                    const glm::vec3 p = child->transform().position();
                    EXPECT_NEAR(p.x, ballPosition.x, 1e-3f);
                    EXPECT_NEAR(p.z, ballPosition.z, 1e-3f);
                    EXPECT_NEAR(p.y, base->platforms[1]->transform().position().y + 5.0f, 1e-3f);
                }
        }
    }
}

// Pumpkins placed are the box count less those collected, never below zero: 3 - 2 gives 1, and 5
// collected gives 0. Owning both skin 6 and skin 7 leaves none to place, while owning just one of
// them changes nothing.
TEST_F(Dressing, PumpkinsCountWhatWasCollectedAndOwnedSkins) {
    WriteData("GradeSet.csv", LevelTable(300, [](int) {
                  LevelRow r;
                  r.degrees[0] = 20;
                  return r;
              }));
    SetConstant("PumpinBoxCount", 3);
    struct Case {
        const char* what;
        int collected;
        const char* skins;
        int placed;
    };
    const Case cases[] = {
        {"two collected", 2, "10000000000000000000", 1},
        {"three collected", 3, "10000000000000000000", 0},
        {"more than the box count", 5, "10000000000000000000", 0},
        {"skin 6 owned, 7 not", 0, "10000010000000000000", 3},
        {"skins 6 and 7 owned", 0, "10000011000000000000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World::Get().Reset();
        BaseProfile::strSkin = c.skins;
        // Index 14 is the fifteenth level, one that places pumpkins, so a count of zero comes from
        // the collected number or the skins. The steps of a level start are written out here
        // because the collected count has to be set between BuildScene and StartGame.
        engine::Settings::SetInt("currentLevel", 14);
        BuildScene();
        // The count is read when the level is built; the game start clears nothing of it.
        engine::Settings::SetInt("GotPumpinCount", c.collected);
        Base::Instance()->StartGame();
        EXPECT_EQ(CountTaggedInTower("pumpin"), c.placed);
    }
}

// Index 49 is a level where boost, flash and pumpkins are all due, so the tower's length alone
// makes the difference between the two halves.
TEST_F(Dressing, ShortTowersGetNoStagePickups) {
    WriteData("GradeSet.csv", LevelTable(300, [](int) {
                  LevelRow r;
                  r.degrees[0] = 4;  // first platform + 4 + finish = 6 entries: placed
                  return r;
              }));
    Base* base = StartLevel(49);
    EXPECT_EQ(base->platforms.size(), 6u);
    EXPECT_EQ(CountTaggedInTower("boost") + CountTaggedInTower("flash"), 2) << "indices past the end take the last";

    engine::World::Get().Reset();
    // One platform fewer gives 1 + 3 + 1 = 5 entries, just under the six that are needed, and then
    // no pickup of the three kinds appears.
    WriteData("GradeSet.csv", LevelTable(300, [](int) {
                  LevelRow r;
                  r.degrees[0] = 3;
                  return r;
              }));
    base = StartLevel(49);
    EXPECT_EQ(base->platforms.size(), 5u);
    EXPECT_EQ(CountTaggedInTower("boost") + CountTaggedInTower("flash") + CountTaggedInTower("pumpin"), 0);
}

// The build only marks the last pole segment for cutting. The cut itself happens in the following
// frame, so the segments are checked before Frame and the shortened mesh after it.
TEST_F(Dressing, PoleIsCutAtTheFinishOnTheFrameAfterTheBuild) {
    OneGradeLevels(0);
    Theme* theme = UseTheme(Defualt);
    Base* base = StartLevel(2);
    const float finishY = base->currentYOffset;
    // Segments are 15 high, start at y = 60 and reach from their position upwards. For a finish at
    // -200, n is 14 and there are 19 segments; the last sits at 60 - 15 * 18 = -210 and spans -210
    // to -195, so the finish falls inside it.
    const int n = int(std::ceil(std::fabs(finishY) / 15.0f));
    ASSERT_EQ(int(base->mainBranch->childCount()), n + 5);
    for (size_t i = 0; i < base->mainBranch->childCount(); ++i) {
        const engine::GameObject* seg = base->mainBranch->GetChild(i);
        EXPECT_FLOAT_EQ(seg->transform().position().y, 60.0f - 15.0f * float(i));
        EXPECT_EQ(seg->GetComponent<engine::MeshRenderer>()->material(), theme->m_ClinderMat);
        // Only the segment that holds the finish height carries the clip component.
        EXPECT_EQ(seg->GetComponent<MeshClipFunctions>() != nullptr, int(i) == n + 4);
    }
    engine::GameObject* last = base->mainBranch->GetChild(size_t(n + 4));
    Frame();
    // An empty _CutPlane shows that the request was used up, so the cut isn't waiting to run again
    // in a later frame.
    EXPECT_FALSE(last->GetComponent<MeshClipFunctions>()->_CutPlane.has_value());
    EXPECT_TRUE(last->activeInHierarchy());
    // The vertex list keeps the points below the cut; what is drawn is what the triangles use.
    const engine::Mesh& cut = *last->GetComponent<engine::MeshFilter>()->sharedMesh();
    float lo = 1e9f, hi = -1e9f;
    for (uint32_t i : cut.triangles()) {
        // The triangle index leads to a local vertex, which has to be turned into world space
        // before it can be compared with the finish height.
        const float y = last->transform().TransformPoint(cut.vertices()[i]).y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    EXPECT_NEAR(lo, finishY, 1e-3f) << "the pole ends at the finish";
    // The upper edge is where it was, so the segment was shortened from below only and still meets
    // the one above it.
    EXPECT_NEAR(hi, last->transform().position().y + 15.0f, 1e-3f);
    // Segment 0 stands for the uncut ones. If the cut had altered a mesh they all use, this one
    // would have shrunk too.
    const engine::Bounds whole = base->mainBranch->GetChild(0)->GetComponent<engine::MeshRenderer>()->bounds();
    EXPECT_NEAR(whole.size().y, 15.0f, 1e-3f) << "the other segments keep the whole mesh";
}

TEST_F(Dressing, SkinOwnershipAndTheVisibleModel) {
    // Each character is the flag of one skin, '1' for owned. The short text of five makes index 7
    // lie outside it.
    BaseProfile::strSkin = "10000";
    Base::SetSkinData(3, true);
    EXPECT_EQ(BaseProfile::strSkin, "10010");
    // The change must reach the stored settings as well as the profile in memory.
    EXPECT_EQ(engine::Settings::GetString("strSkin"), "10010");
    Base::SetSkinData(7, true);
    EXPECT_EQ(BaseProfile::strSkin, "10010") << "an index past the text changes nothing";
    EXPECT_TRUE(Base::hasGotSkin(3));
    EXPECT_FALSE(Base::hasGotSkin(1));
    // Indices past the end and below zero count as not owned and mustn't read outside the text.
    EXPECT_FALSE(Base::hasGotSkin(9));
    EXPECT_FALSE(Base::hasGotSkin(-1));

    Base* base = BuildScene();
    engine::GameObject* list = engine::GameObject::Create("SkinsList");
    auto* info = list->AddComponent<SkinsListInfo>();
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* model = engine::GameObject::Create("skin" + std::to_string(i), list);
        model->SetActive(i == 0);
        auto* effects = model->AddComponent<ActiveSkinEffect>();
        // Each model names itself as its _littlePot, so entry 0 of the ball's effect list later
        // tells which model's effects are in use.
        effects->_littlePot = model;
        info->Skins.push_back(model);
    }
    // A trial swaps the visible model, the displayed index and the ball's effects, but leaves both
    // the profile and the stored skin alone.
    base->UITestSkin(2);
    EXPECT_FALSE(info->Skins[0]->activeSelf());
    EXPECT_TRUE(info->Skins[2]->activeSelf());
    EXPECT_EQ(BaseProfile::currentSkin, 0) << "a trial is worn for display only";
    EXPECT_FALSE(engine::Settings::HasKey("currentSkin"));
    ASSERT_NE(engine::Find("NowSkinIndex"), nullptr);
    EXPECT_EQ(engine::Find("NowSkinIndex")->GetComponent<NowSkinIndex>()->NowIndex, 2);
    EXPECT_EQ(ball_->skinEffectList.size(), 9u);
    EXPECT_EQ(ball_->skinEffectList[0].get(), info->Skins[2].get());

    // UISetSkin hides model 2, which was only on trial and never became the current skin, so
    // hiding can't go by currentSkin alone.
    base->UISetSkin(1);
    EXPECT_FALSE(info->Skins[2]->activeSelf());
    EXPECT_TRUE(info->Skins[1]->activeSelf());
    EXPECT_EQ(BaseProfile::currentSkin, 1);
    EXPECT_EQ(engine::Settings::GetInt("currentSkin", -1), 1);

    // With three models the valid indices are 0 to 2. Index 5 must be refused before anything is
    // hidden or stored, or the player would be left without a visible model.
    base->UISetSkin(5);  // no such model
    EXPECT_TRUE(info->Skins[1]->activeSelf());
    EXPECT_EQ(BaseProfile::currentSkin, 1);
}

// The manager must hold the very material objects the tower draws with, not copies, so that a
// colour change through its references shows on the platforms and the pole. No theme is set, as
// theme materials would take their place.
TEST_F(Dressing, ColourManagerRecoloursTheTowersOwnMaterials) {
    engine::GameObject* scheme = engine::GameObject::Create("colorScheme");
    auto* colors = scheme->AddComponent<colorManager>();
    Base* base = BuildScene();
    // Wiring comes after BuildScene because the references are taken from the tower, which has to
    // exist first.
    WireTower();
    ASSERT_TRUE(colors->platformRef);
    const auto& segment = *base->firstPlatform->GetChild(0);
    EXPECT_EQ(segment.GetComponent<engine::MeshRenderer>()->material(), colors->platformRef);
    EXPECT_EQ(colors->badassRef, TowerHazardMaterial());
    EXPECT_EQ(colors->baseCylinderRef, TowerPoleMaterial());
}

TEST_F(Dressing, EveryShippedLevelsPickupsStandOnTheCircleTheBallSweeps) {
    // The ball falls straight down at its distance from the pole; as the tower turns, a pickup on
    // that circle passes under it. The shipped tables, every level of the 300.
    const float reach = glm::length(glm::vec2(ballPosition.x, ballPosition.z));
    int placed = 0;
    for (int level = 0; level < 300; ++level) {
        engine::World::Get().Reset();
        Base* base = StartLevel(level);
        std::vector<int> boosts, flashes, pumpkins;
        for (size_t i = 1; i < base->platforms.size(); ++i)
            for (const auto& holder : base->platforms[i]->children()) {
                if (!holder->CompareTag("boost") && !holder->CompareTag("flash") && !holder->CompareTag("pumpin")) continue;
                ++placed;
                (holder->CompareTag("boost") ? boosts : holder->CompareTag("flash") ? flashes : pumpkins).push_back(int(i));
                const glm::vec3 p = holder->transform().position();
                const float platformY = base->platforms[i]->transform().position().y;
                EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), reach, 0.05f)
                    << holder->tag << " of level " << level + 1 << " on platform " << i;
                EXPECT_NEAR(p.y, platformY + 5.0f, 1e-3f) << holder->tag << " of level " << level + 1;
            }
        // No pumpkin on a platform that a Boost run (its own platform and five below, when a smash
        // collects the boost) or a Flash breaks before the ball reaches it.
        for (int p : pumpkins) {
            for (int b : boosts)
                EXPECT_FALSE(p >= b && p <= b + 5) << "level " << level + 1 << ": pumpkin " << p << ", boost " << b;
            for (int f : flashes) EXPECT_NE(p, f) << "level " << level + 1;
            // Nor on one that another pumpkin's prize (a Boost run from its platform, or a Flash)
            // breaks; pumpkins that share a platform stand in one pile.
            for (int q : pumpkins)
                EXPECT_FALSE(q > p && q <= p + 5) << "level " << level + 1 << ": pumpkins " << p << " and " << q;
        }
        for (size_t i = 1; i < base->platforms.size(); ++i) {
            std::vector<float> angles;
            for (const auto& holder : base->platforms[i]->children())
                if (holder->CompareTag("pumpin")) angles.push_back(AngleRoundPole(*holder));
            for (float a : angles)
                for (float b : angles)
                    EXPECT_LE(std::fabs(std::remainder(a - b, 360.0f)), 16.5f) << "level " << level + 1 << ", platform " << i;
        }
    }
    EXPECT_GT(placed, 1000) << "boosts from level 5, flashes from 49, pumpkins on every fifth";
}

TEST_F(Dressing, PumpkinsKeepOffWhatBoostRunsAndFlashesBreak) {
    // Towers of 20 platforms described by what stands where; a prize reach of -1 lets pumpkins stand
    // in each other's way, and a run reach of 20 takes every platform below a boost.
    using Tower = std::vector<Base::StagePickups>;
    auto tower = [](std::initializer_list<std::pair<int, Base::StagePickups>> at) {
        Tower t(20);
        for (const auto& [i, p] : at) t[size_t(i)] = p;
        return t;
    };
    struct Case {
        const char* what;
        Tower tower;
        int index, prizeReach, runReach;
        bool stands;
    };
    const Case cases[] = {
        {"below one boost's run", tower({{6, {1, 0, 0}}}), 12, 5, 5, true},
        {"inside it", tower({{6, {1, 0, 0}}}), 11, 5, 5, false},
        {"two boosts on one platform make two runs at once", tower({{6, {2, 0, 0}}}), 12, 5, 5, false},
        {"past both runs", tower({{6, {2, 0, 0}}}), 17, 5, 5, true},
        {"a boost the run collects goes on breaking", tower({{6, {1, 0, 0}}, {10, {1, 0, 0}}}), 15, 5, 5, false},
        {"a flash the run collects breaks one more", tower({{6, {1, 0, 0}}, {8, {0, 1, 0}}}), 12, 5, 5, false},
        {"a flash drops its own platform", tower({{3, {0, 1, 0}}}), 3, -1, 5, false},
        // A pumpkin's prize may be a Boost run from its own platform.
        {"below another pumpkin's prize run", tower({{3, {0, 0, 1}}}), 9, 5, 5, true},
        {"inside it", tower({{3, {0, 0, 1}}}), 8, 5, 5, false},
        {"its own prize run would break the one below", tower({{12, {0, 0, 1}}}), 7, 5, 5, false},
        {"a prize run takes a boost beside it along", tower({{3, {1, 0, 1}}}), 13, 5, 5, false},
        {"past both", tower({{3, {1, 0, 1}}}), 14, 5, 5, true},
        {"on another pumpkin's platform", tower({{3, {0, 0, 1}}}), 3, 5, 5, false},
        {"sharing a platform, at the loosest", tower({{3, {0, 0, 1}}}), 3, -1, 5, true},
        // A chain out of a run goes by the next platform once: the ball takes only the pumpkin it
        // falls through there.
        {"alone after a run", tower({{6, {1, 0, 0}}}), 12, -1, 5, true},
        {"a second one after a run", tower({{6, {1, 0, 0}}, {12, {0, 0, 1}}}), 12, -1, 5, false},
        {"above every boost", tower({{6, {1, 0, 0}}}), 5, -1, 20, true},
        {"below the top boost", tower({{6, {1, 0, 0}}}), 19, -1, 20, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Base::PumpkinCanStandOn(c.tower, c.index, c.prizeReach, c.runReach), c.stands) << c.what;

    // A pile taken in one touch may win a Boost from each of its pumpkins: a pile of two on platform 3
    // breaks down to 13.
    EXPECT_FALSE(Base::PrizesSpare(tower({{3, {0, 0, 1}}, {13, {0, 0, 1}}}), 3, 2, 5, 5));
    EXPECT_TRUE(Base::PrizesSpare(tower({{3, {0, 0, 1}}, {14, {0, 0, 1}}}), 3, 2, 5, 5));
    EXPECT_FALSE(Base::PrizesSpare(tower({{3, {0, 0, 2}}, {9, {0, 0, 1}}}), 9, 1, 5, 5)) << "the pile above reaches it";
    // A boost collected while a run still breaks adds its five breaks to the run's.
    EXPECT_EQ(Base::RunEnd(tower({{6, {1, 0, 0}}, {8, {1, 0, 0}}}), 6, 5, 0, 5), 16);
}

TEST_F(Dressing, AShortTowerThatBoostRunsCoverGetsNoPumpkins) {
    // Fifteen entries, boosts from the level table on every platform the draw can reach from 2 on,
    // and the rest level's three pumpkins: no platform is clear of the runs and none lies above the
    // top boost in the pumpkins' range. Beside a boost a pumpkin is lost either way (taken after the
    // boost, its platform breaks; taken first, a Flash prize drops the boost), so none is placed.
    WriteData("GradeSet.csv", LevelTable(300, [](int) {
                  LevelRow r;
                  r.degrees[0] = 13;
                  r.boost = "0#0#40";
                  return r;
              }));
    SetConstant("PumpinBoxCount", 3);
    Base* base = StartLevel(9);
    ASSERT_EQ(base->platforms.size(), 15u);
    EXPECT_GT(CountTaggedInTower("boost"), 0);
    EXPECT_EQ(CountTaggedInTower("pumpin"), 0);
}
