// The music under the game: the loop of the group the theme in play belongs to, kept across the
// scene reloads so that it runs on from level to level, and changed when the theme's group changes.
// It plays through the master volume, so the sound switch silences it with everything else.
#pragma once

#include <string>

#include "art/MusicArt.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "screens/ChangeThemes.h"

namespace engine {
class AudioSource;
}

namespace game {

class ThemeMusic : public engine::Component {
    ENGINE_COMPONENT(ThemeMusic)
    engine::Ref<engine::AudioSource> source;
    float volume = 0.4f;

    static MusicGroup GroupOf(ThemeType type);
    // The clip name of the loop playing, empty before the first theme.
    const std::string& playing() const { return playing_; }

    void Update() override;

private:
    engine::Ref<ChangeThemes> themes_;  // the scene's, found again after every reload
    int framesToLook_ = 0;
    std::string playing_;
};

}  // namespace game
