// The ball controller's per-frame step (drag, the pass below the next platform, chain trails), the
// velocity requests applied after all per-frame work, the forced break and the break routine that
// scatters a platform's pieces.
#include <algorithm>
#include <chrono>

#include "infra/Debug.h"
#include "infra/LanguageLocalizationManager.h"
#include "infra/PerformanceRecoder.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/ui/text.h"
#include "run/NewAddCoreText.h"
#include "run/mc.h"
#include "screens/ChangeThemes.h"
#include "screens/UI.h"
#include "screens/colorManager.h"
#include "tower/Base.h"

namespace game {

namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// A copy of the pass burst under wEffS, turned to face up.
engine::GameObject* SpawnPickup(const engine::Ref<engine::GameObject>& templ, const engine::Ref<engine::GameObject>& parent,
                                const glm::vec3& position) {
    if (!templ) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*templ, parent.get());
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(engine::EulerDegrees({-90.0f, 0.0f, 0.0f}));
    copy->SetActive(true);
    return copy;
}

void ShowObject(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// ---- helpers --------------------------------------------------------------------------------------

int mc::LevelUnit() const { return Base::currentLevel + 1; }

int mc::PlatformCount() const {
    Base* base = Base::Instance();
    return base ? int(base->platforms.size()) : 0;
}

engine::GameObject* mc::PlatformAt(int index) const {
    Base* base = Base::Instance();
    if (!base || index < 0 || index >= int(base->platforms.size())) return nullptr;
    return base->platforms[size_t(index)].get();
}

float mc::TowerDrag() const {
    const int last = PlatformCount() - 1;
    const float t = last > 0 ? float(currentPlayformId) / float(last) : 0.0f;
    return Lerp(startDrag, finalDrag, t);
}

bool mc::SlotShown(int slot) const {
    if (slot < 0 || slot >= int(skinEffectList.size())) return false;
    const engine::GameObject* object = skinEffectList[size_t(slot)].get();
    return object && object->activeInHierarchy();
}

void mc::ShowSlot(int slot, bool shown) {
    if (slot < 0 || slot >= int(skinEffectList.size())) return;
    if (engine::GameObject* object = skinEffectList[size_t(slot)].get()) {
        if (object->activeSelf() != shown) object->SetActive(shown);
    }
}

int mc::HellPercent() const {
    const int last = PlatformCount() - 1;
    if (last == 0) return 0;
    int percent = currentPlayformId * 100 / last;
    if (percent < 0) percent = 1;
    if (percent >= 100) percent = 100;
    return percent;
}

void mc::PlaySound(const SoundRef& sound) {
    if (sound) sound->Play();
}

void mc::PassPitch() {
    if (!pass) return;
    pass->set_pitch(1.0f + 0.2f * float(scoreInRow) / float(LevelUnit()));
    pass->Play();
}

void mc::SetKinematic(bool kinematic) {
    if (rb) rb->isKinematic = kinematic;
}

// ---- per-frame step -------------------------------------------------------------------------------

void mc::Update() {
    const auto stopwatch = std::chrono::steady_clock::now();
    PerformanceRecoder::SetStart("mc");

    const float dt = engine::Time::deltaTime();
    dropTime += dt;
    if (scoreNowText) scoreNowText->text = std::to_string(scoreNow);
    if (scoreText) scoreText->text = std::to_string(score);

    const int count = PlatformCount();
    if (Base::GameMode != 0) {
        if (UI* ui = UI::Instance()) {
            if (ui->HELLCURRENTTEXT) ui->HELLCURRENTTEXT->text = std::to_string(currentPlayformId);
            if (ui->HELLREMAINTEXT) ui->HELLREMAINTEXT->text =
                    LanguageLocalizationManager::Text("HELL_REMAIN", std::to_string(count - 1 - currentPlayformId));
        }
        if (currentPlayformId >= 1 && count >= 2) {
            const int percent = HellPercent();
            if (percent > Base::getHellData(Base::GameMode)) Base::setHellData(Base::GameMode, percent);
        }
    }

    // The longer the ball is in the air the less it is held back, so long falls speed up.
    if (rb) {
        if (flashTime <= 0.0f) {
            rb->drag = TowerDrag() - Lerp(0.1f, 1.68f, dropTime / 1.98f);
        } else {
            flashTime -= dt;
            if (flashTime <= 0.0f) {
                flashTime = 0.0f;
                rb->drag = TowerDrag();
            }
        }
    }

    // At most one platform is passed per frame.
    engine::GameObject* platform = PlatformAt(currentPlayformId);
    if (platform && transform().position().y < platform->transform().position().y) {
        const int u = LevelUnit();
        PassPitch();
        // Whether the ball bounced on this platform is decided before the break routine takes the
        // segments off it.
        engine::GameObject* landed = currentPlatform.get();
        const bool bouncedHere = landed && landed->parent() == platform;
        const glm::vec3 burstAt = bouncedHere ? landed->transform().position() : platform->transform().position();
        StartCoroutine(destroyLayerRoutine(platform, false));
        if (UI* ui = UI::Instance()) ui->Play();
        ShowObject(bestUI, false);
        SpawnPickup(psPickup, wEffS, burstAt);
        ++currentPlayformId;
        if (bouncedHere) {
            if (currentPlayformId >= count) Debug::LogError("mc: passed the last platform after bouncing on it");
            scoreInRow = u;
            score += scoreInRow;
            if (m_newAddCoreText) m_newAddCoreText->AddText(scoreInRow);
        } else {
            if (currentPlayformId >= count) Debug::LogError("mc: fell past the last platform without touching it");
            score += scoreInRow;
            if (m_newAddCoreText) m_newAddCoreText->AddText(scoreInRow);
            scoreInRow += u;
        }
        ++diaoluoCount;
        if (diaoluoCount >= 1 && animator) {
            const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
            if (!state.IsName("die") && !state.IsName("dash")) animator->Play("dash");
        }
        currentPlatform = nullptr;
    }

    // Chain trails: the big one from the fourth platform of a fall on (and through a Boost), the
    // small one from the third; neither while the shield or a Flash is on.
    const int u = LevelUnit();
    const bool shield = SlotShown(kReviveEffect);
    if (isInBoost || (!shield && flashTime <= 0.0f && scoreInRow > 3 * u)) {
        ShowSlot(kBigChongCi, true);
    } else {
        if (colorSchemen) colorSchemen->HuiseOff();
        if (psGlow) psGlow->gameObject()->SetActive(false);
        ShowSlot(kBigChongCi, false);
    }
    const bool big = SlotShown(kBigChongCi);
    ShowSlot(kLittleChongCi, !shield && flashTime <= 0.0f && !big && scoreInRow > 2 * u);

    if (mat) mat->bounciness = scoreNow != 0 ? 0.9f : 0.0f;

    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - stopwatch);
    PerformanceRecoder::SetEnd("mc", elapsed.count());
}

