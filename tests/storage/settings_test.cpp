// The settings store through both backends, and how the SQLite store copes with a bad file, a
// folder it cannot make and a file held by someone else.
#include "platform/storage/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "storage_fixtures.h"

using namespace engine;
using storage_test::LogCatcher;
using storage_test::RawQuery;
using storage_test::ScratchDir;
namespace fs = std::filesystem;

namespace {

// Checks the settings store by writing values and reading them back, first through a table of
// cases run on both backends, then through tests of the SQLite store alone. Those damage, block or
// lock the file beforehand and look at which backend came back, what was logged and what is left
// on disk. An empty Location means the session fell back to memory, so many tests check it before
// trusting a result. The current backend is shared by the whole process, while tests that call
// OpenSqliteSettings directly own their store and close it by letting it go. Floats are compared
// by their bits because == takes -0.0f and 0.0f as equal.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The check only reads, which is what lets it run twice and expect the same answers.
struct StoreCase {
    const char* name;
    std::function<void()> write;
    std::function<void()> check;  // run after the writes, and again after a reopen
};

// The length is given because the plain constructor would stop at the zero byte and leave just
// "a".
const std::string kNul("a\0b", 3);
// Longer than 65536 bytes, the largest page SQLite allows, so the value cannot fit in one page and
// has to spill over.
const std::string kLong(100000, 'x');
// Pasted into an SQL statement, the quote would close the key and the rest would drop the table.
// It comes back whole only if keys are passed as data.
const std::string kHostileKey = "k'); DROP TABLE settings;--";

const StoreCase kCases[] = {
    {"IntegersRoundTrip",
     [] {
         Settings::SetInt("currentLevel", 42);
         Settings::SetInt("min", INT_MIN);
         Settings::SetInt("max", INT_MAX);
         Settings::SetInt("zero", 0);
     },
     [] {
         EXPECT_EQ(Settings::GetInt("currentLevel", -1), 42);
         EXPECT_EQ(Settings::GetInt("min", -1), INT_MIN);
         EXPECT_EQ(Settings::GetInt("max", -1), INT_MAX);
         // The default is -1, so a stored zero cannot be mistaken for a missing key.
         EXPECT_EQ(Settings::GetInt("zero", -1), 0);
     }},
    {"CountersPastTheIntLimitRoundTrip",
     [] {
         Settings::SetInt("currentCoin", 7);
         // The cast comes before the multiplication, which would overflow as int. The result is
         // 6442450941.
         Settings::SetInt64("score", int64_t{INT_MAX} * 3);
         Settings::SetInt64("debt", INT64_MIN);
     },
     [] {
         EXPECT_EQ(Settings::GetInt64("currentCoin", -1), 7) << "a value stored as int reads wide";
         EXPECT_EQ(Settings::GetInt64("score", -1), int64_t{INT_MAX} * 3);
         // Cutting 6442450941 to 32 bits would give 2147483645, a believable but wrong score, so
         // the default is returned instead.
         EXPECT_EQ(Settings::GetInt("score", -1), -1) << "too wide for an int: the default";
         EXPECT_EQ(Settings::GetInt64("debt", -1), INT64_MIN);
     }},
    {"FloatsRoundTripBitForBit",
     [] {
         Settings::SetFloat("giftTime", 1234.5678f);
         // The smallest subnormal float, which is lost if any step on the way flushes tiny values
         // to zero.
         Settings::SetFloat("tiny", FLT_TRUE_MIN);
         Settings::SetFloat("negZero", -0.0f);
         Settings::SetFloat("inf", std::numeric_limits<float>::infinity());
         // SQLite turns a NaN bound as a floating point number into NULL, so this value does not
         // survive a plain bind as REAL.
         Settings::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
     },
     [] {
         EXPECT_EQ(Bits(Settings::GetFloat("giftTime", -1)), Bits(1234.5678f));
         EXPECT_EQ(Bits(Settings::GetFloat("tiny", -1)), Bits(FLT_TRUE_MIN));
         EXPECT_EQ(Bits(Settings::GetFloat("negZero", -1)), Bits(-0.0f));
         EXPECT_EQ(Settings::GetFloat("inf", -1), std::numeric_limits<float>::infinity());
         // NaN is unequal even to itself, so EXPECT_EQ would fail here; its exact bits are not
         // checked.
         EXPECT_TRUE(std::isnan(Settings::GetFloat("nan", -1)));
     }},
    {"StringsRoundTripByteForByte",
     [] {
         // A string made of digits must stay text; turned into a number by the store, it could
         // come back in another form or type.
         Settings::SetString("strSkin", "10000000000000000000");
         Settings::SetString("utf8", "Привет, 世界");
         Settings::SetString("nul", kNul);
         Settings::SetString("empty", "");
         Settings::SetString("long", kLong);
         Settings::SetString(kHostileKey, "'; --");
     },
     [] {
         EXPECT_EQ(Settings::GetString("strSkin", "?"), "10000000000000000000");
         EXPECT_EQ(Settings::GetString("utf8", "?"), "Привет, 世界");
         EXPECT_EQ(Settings::GetString("nul", "?"), kNul);
         EXPECT_EQ(Settings::GetString("empty", "?"), "");
         // An empty string is a stored value, not a missing key, and only HasKey or an unusual
         // default can tell the two apart.
         EXPECT_TRUE(Settings::HasKey("empty"));
         EXPECT_EQ(Settings::GetString("long", "?"), kLong);
         EXPECT_EQ(Settings::GetString(kHostileKey, "?"), "'; --");
         EXPECT_EQ(Settings::GetString("strSkin", "?"), "10000000000000000000");  // table still there
     }},
    {"AbsentKeysReadAsDefaults", [] { Settings::SetInt("present", 1); },
     [] {
         EXPECT_FALSE(Settings::HasKey("absent"));
         EXPECT_EQ(Settings::GetInt("absent"), 0);
         EXPECT_EQ(Settings::GetInt("absent", 7), 7);
         EXPECT_EQ(Settings::GetFloat("absent", 2.5f), 2.5f);
         EXPECT_EQ(Settings::GetString("absent"), "");
         EXPECT_EQ(Settings::GetString("absent", "dflt"), "dflt");
         EXPECT_FALSE(Settings::HasKey("Present"));  // keys are case-sensitive
     }},
    {"OtherTypeReadsAsDefault",
     [] {
         Settings::SetInt("int", 5);
         Settings::SetFloat("float", 1.0f);
         Settings::SetString("string", "12");
     },
     [] {
         // Values are never converted between these types: the int 5 does not read as 5.0, nor the
         // string "12" as 12. A read of the wrong type leaves the value in place, as the HasKey
         // line shows.
         EXPECT_EQ(Settings::GetFloat("int", 2.5f), 2.5f);
         EXPECT_EQ(Settings::GetString("int", "x"), "x");
         EXPECT_EQ(Settings::GetInt("float", 9), 9);
         EXPECT_EQ(Settings::GetString("float", "x"), "x");
         EXPECT_EQ(Settings::GetInt("string", 3), 3);
         EXPECT_EQ(Settings::GetFloat("string", 0.5f), 0.5f);
         EXPECT_TRUE(Settings::HasKey("int") && Settings::HasKey("float") && Settings::HasKey("string"));
     }},
    {"OverwriteReplacesValueAndType",
     [] {
         Settings::SetInt("coin", 1);
         Settings::SetInt("coin", 250);
         Settings::SetInt("mixed", 1);
         Settings::SetString("mixed", "now text");
     },
     [] {
         EXPECT_EQ(Settings::GetInt("coin"), 250);
         // The new string replaces the int under the same key; if both were kept, this would read
         // 1.
         EXPECT_EQ(Settings::GetInt("mixed", -1), -1);
         EXPECT_EQ(Settings::GetString("mixed"), "now text");
     }},
    {"DeleteKeyRemovesOnlyThatKey",
     [] {
         Settings::SetInt("a", 1);
         Settings::SetString("b", "two");
         Settings::DeleteKey("a");
         // Deleting an absent key is no error, and the test body fails on any error line in the
         // log.
         Settings::DeleteKey("never-there");
     },
     [] {
         EXPECT_FALSE(Settings::HasKey("a"));
         EXPECT_EQ(Settings::GetInt("a", -1), -1);
         EXPECT_EQ(Settings::GetString("b"), "two");
     }},
    {"DeleteAllThenWriteAgain",
     [] {
         Settings::SetInt("a", 1);
         Settings::SetFloat("b", 2.0f);
         Settings::SetString("c", "3");
         Settings::DeleteAll();
         // A write after DeleteAll shows that the store itself is still usable and that the wipe
         // does not reach later values.
         Settings::SetString("VornixSetting_Cohort", "normal");
     },
     [] {
         EXPECT_FALSE(Settings::HasKey("a"));
         EXPECT_FALSE(Settings::HasKey("b"));
         EXPECT_FALSE(Settings::HasKey("c"));
         EXPECT_EQ(Settings::GetString("VornixSetting_Cohort"), "normal");
     }},
};

// A persistent backend is reopened and checked again; a new memory backend starts empty, so there
// is nothing to compare.
struct BackendKind {
    const char* name;
    bool persistent;
};

// GoogleTest finds PrintTo by the argument's type and uses it in failure messages; without it the
// struct would be printed as raw bytes.
void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << c.name;
}
void PrintTo(const BackendKind& k, std::ostream* os) {
    *os << k.name;
}

