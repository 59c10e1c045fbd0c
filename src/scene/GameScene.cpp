#include "scene/GameScene.h"

#include "platform/core/world.h"
#include "scene/ThemesScene.h"
#include "scene/TowerScene.h"

namespace game {

void BuildGameScene() {
    BuildThemes();
    BuildTower();

    WireThemes();
    WireTower();
}

}  // namespace game
