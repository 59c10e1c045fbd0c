// Login days: on the first start of each calendar day the login-day counter advances, the day's
// death and revive counters start again at zero and the daily bonus is given (10 stamina, and 3
// revive coins on the very first day, which is what lets a fresh profile start its first level).
#pragma once

#include "platform/core/component.h"

namespace game {

class M_7dayShowCheck : public engine::Component {
    ENGINE_COMPONENT(M_7dayShowCheck)
    static constexpr int kDailySpirit = 10;
    static constexpr int kFirstDayReviveMoney = 3;

    void Start() override;
    // The check itself; true when a new login day was counted.
    static bool CountLoginDay();
};

}  // namespace game