// The requests override whatever the contact of this frame made of the ball's velocity.
void mc::LateUpdate() {
    if (setUpvelocity) {
        if (rb) rb->velocity = glm::vec3(0.0f, kBounceSpeed, 0.0f);
        setUpvelocity = false;
    }
    if (setStartUp) {
        if (rb) rb->velocity = glm::vec3(0.0f, kStartSpeed, 0.0f);
        setStartUp = false;
    }
}

// ---- forced break ---------------------------------------------------------------------------------

void mc::ForceDestroy(engine::GameObject* /*platform: always the one at currentPlayformId*/, bool isBounce) {
    ++Base::forceCount;
    if (extraSplash) extraSplash->Play();
    score += scoreInRow;
    if (m_newAddCoreText) m_newAddCoreText->AddText(scoreInRow);

    engine::GameObject* layer = PlatformAt(currentPlayformId);
    // The index moves past the platform before its break starts: the break collects the platform's
    // items, and a Boost among them breaks the platforms below from the next one on, rather than
    // this one a second time (which left the next one standing in the ball's way, skipped).
    ++currentPlayformId;
    const int count = PlatformCount();
    if (currentPlayformId >= count) currentPlayformId = std::max(0, count - 1);

    if (layer) {
        if (engine::GameObject* burst = SpawnPickup(psPickup, wEffS, layer->transform().position())) {
            if (auto* ps = burst->GetComponent<engine::ParticleSystem>()) ps->Play();
        }
        // A smashed platform turns to the ball's colour unless the theme has its own plate material;
        // the level type with its own ball rules keeps the segments' materials.
        if (Base::gametype != 2) {
            const Theme* theme = ChangeThemes::m_chooseTheme();
            if ((!theme || !theme->m_Panzi) && mcMat) {
                for (size_t i = 0; i < layer->childCount(); ++i) {
                    engine::GameObject* child = layer->GetChild(i);
                    if (child->CompareTag("Boost") || child->CompareTag("Flash") || child->CompareTag("pumpin")) continue;
                    if (auto* renderer = child->GetComponent<engine::MeshRenderer>()) renderer->SetMaterial(mcMat);
                }
            }
        }
        StartCoroutine(destroyLayerRoutine(layer, true));
    }

    if (isBounce) {
        PlaySound(splash);
        setUpvelocity = true;
    } else {
        PassPitch();
    }
}