class SettingsStore : public ::testing::TestWithParam<std::tuple<BackendKind, StoreCase>> {
protected:
    // The first call sets up the store and, for SQLite, a second one acts as a restart on the same
    // folder. The Location check matters because a fallback to memory would pass the first round
    // of checks without touching the disk.
    void Open() {
        if (kind().persistent) {
            Settings::SetBackend(nullptr);  // the old connection closes before the new one opens
            Settings::SetBackend(Settings::OpenSqliteSettings(dir_.path()));
            ASSERT_EQ(Settings::Backend().Location(), dir_ / Settings::kStoreFileName);
        } else {
            Settings::SetBackend(Settings::MakeMemoryBackend());
        }
    }
    // Runs before the fixture's members are destroyed, so the connection is closed while the
    // scratch folder still exists.
    void TearDown() override { Settings::SetBackend(nullptr); }
    const BackendKind& kind() const { return std::get<0>(GetParam()); }
    const StoreCase& which() const { return std::get<1>(GetParam()); }

    ScratchDir dir_;
    LogCatcher log_;
};

TEST_P(SettingsStore, Case) {
    Open();
    which().write();
    which().check();
    if (kind().persistent) {
        SCOPED_TRACE("after reopening the store");
        Open();
        which().check();
    }
    // The message is built only when the comparison fails, so front() is reached only when the log
    // holds at least one line.
    EXPECT_EQ(log_.Count(LogLevel::Error), 0u) << log_.lines.front().second;
}

