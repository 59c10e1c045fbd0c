// Reading and writing RIFF/WAVE files of 16-bit PCM, the one sound format the game ships. Kept free of
// any device so that the sound tool, the tests and the clip loader share it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decoded sound: interleaved signed 16-bit samples.
struct PcmSound {
    int channels = 1;
    int sampleRate = 22050;
    std::vector<int16_t> samples;

    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double seconds() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0.0; }
};

namespace Wav {
// Decodes a WAVE file of 16-bit PCM with one or two channels (plain PCM or the extensible header
// with a PCM sub-format). Absent when the bytes are not such a file; problem then says why. A data
// chunk cut short still decodes the whole frames it holds, with problem saying it was cut.
std::optional<PcmSound> Decode(std::string_view bytes, std::string& problem);

// A canonical 44-byte-header WAVE file.
std::string Encode(const PcmSound& sound);
}  // namespace Wav

}  // namespace engine
