#include "tower/Base.h"

#include "config/Config.h"
#include "platform/core/time.h"
#include "platform/storage/settings.h"

namespace game {

void Base::Awake() {
    engine::Time::SetTargetFrameRate(60);
    if (reset) {
        engine::Settings::DeleteAll();
        ResetFields();
        reset = false;
    }
    GetBaseData();
}

void Base::GetBaseData() {
    LoadStoredFields();
    if (onCurrencyDisplay) onCurrencyDisplay();

    // The type and colour scheme of the level about to be played.
    const CSV& levels = Config::Instance().basedata();
    const int row = currentLevel % 300 + 1;
    gametype = levels.getInt(row, "type");
    currentColor = levels.getInt(row, "color");

    LoadTrialFields();
}

}  // namespace game
