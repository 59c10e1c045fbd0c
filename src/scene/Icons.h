// The game's sprites by name: the icons of art/IconArt with their nine-slice borders, each painted
// the first time it is drawn. Made once, shared by every widget that shows them.
#pragma once

#include <memory>
#include <string>

#include "platform/render/sprite.h"

namespace game {

// The icon "coin", "button_green", "skin_3", ...; null (and one log line) when there is no such icon.
std::shared_ptr<engine::Sprite> Icon(const std::string& name);
// Paints, on all cores at once, the icons not yet painted that the interface shows now: the first
// frame of a scene then finds them ready instead of painting them one by one.
void PaintShownIcons();

}  // namespace game
