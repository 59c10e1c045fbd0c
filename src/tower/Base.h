// The tower: the component that builds a level's tower from the level tables, turns it with the
// player's drag, dresses the platforms for the theme and the level type and cuts the pole at the
// finish. It also carries the player profile (inherited class-wide fields, see profile/Profile.h).
//
// Sections of Base.cpp: creation and start, game start and level construction, rotation input,
// dressing and stage buffs, skin operations.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "infra/Singletons.h"
#include "platform/core/object.h"
#include "profile/Profile.h"

namespace engine {
class GameObject;
}

namespace game {

class CSV;
enum ThemeType : int;
class Theme;

class Base : public SingletonManager<Base>, public BaseProfile {
    ENGINE_COMPONENT(Base)

    using ObjectRef = engine::Ref<engine::GameObject>;

    // ---- scene data ----------------------------------------------------------------------------
    // Set in the scene: wipe the whole store when the tower is created (a development switch).
    bool reset = false;

    // The six template pools, easiest first, and the single templates.
    std::vector<ObjectRef> begin, easy, mid, hard, harder, hell;
    ObjectRef finish;
    ObjectRef boost, flash, pumpin;
    ObjectRef UnitGeom;  // one pole segment, 15 tall, its origin at its bottom
    // Scene objects.
    ObjectRef mainBranch;           // parent of the pole segments
    ObjectRef firstPlatform;        // the starting platform (also platforms[0])
    ObjectRef m_Beginer_RightLeft;  // the drag tutorial hint

    // Yaw and height of the next platform; they start at their scene values.
    float constructAngle = 0.0f;
    float currentYOffset = -15.0f;

    // Rotation tuning (scene values): degrees per full screen width of drag; the dead zone (a
    // fraction of the screen width while dragging, pixels on release); the largest pointer movement
    // per frame that counts, in pixels.
    float rotateSpeed = 320.0f;
    float minSwipeDistX = 0.003f;
    float maxRotSpeed = 200.0f;

    // Where pickups stand when there is no ball to measure: the middle of the ring.
    static constexpr float kPickupRingFallback = 5.0f;

    // ---- state ---------------------------------------------------------------------------------
    // First platform, the level's platforms top to bottom, the finish last.
    std::vector<ObjectRef> platforms;
    std::array<int, 15> GradeCount{};  // platforms wanted per grade; 1..10 are used
    const CSV* currentdata = nullptr;  // the level table in use

    float currentAngle = 0.0f;       // the tower's yaw, degrees
    float currentAngleSpeed = 0.0f;  // free spin after a fling, degrees per second
    float startPosX = 0.0f;          // pointer x at the previous frame
    std::vector<float> speedHistory;  // the last four per-frame turn samples

    // ---- hooks ---------------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;

    // Loads the profile (the stored fields, then the steps that touch the scene).
    void GetBaseData();

    // ---- game start and level construction -----------------------------------------------------
    void StartGame();
    void CreateLevel();
    // Destroys the level's platforms (index 1 on); the first platform stays.
    void deletePlatforms();
    void Revive(int index);

    // The platform total of the generator for a level: the grade sum of its row (row 300 above
    // level 300) plus the level extras.
    static int PlatformTotal(int level, const CSV& table);
    // One grade's count of a level row, held to 0..kMaxPlatformsPerGrade.
    static int GradeCell(const CSV& table, int row, int k);
    static constexpr int kMaxPlatformsPerGrade = 100;
    // The extras a level adds to grades 4, 5 and 6.
    static std::array<int, 3> LevelExtras(int level);
    // Moves platforms to easier grades after repeated failures (the first fifty levels).
    static void ApplyFailureRelief(std::array<int, 15>& grades, int level, int failCount, int failBlessCount);
    // Pool and vertical spacing of a generator grade (1..10) or a manual bucket (1..6).
    const std::vector<ObjectRef>& PoolOfGrade(int grade) const;
    static float SpacingOfGrade(int grade);
    static glm::ivec2 YawStepOfGrade(int grade);  // [lo, hi) in degrees

