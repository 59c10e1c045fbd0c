// Ringfall's entry point: parses the command line, starts the engine and the game, runs frames.
#include <cstdio>
#include <memory>

#include "bot/Bot.h"
#include "platform/app/app.h"
#include "scene/GameSetup.h"

int main(int argc, char** argv) {
    engine::AppOptions options;
    std::string error;
    if (!engine::ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "ringfall: %s\n%s", error.c_str(), engine::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(engine::Usage().c_str(), stdout);
        return 0;
    }
    // With --bot the developers' bot plays through the pointer, in a window or headless.
    std::unique_ptr<bot::Bot> player;
    if (options.bot) player = std::make_unique<bot::Bot>();
    return game::RunGame(argc > 0 ? argv[0] : "ringfall", options);
}
