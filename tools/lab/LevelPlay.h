// One lab process's play: opens the game headless on a memory profile, and plays a level (or a hell
// stage) with the bot from a fresh profile, reviving or restarting after each death as a player
// would, until it is won or the deaths run out. It also follows every boost, flash and pumpkin.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "bot/Bot.h"
#include "lab/LevelDescription.h"

namespace lab {

// Opens the game for this process: headless, no console log, a memory settings store, and the ad
// network (none, house or sim:SETTINGS as on the game's command line; empty: none).
bool OpenLabGame(const std::string& executablePath, const std::string& ads = "");
void CloseLabGame();

struct PlayOptions {
    int level = 1;  // 1 = the first
    int hell = 0;   // hell stage, 0 for normal play
    uint64_t seed = 1;
    bool aimAtPickups = true;
    bool human = false;
    bot::HumanLike humanLike;
    int maxDeaths = 40;         // an attempt that dies this often has not won the level
    int maxRunSeconds = 180;    // game seconds one run may take before it counts as stuck
};

inline constexpr const char* kPickupKinds[3] = {"boost", "flash", "pumpin"};

struct AttemptResult {
    bool won = false;
    int deaths = 0;
    int revives = 0;
    double gameSeconds = 0.0;  // of play, menus and reloads left out
    long frames = 0;           // every frame the attempt stepped
    int smashes = 0;           // forced breaks: smashes, Boost runs, the revive shield
    int passes = 0;            // platforms got below, over all runs
    // Of the last run (the won one): pickups placed and taken, by kind (kPickupKinds).
    std::array<int, 3> placed{}, taken{};
    LevelDescription level;    // the level of the last run, as built
};

// Plays one attempt; the game must be open (OpenLabGame).
AttemptResult PlayAttempt(const PlayOptions& options);

// Starts a run on a fresh profile and returns once the level is built: what --describe-level
// prints. False when the run never started.
bool BuildLevel(int level, int hell, uint64_t seed, LevelDescription& out);

}  // namespace lab
