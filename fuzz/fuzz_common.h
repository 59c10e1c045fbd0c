// What every fuzz target shares: the game's log kept off the console (a bad input is expected to be
// reported, and printing it would slow the run to a crawl), and a scratch data folder for targets
// that feed the game files through the resource store.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "infra/Debug.h"
#include "platform/core/log.h"
#include "platform/storage/resources.h"

namespace fuzz {

inline void Quiet() {
    engine::Log::SetConsoleEnabled(false);
    game::Debug::Clear();
}

// A data folder of the target's own, made once per process and set as the game's data folder.
inline const std::string& DataDir() {
    struct Scratch {
        std::string dir;
        Scratch() {
            dir = (std::filesystem::temp_directory_path() / "ringfall-fuzz-XXXXXX").string();
            if (!mkdtemp(dir.data())) abort();
            engine::Resources::SetDataDir(dir);
        }
        ~Scratch() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    };
    static const Scratch scratch;
    return scratch.dir;
}

inline void WriteData(const std::string& name, std::string_view bytes) {
    std::ofstream(DataDir() + "/" + name, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace fuzz
