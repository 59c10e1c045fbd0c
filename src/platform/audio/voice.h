// The handle a source keeps for a voice of the shared pool, and what it sets on it. A voice id
// carries a generation: once the voice is taken over by another sound it reads as stopped.
#pragma once

#include <cstdint>

namespace engine::Audio {

struct VoiceId {
    int index = -1;
    uint32_t generation = 0;
};

struct VoiceParams {
    float gain = 1.0f;   // source volume, mute and one-shot scale together; master gain comes on top
    float pitch = 1.0f;  // playback speed: 1.4 plays 1.4 times as fast and as high
    bool loop = false;
};

}  // namespace engine::Audio
