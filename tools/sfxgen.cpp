// sfxgen: writes the game's synthesized sounds (src/art/SoundArt) as 16-bit mono WAVE files, to
// listen to them outside the game or open them in a sound editor. The game itself makes them at
// start-up and ships no sound files.
//
// Usage: sfxgen OUTPUT-FOLDER      sfxgen --list
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "art/SoundArt.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfxgen OUTPUT-FOLDER | --list\n");
        return 2;
    }
    if (std::string(argv[1]) == "--list") {
        for (const game::SoundArt& s : game::SoundCatalogue()) std::printf("%s\n", s.name);
        return 0;
    }
    std::string folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const game::SoundArt& s : game::SoundCatalogue()) {
        engine::PcmSound pcm = s.make();
        std::string path = folder + "/" + s.name + ".wav";
        std::ofstream out(path, std::ios::binary);
        std::string bytes = engine::Wav::Encode(pcm);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "sfxgen: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%-10s %.3f s  %zu bytes\n", s.name, pcm.seconds(), bytes.size());
    }
    return 0;
}
