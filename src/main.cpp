// Ringfall's entry point: parses the command line, starts the engine and the game, runs frames.
#include <cstdio>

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
    return game::RunGame(argc > 0 ? argv[0] : "ringfall", options);
}
