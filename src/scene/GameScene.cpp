#include "scene/GameScene.h"

#include "platform/core/world.h"
#include "scene/ScreensScene.h"
#include "scene/ThemesScene.h"
#include "scene/TowerScene.h"

namespace game {

void BuildGameScene() {
    BuildThemes();
    BuildTower();
    BuildScreens();

    WireThemes();
    WireTower();
    WireScreens();
}

}  // namespace game
