// The ball and run controller: the ball's per-frame rules and contact rules, scoring, the win and
// death sequences, revive and restart, power-ups and skin effects. The run score and run state are
// class-wide, so they survive the scene reloads between levels and after a restart.
#pragma once

#include <string>

#include "infra/Singletons.h"

namespace game {

enum userstat { WAITTING = 0, PLAYING = 1, EVENT = 2, ADING = 3, DEAD = 4 };

class mc : public SingletonManager<mc> {
    ENGINE_COMPONENT(mc)

    // The single writer of currencies and flags (see BaseProfile::setPrefs).
    static void setPrefs(const std::string& name, int value);

    static inline userstat stat = WAITTING;
    static inline userstat statbak = WAITTING;
};

}  // namespace game
