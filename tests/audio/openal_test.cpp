// The OpenAL backend against a real OpenAL Soft, rendering to a WAVE file through its "wave" output:
// a sound played at pitch 1.4 is heard for 1/1.4 of its length, and a device that cannot open leaves
// the silent backend in charge. OpenAL Soft reads its configuration once per process, so each case
// runs this test program again as a child with ALSOFT_CONF pointing at a configuration of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr double kClipSeconds = 0.5;

// A steady tone with sharp ends, so the heard span in the output is easy to find.
std::shared_ptr<AudioClip> Tone() {
    PcmSound s;
    s.sampleRate = 22050;
    for (int i = 0; i < int(kClipSeconds * s.sampleRate); ++i)
        s.samples.push_back(int16_t(12000 * std::sin(6.283185307 * 440.0 * i / s.sampleRate)));
    return AudioClip::Create("tone", std::move(s));
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

fs::path WorkDir(const std::string& name) {
    fs::path dir = fs::path(RINGFALL_TEST_BINARY_DIR) / "audio_test" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Runs one child case of this program with the given OpenAL Soft configuration; returns its exit
// code and leaves its output in dir/child.log.
int RunChild(const fs::path& dir, const std::string& childCase, const std::string& config) {
    std::ofstream(dir / "alsoft.conf") << config;
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    std::string command = "ALSOFT_CONF='" + (dir / "alsoft.conf").string() + "' RINGFALL_AUDIO_CHILD='" +
                          dir.string() + "' '" + exe + "' --gtest_filter='OpenALChild." + childCase + "' > '" +
                          (dir / "child.log").string() + "' 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const char* ChildDir() { return std::getenv("RINGFALL_AUDIO_CHILD"); }

void WaitWhilePlaying(AudioSource& s, double& seconds) {
    auto start = std::chrono::steady_clock::now();
    while (s.isPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Spans of the output where any channel is above a small threshold; gaps under 50 ms are joined.
std::vector<std::pair<double, double>> HeardSpans(const PcmSound& out) {
    std::vector<std::pair<double, double>> spans;
    const int threshold = 300;
    const size_t gap = size_t(out.sampleRate * 0.05);
    size_t last = 0;
    bool open = false;
    size_t first = 0;
    for (size_t f = 0; f < out.frames(); ++f) {
        bool loud = false;
        for (int c = 0; c < out.channels; ++c) loud |= std::abs(int(out.samples[f * out.channels + c])) > threshold;
        if (!loud) continue;
        if (open && f - last > gap) {
            spans.emplace_back(double(first) / out.sampleRate, double(last + 1) / out.sampleRate);
            open = false;
        }
        if (!open) first = f, open = true;
        last = f;
    }
    if (open) spans.emplace_back(double(first) / out.sampleRate, double(last + 1) / out.sampleRate);
    return spans;
}

}  // namespace

// ---- children: run only when a parent case starts this program with RINGFALL_AUDIO_CHILD ---------

TEST(OpenALChild, PlayAtTwoPitches) {
    if (!ChildDir()) GTEST_SKIP() << "run by OpenALRender";
    ASSERT_TRUE(Audio::Open(Audio::Output::OpenAL));
    ASSERT_STREQ(Audio::outputName(), "OpenAL");
    AudioSource* s = GameObject::Create("pass")->AddComponent<AudioSource>(Tone());
    std::ofstream report(fs::path(ChildDir()) / "played.txt");
    for (float pitch : {1.0f, 1.4f}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        s->set_pitch(pitch);
        s->Play();
        double seconds = 0;
        WaitWhilePlaying(*s, seconds);
        report << pitch << " " << seconds << "\n";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    World::Get().Reset();
    Audio::Close();  // closing the device completes the file
}

TEST(OpenALChild, NoDevice) {
    if (!ChildDir()) GTEST_SKIP() << "run by OpenALRender";
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
    EXPECT_FALSE(Audio::Open(Audio::Output::OpenAL));
    Log::SetSink({});
    EXPECT_EQ(Audio::output(), Audio::Output::Null);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("audio: OpenAL is not available on this platform"), std::string::npos) << lines[0];
    // The silent backend still keeps time.
    Time::Reset();
    AudioSource* s = GameObject::Create("pass")->AddComponent<AudioSource>(Tone());
    s->Play();
    Time::BeginFrame(0.0f, kClipSeconds - 0.01);
    EXPECT_TRUE(s->isPlaying());
    Time::BeginFrame(0.0f, kClipSeconds + 0.01);
    EXPECT_FALSE(s->isPlaying());
    World::Get().Reset();
    Audio::Close();
}

// ---- parents ------------------------------------------------------------------------------------

TEST(OpenALRender, PitchShortensTheHeardSoundByItsFactor) {
    if (ChildDir()) GTEST_SKIP();
    fs::path dir = WorkDir("render");
    fs::path wav = dir / "out.wav";
    std::string config =
        "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
        "output-limiter = false\ndither = false\nhrtf = false\nstereo-mode = speakers\n"
        "[wave]\nfile = " + wav.string() + "\n";
    ASSERT_EQ(RunChild(dir, "PlayAtTwoPitches", config), 0) << Read(dir / "child.log");

    std::string problem;
    auto out = Wav::Decode(Read(wav), problem);
    ASSERT_TRUE(out) << problem;
    EXPECT_EQ(problem, "");
    auto spans = HeardSpans(*out);
    ASSERT_EQ(spans.size(), 2u) << Read(dir / "child.log");
    double atOne = spans[0].second - spans[0].first;
    double atPitch = spans[1].second - spans[1].first;
    std::cout << "heard " << atOne << " s at pitch 1, " << atPitch << " s at pitch 1.4, ratio "
              << atOne / atPitch << "; source reported playing for: " << Read(dir / "played.txt");
    EXPECT_NEAR(atOne, kClipSeconds, 0.005);
    EXPECT_NEAR(atPitch, kClipSeconds / 1.4, 0.005);
    EXPECT_NEAR(atOne / atPitch, 1.4, 0.02);
}

TEST(OpenALRender, ADeviceThatCannotOpenFallsBackToSilence) {
    if (ChildDir()) GTEST_SKIP();
    fs::path dir = WorkDir("nodevice");
    // The wave output with no file name refuses to open, like a machine without a sound card.
    std::string config = "[general]\ndrivers = wave\n[wave]\nfile =\n";
    EXPECT_EQ(RunChild(dir, "NoDevice", config), 0) << Read(dir / "child.log");
}
