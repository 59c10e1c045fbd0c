// A store the game may not change is no damaged store: it stays where it is, is read when it can be,
// and the session plays on it in memory with the player told that progress will not be saved. Each
// case opens the store in a child process that runs as an unprivileged user (root may write anything).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/storage/settings.h"
#include "storage_fixtures.h"

using namespace engine;
using storage_test::ScratchDir;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

struct Seen {
    bool memory = false;   // the session runs from a memory stand-in
    bool unsaved = false;  // ... which says so
    int level = -1;        // the stored "currentLevel" as the session reads it
    bool logged = false;   // a console line says progress will not be saved
};

// Opens dir's store as the unprivileged user, plays one write on it, and reports.
Seen OpenAsOtherUser(const std::string& dir) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
        storage_test::LogCatcher log;
        Settings::SetBackend(Settings::OpenSqliteSettings(dir));
        Seen seen;
        seen.memory = Settings::Backend().Location().empty();
        seen.unsaved = Settings::Backend().Unsaved();
        seen.level = Settings::GetInt("currentLevel", -1);
        seen.logged = !log.Find(LogLevel::Error, {"will not be saved"}).empty();
        Settings::SetInt("currentLevel", 99);
        Settings::SetBackend(nullptr);
        _exit(write(fds[1], &seen, sizeof seen) == sizeof seen ? 0 : 4);
    }
    close(fds[1]);
    Seen seen;
    bool got = read(fds[0], &seen, sizeof seen) == sizeof seen;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(got && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed";
    return seen;
}

std::vector<std::string> Listing(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Lock {
    const char* name;
    mode_t folder, file;  // modes for the test's own user; a root test also hands the files to root
    bool readable;
};

const Lock kLocks[] = {
    {"ReadOnlyFile", 0777, 0444, true},
    {"ReadOnlyFolder", 0555, 0644, true},
    {"NoReadPermission", 0777, 0000, false},
};

class LockedStore : public ::testing::TestWithParam<Lock> {};

TEST_P(LockedStore, IsLeftAloneAndPlayedOnInMemory) {
    const Lock& lock = GetParam();
    ScratchDir scratch;
    chmod(scratch.path().c_str(), 0755);
    const std::string dir = scratch / "profile";
    {
        auto store = Settings::OpenSqliteSettings(dir);
        SettingsBackend::Value v;
        v.type = SettingsBackend::Type::Int;
        v.i = 17;
        ASSERT_TRUE(store->Put("currentLevel", v));
    }
    const std::string path = dir + "/" + Settings::kStoreFileName;
    const std::string bytes = storage_test::ReadFile(path);
    const auto files = Listing(dir);
    ASSERT_EQ(chmod(path.c_str(), lock.file), 0);
    ASSERT_EQ(chmod(dir.c_str(), lock.folder), 0);

    Seen seen = OpenAsOtherUser(dir);
    EXPECT_TRUE(seen.memory);
    EXPECT_TRUE(seen.unsaved);
    EXPECT_TRUE(seen.logged);
    EXPECT_EQ(seen.level, lock.readable ? 17 : -1);

    chmod(dir.c_str(), 0755);
    chmod(path.c_str(), 0644);
    EXPECT_EQ(Listing(dir), files) << "nothing moved aside, nothing added";
    EXPECT_EQ(storage_test::ReadFile(path), bytes) << "the store is untouched";
    // Once the permissions are mended the player's progress is all there.
    auto mended = Settings::OpenSqliteSettings(dir);
    ASSERT_EQ(mended->Location(), path);
    EXPECT_EQ(mended->Get("currentLevel")->i, 17);
}

INSTANTIATE_TEST_SUITE_P(Permissions, LockedStore, ::testing::ValuesIn(kLocks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
