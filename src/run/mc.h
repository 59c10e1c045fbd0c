// The ball and run controller: the ball's per-frame rules and contact rules, scoring, the win and
// death sequences, revive and restart, power-ups and skin effects. The run score and run state are
// class-wide, so they survive the scene reloads between levels and after a restart.
//
// The component sits on the ball object (tagged "mc"). Its work is split by concern:
//   mc_motion.cpp    per-frame step, velocity requests, forced break, break routine
//   mc_contact.cpp   solid contacts, landing decals, item triggers
//   mc_progress.cpp  win, level-complete routine, skin unlocks, depth, decoration shop
//   mc_run.cpp       creation and start, death, revive, restart, variants, sign-in
//   mc_powerups.cpp  Boost, Flash, pumpkins, skin materials, flying icons, bat form, effects
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "infra/Singletons.h"
#include "platform/core/clock.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace engine {
class Animator;
class AudioSource;
class Button;
class Collider;
class GameObject;
class Image;
class Material;
class ParticleSystem;
class Rigidbody;
class Text;
struct Collision;
struct PhysicMaterial;
}  // namespace engine

namespace game {

class FinishStars;
class NewAddCoreText;
class NewAddNanGuaReward;
class colorManager;

enum userstat { WAITTING = 0, PLAYING = 1, EVENT = 2, ADING = 3, DEAD = 4 };

enum RelaxGameType {
    RELAX_GAME_NORMAL = 0,
    RELAX_GAME_WORLD = 1,
    RELAX_GAME_SHORT = 2,
    RELAX_GAME_ANIM = 3,
    RELAX_GAME_SHORT_BIG = 4,
    RELAX_GAME_COLOR = 5,
    RELAX_GAME_POWERUP = 6,
    RELAX_GAME_TYPE_MAX = 7,
};

class mc : public SingletonManager<mc> {
    ENGINE_COMPONENT(mc)

    using ObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::Text>;
    using SoundRef = engine::Ref<engine::AudioSource>;
    using ParticlesRef = engine::Ref<engine::ParticleSystem>;

    // Slots of skinEffectList, in the order ActiveSkinEffect installs them.
    enum SkinSlot {
        kLittlePot = 0,      // landing of an ordinary bounce
        kLargePot = 1,       // strong bounce, smash, death
        kLittleChongCi = 2,  // trail while the chain is above 2u
        kBigChongCi = 3,     // trail while the chain is above 3u, and during a Boost
        kGloalColor = 4,     // landing decal template
        kEndEffect = 5,
        kReviveEffect = 6,   // revive shield
        kFinishEffect = 7,   // win
        kBoomEffect = 8,     // smash of a breakable theme's platform
        kSkinSlotCount = 9,
    };
    // Ids of wScenceEffect.
    enum ScenceEffect { kScenceBoost = 1, kScenceFlash = 2, kScenceCoin = 3, kScenceDiamond = 4, kScenceCrown = 5 };

    // ---- run state (a fresh mc per scene load) -------------------------------------------------
    int currentPlayformId = 0;     // next platform the ball has to get below
    ObjectRef currentPlatform;     // segment last landed on, cleared at every pass
    int64_t scoreInRow = 1;            // points the next pass awards
    float dropTime = 0.0f;         // seconds since the last solid contact
    float flashTime = 0.0f;        // slow fall left of a Flash
    bool isInBoost = false;
    int boostRuns = 0;  // Boost runs still breaking (a run's breaks may collect another boost)
    bool setUpvelocity = false;    // bounce at the end of this frame
    bool setStartUp = false;       // start hop at the end of this frame
    int diaoluoCount = 0;          // platforms passed since the last ordinary segment
    int scoreNow = 3;              // 0: the ball does not bounce
    bool isActive = true;          // the ball is alive (the tower turns only then)
    bool isBat = false;
    bool isGameStarted = false;
    bool winTaken = false;         // a run is won once, however many finish segments it touches
    int64_t sessionsCount = 0;
    float restartBTNTime = 1.0f;
    float last = 0.0f;             // tower angle at the last skin effect
    RelaxGameType gameId = RELAX_GAME_NORMAL;
    std::vector<ObjectRef> skinEffectList;

    // ---- tuning (scene values) -----------------------------------------------------------------
    float startDrag = 2.3f;  // drag at the top of the tower
    float finalDrag = 2.1f;  // drag at the bottom
    int isGlass = 0;         // 0 ordinary platforms, 1 and 2 the two breakable kinds (set by the themes)
    static constexpr float kBounceSpeed = 60.0f;
    static constexpr float kStartSpeed = 10.0f;
    static constexpr float kFlashDrag = 6.2f;
    static constexpr float kFlashSeconds = 3.6f;

    // ---- scene references ----------------------------------------------------------------------
    engine::Ref<engine::Rigidbody> rb;  // the ball's body (on this object unless set)
    ParticlesRef psSplash, extraSplash, psGlow;
    ParticlesRef psShatter;  // the pieces the ball breaks into when it dies
    std::vector<ParticlesRef> confetti;  // bursts over the finish when a level is won
    ObjectRef psPickup;  // template of the pass burst
    ObjectRef psFlash;
    ObjectRef wEffS, wEffM, wPlatforms;
    SoundRef pass, splash, gbreak, sbreak, gold, diamond, crown, openg, death, fireworks;
    ObjectRef bestUI;
    engine::Ref<engine::Animator> animator;  // the worn skin's animator
    engine::Ref<NewAddCoreText> m_newAddCoreText;
    engine::Ref<NewAddNanGuaReward> m_newAddNanGuaReward;
    ObjectRef m_PicMoveTemplate;
    std::shared_ptr<engine::PhysicMaterial> mat;
    std::shared_ptr<engine::Material> mcMat;
    engine::Ref<colorManager> colorSchemen;
    TextRef scoreNowText, scoreText;
    engine::Ref<engine::Image> progression;  // the level progress bar (filled by UI)
    ParticlesRef wBatEffect, wFireworks;
    std::vector<ObjectRef> wScenceEffect;
    std::vector<ObjectRef> endScenceEffect, frontScenceEffect, backScenceEffect, randomScenceEffect;

