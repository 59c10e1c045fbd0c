/*
 * Takes the player from the menu into a run. StartAnimation checks stamina and tickets, stores the
 * mode and theme, and starts the camera clip; Update then watches that clip and, at its end, hands
 * the camera to the ball, switches this object off and calls GamePlay. The two halves share
 * nothing but the clip's state, so a run begins only if the clip really plays.
 */
#include "run/startGameWithAnimation.h"

#include <algorithm>

#include "config/Config.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/anim/animation.h"
#include "platform/core/game_object.h"
#include "platform/storage/settings.h"
#include "platform/ui/text.h"
#include "run/MainCamera.h"
#include "run/mc.h"
#include "screens/UI.h"
#include "screens/colorManager.h"
#include "shop/ShopPanels.h"
#include "tower/Base.h"

namespace game {

void startGameWithAnimation::Start() {
    if (!_cameraScript) _cameraScript = MainCamera::Instance();
}

void startGameWithAnimation::Update() {
    engine::Animation* player = anim.get();
    const engine::AnimationState* state = player ? player->GetState(kClip) : nullptr;
    if (!state) return;
    const float t = state->normalizedTime();
    // A time of 0 means either not yet started or rewound after the end; this flag tells the two
    // apart.
    if (t != 0.0f) isPlay = true;
    // The clip has reached its end, or it has finished and rewound.
    if (t >= 1.0f || (isPlay && t == 0.0f)) {
        if (MainCamera* cam = _cameraScript.get()) cam->isFolloving = true;
        // Switching the object off ends the polling, so GamePlay is not called again next frame.
        gameObject()->SetActive(false);
        if (UI* ui = UI::Instance()) ui->GamePlay();
    }
}

void startGameWithAnimation::StartAnimation(int GameMode) {
    UI* ui = UI::Instance();
    // Without stamina nothing starts: no ticket is spent and no hell stage is left behind.
    if (Base::currentSpirit <= 0 && mc::stat == WAITTING) {
        if (ui && ui->hellModeBox && ui->hellModeBox->activeSelf()) ui->hellModeBox->SetActive(false);
        if (ui)
            ui->MessageBox(LanguageLocalizationManager::Text("NOSPIRIT"), "", [] {
                if (UI* u = UI::Instance())
                    if (ShopShowControll* shop = u->shopShowControll.get()) shop->ShowShop(1);
            });
        return;
    }
    if (GameMode >= 1) {
        if (Base::currentTickets <= 0) {
            if (ui) ui->MessageBox(LanguageLocalizationManager::Text("NOTICKET"), "", UI_Callback::Click());
            return;
        }
        // The ticket is taken through setPrefs after the check above, so the count cannot drop
        // below zero here.
        mc::setPrefs("currentTickets", Base::currentTickets - 1);
        const CSV& hell = Config::Instance().helldata();
        // Limits the stage to the last row index: with a count of 6, a request for stage 9 becomes
        // 5.
        GameMode = std::min(GameMode, hell.getCount() - 1);
        if (ui && ui->stageText) {
            // The table names its stages by localization key.
            const std::string key(hell.getString(GameMode, "name"));
            // The play action shows it once the camera has come down.
            if (auto* t = ui->stageText->GetComponent<engine::Text>()) t->text = LanguageLocalizationManager::Text(key);
        }
        Base::crazyStat = 1;
        engine::Settings::SetInt("crazyStat", 1);
    }
    Base::GameMode = GameMode;
    if (mc* ball = mc::Instance())
        if (colorManager* colours = ball->colorSchemen.get()) colours->ChangeThemes();
    if (ui && ui->hellModeBox && ui->hellModeBox->activeSelf()) ui->hellModeBox->SetActive(false);

    // Mode and theme are already set at this point; outside the waiting state the clip is left
    // alone.
    if (mc::stat != WAITTING) return;
    if (engine::Animation* player = anim.get()) {
        // Stopping first makes the clip begin again from its start.
        player->Stop(kClip);
        player->Play(kClip, engine::PlayMode::StopAll);
    }
}

}  // namespace game
