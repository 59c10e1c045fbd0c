// The desktop settings backend: one SQLite file in WAL mode. Every value is also kept in memory, so
// reads never touch the disk; writes are committed one by one, or, while the main loop holds them,
// together in one transaction at the end of the frame (see Hold).
//
// Durability: journal_mode=WAL with synchronous=NORMAL by default. In WAL mode a commit appends
// its frames to the -wal file with write() before sqlite3_step returns, so once Set has returned
// the value is in the OS's page cache and a killed game (SIGKILL, a crash, the phone reclaiming
// the process) finds it on the next launch. NORMAL leaves out the fsync per commit, which only
// matters when the whole machine loses power or the kernel dies; paying a disk flush on every
// coin picked up is not worth that. SqliteOptions::Sync::Full is there for callers who disagree.
//
// Every statement is prepared once with bound parameters: keys and strings come from outside.
#include <sqlite3.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/storage/settings.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Type codes kept in the file; fixed numbers, independent of the enum's order.
constexpr int kInt = 0, kFloat = 1, kString = 2;

// Why a store could not be opened, which decides what happens to the file.
enum class Trouble {
    Broken,  // SQLite says the file is damaged or is no database of ours: move it aside, start fresh
    Busy,    // another process holds it: leave it alone, this session runs from memory
    Denied,  // the file or its folder may not be written: leave it alone, play on a copy in memory
    Failed,  // anything else (disk full, no memory): leave it alone as well
};

// Only what SQLite itself calls damage moves a player's file aside; a permission problem or a
// failing disk says nothing about the profile inside, which is still there once they are mended.
Trouble Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Trouble::Busy;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Trouble::Broken;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_CANTOPEN:
            return Trouble::Denied;
        default:
            return Trouble::Failed;
    }
}

// Clears a statement's state and bindings when a call leaves, whatever path it takes.
struct StatementUse {
    sqlite3_stmt* stmt;
    ~StatementUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

class SqliteSettings final : public SettingsBackend {
public:
    struct Failure {
        Trouble kind = Trouble::Failed;
        std::string message;
    };