    // Level-complete screen.
    ObjectRef finishMenu;
    engine::Ref<FinishStars> finishStars;
    TextRef finishLevelText;
    ObjectRef finishSpirit;
    TextRef finishSpiritText, finishTimeText, finishSkinText;
    engine::Ref<engine::Image> finishSkinIcon;
    ObjectRef finishSkinBar;
    engine::Ref<engine::Image> finishSkinBarProcess;

    // Death screen.
    ObjectRef restartMenu, restartBTN;
    engine::Ref<engine::Button> restartADBTN;
    ObjectRef reviveBTN;
    TextRef newRecord, best, bestScore, nowScore, levelFrom, levelTo;

    // Decoration shop.
    std::vector<ObjectRef> objects;
    std::vector<int> currencyList;
    int currentObjectLevel = 0;
    int64_t currency = 0;

    // ---- class-wide run state (survives scene reloads) -----------------------------------------
    // 64 bits: points grow with the level number, and a long run passes an int's limit.
    static inline int64_t score = 0;
    static inline userstat stat = WAITTING;
    static inline userstat statbak = WAITTING;
    static inline engine::DateTime startTime{};
    static inline double _durTime = 0.0;
    static inline bool NextProcess = false;
    static inline bool go2Next = false;
    static inline const std::array<const char*, 7> versionNames = {
        "Base", "WorldBuilder", "ShorterLevels", "Animations", "ShorterLevelsBigger", "ColorChange", "Powerup"};
    // Back to the state a new process starts with: a game opened again in the same process (tests)
    // must not begin in the middle of the last one's run.
    static void ResetRunState();

    // ---- hooks ---------------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    // ---- motion and contacts -------------------------------------------------------------------
    void ForceDestroy(engine::GameObject* platform, bool isBounce);
    void destroyCurrent();
    engine::Routine destroyLayerRoutine(ObjectRef layer, bool force);
    void onM_CollideDefualt(const engine::Collision& collision);
    // Drops a landing decal onto currentPlatform below the ball.
    void PlaceDecal();

    // ---- scoring and progression ---------------------------------------------------------------
    void Win();
    // The ball's hop on the finish under the confetti, before the level-complete screen.
    engine::Routine WinHop();
    static constexpr float kWinMomentSeconds = 0.7f;
    engine::Routine NextLevel();
    void Next();
    void NextStage();
    int checkSkin();
    void addDepth();
    void LevelUp();
    void UpdateObjects();
    void AddMoney(int money);

    // ---- run start, death, revive, restart -----------------------------------------------------
    void Fail();
    // The moment between the fatal touch and the death screen.
    engine::Routine DeathMoment();
    engine::RoutineId deathMoment{};
    static constexpr float kSquashSeconds = 0.12f;
    static constexpr float kDeathMomentSeconds = 0.4f;
    void Revive();
    // chargeStamina false: the restart is paid otherwise (a video, or the point it waited for).
    void Restart(bool chargeStamina = true, bool adOccasion = true);
    engine::Routine AddMoneyRestartRoutine();
    void StartBase();
    void StartWorld();
    void StartShort();
    void StartAnimations();
    int getNetState();
    void SocialAuthenticate();
    void AuthCallback(bool success);
    void PostCallback(bool success);
    void ReportScore(int /*current*/, int /*best*/) {}  // no leaderboard on our targets

    // ---- power-ups and effects -----------------------------------------------------------------
    void Boost();
    engine::Routine boostRoutine();
    void Flash();
    void FlashDone();
    void pumpin();
    void getSkinMarerial(int id);
    void picMove(const std::string& strName);
    void ToBatMan();
    void ToDracula();
    void checkGotSkin() {}
    void OnPlaySkinEffect(int id, bool followBall);
    void OnPlayScenceEffect(int id, bool followBall);
    void playScenceEndEffect();
    void playFrontScenceEffect();
    void playBackScenceEffect();
    void playRandomScenceEffect();
    void mcshark(float level, float time);

    // The single writer of currencies and flags (see BaseProfile::setPrefs).
    static void setPrefs(const std::string& name, int value);

    // ---- helpers shared by the parts -----------------------------------------------------------
    int LevelUnit() const;  // u = currentLevel + 1
    int PlatformCount() const;
    engine::GameObject* PlatformAt(int index) const;
    // The drag along the tower without the air-time term.
    float TowerDrag() const;
    bool SlotShown(int slot) const;
    void ShowSlot(int slot, bool shown);
    // The hell stage's progress in percent: 0 for a tower of one platform, clamped to 1..100.
    int HellPercent() const;
    static void PlaySound(const SoundRef& sound);
    // The pumpkin row a draw of r picks: the first row whose running sum of rates reaches r.
    static int PumpkinRowFor(int r);
    void SetKinematic(bool kinematic);
    void PassPitch();
};

}  // namespace game
