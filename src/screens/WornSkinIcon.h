// The picture of the skin the player wears, on the controls that lead to the skins (the menu's skin
// button, the shop's skin tab): it follows a change of skin wherever it is made.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class Image;
}

namespace game {

class WornSkinIcon : public engine::Component {
    ENGINE_COMPONENT(WornSkinIcon)
    engine::Ref<engine::Image> image;

    void OnEnable() override { Show(); }
    void Update() override;

private:
    void Show();
    int shown_ = -1;
};

}  // namespace game
