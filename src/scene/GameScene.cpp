/*
 * Runs in two passes: no Wire call starts before the last Build call has returned, so wiring can
 * look up any subsystem's objects.
 */
#include "scene/GameScene.h"

#include "platform/core/world.h"
#include "scene/BallScene.h"
#include "scene/MetaScene.h"
#include "scene/ScreensScene.h"
#include "scene/ShopScene.h"
#include "scene/ThemesScene.h"
#include "scene/TowerScene.h"

namespace game {

void BuildGameScene() {
    BuildThemes();
    BuildTower();
    BuildBall();
    BuildScreens();
    BuildShop();
    BuildMeta();

    WireThemes();
    WireTower();
    WireBall();
    WireScreens();
    WireShop();
    WireMeta();
}

}  // namespace game
