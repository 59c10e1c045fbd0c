#include "screens/ThemeMusic.h"

#include "platform/audio/audio_source.h"
#include "platform/core/world.h"

namespace game {

MusicGroup ThemeMusic::GroupOf(ThemeType type) {
    switch (type) {
        case Boli: return MusicGroup::Glass;
        case Cake:
        case ShuiGuo:
        case ShuiGuo_HuoLongGuo: return MusicGroup::Sweet;
        case TaiKong:
        case ChenShi: return MusicGroup::Night;
        default: return MusicGroup::Stone;
    }
}

void ThemeMusic::Update() {
    if (!themes_) {
        // A scene without themes (the gallery) is looked at twice a second, not searched every frame.
        if (--framesToLook_ > 0) return;
        framesToLook_ = 30;
        engine::GameObject* scheme = engine::Find("colorScheme");
        themes_ = scheme ? scheme->GetComponent<ChangeThemes>() : nullptr;
        if (!themes_) return;
        framesToLook_ = 0;  // the next scene is looked for at once
    }
    const Theme* theme = themes_->m_chooseThemeInstance.get();
    engine::AudioSource* player = source.get();
    if (!theme || !player) return;
    std::string clip = MusicClipName(GroupOf(theme->m_ThemeType));
    if (clip == playing_) return;
    std::shared_ptr<engine::AudioClip> loop = engine::AudioClip::Load(clip);
    // A loop is synthesized between frames, never inside one: the music before it plays on until then.
    if (loop && !loop->made()) {
        loop->Prepare();
        return;
    }
    playing_ = std::move(clip);
    player->set_clip(std::move(loop));
    player->set_loop(true);
    player->set_volume(volume);
    player->Play();
}

}  // namespace game