void mc::destroyCurrent() {
    if (engine::GameObject* layer = PlatformAt(currentPlayformId)) StartCoroutine(destroyLayerRoutine(layer, false));
}

// ---- break routine --------------------------------------------------------------------------------

engine::Routine mc::destroyLayerRoutine(ObjectRef layer, bool force) {
    if (!layer || layer->CompareTag("Finish")) co_return;
    if (Base::gametype == 2) addDepth();

    if (auto* anim = layer->GetComponent<engine::Animator>()) anim->set_enabled(false);
    std::vector<ObjectRef> pieces;
    pieces.reserve(layer->childCount());
    for (size_t i = 0; i < layer->childCount(); ++i) pieces.emplace_back(layer->GetChild(i));
    for (const ObjectRef& piece : pieces) {
        if (auto* shape = piece->GetComponent<engine::MeshCollider>()) shape->set_enabled(false);
    }
    for (const ObjectRef& piece : pieces) piece->SetParent(wPlatforms.get(), true);
    const float ballX = transform().position().x;

    // Items on a force-broken platform are collected (pumpkins are not).
    if (force) {
        static constexpr const char* kItems[] = {"coin", "crown", "diamond", "boost", "flash"};
        for (const ObjectRef& piece : pieces) {
            if (!piece || !piece->activeSelf()) continue;
            if (std::none_of(std::begin(kItems), std::end(kItems), [&](const char* t) { return piece->CompareTag(t); }))
                continue;
            std::vector<engine::BoxCollider*> triggers;
            for (size_t i = 0; i < piece->childCount(); ++i) {
                auto* box = piece->GetChild(i)->GetComponent<engine::BoxCollider>();
                if (box && box->isTrigger) triggers.push_back(box);
            }
            for (engine::BoxCollider* box : triggers) OnTriggerEnter(*box);
            if (piece) piece->SetActive(false);
        }
    }

    // The pieces fly outwards along their own forward direction, fall and tumble for a second.
    float time = 0.0f;
    float fallSpeed = 0.0f;
    while (time < 1.0f) {
        const float dt = engine::Time::deltaTime();
        time += dt;
        fallSpeed += dt * engine::Physics::gravity.y;
        for (const ObjectRef& ref : pieces) {
            engine::GameObject* piece = ref.get();
            if (!piece || !piece->GetComponent<engine::MeshFilter>()) continue;
            engine::Transform& t = piece->transform();
            const glm::vec3 forward = t.forward();
            t.Translate(glm::vec3(forward.x * dt * 100.0f, fallSpeed * dt, forward.z * dt * 100.0f), true);
            const auto* renderer = piece->GetComponent<engine::MeshRenderer>();
            const float centreX = renderer ? renderer->bounds().center.x : t.position().x;
            const float s = centreX < ballX ? -1.0f : 1.0f;
            t.Rotate(glm::vec3(45.0f * dt, s * 90.0f * dt, 20.0f * dt));
        }
        co_await engine::NextFrame();
    }

    for (const ObjectRef& piece : pieces) ShowObject(piece, false);
    for (const ObjectRef* container : {&wPlatforms, &wEffM, &wEffS}) {
        if (engine::GameObject* parent = container->get()) {
            for (size_t i = 0; i < parent->childCount(); ++i) engine::Destroy(parent->GetChild(i), 2.0f);
        }
    }
    ShowObject(layer, false);
}

}  // namespace game
