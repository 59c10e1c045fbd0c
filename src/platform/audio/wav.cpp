/*
 * Converts between WAVE file bytes and 16-bit PCM sounds in memory. Decode walks the chunks up to
 * the data chunk, checks the format it found and copies the whole frames; Encode writes a fixed
 * 44-byte header followed by the samples. Decode's problem text has two meanings: with no result
 * it is the reason for the failure, with a sound it is a warning.
 */
#include "platform/audio/wav.h"

namespace engine::Wav {
namespace {
// Reads low byte first on any host. The uint8_t casts keep bytes of 0x80 and up from being
// sign-extended where char is signed. There is no bounds check, so callers make sure that both
// bytes exist.
uint16_t U16(std::string_view b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}
uint32_t U32(std::string_view b, size_t at) { return uint32_t(U16(b, at)) | uint32_t(U16(b, at + 2)) << 16; }
void Put16(std::string& out, uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, uint16_t(v & 0xFFFF));
    Put16(out, uint16_t(v >> 16));
}

std::string FormatName(uint16_t tag) {
    switch (tag) {
        case 2: return "ADPCM";
        case 3: return "IEEE float";
        case 6: return "A-law";
        case 7: return "mu-law";
        case 0x55: return "MP3";
        default: return "format tag " + std::to_string(tag);
    }
}
}  // namespace

std::optional<PcmSound> Decode(std::string_view b, std::string& problem) {
    problem.clear();
    // The overall size in bytes 4 to 7 is not looked at; the walk relies on the real length of the
    // input.
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        problem = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    bool haveFormat = false;
    uint16_t tag = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::string_view data;
    bool haveData = false, cut = false;
    size_t at = 12;
    // A chunk header takes 8 bytes; fewer left over at the end are ignored.
    while (at + 8 <= b.size()) {
        std::string_view id = b.substr(at, 4);
        uint32_t size = U32(b, at + 4);
        at += 8;
        size_t left = b.size() - at;
        if (id == "fmt ") {
            // Tests both the declared size and the bytes present, because the fields read below
            // reach up to offset 15.
            if (size < 16 || left < 16) {
                problem = "format chunk is cut short";
                return std::nullopt;
            }
            tag = U16(b, at);
            channels = U16(b, at + 2);
            rate = U32(b, at + 4);
            bits = U16(b, at + 14);
            // The extensible header names the real format in the first two bytes of its sub-format.
            if (tag == 0xFFFE) tag = size >= 40 && left >= 40 ? U16(b, at + 24) : 0;
            haveFormat = true;
        } else if (id == "data") {
            // Writers that stream (or a copy that stopped early) leave a size larger than the file.
            if (size > left) {
                cut = true;
                size = uint32_t(left);
            }
            data = b.substr(at, size);
            haveData = true;
            break;
        }
        // A chunk that claims more than is left ends the walk, and the checks below report what
        // was not found.
        if (size > left) break;
        // A 5-byte chunk moves on by 6. The padding may step one past the end, which the loop
        // condition catches.
        at += size + (size & 1);  // chunks are padded to an even length
    }
    // The walk stops at the data chunk, so a format chunk placed after it is not seen and ends up
    // here.
    if (!haveFormat) {
        problem = "no format chunk";
        return std::nullopt;
    }
    if (tag != 1) {
        problem = FormatName(tag) + " data; only 16-bit PCM is read";
        return std::nullopt;
    }
    if (bits != 16) {
        problem = std::to_string(bits) + "-bit samples; only 16-bit PCM is read";
        return std::nullopt;
    }
    if (channels != 1 && channels != 2) {
        problem = std::to_string(channels) + " channels; only mono and stereo are read";
        return std::nullopt;
    }
    if (rate < 1000 || rate > 192000) {
        problem = "sample rate " + std::to_string(rate) + " is out of range";
        return std::nullopt;
    }
    if (!haveData) {
        problem = "no data chunk";
        return std::nullopt;
    }
    PcmSound sound;
    sound.channels = channels;
    sound.sampleRate = int(rate);
    size_t frameBytes = size_t(channels) * 2;
    // Rounds down to whole frames: 10 bytes of stereo at 4 bytes a frame give 2 frames, and the
    // last 2 bytes are dropped.
    size_t frames = data.size() / frameBytes;
    sound.samples.resize(frames * channels);
    for (size_t i = 0; i < sound.samples.size(); ++i) sound.samples[i] = int16_t(U16(data, i * 2));
    if (cut)
        problem = "data is cut short; playing the " + std::to_string(frames) + " whole frames present";
    return sound;
}

std::string Encode(const PcmSound& sound) {
    uint32_t dataBytes = uint32_t(sound.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts everything after this field: 36 header bytes plus the data. 100 stereo frames are 400
    // data bytes, so 436 is written.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, uint16_t(sound.channels));
    Put32(out, uint32_t(sound.sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    Put32(out, uint32_t(sound.sampleRate * sound.channels * 2));
    Put16(out, uint16_t(sound.channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (int16_t s : sound.samples) Put16(out, uint16_t(s));
    return out;
}

}  // namespace engine::Wav
