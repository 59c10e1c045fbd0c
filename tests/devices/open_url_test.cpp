// Opening a web page on the desktop: xdg-open that is missing, that fails, or that works, each found
// on a PATH of the test's own; the caller hears the launcher's real verdict.
#include "platform/services/open_url.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/core/log.h"

namespace fs = std::filesystem;

namespace {

TEST(OpenUrl, TheCallerHearsWhetherTheLauncherManaged) {
    struct Case {
        const char* what;
        const char* script;  // the fake xdg-open, or null for none on the PATH
        bool started;
        std::optional<bool> verdict;
    };
    const Case cases[] = {
        {"no launcher installed", nullptr, false, std::nullopt},
        {"a launcher with no browser to hand the page to", "#!/bin/sh\nexit 3\n", true, false},
        {"a launcher that shows the page", "#!/bin/sh\nexit 0\n", true, true},
    };
    std::string dir = (fs::temp_directory_path() / "ringfall-open-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(dir.data()));
    const std::string savedPath = getenv("PATH") ? getenv("PATH") : "";
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir + "/xdg-open");
        if (c.script) {
            std::ofstream(dir + "/xdg-open") << c.script;
            chmod((dir + "/xdg-open").c_str(), 0755);
        }
        setenv("PATH", dir.c_str(), 1);
        std::optional<bool> verdict;
        bool started = engine::OpenURL("https://games.example.net/privacy", [&](bool ok) { verdict = ok; });
        engine::PollUrlOpeners(true);
        setenv("PATH", savedPath.c_str(), 1);
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(verdict, c.verdict);
    }
    engine::Log::SetSink({});
    fs::remove_all(dir);
}

}  // namespace
