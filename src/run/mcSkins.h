// The ball's skin models: the list of models of which one is visible (SkinsListInfo), the marker that
// remembers the visible model across scene loads (NowSkinIndex) and the nine effect objects each
// model hands to the ball controller (ActiveSkinEffect).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

// On the object named "SkinsList".
class SkinsListInfo : public engine::Component {
    ENGINE_COMPONENT(SkinsListInfo)
    std::vector<engine::Ref<engine::GameObject>> Skins;  // indexed by skin id
    engine::Ref<engine::GameObject> Batman;              // the bat form of skin 7

    // Shows the model the marker names (a marker made here starts from "currentSkin") and installs
    // its effects into the ball controller.
    void Start() override;
};

// On the marker object named "NowSkinIndex".
class NowSkinIndex : public engine::Component {
    ENGINE_COMPONENT(NowSkinIndex)
    int NowIndex = 0;  // the skin id whose model is visible

    // The marker, created (NowIndex 0, kept across scene loads when keep is set) when missing.
    static NowSkinIndex* FindOrCreate(bool keep);
};

// On each skin model.
class ActiveSkinEffect : public engine::Component {
    ENGINE_COMPONENT(ActiveSkinEffect)
    engine::Ref<engine::GameObject> _littlePot, _largePot, _littleChongCi, _bigChongCi, _GloalColor, _EndEffect,
        _ReviveEffect, _FinishEffect, _BoomEffect;

    // Installs this model's effects and animation into the ball controller (the object tagged "mc").
    void ActiveSkin();
};

}  // namespace game
