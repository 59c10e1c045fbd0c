// The game's sprites by name: the PNG icons under data/icons (drawn by tools/icongen), with the
// nine-slice borders listed in data/icons/icons.csv. Loaded once, shared by every widget that shows them.
#pragma once

#include <memory>
#include <string>

#include "platform/render/sprite.h"

namespace game {

// The icon "coin", "button_green", "skin_3", ...; null (and one log line) when there is no such file.
std::shared_ptr<engine::Sprite> Icon(const std::string& name);
// Forgets the loaded icons (tests that change the data folder).
void ClearIcons();

}  // namespace game
