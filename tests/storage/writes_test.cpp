// What the SQLite store costs the disk: a value saved again unchanged is no write, and while the main
// loop holds writes a frame's changes are one commit that others see only once it is made.
#include <gtest/gtest.h>

#include "platform/storage/settings.h"
#include "storage_fixtures.h"

using namespace engine;
using storage_test::RawQuery;
using storage_test::ScratchDir;

namespace {

class SqliteWrites : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::SetBackend(Settings::OpenSqliteSettings(dir_.path()));
        ASSERT_FALSE(Settings::Backend().Location().empty());
    }
    void TearDown() override {
        Settings::HoldWrites(false);
        Settings::SetBackend(nullptr);
    }
    uint64_t Writes() const { return Settings::Backend().traffic().writes; }
    std::string OnDisk(const std::string& key) const {
        return RawQuery(Settings::Backend().Location(), "SELECT value FROM settings WHERE key = '" + key + "'");
    }
    ScratchDir dir_;
};

TEST_F(SqliteWrites, TheSameValueAgainIsNoWrite) {
    Settings::SetInt("currentCoin", 5);
    Settings::SetFloat("giftTime", 1.5f);
    Settings::SetString("strShopData", "0,1");
    const uint64_t before = Writes();
    EXPECT_GT(Settings::Backend().traffic().bytes, 0u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(Settings::SetInt("currentCoin", 5));
        EXPECT_TRUE(Settings::SetFloat("giftTime", 1.5f));
        EXPECT_TRUE(Settings::SetString("strShopData", "0,1"));
    }
    EXPECT_EQ(Writes(), before);
    Settings::SetInt("currentCoin", 6);
    Settings::SetFloat("giftTime", -0.0f);
    Settings::SetFloat("giftTime", 0.0f);  // not the same bits as -0
    EXPECT_EQ(Writes(), before + 3);
}

TEST_F(SqliteWrites, AHeldFrameIsOneCommitSeenOnlyWhenFlushed) {
    Settings::SetInt("currentLevel", 1);
    Settings::HoldWrites(true);
    const uint64_t before = Writes();
    Settings::SetInt("currentLevel", 2);
    Settings::SetInt("currentCoin", 30);
    Settings::SetString("lastTime", "2026#12#24#5#9");
    Settings::DeleteKey("currentLevel");
    Settings::SetInt("currentLevel", 3);
    EXPECT_EQ(Settings::GetInt("currentLevel"), 3) << "the game reads its own writes at once";
    EXPECT_EQ(Writes(), before);
    EXPECT_EQ(OnDisk("currentLevel"), "1") << "nothing reaches the file within the frame";

    Settings::FlushWrites();
    EXPECT_EQ(Writes(), before + 1);
    EXPECT_EQ(OnDisk("currentLevel"), "3");
    EXPECT_EQ(OnDisk("currentCoin"), "30");
    Settings::FlushWrites();
    EXPECT_EQ(Writes(), before + 1) << "an empty frame commits nothing";

    Settings::DeleteAll();
    Settings::SetInt("loginDays", 1);
    Settings::HoldWrites(false);
    EXPECT_EQ(OnDisk("currentCoin"), "");
    EXPECT_EQ(OnDisk("loginDays"), "1");
}

// A commit that fails (here: another connection holds the write lock) keeps the frame's changes
// and commits them with a later frame, rather than losing them or logging every frame.
TEST_F(SqliteWrites, AFailedCommitIsKeptAndRetried) {
    Settings::SetBackend(nullptr);
    Settings::SqliteOptions quick;
    quick.busyTimeoutMs = 10;
    Settings::SetBackend(Settings::OpenSqliteSettings(dir_.path(), quick));
    const std::string path = Settings::Backend().Location();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    storage_test::LogCatcher log;
    Settings::HoldWrites(true);
    Settings::SetInt("currentCoin", 12);
    for (int frame = 0; frame < 5; ++frame) Settings::FlushWrites();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "one line for the whole run of failures";
    EXPECT_EQ(Settings::GetInt("currentCoin"), 12);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    Settings::FlushWrites();
    EXPECT_EQ(OnDisk("currentCoin"), "12");
}

}  // namespace
