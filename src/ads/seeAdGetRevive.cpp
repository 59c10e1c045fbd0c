/*
 * Turns a click into an ad box request; the time is stored before the UI is looked up, so it is
 * kept even without a UI.
 */
#include "ads/seeAdGetRevive.h"

#include "platform/core/clock.h"
#include "platform/storage/settings.h"
#include "screens/RevivePrompts.h"
#include "screens/UI.h"

namespace game {

void seeAdGetRevive::onClick(bool bRegisterTime) {
    if (bRegisterTime)
        engine::Settings::SetString(M_ChanceToGetReviveShowCheck::strLoginSeeAdGetReward,
                                    engine::Clock::Now().ToGeneralText());
    if (UI* ui = UI::Instance()) ui->OpenNOADBox(bRegisterTime ? 4 : 3, nullptr);
}

}  // namespace game
