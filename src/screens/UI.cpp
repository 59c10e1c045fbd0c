#include "screens/UI.h"

#include "platform/core/world.h"
#include "run/mc.h"
#include "tower/Base.h"

namespace game {

void UI::GamePlay() {
    if (MM) MM->SetActive(true);
    CloseSecondBox();
    if (mainScence) mainScence->SetActive(false);
    if (InfoBox) InfoBox->SetActive(true);
    if (MM) MM->SetActive(false);
    if (mc* ball = _mc ? _mc.get() : mc::Instance()) ball->isGameStarted = true;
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
