/*
 * Forwards preference writes to BaseProfile and shows the front scene effect matching the game
 * type.
 */
#include "run/mc.h"

#include "platform/core/game_object.h"
#include "profile/Profile.h"

namespace game {

void mc::setPrefs(const std::string& name, int value) { BaseProfile::setPrefs(name, value); }

void mc::playFrontScenceEffect() {
    for (auto& effect : frontScenceEffect)
        if (effect) effect->SetActive(false);
    const int k = BaseProfile::gametype;
    // An index out of range leaves every effect hidden.
    if (k >= 0 && size_t(k) < frontScenceEffect.size() && frontScenceEffect[size_t(k)])
        frontScenceEffect[size_t(k)]->SetActive(true);
}

}  // namespace game
