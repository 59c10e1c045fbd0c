// The ball and run controller: the ball's per-frame rules and contact rules, scoring, the win and
// death sequences, revive and restart, power-ups and skin effects. The run score and run state are
// class-wide, so they survive the scene reloads between levels and after a restart.
#pragma once

#include <string>
#include <vector>

#include "infra/Singletons.h"
#include "platform/core/clock.h"
#include "platform/core/object.h"

namespace engine {
class Animator;
class GameObject;
class Image;
}  // namespace engine

namespace game {

class colorManager;

enum userstat { WAITTING = 0, PLAYING = 1, EVENT = 2, ADING = 3, DEAD = 4 };

class mc : public SingletonManager<mc> {
    ENGINE_COMPONENT(mc)

    // The single writer of currencies and flags (see BaseProfile::setPrefs).
    static void setPrefs(const std::string& name, int value);

    static inline userstat stat = WAITTING;
    static inline userstat statbak = WAITTING;
    // Set by a won level in normal mode: the next scene goes straight into play.
    static inline bool go2Next = false;
    // Start of the current timed stretch of play.
    static inline engine::DateTime startTime;

    // The ball is alive: cleared by a win or a death, set by revive and level construction. The
    // tower turns only while it is set.
    bool isActive = true;
    // Set by the run start; the tower reads drags only once it is set.
    bool isGameStarted = false;
    // Request: give the ball the start velocity at the end of this frame.
    bool setStartUp = false;
    // Material class of the current theme's platforms, set by the theme changer: 0 ordinary, 1 glass
    // and 2 stone, the two kinds that shatter with their own sound.
    int isGlass = 0;

    // Next platform the ball has to get below; the level progress bar shows it.
    int currentPlayformId = 0;
    // Seconds until the death screen shows its restart control (the screen controller counts down).
    float restartBTNTime = 1.0f;
    engine::Ref<engine::Image> progression;  // the level progress bar (filled by UI)
    // Death screen and its restart control.
    engine::Ref<engine::GameObject> restartMenu, restartBTN;

    // The skin's nine effect objects (filled by ActiveSkinEffect::ActiveSkin) and its animation.
    std::vector<engine::Ref<engine::GameObject>> skinEffectList;
    engine::Ref<engine::Animator> animator;
    // The scene's colour scheme (on "colorScheme").
    engine::Ref<colorManager> colorSchemen;
    // Persistent scenery in front of the tower, one per level type.
    std::vector<engine::Ref<engine::GameObject>> frontScenceEffect;

    // Shows the front scenery of the current level type and hides the others.
    void playFrontScenceEffect();
};

}  // namespace game
