// Reading sound files: good files in both layouts and the ways a file can be broken; the clip cache
// that reads them or has the game make them when they are first needed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/wav.h"
#include "platform/core/log.h"
#include "platform/storage/resources.h"

using namespace engine;

namespace {

PcmSound Ramp(int channels, int rate, size_t frames) {
    PcmSound s;
    s.channels = channels;
    s.sampleRate = rate;
    for (size_t i = 0; i < frames * size_t(channels); ++i) s.samples.push_back(int16_t(i * 37 % 65536 - 32768));
    return s;
}

void Put16(std::string& b, size_t at, uint16_t v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

// A file with the 40-byte extensible format header, as OpenAL Soft's wave writer makes them.
std::string Extensible(const PcmSound& s, uint16_t subFormat) {
    std::string plain = Wav::Encode(s);
    std::string fmt = plain.substr(20, 16);
    Put16(fmt, 0, 0xFFFE);
    fmt += std::string("\x16\x00\x10\x00\x03\x00\x00\x00", 8);  // extra size, valid bits, channel mask
    fmt += std::string(2, '\0') + std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    Put16(fmt, 24, subFormat);
    std::string data = plain.substr(36);
    std::string out = "RIFF";
    out += std::string(4, '\0') + "WAVEfmt " + std::string("\x28\x00\x00\x00", 4) + fmt + data;
    return out;
}

struct LogCapture {
    std::vector<std::pair<LogLevel, std::string>> lines;
    LogCapture() {
        Log::SetSink([this](LogLevel l, std::string_view t) { lines.emplace_back(l, std::string(t)); });
    }
    ~LogCapture() { Log::SetSink({}); }
};

}  // namespace

TEST(Wav, DecodesWhatItEncodesInEveryLayout) {
    for (auto [channels, rate] : {std::pair{1, 22050}, {2, 44100}, {1, 8000}}) {
        PcmSound in = Ramp(channels, rate, 1001);
        std::string problem = "stale";
        auto out = Wav::Decode(Wav::Encode(in), problem);
        ASSERT_TRUE(out) << problem;
        EXPECT_EQ(problem, "");
        EXPECT_EQ(out->channels, channels);
        EXPECT_EQ(out->sampleRate, rate);
        EXPECT_EQ(out->samples, in.samples);

        out = Wav::Decode(Extensible(in, 1), problem);
        ASSERT_TRUE(out) << problem;
        EXPECT_EQ(out->samples, in.samples);
    }
}

TEST(Wav, SkipsOtherChunksAndTheirPadding) {
    std::string plain = Wav::Encode(Ramp(1, 22050, 10));
    // An odd-sized LIST chunk before the data is padded to an even length.
    std::string list = std::string("LIST\x03\x00\x00\x00", 8) + "abc" + std::string(1, '\0');
    std::string file = plain.substr(0, 36) + list + plain.substr(36);
    std::string problem;
    auto out = Wav::Decode(file, problem);
    ASSERT_TRUE(out) << problem;
    EXPECT_EQ(out->frames(), 10u);
}

TEST(Wav, RejectsBrokenAndForeignFilesWithAReason) {
    std::string good = Wav::Encode(Ramp(1, 22050, 100));
    std::string floatFile = good, eightBit = good, threeChannels = good, noData = good.substr(0, 36);
    Put16(floatFile, 20, 3);
    Put16(eightBit, 34, 8);
    Put16(threeChannels, 22, 3);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty", "", "not a RIFF/WAVE file"},
        {"text", "hello, this is not a sound at all", "not a RIFF/WAVE file"},
        {"header cut inside the format chunk", good.substr(0, 28), "format chunk is cut short"},
        {"header only", good.substr(0, 12), "no format chunk"},
        {"float samples", floatFile, "IEEE float data; only 16-bit PCM is read"},
        {"extensible float", Extensible(Ramp(1, 22050, 4), 3), "IEEE float data"},
        {"8-bit samples", eightBit, "8-bit samples"},
        {"three channels", threeChannels, "3 channels"},
        {"no data chunk", noData, "no data chunk"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(Wav::Decode(c.bytes, problem)) << c.what;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << c.what << ": " << problem;
    }
}

TEST(Wav, ACutDataChunkKeepsTheWholeFramesItHolds) {
    std::string good = Wav::Encode(Ramp(2, 22050, 100));
    std::string cut = good.substr(0, 44 + 41 * 4 + 3);  // 41 frames and part of the next
    std::string problem;
    auto out = Wav::Decode(cut, problem);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->frames(), 41u);
    EXPECT_NE(problem.find("cut short"), std::string::npos);
}

TEST(AudioClipLoad, BrokenOrMissingSoundsAreLoggedOnceAndReadAsAbsent) {
    LogCapture log;
    Resources::SetDataDir(RINGFALL_SOURCE_DATA);
    std::string floatFile = Wav::Encode(Ramp(1, 22050, 8));
    Put16(floatFile, 20, 3);
    EXPECT_EQ(AudioClip::FromWav("float", floatFile), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, LogLevel::Error);
    EXPECT_EQ(log.lines[0].second, "audio: sound float cannot be read: IEEE float data; only 16-bit PCM is read");

    log.lines.clear();
    EXPECT_EQ(AudioClip::Load("no-such-sound"), nullptr);
    EXPECT_EQ(AudioClip::Load("no-such-sound"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].second.find("no sound named no-such-sound"), std::string::npos);

    log.lines.clear();
    std::string cut = Wav::Encode(Ramp(1, 22050, 100)).substr(0, 100);
    auto clip = AudioClip::FromWav("cut", cut);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 28u);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, LogLevel::Warning);
}

TEST(AudioClipLoad, AMadeClipWaitsUntilItIsNeededOrItsTurnComes) {
    std::map<std::string, int> makes;
    AudioClip::SetMaker([&](const std::string& name) -> AudioClip::Recipe {
        return [&makes, name] {
            ++makes[name];
            return Ramp(1, 22050, 10);
        };
    });
    auto a = AudioClip::Load("a"), b = AudioClip::Load("b"), c = AudioClip::Load("c");
    AudioClip::Load("dropped");
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(makes.empty()) << "loading synthesizes nothing";
    EXPECT_FALSE(a->made());

    c->Prepare();  // ahead of the others
    EXPECT_TRUE(AudioClip::MakeNextWaiting());
    EXPECT_TRUE(c->made());
    EXPECT_EQ(makes, (std::map<std::string, int>{{"c", 1}}));
    EXPECT_EQ(b->samples(), 10u) << "a clip read before its turn is made then";
    AudioClip::ClearCache();  // nobody holds "dropped" any more: it is never made
    EXPECT_TRUE(AudioClip::MakeNextWaiting());
    EXPECT_FALSE(AudioClip::MakeNextWaiting());
    EXPECT_EQ(makes, (std::map<std::string, int>{{"a", 1}, {"b", 1}, {"c", 1}}));
    EXPECT_EQ(a->samples(), 10u);
    EXPECT_EQ(makes["a"], 1);
    AudioClip::SetMaker(nullptr);
}
