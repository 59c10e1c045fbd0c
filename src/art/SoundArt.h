// The game's sounds, synthesized at run time from envelopes, sines, FM and filtered noise with fixed
// seeds (16-bit mono at 22.05 kHz): the same samples on every machine, and nothing to download.
#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace game {

struct SoundArt {
    const char* name;  // the clip name the game's sources play
    engine::PcmSound (*make)();
};

// The sounds, by the name of the source that plays them:
//   pass       a ball drops through a platform; played with rising pitch along a chain of passes
//   splash     the ball lands and bounces (every ordinary contact)
//   gbreak     a glass platform smashed after a long fall
//   sbreak     a stone platform smashed after a long fall
//   gold       a coin picked up
//   diamond    a diamond picked up, a pumpkin opened, a skin chosen, a purchase made
//   crown      a crown picked up
//   openg      the level is complete (the finish jingle)
//   death      the ball hit a hazard
//   click      a button
//   fireworks  the fireworks reward of a pumpkin
const std::vector<SoundArt>& SoundCatalogue();
// How to synthesize the sound of that name; empty when the game has no such sound.
engine::AudioClip::Recipe SoundRecipe(std::string_view name);

}  // namespace game
