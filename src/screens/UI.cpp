#include "screens/UI.h"

#include "platform/core/world.h"
#include "run/mc.h"
#include "screens/colorManager.h"
#include "tower/Base.h"

namespace game {

void UI::GamePlay() {
    mc* ball = _mc ? _mc.get() : mc::Instance();
    // A hell run picks its stage's theme and palette now; a normal run did at its start animation.
    if (BaseProfile::GameMode >= 1 && ball && ball->colorSchemen) ball->colorSchemen->ChangeThemes();
    if (MM) MM->SetActive(true);
    CloseSecondBox();
    if (mainScence) mainScence->SetActive(false);
    if (InfoBox) InfoBox->SetActive(true);
    if (MM) MM->SetActive(false);
    if (ball) ball->isGameStarted = true;
    if (Base* tower = Base::Instance()) tower->StartGame();
}

void UI::CloseSecondBoxChild() {
    if (!secondFuncBox) return;
    for (const auto& child : secondFuncBox->children()) child->SetActive(false);
}

void UI::CloseSecondBox() {
    CloseSecondBoxChild();
    if (mc::stat == WAITTING && mainScence) mainScence->SetActive(true);
}

}  // namespace game
