#include "scene/GameScene.h"

#include "platform/core/world.h"
#include "scene/TowerScene.h"

namespace game {

void BuildGameScene() {
    BuildTower();

    WireTower();
}

}  // namespace game
