#include "run/mc.h"

#include "profile/Profile.h"

namespace game {

void mc::setPrefs(const std::string& name, int value) { BaseProfile::setPrefs(name, value); }

}  // namespace game