    static std::unique_ptr<SqliteSettings> Open(const std::string& path,
                                                const Settings::SqliteOptions& options, Failure& why) {
        std::unique_ptr<SqliteSettings> store(new SqliteSettings(path));
        int rc =
            sqlite3_open_v2(path.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        auto failAs = [&](Trouble kind, std::string message) {
            why.kind = kind;
            why.message = std::move(message);
            return nullptr;
        };
        auto fail = [&](int code, std::string message) { return failAs(Classify(code), message); };
        if (rc != SQLITE_OK) return fail(rc, store->db_ ? sqlite3_errmsg(store->db_) : sqlite3_errstr(rc));
        sqlite3_extended_result_codes(store->db_, 1);
        // The hook counts what each commit appends to the log; it replaces SQLite's own automatic
        // checkpoint, so it checkpoints at the same 1000 pages itself.
        sqlite3_wal_hook(store->db_, &SqliteSettings::AfterCommit, store.get());
        sqlite3_busy_timeout(store->db_, options.busyTimeoutMs);
        // Closing the last connection checkpoints and deletes the -wal file. Until the file has
        // proved sound, a close must leave the log as it found it: it may hold the latest saves
        // and goes aside with the file.
        sqlite3_db_config(store->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        std::string mode;
        if (rc = store->QueryText("PRAGMA journal_mode=WAL", mode); rc != SQLITE_OK)
            return fail(rc, sqlite3_errmsg(store->db_));
        // A file system without shared memory support keeps the old journal; the file is fine.
        if (mode != "wal") return failAs(Trouble::Failed, "the file system does not allow WAL mode");
        const char* sync = options.sync == Settings::SqliteOptions::Sync::Full ? "PRAGMA synchronous=FULL"
                                                                               : "PRAGMA synchronous=NORMAL";
        if (rc = sqlite3_exec(store->db_, sync, nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return fail(rc, sqlite3_errmsg(store->db_));
        // A readable header says little about the pages behind it; the store is small enough to
        // walk all of it once per launch.
        std::string check;
        if (rc = store->QueryText("PRAGMA quick_check", check); rc != SQLITE_OK)
            return fail(rc, sqlite3_errmsg(store->db_));
        if (check != "ok") return failAs(Trouble::Broken, "integrity check failed: " + check);
        rc = sqlite3_exec(store->db_,
                          "CREATE TABLE IF NOT EXISTS settings("
                          "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(store->db_));
        // A settings table of some other program's shape is no store of ours.
        if ((rc = store->Prepare("SELECT key, type, value FROM settings", &store->all_)) ||
            (rc =
                 store->Prepare("INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                                &store->put_)) ||
            (rc = store->Prepare("DELETE FROM settings WHERE key = ?1", &store->delete_)) ||
            (rc = store->Prepare("DELETE FROM settings", &store->deleteAll_)) ||
            (rc = store->Prepare("BEGIN IMMEDIATE", &store->begin_)) ||
            (rc = store->Prepare("COMMIT", &store->commit_)) ||
            (rc = store->Prepare("ROLLBACK", &store->rollback_)))
            return (rc & 0xff) == SQLITE_ERROR ? failAs(Trouble::Broken, sqlite3_errmsg(store->db_))
                                               : fail(rc, sqlite3_errmsg(store->db_));
        if (rc = store->LoadAll(); rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(store->db_));
        sqlite3_db_config(store->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (!options.journal.empty()) {
            store->journal_ = open(options.journal.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
            if (store->journal_ < 0) Log::Error("Settings: cannot write the commit journal " + options.journal);
        }
        return store;
    }

    ~SqliteSettings() override {
        Flush();
        for (sqlite3_stmt* s : {all_, put_, delete_, deleteAll_, begin_, commit_, rollback_}) sqlite3_finalize(s);
        sqlite3_close_v2(db_);
        if (journal_ >= 0) close(journal_);
    }

    std::optional<Value> Get(const std::string& key) override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }

    bool Put(const std::string& key, const Value& value) override {
        values_[key] = value;
        pending_[key] = value;
        return holding_ || Flush();
    }

    bool Delete(const std::string& key) override {
        if (values_.erase(key) == 0 && !wipe_) return true;
        pending_[key] = std::nullopt;
        return holding_ || Flush();
    }

    bool DeleteAll() override {
        values_.clear();
        pending_.clear();
        wipe_ = true;
        return holding_ || Flush();
    }

    void Hold(bool on) override {
        holding_ = on;
        if (!on) Flush();
    }

    // Everything changed since the last commit goes in one transaction: it is all on the disk or,
    // when the process dies first, none of it. A failed commit keeps the changes for the next try,
    // so a full disk that frees up loses nothing the session still holds.
    bool Flush() override {
        if (pending_.empty() && !wipe_) return true;
        Record(false);
        bool ok = Step(begin_);
        if (ok && wipe_) ok = Step(deleteAll_);
        for (auto it = pending_.begin(); ok && it != pending_.end(); ++it)
            ok = it->second ? Write(it->first, *it->second) : Erase(it->first);
        if (ok) ok = Step(commit_);
        if (!ok) {
            std::string why = sqlite3_errmsg(db_);
            if (!sqlite3_get_autocommit(db_)) Step(rollback_);
            // Once per run of failures, not once a frame.
            if (!failing_) {
                Log::Error("Settings: could not save " + std::to_string(pending_.size()) + " value(s) in " + path_ +
                           ": " + why + "; they are kept and saved again at the next change");
            }
            failing_ = true;
            return false;
        }
        Record(true);
        if (failing_) Log::Info("Settings: " + path_ + " takes saves again");
        failing_ = false;
        pending_.clear();
        wipe_ = false;
        return true;
    }

    const std::unordered_map<std::string, Value>& values() const { return values_; }

private:
    bool Write(const std::string& key, const Value& value) {
        StatementUse use{put_};
        sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        switch (value.type) {
            case Type::Int:
                sqlite3_bind_int(put_, 2, kInt);
                sqlite3_bind_int64(put_, 3, value.i);
                break;
            case Type::Float:
                sqlite3_bind_int(put_, 2, kFloat);
                sqlite3_bind_double(put_, 3, value.f);
                break;
            case Type::String:
                sqlite3_bind_int(put_, 2, kString);
                sqlite3_bind_text(put_, 3, value.s.data(), static_cast<int>(value.s.size()), SQLITE_STATIC);
                break;
        }
        return Step(put_);
    }

    bool Erase(const std::string& key) {
        StatementUse use{delete_};
        sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return Step(delete_);
    }

    // The journal: "B" and the batch's changes before a commit ("X" a wipe, "W key type value" a
    // value, "D key" a deletion, text in hex), "C" once the commit has returned. Each record is one
    // write to a file opened for appending.
    void Record(bool committed) {
        if (journal_ < 0) return;
        auto hex = [](std::string_view bytes) {
            static const char* digits = "0123456789abcdef";
            std::string out = bytes.empty() ? "-" : "";
            for (unsigned char c : bytes) {
                out += digits[c >> 4];
                out += digits[c & 15];
            }
            return out;
        };
        std::string record;
        if (committed) {
            record = "C\n";
        } else {
            record = "B\n";
            if (wipe_) record += "X\n";
            for (const auto& [key, value] : pending_) {
                if (!value) {
                    record += "D " + hex(key) + "\n";
                    continue;
                }
                std::string text;
                switch (value->type) {
                    case Type::Int:
                        text = "i " + std::to_string(value->i);
                        break;
                    case Type::Float: {
                        uint64_t bits;
                        std::memcpy(&bits, &value->f, sizeof bits);
                        text = "f " + std::to_string(bits);
                        break;
                    }
                    case Type::String:
                        text = "s " + hex(value->s);
                        break;
                }
                record += "W " + hex(key) + " " + text + "\n";
            }
        }
        if (write(journal_, record.data(), record.size()) != ssize_t(record.size()))
            Log::Error("Settings: the commit journal could not be written");
    }

    bool Step(sqlite3_stmt* stmt) {
        StatementUse use{stmt};
        return sqlite3_step(stmt) == SQLITE_DONE;
    }

    // Reads the whole store into memory; it holds a profile, a few dozen keys.
    int LoadAll() {
        StatementUse use{all_};
        int rc;
        while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
            std::string key(reinterpret_cast<const char*>(sqlite3_column_blob(all_, 0)),
                            static_cast<size_t>(sqlite3_column_bytes(all_, 0)));
            Value v;
            switch (sqlite3_column_int(all_, 1)) {
                case kInt:
                    v.type = Type::Int;
                    v.i = sqlite3_column_int64(all_, 2);
                    break;
                case kFloat:
                    v.type = Type::Float;
                    // SQLite keeps a NaN as NULL.
                    v.f = sqlite3_column_type(all_, 2) == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                                                      : sqlite3_column_double(all_, 2);
                    break;
                case kString: {
                    v.type = Type::String;
                    const void* bytes = sqlite3_column_blob(all_, 2);
                    int n = sqlite3_column_bytes(all_, 2);
                    if (bytes) v.s.assign(static_cast<const char*>(bytes), static_cast<size_t>(n));
                    break;
                }
                default:
                    Log::Warning("Settings: \"" + key + "\" has an unknown type in " + path_ + "; read as absent");
                    continue;
            }
            values_.emplace(std::move(key), std::move(v));
        }
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    std::string Location() const override { return path_; }
    Traffic traffic() const override { return traffic_; }

private:
    static int AfterCommit(void* self, sqlite3* db, const char* name, int logPages) {
        auto* store = static_cast<SqliteSettings*>(self);
        int pageSize = 4096;
        if (sqlite3_stmt* s = nullptr; sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &s, nullptr) == SQLITE_OK) {
            if (sqlite3_step(s) == SQLITE_ROW) pageSize = sqlite3_column_int(s, 0);
            sqlite3_finalize(s);
        }
        // A log that shrank was started again from its beginning, header (32 bytes) first.
        const uint64_t frame = uint64_t(pageSize) + 24;
        uint64_t appended = logPages >= store->logPages_ ? uint64_t(logPages - store->logPages_) * frame
                                                         : uint64_t(logPages) * frame + 32;
        store->traffic_.writes += 1;
        store->traffic_.bytes += appended;
        store->logPages_ = logPages;
        if (logPages >= 1000) {
            int inLog = 0, copied = 0;
            if (sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, &inLog, &copied) == SQLITE_OK)
                store->traffic_.bytes += uint64_t(copied > 0 ? copied : 0) * uint64_t(pageSize);
        }
        return SQLITE_OK;
    }

    explicit SqliteSettings(std::string path) : path_(std::move(path)) {}

    int Prepare(const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
    }

    // The first column of every row, joined by newlines (quick_check lists one problem a row).
    int QueryText(const char* sql, std::string& out) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        out.clear();
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (!out.empty()) out += '\n';
            if (const unsigned char* t = sqlite3_column_text(stmt, 0))
                out += reinterpret_cast<const char*>(t);
        }
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    std::string path_;
    Traffic traffic_;
    int logPages_ = 0;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;

    std::unordered_map<std::string, Value> values_;
    // Changes not yet committed: a value, or nothing for a deleted key; wipe_ when DeleteAll came first.
    std::unordered_map<std::string, std::optional<Value>> pending_;
    bool wipe_ = false;
    int journal_ = -1;
    bool holding_ = false;
    bool failing_ = false;
};

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// Renames the store and its -wal/-shm companions to settings.broken-YYYYMMDD-HHMMSS.db (and
// ...db-wal, ...db-shm, so the copy still opens with its log). Returns the new name, or empty
// with error filled.
std::string MoveAside(const fs::path& path, std::string& error) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = path.stem().string() + ".broken-" + stamp;
    fs::path target;
    for (int n = 1; n < 1000; ++n) {
        std::string name = base;
        if (n > 1) name.append("-").append(std::to_string(n));
        fs::path candidate = path.parent_path() / (name + path.extension().string());
        if (!Exists(candidate) && !Exists(candidate.string() + "-wal") &&
            !Exists(candidate.string() + "-shm")) {
            target = candidate;
            break;
        }
    }
    if (target.empty()) {
        error = "no free name next to it";
        return {};
    }
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path from = path.string() + suffix;
        if (!Exists(from)) continue;
        fs::rename(from, target.string() + suffix, ec);
        // A log left behind would be replayed into the fresh store; if it cannot move, it goes.
        if (ec) {
            std::string why = ec.message();
            fs::remove_all(from, ec);
            if (Exists(from)) {
                error = "cannot move or remove " + from.string() + ": " + why;
                return {};
            }
        }
    }
    return target.string();
}

// Whether this process may change the store: the folder (for the log and its index) and every file
// of the store that is there.
bool MayWrite(const fs::path& dir, const fs::path& path) {
    if (access(dir.c_str(), W_OK | X_OK) != 0) return false;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::string file = path.string() + suffix;
        if (Exists(file) && access(file.c_str(), R_OK | W_OK) != 0) return false;
    }
    return true;
}

// A store that may be read but not written: its files are copied to a scratch folder, opened there
// (the log is replayed into the copy, the original is never touched) and the session plays on the
// values in memory. Null when not even the copy can be read.
std::unique_ptr<SettingsBackend> ReadThroughCopy(const fs::path& path, const Settings::SqliteOptions& options,
                                                 std::string& error) {
    std::string scratch = (fs::temp_directory_path() / "ringfall-readonly-XXXXXX").string();
    if (!mkdtemp(scratch.data())) {
        error = "no scratch folder to read a copy in";
        return nullptr;
    }
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{scratch};
    fs::path copy = fs::path(scratch) / Settings::kStoreFileName;
    for (const char* suffix : {"", "-wal"}) {
        fs::path from = path.string() + suffix;
        if (!Exists(from)) continue;
        std::error_code ec;
        fs::copy_file(from, copy.string() + suffix, ec);
        if (ec) {
            error = "cannot read " + from.string() + ": " + ec.message();
            return nullptr;
        }
    }
    SqliteSettings::Failure why;
    auto store = SqliteSettings::Open(copy.string(), options, why);
    if (!store) {
        error = why.message;
        return nullptr;
    }
    auto memory = Settings::MakeMemoryBackend(true);
    for (const auto& [key, value] : store->values()) memory->Put(key, value);
    return memory;
}

}  // namespace

namespace Settings {

std::unique_ptr<SettingsBackend> OpenSqliteSettings(const std::string& dir, const SqliteOptions& options) {
    const char* lost = "; this session's progress will not be saved";
    if (dir.empty()) {
        Log::Error(std::string("Settings: no profile folder given") + lost);
        return MakeMemoryBackend(true);
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        Log::Error("Settings: cannot create the profile folder " + dir + ": " +
                   (ec ? ec.message() : std::string("a file is in the way")) + lost);
        return MakeMemoryBackend(true);
    }
    fs::path path = fs::path(dir) / kStoreFileName;
    const bool isFile = fs::is_regular_file(path, ec);
    const bool present = Exists(path);

    // Permissions are not damage: a store the player may read but not write is played from memory,
    // one not even readable is left alone, and neither is ever moved aside.
    SqliteSettings::Failure why;
    if (present && isFile && access(path.c_str(), R_OK) != 0) {
        Log::Error("Settings: " + path.string() + " may not be read (permissions); it is left as it is" + lost);
        return MakeMemoryBackend(true);
    }
    std::unique_ptr<SettingsBackend> opened;
    if (!present || isFile) {
        if (!MayWrite(dir, path)) {
            why.kind = Trouble::Denied;
            why.message = "the file or its folder may not be written";
        } else if (auto store = SqliteSettings::Open(path.string(), options, why)) {
            return store;
        }
    } else {
        why.kind = Trouble::Broken;
        why.message = "it is not a file";
    }
    if (why.kind == Trouble::Denied) {
        std::string error;
        if (auto copy = ReadThroughCopy(path, options, error)) {
            Log::Error("Settings: " + path.string() + " may be read but not changed (" + why.message +
                       "); playing on the stored profile" + lost);
            return copy;
        }
        Log::Error("Settings: " + path.string() + " cannot be opened (" + why.message + ") nor read (" + error +
                   "); it is left as it is" + lost);
        return MakeMemoryBackend(true);
    }
    if (why.kind == Trouble::Busy) {
        Log::Error("Settings: " + path.string() + " is held by another process (" + why.message + ")" + lost);
        return MakeMemoryBackend(true);
    }
    if (why.kind == Trouble::Failed) {
        Log::Error("Settings: cannot open " + path.string() + ": " + why.message + lost);
        return MakeMemoryBackend(true);
    }

    // Damaged: keep the file for whoever wants to look at it, and start the player afresh.
    std::string error;
    std::string aside = MoveAside(path, error);
    if (aside.empty()) {
        Log::Error("Settings: " + path.string() + " cannot be read (" + why.message +
                   ") and cannot be moved aside (" + error + ")" + lost);
        return MakeMemoryBackend(true);
    }
    Log::Error("Settings: " + path.string() + " cannot be read (" + why.message + "); moved it to " + aside +
               " and started a fresh profile");
    SqliteSettings::Failure again;
    if (auto store = SqliteSettings::Open(path.string(), options, again)) return store;
    Log::Error("Settings: cannot create a fresh store at " + path.string() + ": " + again.message + lost);
    return MakeMemoryBackend(true);
}

}  // namespace Settings
}  // namespace engine
