#include "screens/WornSkinIcon.h"

#include "platform/ui/image.h"
#include "screens/UI.h"
#include "tower/Base.h"

namespace game {

void WornSkinIcon::Update() {
    if (shown_ != Base::currentSkin) Show();
}

void WornSkinIcon::Show() {
    engine::Image* picture = image.get();
    UI* ui = UI::Instance();
    if (!picture || !ui) return;
    // The screen controller's pictures: a question mark, then every skin's by id + 1.
    const size_t index = size_t(Base::currentSkin) + 1;
    if (Base::currentSkin < 0 || index >= ui->icons.size() || !ui->icons[index]) return;
    picture->sprite = ui->icons[index];
    shown_ = Base::currentSkin;
}

}  // namespace game
