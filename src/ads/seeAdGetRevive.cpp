/*
 * Hands the button's click to the UI as a numbered request.
 */
#include "ads/seeAdGetRevive.h"

#include "screens/UI.h"

namespace game {

void seeAdGetRevive::onClick(bool bRegisterTime) {
    // With no UI instance, the click does nothing.
    if (UI* ui = UI::Instance()) ui->OpenNOADBox(bRegisterTime ? 4 : 3, nullptr);
}

}  // namespace game
