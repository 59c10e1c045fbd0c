// The ball controller's run: creation and start, the death sequence, the revive, the restart with its
// reload routine, the game variants, the network query and the game-service sign-in.
#include <algorithm>

#include "ads/UnAdsManager.h"
#include "config/Config.h"
#include "infra/Debug.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"
#include "platform/services/network.h"
#include "platform/storage/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "profile/Profile.h"
#include "run/MainCamera.h"
#include "run/mc.h"
#include "screens/Leaderboard.h"
#include "screens/UI.h"
#include "tower/Base.h"

namespace game {

namespace Settings = engine::Settings;

namespace {

// An unset reference is skipped, so a scene that lacks one of the objects still runs the whole
// death sequence.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

void mc::setPrefs(const std::string& name, int value) { BaseProfile::setPrefs(name, value); }

void mc::ResetRunState() {
    score = 0;
    stat = statbak = WAITTING;
    startTime = {};
    _durTime = 0.0;
    NextProcess = go2Next = false;
}

// ---- creation and start ---------------------------------------------------------------------------

void mc::Awake() {
    gameId = RELAX_GAME_NORMAL;
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (wBatEffect) wBatEffect->Stop(true);
}

// UpdateObjects shows the first currentObjectLevel decorations, so that number has to be read from
// the settings before the call; with no stored value it is 0 and none are switched on.
void mc::Start() {
    BaseProfile::LoadSkinFields();
    currentObjectLevel = Settings::GetInt("currentObjectLevel", 0);
    UpdateObjects();
    currentPlatform = nullptr;

    SetText(best, LanguageLocalizationManager::Text("BEST_SCORE") + " " + std::to_string(Settings::GetInt64("bestScore", 0)));
    // currentLevel counts from zero and the labels from one: a stored 4 shows as 5 here and as 6
    // for the level after it.
    SetText(levelFrom, std::to_string(Base::currentLevel + 1));
    SetText(levelTo, std::to_string(Base::currentLevel + 2));
    SocialAuthenticate();
}

// ---- death ----------------------------------------------------------------------------------------

void mc::Fail() {
    if (UnAdsManager* ads = UnAdsManager::instance.get()) {
        engine::Ref<engine::Button> button = restartADBTN;
        ads->loadRewardedAds([button] {
            if (button) button->interactable = true;
        });
        ads->firstTime = false;
    }

    ToDracula();
    const bool normal = Base::GameMode == 0;
    if (normal) Settings::SetInt("FailCount", Settings::GetInt("FailCount", 0) + 1);

    stat = DEAD;
    UI* ui = UI::Instance();
    if (ui) {
        Show(ui->InfoBox, false);
        Show(ui->HelInfoBox, false);
        Show(ui->stageText, false);
    }

    scoreInRow = 0;
    isActive = false;
    SetKinematic(true);

    Show(restartBTN, false);
    restartBTNTime = 1.0f;
    PlaySound(death);

    if (Settings::HasKey("sessionsCount")) sessionsCount = Settings::GetInt64("sessionsCount", 0);
    Show(bestUI, false);
    const int64_t best = Settings::GetInt64("bestScore", 0);

    // The best beside the score is the one this run had to beat: a new record says so above them,
    // with its score, and is the best shown from the next death on.
    if (normal) {
        if (best < score) {
            if (newRecord) newRecord->gameObject()->SetActive(true);
            Settings::SetInt64("bestScore", score);
            SetText(newRecord, LanguageLocalizationManager::Text("NEW_RECORD") + "\n" + std::to_string(score));
        }
        SetText(nowScore, std::to_string(score));
        SetText(bestScore, std::to_string(best));
        LocalScores::Record(score, Base::currentLevel + 1, sessionsCount);
        if (ui) ui->ShowRevive(float(HellPercent()));
    } else {
        const int percent = HellPercent();
        int stored = Base::getHellData(Base::GameMode);
        if (stored < percent) {
            if (newRecord) newRecord->gameObject()->SetActive(true);
            Base::setHellData(Base::GameMode, percent);
            SetText(newRecord, LanguageLocalizationManager::Text("NEW_RECORD") + "\n" + std::to_string(percent));
            stored = percent;
        }
        SetText(nowScore, std::to_string(percent) + "%");
        SetText(bestScore, std::to_string(stored) + "%");
        if (restartADBTN) restartADBTN->gameObject()->SetActive(false);
    }

    // A hell stage has no revive: neither for revive coins nor for a video.
    Show(reviveBTN, normal);
    if (ui && ui->btnRevive) ui->btnRevive->gameObject()->SetActive(normal);
    if (animator) animator->Play("die");
    if (ui && (stat == DEAD || stat == PLAYING)) Show(ui->gameScence, true);
    StopCoroutine(deathMoment);
    deathMoment = StartCoroutine(DeathMoment());

    _durTime += double(engine::Clock::Now() - startTime);
}

// The death is felt before it is explained: the ball squashes on the hazard, shatters into pieces
// of its own colour while the picture shakes, and only then does the death screen come up.
engine::Routine mc::DeathMoment() {
    const glm::vec3 from = transform().localScale();
    // Half the height and 1.45 times the width both ways keep the volume about the same, 1.45 *
    // 1.45 * 0.5 being roughly 1.05, so the ball looks squeezed and not shrunk.
    const glm::vec3 flat = from * glm::vec3(1.45f, 0.5f, 1.45f);
    // The shake ends 0.05 seconds before the moment does, so the picture is at rest when the menu
    // appears.
    if (MainCamera* camera = MainCamera::Instance()) camera->shake(4.0f, kDeathMomentSeconds - 0.05f);
    for (float t = 0.0f; t < kSquashSeconds; t += engine::Time::deltaTime()) {
        const float k = t / kSquashSeconds;
        // The easing starts fast and settles: halfway through the time, k = 0.5 gives 0.5 * 1.5 =
        // 0.75 of the squash.
        transform().SetLocalScale(glm::mix(from, flat, k * (2.0f - k)));
        co_await engine::NextFrame();
    }
    // The loop leaves once t reaches the limit and has no step at k = 1, so the full squash is set
    // here.
    transform().SetLocalScale(flat);
    if (engine::GameObject* model = gameObject()->FindChild("SkinsList")) model->SetActive(false);
    if (engine::ParticleSystem* pieces = psShatter.get()) {
        if (mcMat) {
            const glm::vec4 c = mcMat->color();
            // The pieces range from 0.7 to 1.2 times the ball's colour, cut off at 1: a channel of
            // 0.9 gives 0.63 to 1.0. Without a material they keep the colours the system already
            // has.
            pieces->startColorMin = glm::vec4(glm::vec3(c) * 0.7f, 1.0f);
            pieces->startColorMax = glm::vec4(glm::min(glm::vec3(c) * 1.2f, glm::vec3(1.0f)), 1.0f);
        }
        pieces->Play();
    }
    co_await engine::WaitForSeconds(kDeathMomentSeconds - kSquashSeconds);
    Show(restartMenu, true);
}

// ---- revive ---------------------------------------------------------------------------------------

void mc::Revive() {
    // Takes back in place what Fail and DeathMoment did, without loading the scene again, so score
    // and progress on the level are kept.
    if (Base::GameMode != 0) return;

    Settings::SetInt("ReviveCount", Settings::GetInt("ReviveCount", 0) + 1);
    UI* ui = UI::Instance();
    if (ui) Show(ui->InfoBox, true);
    ShowSlot(kReviveEffect, true);
    // The death moment may have been cut off at any stage of the squash, so the scale is set
    // outright and not worked back from its present value.
    transform().SetLocalScale(glm::vec3(1.816f));
    // Left running, the routine would hide the model again and open the restart menu over the
    // revived run.
    StopCoroutine(deathMoment);
    if (engine::GameObject* model = gameObject()->FindChild("SkinsList")) model->SetActive(true);
    isActive = true;
    SetKinematic(false);
    // The ball falls again from where it is lifted to, not with the hop the death contact asked for.
    if (rb) rb->velocity = glm::vec3(0.0f);
    Show(restartMenu, false);

    // Goes back one platform, but not above the first: 7 becomes 6 and 0 stays 0. Base gets the
    // lowered number.
    currentPlayformId = std::max(0, currentPlayformId - 1);
    transform().SetPosition(transform().position() + glm::vec3(0.0f, 20.0f, 0.0f));
    if (Base* base = Base::Instance()) base->Revive(currentPlayformId);
    if (animator) animator->Play("stand");
    // The camera rises by the same 20 units as the ball, so the distance between them is unchanged
    // and the view does not have to catch up.
    if (MainCamera* camera = MainCamera::Instance()) {
        engine::Transform& t = camera->transform();
        t.SetPosition(t.position() + glm::vec3(0.0f, 20.0f, 0.0f));
    }

    startTime = engine::Clock::Now();
    stat = PLAYING;
}

// ---- restart --------------------------------------------------------------------------------------

void mc::Restart(bool chargeStamina, bool adOccasion) {
    Debug::Log("OOOOOOOOOOOT " + engine::SceneManager::ActiveSceneName());
    const engine::DateTime now = engine::Clock::Now();
    const long long e = now - startTime;
    startTime = now;
    const long long d = static_cast<long long>(_durTime);

    // Clears the counters of a single run. FailCount is left out, because the stars count deaths
    // across restarts.
    if (Base::GameMode == 0) {
        for (const char* key : {"ReviveCount", "BoostCount", "FlashCount", "ReviveUseCount", "ADReviveUseCount"})
            Settings::SetInt(key, 0);
        // With 3 left and a cost of 5, max(0, -2) stores 0. At 0 nothing is charged, and the
        // restart goes ahead all the same.
        if (chargeStamina && Base::currentSpirit >= 1) {
            // A charge larger than what is left empties the stamina; it never goes below zero, in
            // memory or in the store.
            const int charged = std::max(0, Base::currentSpirit - Config::Instance().value(Config::EnterUseSpirit));
            setPrefs("spirit", charged);
        }
    } else {
        // GameMode is static and outlives the reload, so it has to return to 0 here or the
        // reloaded scene would still be in the hell stage.
        stat = DEAD;
        Base::GameMode = 0;
    }

    // The level is compared counting from one: with ProtectLevel at 3, levels 1 to 3 do not open
    // the box.
    if (adOccasion && e + d >= 4 && Base::currentLevel + 1 > Config::Instance().value(Config::ProtectLevel)) {
        if (UI* ui = UI::Instance()) ui->OpenNOADBox(0, nullptr);
    }
    StartCoroutine(AddMoneyRestartRoutine());
}

// Counts the session up, clears score and playing time, and reloads the active scene after a short
// wait. The start control plays its clip only while stat is WAITTING, which is why that is set
// first.
engine::Routine mc::AddMoneyRestartRoutine() {
    stat = WAITTING;
    const int64_t n = Settings::HasKey("sessionsCount") ? Settings::GetInt64("sessionsCount", 0) : sessionsCount;
    sessionsCount = n + 1;
    Settings::SetInt64("sessionsCount", n + 1);
    score = 0;
    _durTime = 0.0;
    co_await engine::WaitForSeconds(0.2f);
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
    co_await engine::NextFrame();
}

// ---- variants -------------------------------------------------------------------------------------

namespace {
// The wipe has to come before the variant's name is written, or it would erase the name too.
// Progress, currency and scores kept in the settings go with it. k must be a valid index into
// versionNames.
void StartVariant(int k) {
    Settings::DeleteAll();
    Settings::SetString("VornixSetting_Cohort", mc::versionNames[size_t(k)]);
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
}
}  // namespace

void mc::StartBase() { StartVariant(RELAX_GAME_NORMAL); }
void mc::StartWorld() { StartVariant(RELAX_GAME_WORLD); }
void mc::StartShort() { StartVariant(RELAX_GAME_SHORT); }
void mc::StartAnimations() { StartVariant(RELAX_GAME_ANIM); }

// ---- device and game services ---------------------------------------------------------------------

int mc::getNetState() {
    // Whatever is neither carrier data nor a local network falls to 255, so callers cannot tell
    // the remaining states apart.
    switch (engine::Network::Reachability()) {
        case engine::Network::Reach::CarrierData: return 4;
        case engine::Network::Reach::LocalArea: return 1;
        default: return 255;
    }
}

// There is no platform game service on our targets, so the local user is never signed in and every
// request is answered at once with a failure.
void mc::SocialAuthenticate() { AuthCallback(false); }

// Only logs, so a failed sign-in changes nothing in the game.
void mc::AuthCallback(bool success) { Debug::Log(std::string("Authentication finished: ") + (success ? "True" : "False")); }

void mc::PostCallback(bool success) { Debug::Log(std::string("Post finished: ") + (success ? "True" : "False")); }

}  // namespace game
