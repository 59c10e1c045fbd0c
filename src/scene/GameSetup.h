// Starting the game: opens the profile store and the data folder, registers the game's scenes and
// builds the first scene (the caller runs the frames).
#pragma once

#include <functional>
#include <string>

#include "platform/app/app.h"

namespace game {

// Data folder, settings store, random seed and language, from the command line.
void SetupServices(const engine::AppOptions& options, const std::string& executablePath);
// The game's scenes and the sounds they play. Tests call this with a memory store in place.
void RegisterScenes();
// Opens the app and builds the first scene without running frames (tests step the frames).
// beforeFirstScene runs once the profile store is open (the --level option writes the level there).
bool OpenGame(const std::string& executablePath, const engine::AppOptions& options,
              const std::function<void()>& beforeFirstScene = {});

}  // namespace game
