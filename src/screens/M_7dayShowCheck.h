// Login days: on the first start of each calendar day the login-day counter advances, the day's
// death and revive counters start again at zero and the daily bonus of "login_rewards.csv" is given
// (10 stamina, and 3 revive coins on the very first day, which is what lets a fresh profile start its
// first level).
#pragma once

#include "config/CSV.h"
#include "platform/core/component.h"

namespace game {

class M_7dayShowCheck : public engine::Component {
    ENGINE_COMPONENT(M_7dayShowCheck)
    // What a login day gives: the table's row for that day, else its row for every day ("day" 0);
    // without either, what the shipped table gives.
    struct Bonus {
        int spirit = 10;
        int revive = 0;
    };
    static Bonus BonusOf(const CSV& table, int day);

    void Start() override;
    // The check itself; true when a new login day was counted.
    static bool CountLoginDay();
};

}  // namespace game