    // ---- rotation --------------------------------------------------------------------------------
    // One frame of turning for a frame time of dt seconds (input, spin decay, the tower's yaw).
    void RotationStep(float dt);

    // ---- dressing and stage buffs ----------------------------------------------------------------
    void HidePlatformsObject(int platcount);
    void HidePlatformPer(ThemeType Type, engine::GameObject* child);
    void HidePlatformsObjectOnStart(ThemeType Type);
    void ThemeChangeFirstPlatform();
    void addStageBuff();

    // The stage pickups on each platform of the tower, by index, for placing pumpkins.
    struct StagePickups {
        int boosts = 0, flashes = 0, pumpkins = 0;
    };
    std::vector<StagePickups> PickupsOnTower() const;
    // Whether a pumpkin on platform index survives the Boosts and Flashes of the tower (a Boost run
    // taken to break the boost's platform and runReach below it) and the prizes of the other
    // pumpkins, each taken as a Boost run of prizeReach from its own platform (-1: pumpkins may stand
    // in each other's way). A pumpkin's platform is drawn again (up to kPumpkinRedraws times) until it
    // does.
    static bool PumpkinCanStandOn(const std::vector<StagePickups>& tower, int index, int prizeReach, int runReach);
    // Whether a pile of pile pumpkins on platform index (the pumpkins already there included) and
    // the tower's other pumpkins stay out of each other's prize runs, each pumpkin's prize taken as
    // a Boost run of prizeReach from its platform.
    static bool PrizesSpare(const std::vector<StagePickups>& tower, int index, int pile, int prizeReach, int runReach);
    // The last platform a Boost run taken over platform from breaks: reach below it, five more for
    // each of extraRuns taken with it, and the runs (runReach each) of the boosts its breaks collect.
    static int RunEnd(const std::vector<StagePickups>& tower, int from, int reach, int extraRuns, int runReach);

    // ---- skins -----------------------------------------------------------------------------------
    static bool hasGotSkin(int index);
    static void SetSkinData(int index, bool got);
    void UISetSkin(int id);
    void UITestSkin(int id);

private:
    // The same with the active theme already looked up (a build dresses thousands of children).
    void HidePlatformPer(ThemeType Type, engine::GameObject* child, const Theme* active);
    // Creates a copy of a template under the tower at (0, y, 0) turned by yaw, dressed for the level
    // type and the theme when asked; null for a missing template.
    engine::GameObject* AddPlatform(const ObjectRef& templ, float y, float yaw, bool dressed = false);
    // Whether dressing a platform for the level type and the theme takes this child off.
    bool DressingRemoves(const engine::GameObject& child, const Theme& theme) const;
    // The same for the theme alone, of type Type with active in play (may be null).
    static bool ThemeRemoves(ThemeType Type, const engine::GameObject& child, const Theme* active);
    // Replaces the materials of a platform's children by the active theme's, by tag.
    void TintPlatform(engine::GameObject* platform);
    // A pickup 5 above a platform at angle degrees, on the circle the falling ball sweeps as the
    // tower turns (its distance from the pole).
    engine::GameObject* PlacePickup(const ObjectRef& templ, int platformIndex, float angleDegrees);
    static constexpr int kPumpkinRedraws = 32;
    // Platforms a Boost run takes below the boost's own where the ball falls faster than the run
    // breaks: its five breaks and up to four that the ball passes itself.
    static constexpr int kLongRunReach = 9;
    // Pumpkins of one pile stand this far apart round the pole: the ball, 1.8 wide, touches the
    // boxes (1.6 wide, at 5.5 from the pole) of a pile of three at once from up to 9 degrees off its
    // middle.
    static constexpr float kPumpkinPileDegrees = 8.0f;
    void BuildManualLayout(const std::vector<std::string>& entries);
    void BuildGenerated(int row, int total);
    void BuildPole();
    // Shows the model of skin id; keep = also wear it (currentSkin and "currentSkin").
    void ShowSkinModel(int id, bool keep);

    // The scene values of the build cursor, to start a second build in the same scene afresh.
    float sceneConstructAngle_ = 0.0f;
    float sceneYOffset_ = -15.0f;
};

}  // namespace game
