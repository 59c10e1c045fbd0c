// Starting the game: opens the profile store and the data folder, registers the game's scenes and
// runs the main loop.
#pragma once

#include <string>

#include "platform/app/app.h"

namespace game {

// Everything the game needs before its first scene: data folder, settings store, random seed,
// language, scene registry. Tests call it with a memory store.
void SetupGame(const engine::AppOptions& options, const std::string& executablePath);
int RunGame(const std::string& executablePath, const engine::AppOptions& options);

}  // namespace game
