// Floating reward indicators: a rising "+points" text for every scored pass or break and an icon for
// every pumpkin reward, each a copy of a template that plays its clip and removes itself when the
// clip ends. At most three of each kind are alive: a fourth evicts the oldest. The spawner stacks its
// live copies so that none covers another: each rises with its age and is pushed above the newer one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class Animation;
class GameObject;
struct Sprite;
}  // namespace engine

namespace game {

// The score texts' spawner.
class NewAddCoreText : public engine::Component {
    ENGINE_COMPONENT(NewAddCoreText)
    static constexpr size_t kMaxAlive = 3;
    engine::Ref<engine::GameObject> _template;  // a text with a clip and a HideOnAnimationEnd
    std::vector<engine::Ref<engine::GameObject>> _ListAddScore;  // live copies, oldest first
    float rise = 190.0f;  // how far a copy rises by itself over its clip, canvas units

    void AddText(int64_t nScore);
    void LateUpdate() override;
};

// The pumpkin rewards' spawner.
class NewAddNanGuaReward : public engine::Component {
    ENGINE_COMPONENT(NewAddNanGuaReward)
    engine::Ref<engine::GameObject> _template;  // an image with a clip and a HideOnAnimationEnd
    std::vector<engine::Ref<engine::GameObject>> _List;
    // Icons by slot: boost, flash, spirit, revivemoney, frank, lihua (fireworks), vampire.
    std::vector<std::shared_ptr<engine::Sprite>> m_SpriteList;
    float rise = 0.0f;

    void Add(const std::string& spriteName);
    void LateUpdate() override;
    // The slot a reward name selects; unknown names show the fireworks (5).
    static int SlotOf(const std::string& spriteName);
};

// Removes its object once the watched clip has finished (reached its end, or ended and rewound).
class HideOnAnimationEnd : public engine::Component {
    ENGINE_COMPONENT(HideOnAnimationEnd)
    engine::Ref<engine::Animation> anim;
    std::string strName;
    bool isPlay = false;

    void Update() override;
};

// Plays one clip when it starts (the indicator templates' pop).
class PlayAnimationOnstart : public engine::Component {
    ENGINE_COMPONENT(PlayAnimationOnstart)
    engine::Ref<engine::Animation> m_anim;
    std::string m_name;

    void Start() override;
};

}  // namespace game