// Two backends times nine cases give 18 tests, with names such as Sqlite_IntegersRoundTrip. Test
// names have to be unique and may hold only letters, digits and underscores, which also binds the
// names in the tables.
INSTANTIATE_TEST_SUITE_P(Backends, SettingsStore,
                         ::testing::Combine(::testing::Values(BackendKind{"Memory", false},
                                                              BackendKind{"Sqlite", true}),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST(SqliteSettings, StoreIsAWalDatabaseThatOthersSeeAtOnce) {
    ScratchDir dir;
    // Neither folder of the nested path exists yet; opening the store creates both.
    auto store = Settings::OpenSqliteSettings(dir / "nested/profile");
    ASSERT_EQ(store->Location(), dir / "nested/profile/settings.db");
    SettingsBackend::Value v;
    // The type says which member of the value counts, so it is set together with i.
    v.type = SettingsBackend::Type::Int;
    v.i = 17;
    ASSERT_TRUE(store->Put("currentLevel", v));
    // Read through a second connection while the store stays open: nothing waits in a buffer.
    EXPECT_EQ(RawQuery(store->Location(), "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(RawQuery(store->Location(), "SELECT value FROM settings WHERE key = 'currentLevel'"), "17");
}

// A store file that cannot be used, however it came to be so: moved aside, fresh store, logged.
struct BrokenFile {
    const char* name;
    std::function<void(const std::string& path)> make;
    std::function<void(const std::string& aside)> checkAside;
};

// The bytes follow a fixed formula, so each run gets the same ones. They start with 13 and 252, so
// the file lacks the "SQLite format 3" header. The largest product, 8191 * 7919, is about 65
// million and fits an int.
const std::string kGarbage = [] {
    std::string s;
    for (int i = 0; i < 8192; ++i) s += static_cast<char>((i * 7919 + 13) & 0xff);
    return s;
}();

const BrokenFile kBroken[] = {
    {"GarbageBytes",
     [](const std::string& path) {
         storage_test::WriteFile(path, kGarbage);
         // SQLite pairs a log with its database by name. A stray log left behind would sit next to
         // the fresh store, so it has to move along and keep the matching name.
         storage_test::WriteFile(path + "-wal", "not a log either");
     },
     [](const std::string& aside) {
         EXPECT_EQ(storage_test::ReadFile(aside), kGarbage);
         EXPECT_EQ(storage_test::ReadFile(aside + "-wal"), "not a log either");
     }},
    {"PagesSmashedBehindAGoodHeader",
     [](const std::string& path) {
         {
             // The inner block closes the store before its file is rewritten. 200 values of 300
             // characters make 60000 bytes, well past the three pages required below.
             auto store = Settings::OpenSqliteSettings(fs::path(path).parent_path().string());
             SettingsBackend::Value v;
             v.type = SettingsBackend::Type::String;
             v.s = std::string(300, 's');
             for (int i = 0; i < 200; ++i) store->Put("key" + std::to_string(i), v);
         }
         // The checkpoint moves what is still in the log into the main file, so that the damage
         // hits the real data. The first column of its answer is the busy flag, and 0 means that
         // nothing blocked it.
         ASSERT_EQ(RawQuery(path, "PRAGMA wal_checkpoint(TRUNCATE)").substr(0, 1), "0");
         std::string bytes = storage_test::ReadFile(path);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // With 4096-byte pages this spares the whole first page and 16 bytes of the second, then
         // overwrites every third byte. The file still looks like a database at its start, so
         // checking the header alone would not find the damage.
         for (size_t i = 4096 + 16; i < bytes.size(); i += 3) bytes[i] = static_cast<char>(0xA5);
         storage_test::WriteFile(path, bytes);
     },
     [](const std::string& aside) { EXPECT_GT(fs::file_size(aside), 3 * 4096u); }},
    {"DirectoryInItsPlace",
     [](const std::string& path) {
         // A folder cannot be opened as a database, but it may hold something of value, so it is
         // moved with its contents and not deleted.
         fs::create_directories(path);
         storage_test::WriteFile(path + "/inside", "kept");
     },
     [](const std::string& aside) { EXPECT_EQ(storage_test::ReadFile(aside + "/inside"), "kept"); }},
    {"SettingsTableOfAnotherShape",
     [](const std::string& path) {
         // This is a sound SQLite database, so an integrity check passes; only the columns are
         // wrong, name and data where the store uses key and value.
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         sqlite3_exec(db,
                      "CREATE TABLE settings(name TEXT, data BLOB); INSERT INTO settings VALUES('x', 'y')",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
     },
     [](const std::string& aside) { EXPECT_EQ(RawQuery(aside, "SELECT data FROM settings"), "y"); }},
};

void PrintTo(const BrokenFile& b, std::ostream* os) {
    *os << b.name;
}

class DamagedStore : public ::testing::TestWithParam<BrokenFile> {};

// Spoils the file, opens the store, and follows the log line to the moved copy. The fresh store
// must then be empty, take a write and keep it over a reopen.
TEST_P(DamagedStore, MovedAsideAndStartedFresh) {
    ScratchDir dir;
    const std::string path = dir / Settings::kStoreFileName;
    GetParam().make(path);
    LogCatcher log;
    auto store = Settings::OpenSqliteSettings(dir.path());
    ASSERT_EQ(store->Location(), path) << "fell back to memory";

    std::string line = log.Find(LogLevel::Error, {path, "moved it to "});
    ASSERT_FALSE(line.empty()) << "no log line says where the file went";
    // "moved it to " is 12 characters long, so this starts at the path. The next line cuts at the
    // first space, which means the scratch path itself must not contain one.
    std::string aside = line.substr(line.find("moved it to ") + 12);
    aside = aside.substr(0, aside.find(' '));
    EXPECT_EQ(fs::path(aside).parent_path(), fs::path(dir.path()));
    EXPECT_NE(fs::path(aside).filename().string().find("settings.broken-"), std::string::npos) << aside;
    GetParam().checkAside(aside);

    // The smashed database did hold key0: the new store starts empty and salvages nothing from the
    // old one.
    EXPECT_FALSE(store->Get("key0").has_value());
    SettingsBackend::Value v;
    v.type = SettingsBackend::Type::Int;
    v.i = 3;
    ASSERT_TRUE(store->Put("currentTickets", v));
    // Closed first, so that the integrity check and the reopen see what is on disk and not the
    // state of a live connection.
    store.reset();
    EXPECT_EQ(RawQuery(path, "PRAGMA integrity_check"), "ok");
    auto reopened = Settings::OpenSqliteSettings(dir.path());
    ASSERT_TRUE(reopened->Get("currentTickets").has_value());
    EXPECT_EQ(reopened->Get("currentTickets")->i, 3);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStore, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteSettings, TwoBadStartsInOneSecondKeepBothCopies) {
    ScratchDir dir;
    const std::string path = dir / Settings::kStoreFileName;
    LogCatcher log;
    for (int i = 0; i < 2; ++i) {
        // The second pass overwrites the fresh store made by the first. The number at the end
        // makes the two bad files differ.
        storage_test::WriteFile(path, kGarbage + std::to_string(i));
        auto store = Settings::OpenSqliteSettings(dir.path());
        EXPECT_EQ(store->Location(), path);
    }
    int copies = 0;
    for (auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with("settings.broken-")) ++copies;
    // Both moves can fall within the same second, so a name built from the time alone would let
    // the second copy replace the first.
    EXPECT_EQ(copies, 2);
}

TEST(SqliteSettings, FolderThatCannotBeMadeFallsBackToMemory) {
    ScratchDir dir;
    storage_test::WriteFile(dir / "file", "a file where a folder should go");
    // The first path is itself a file, and the second would need a folder inside that file;
    // creating the folder fails in both cases.
    for (std::string bad : {dir / "file", dir / "file/profile"}) {
        SCOPED_TRACE(bad);
        LogCatcher log;
        auto store = Settings::OpenSqliteSettings(bad);
        EXPECT_EQ(store->Location(), "");
        EXPECT_FALSE(log.Find(LogLevel::Error, {bad, "will not be saved"}).empty());
        SettingsBackend::Value v;
        v.type = SettingsBackend::Type::Int;
        v.i = 5;
        EXPECT_TRUE(store->Put("coin", v));
        EXPECT_EQ(store->Get("coin")->i, 5);
    }
}

// A second copy of the game holding the store must not make the first one throw the player's
// profile away as "damaged".
TEST(SqliteSettings, StoreHeldByAnotherProcessIsLeftAlone) {
    ScratchDir dir;
    const std::string path = dir / Settings::kStoreFileName;
    {
        auto store = Settings::OpenSqliteSettings(dir.path());
        SettingsBackend::Value v;
        v.type = SettingsBackend::Type::Int;
        v.i = 99;
        store->Put("currentLevel", v);
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone would still let others read. The exclusive locking mode,
    // set before the first access, keeps them out altogether. The update changes no value; it only
    // makes the holder a writer.
    ASSERT_EQ(sqlite3_exec(
                  holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE settings SET value = value",
                  nullptr, nullptr, nullptr),
              SQLITE_OK);

    LogCatcher log;
    Settings::SqliteOptions quick;
    // The opening waits this long for the lock before giving up, so 50 milliseconds keeps the test
    // short.
    quick.busyTimeoutMs = 50;
    auto store = Settings::OpenSqliteSettings(dir.path(), quick);
    EXPECT_EQ(store->Location(), "");
    EXPECT_FALSE(log.Find(LogLevel::Error, {path, "held by another process"}).empty());
    // A locked file must not take the path of a damaged one, or the level of 99 would vanish from
    // its place.
    EXPECT_TRUE(log.Find(LogLevel::Error, {"moved it to"}).empty());

    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    // In exclusive locking mode the lock outlasts the transaction, so it is closing the connection
    // that frees the file, not the rollback.
    sqlite3_close(holder);
    auto again = Settings::OpenSqliteSettings(dir.path());
    ASSERT_EQ(again->Location(), path);
    EXPECT_EQ(again->Get("currentLevel")->i, 99);
}

TEST(SettingsProfileDir, FollowsXdgThenHome) {
    struct Env {
        const char* xdg;  // null: unset
        const char* home;
        const char* expected;
    };
    const Env cases[] = {
        {"/xdg/data", "/home/player", "/xdg/data/ringfall"},
        {nullptr, "/home/player", "/home/player/.local/share/ringfall"},
        {"", "/home/player", "/home/player/.local/share/ringfall"},
        {"relative/data", "/home/player", "/home/player/.local/share/ringfall"},  // XDG says ignore it
    };
    // The values are copied into strings because a pointer from getenv may go stale once setenv
    // changes the variable.
    std::string savedXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    // Kept apart from the text, since an unset variable and an empty one both give an empty string
    // but have to be restored differently.
    bool hadXdg = getenv("XDG_DATA_HOME") != nullptr;
    std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    for (const Env& e : cases) {
        if (e.xdg)
            setenv("XDG_DATA_HOME", e.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", e.home, 1);
        // EXPECT and not ASSERT: a failed case must not leave the function before the environment
        // is put back below.
        EXPECT_EQ(Settings::DefaultProfileDir(), e.expected) << (e.xdg ? e.xdg : "(unset)");
    }
    if (hadXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
