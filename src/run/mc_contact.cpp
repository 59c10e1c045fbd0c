// The ball controller's contact rules: landings, smashes, hazards and the finish; the landing decal;
// item triggers (coins, crowns, diamonds, Boost, Flash, pumpkins).
#include "infra/InternalUtil.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"
#include "run/mc.h"
#include "tower/Base.h"

namespace game {

void mc::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other) return;
    // A segment that turned into the ball's lower half lets it drop past below: no landing, no hazard.
    if (!collision.contacts.empty() && collision.GetContact(0).normal.y < -0.5f) return;
    const int u = LevelUnit();

    dropTime = 0.0f;
    ToDracula();

    // The revive shield breaks whatever platform the ball is over; the pass test then scores it.
    if (SlotShown(kReviveEffect) && !other->CompareTag("Finish")) {
        if (engine::GameObject* layer = PlatformAt(currentPlayformId)) StartCoroutine(destroyLayerRoutine(layer, true));
    }

    auto smashSounds = [this] {
        if (isGlass >= 1) {
            OnPlaySkinEffect(kBoomEffect, false);
            mcshark(3.0f, 0.26f);
        }
        if (isGlass == 1) PlaySound(gbreak);
        if (isGlass == 2) PlaySound(sbreak);
    };

    if (other->CompareTag("Fail") && !SlotShown(kReviveEffect)) {
        if (scoreInRow > 3 * u) {
            // A long fall smashes even a hazard; the break awards one unit.
            currentPlatform = other;
            scoreInRow = u;
            ForceDestroy(other->parent(), true);
            smashSounds();
            OnPlaySkinEffect(kLargePot, false);
        } else {
            OnPlaySkinEffect(kLargePot, false);
            playScenceEndEffect();
            if (Base::gametype == 2)
                Win();
            else
                Fail();
        }
    }

    if (other->CompareTag("Untagged")) diaoluoCount = 0;

    if (other->CompareTag("Finish")) {
        Win();
        scoreInRow = 0;
    } else if (other != currentPlatform.get()) {
        currentPlatform = other;
        if (scoreInRow > 3 * u) {
            smashSounds();
            ForceDestroy(other->parent(), true);  // awards the whole chain
            scoreInRow = u;
            OnPlaySkinEffect(kLargePot, false);
        } else {
            scoreInRow = u;
            PlaceDecal();
            PlaySound(splash);
            setUpvelocity = true;
            OnPlaySkinEffect(SlotShown(kLittleChongCi) ? kLargePot : kLittlePot, false);
        }
    } else {
        OnPlaySkinEffect(SlotShown(kLittleChongCi) ? kLargePot : kLittlePot, false);
        scoreInRow = u;
        PlaceDecal();
        setUpvelocity = true;
        if (scoreNow != 0) {
            PlaySound(splash);
        } else {
            // A ball that no longer bounces dies on its second touch of the same segment.
            playScenceEndEffect();
            if (Base::gametype == 2)
                Win();
            else
                Fail();
        }
    }

    if (psSplash) psSplash->Play();
    FlashDone();
    if (Base::vibrateOn == 1) {
        if (InternalUtil* util = InternalUtil::Instance()) util->vibrate_start(20, 0, -1);
    }
    ShowSlot(kReviveEffect, false);
    if (engine::Random::Range(0, 100) <= 19) playRandomScenceEffect();
}

void mc::onM_CollideDefualt(const engine::Collision&) { diaoluoCount = 0; }

// The splat rides on its segment, so it falls away with the pieces when the platform breaks. Our
// segments stand with y up, so the random turn is about the segment's up axis, which keeps the
// splat flat on the surface.
void mc::PlaceDecal() {
    engine::GameObject* segment = currentPlatform.get();
    if (!segment || kGloalColor >= int(skinEffectList.size())) return;
    engine::GameObject* templ = skinEffectList[kGloalColor].get();
    if (!templ) return;
    const glm::vec3 ball = transform().position();
    engine::GameObject* decal = engine::Instantiate(*templ, segment);
    engine::Transform& t = decal->transform();
    t.SetPosition(glm::vec3(ball.x, segment->transform().position().y + 1.5f, ball.z));
    t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(1.001f));
    t.SetLocalEulerAngles(glm::vec3(0.0f, float(engine::Random::Range(-180, 180)), 0.0f));
    decal->SetActive(true);
}

void mc::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* trigger = other.gameObject();
    if (!trigger) return;
    engine::GameObject* holder = trigger->parent();
    // The holder goes before the prize is given: a Boost breaks the platform under the ball at once,
    // and a break collects the boosts still standing on it, which would give this one twice.
    const bool collected = trigger->CompareTag("Boost") || trigger->CompareTag("Flash") || trigger->CompareTag("crown") ||
                           trigger->CompareTag("diamond") || trigger->CompareTag("coin");
    if (collected && holder) holder->SetActive(false);
    if (trigger->CompareTag("Boost")) {
        Boost();
    } else if (trigger->CompareTag("Flash")) {
        Flash();
    } else if (trigger->CompareTag("crown")) {
        Base::AddPrefs("crown", 1);
        PlaySound(crown);
        OnPlayScenceEffect(kScenceCrown, false);
    } else if (trigger->CompareTag("diamond")) {
        Base::AddPrefs("diamond", 1);
        PlaySound(diamond);
        OnPlayScenceEffect(kScenceDiamond, false);
    } else if (trigger->CompareTag("coin")) {
        Base::AddPrefs("coin", 1);
        PlaySound(gold);
        OnPlayScenceEffect(kScenceCoin, false);
    } else if (trigger->CompareTag("pumpin")) {
        PlaySound(diamond);
        if (holder) holder->SetActive(false);
        pumpin();
    }
}

}  // namespace game
