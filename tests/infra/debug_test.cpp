// The game logger's on-screen lines and console split, the "LogUI" label, and the slow-section report.
#include "infra/PerformanceRecoder.h"
#include "infra_fixture.h"
#include "platform/ui/text.h"

using namespace game;
using infra_test::InfraTest;

namespace {
// Feeds lines to Debug and section times to PerformanceRecoder, then compares what each one kept
// with what reached the console. InfraTest empties the log, the world and the templates before
// each test, and its console_ member collects engine log lines until a test puts in a sink of its
// own. The recorder is not part of that reset, so its test clears it first.
class Logging : public InfraTest {};
}  // namespace

TEST_F(Logging, TheScreenKeepsTheLastElevenLines) {
    for (int i = 1; i <= 12; ++i) Debug::Log("line " + std::to_string(i));
    ASSERT_EQ(Debug::lines().size(), 11u);
    EXPECT_EQ(Debug::lines().front(), "line 2");
    EXPECT_EQ(Debug::lines().back(), "line 12");
    EXPECT_EQ(console_.lines().size(), 12u) << "the console keeps everything";
    EXPECT_EQ(console_.lines().front(), "line 1");
}

// The game scene has no log label: a warning seen only on screen would be seen by nobody.
TEST_F(Logging, WarningsAndErrorsReachTheConsoleAtTheirLevel) {
    std::vector<std::pair<engine::LogLevel, std::string>> console;
    // This sink takes over from console_, which throws away the level that this test needs.
    engine::Log::SetSink([&](engine::LogLevel level, std::string_view text) { console.emplace_back(level, text); });
    Debug::LogError("boom");
    Debug::LogWarning("careful");
    Debug::Log("fine");
    // The sink refers to the local vector, so it has to go before the vector does.
    engine::Log::SetSink({});
    EXPECT_EQ(Debug::lines(), (std::deque<std::string>{"[Error] boom", "[Warning] careful", "fine"}));
    EXPECT_EQ(console, (std::vector<std::pair<engine::LogLevel, std::string>>{
                           {engine::LogLevel::Error, "[Error] boom"},
                           {engine::LogLevel::Warning, "[Warning] careful"},
                           {engine::LogLevel::Info, "fine"}}));
}

TEST_F(Logging, TheLogLabelShowsEveryKeptLineWhileItExists) {
    Debug::Log("before the label");
    engine::GameObject* label = engine::GameObject::Create("LogUI");
    Debug::Log("no text widget yet");  // nothing to write to, and no harm done
    auto* text = label->AddComponent<engine::Text>();
    Debug::Log("one");
    Debug::LogError("two");
    // The first call after the widget exists writes the whole kept list, so the two earlier lines
    // show up as well.
    EXPECT_EQ(text->text, "before the label\nno text widget yet\none\n[Error] two\n");

    label->SetActive(false);
    Debug::Log("hidden");
    EXPECT_EQ(text->text, "before the label\nno text widget yet\none\n[Error] two\n")
        << "an inactive label is not found";
    EXPECT_EQ(Debug::lines().back(), "hidden") << "but the line is still kept";
}

TEST_F(Logging, OnlySectionsOfFiftyMillisecondsOrMoreAreReported) {
    PerformanceRecoder::Clear();
    // Frame 1: three sections.
    for (auto [name, ms] : {std::pair<const char*, int>{"Base", 49}, {"mc", 50}, {"UI", 120}}) {
        PerformanceRecoder::SetStart(name);
        // The time is handed in, so the result does not hang on the clock: 49 stays silent and 50
        // is the lowest that is reported.
        PerformanceRecoder::SetEnd(name, ms);
    }
    EXPECT_TRUE(console_.lines().empty()) << "nothing is reported within the frame";
    // Frame 2: timing Base again reports frame 1 and starts a fresh record.
    PerformanceRecoder::SetStart("Base");
    // Starting a name that is already on record is what closes the frame.
    EXPECT_EQ(console_.lines(), (std::vector<std::string>{"<mc> : 50 ms", "<UI> : 120 ms"}));
    EXPECT_TRUE(PerformanceRecoder::datas().empty());
    PerformanceRecoder::SetEnd("Base", 3);
    PerformanceRecoder::SetStart("mc");
    ASSERT_EQ(PerformanceRecoder::datas().size(), 2u);
    EXPECT_EQ(PerformanceRecoder::datas()[0], (std::pair<std::string, int64_t>{"Base", 3}));
    // A start alone puts mc on record with 0, before its end is given.
    EXPECT_EQ(PerformanceRecoder::datas()[1], (std::pair<std::string, int64_t>{"mc", 0}));

    console_.clear();
    { PerformanceRecoder::Scope timed("MainCamera"); }
    EXPECT_EQ(PerformanceRecoder::datas().size(), 3u);
    PerformanceRecoder::reportToLog();
    EXPECT_TRUE(console_.lines().empty());
}
