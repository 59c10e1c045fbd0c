// The game's music, synthesized at start-up like its sounds: one seamless loop for each group of
// themes (glass, sweets, night, stone), a few bars of pad chords, bass, an arpeggio and light drums.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/wav.h"

namespace game {

enum class MusicGroup { Glass, Sweet, Night, Stone };

// The clip name of a group's loop ("music_glass", ...), played through AudioClip::Load.
std::string MusicClipName(MusicGroup group);
// The loop of that clip name; nothing for a name that is no music.
std::optional<engine::PcmSound> SynthesizeMusic(std::string_view name);

}  // namespace game
