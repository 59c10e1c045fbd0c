#include "scene/GameScene.h"

#include "platform/core/world.h"
#include "tower/Base.h"

namespace game {

void BuildGameScene() {
    engine::GameObject* tower = engine::GameObject::Create("Base");
    tower->AddComponent<Base>();
}

}  // namespace game
