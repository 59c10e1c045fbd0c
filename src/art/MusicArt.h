// The game's music, synthesized by the game like its sounds: one seamless loop for each group of
// themes (glass, sweets, night, stone), a few bars of pad chords, bass, an arpeggio and light drums.
#pragma once

#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace game {

enum class MusicGroup { Glass, Sweet, Night, Stone };

// The clip name of a group's loop ("music_glass", ...), played through AudioClip::Load.
std::string MusicClipName(MusicGroup group);
// How to synthesize the loop of that clip name; empty for a name that is no music.
engine::AudioClip::Recipe MusicRecipe(std::string_view name);

}  // namespace game
