/*
 * Start asks once whether the trial is due; Update then waits frame by frame for an idle menu and
 * opens the box, which Take or TurnDown answers and closes.
 */
#include "screens/SkinChanceOffer.h"

#include "platform/anim/animation.h"
#include "platform/core/world.h"
#include "run/SkinTrial.h"
#include "run/mc.h"
#include "run/startGameWithAnimation.h"
#include "screens/UI.h"

namespace game {

namespace {

// The run is on its way: the camera's opening move has begun.
bool Starting() {
    engine::GameObject* start = engine::Find("mainstart");
    auto* s = start ? start->GetComponent<startGameWithAnimation>() : nullptr;
    engine::Animation* clip = s ? s->anim.get() : nullptr;
    // A missing object, component or clip counts as not starting, so it cannot hold the offer
    // back.
    return clip && clip->IsPlaying(startGameWithAnimation::kClip);
}

}  // namespace

void SkinChanceOffer::Start() {
    due_ = SkinTrial::Due();
}

void SkinChanceOffer::Update() {
    if (!due_ || mc::stat != WAITTING || mc::go2Next) return;
    UI* ui = UI::Instance();
    if (!ui || ui->BoxOpen() || Starting()) return;
    for (const char* prompt : {"7day", "AnChanceToGetRevive"})
        if (engine::GameObject* g = gameObject()->FindChild(prompt); g && g->activeSelf()) return;
    // Cleared only here: a blocked frame tries again on the next, and a closed box does not
    // reopen.
    due_ = false;
    ui->showSkinChance();
}

void SkinChanceOffer::Take() {
    SkinTrial::Begin();
    if (UI* ui = UI::Instance()) ui->closeSkinChance();
}

void SkinChanceOffer::TurnDown() {
    // The answer reaches SkinTrial even when there is no UI to close.
    SkinTrial::Decline();
    if (UI* ui = UI::Instance()) ui->closeSkinChance();
}

}  // namespace game
