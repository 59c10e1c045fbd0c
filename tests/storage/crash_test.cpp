// A game killed in the middle of saving: a child process writes numbered keys into the SQLite store
// and reports each write once Set has returned; the test kills it with SIGKILL at random moments and
// checks that every reported write is in the reopened store and the file is sound.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <thread>

#include "platform/storage/settings.h"
#include "storage_fixtures.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Key n holds a value of one of the three types, strings of varying length so that pages fill,
// split and the log gets checkpointed while the writer is being killed.
std::string KeyOf(int n) {
    return "n" + std::to_string(n);
}
std::string TextOf(int n) {
    return "v" + std::to_string(n) + std::string(n % 400, '.');
}

bool WriteNumbered(int n) {
    bool ok;
    switch (n % 3) {
        case 0:
            ok = Settings::SetInt(KeyOf(n), n * 7);
            break;
        case 1:
            ok = Settings::SetFloat(KeyOf(n), static_cast<float>(n) + 0.5f);
            break;
        default:
            ok = Settings::SetString(KeyOf(n), TextOf(n));
            break;
    }
    // One key overwritten by every write: an update must survive as well as an insert.
    return ok && Settings::SetInt("last", n);
}

void ExpectNumbered(int n) {
    switch (n % 3) {
        case 0:
            EXPECT_EQ(Settings::GetInt(KeyOf(n), -1), n * 7) << KeyOf(n);
            break;
        case 1:
            EXPECT_EQ(Settings::GetFloat(KeyOf(n), -1), static_cast<float>(n) + 0.5f) << KeyOf(n);
            break;
        default:
            EXPECT_EQ(Settings::GetString(KeyOf(n), "?"), TextOf(n)) << KeyOf(n);
            break;
    }
}

[[noreturn]] void RunWriter(const std::string& dir, int first, int ackFd) {
    Log::SetConsoleEnabled(false);
    Settings::SetBackend(Settings::OpenSqliteSettings(dir));
    if (Settings::Backend().Location().empty()) _exit(3);
    for (int n = first;; ++n) {
        if (!WriteNumbered(n)) _exit(4);
        int32_t ack = n;
        if (write(ackFd, &ack, sizeof ack) != sizeof ack) _exit(5);
    }
}

TEST(SettingsCrash, KilledWriterLosesNoAcknowledgedWrite) {
    storage_test::ScratchDir dir;
    const std::string path = dir / Settings::kStoreFileName;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 30000);

    int acknowledged = -1;  // every n up to here was acknowledged by some writer
    int kills = 0;
    for (int round = 0; round < 60; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        Settings::SetBackend(nullptr);  // the parent holds no connection across fork
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(dir.path(), acknowledged + 1, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        ++kills;

        int32_t ack;
        while (read(fds[0], &ack, sizeof ack) == sizeof ack) {
            ASSERT_EQ(ack, acknowledged + 1) << "acknowledgements out of order";
            acknowledged = ack;
        }
        close(fds[0]);

        if (fs::exists(path)) {
            ASSERT_EQ(storage_test::RawQuery(path, "PRAGMA integrity_check"), "ok")
                << "after round " << round;
        } else {
            ASSERT_EQ(acknowledged, -1) << "writes were acknowledged but there is no file";  // killed early
        }
        storage_test::LogCatcher log;
        Settings::SetBackend(Settings::OpenSqliteSettings(dir.path()));
        ASSERT_EQ(Settings::Backend().Location(), path);
        ASSERT_EQ(log.Count(LogLevel::Error), 0u) << log.lines.front().second;
        for (int n = 0; n <= acknowledged; ++n) ExpectNumbered(n);
        EXPECT_GE(Settings::GetInt("last", -1), acknowledged);
        if (HasFailure()) break;
    }
    Settings::SetBackend(nullptr);
    RecordProperty("kills", kills);
    RecordProperty("acknowledged", acknowledged + 1);
    EXPECT_GE(kills, 50);
    EXPECT_GT(acknowledged, 100) << "the writers hardly got to write";
    for (auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("settings.broken-")) << entry.path();
    }
}

}  // namespace
