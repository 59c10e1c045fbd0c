// The desktop settings backend: one SQLite file in WAL mode, one autocommit transaction per write.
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

#include <ctime>
#include <filesystem>
#include <limits>

#include "platform/core/log.h"
#include "platform/storage/settings.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Type codes kept in the file; fixed numbers, independent of the enum's order.
constexpr int kInt = 0, kFloat = 1, kString = 2;

// Why a store could not be opened, which decides what happens to the file.
enum class Trouble {
    Broken,  // the file is damaged or is not a readable database: move it aside, start fresh
    Busy,    // another process holds it: leave it alone, this session runs from memory
    Failed,  // anything else (disk full, read-only, no memory): leave it alone as well
};

Trouble Classify(int rc, bool fileExisted) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Trouble::Busy;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Trouble::Broken;
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_ERROR:  // e.g. a settings table from some other program
            return fileExisted ? Trouble::Broken : Trouble::Failed;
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
        std::error_code ec;
        bool existed = fs::symlink_status(path, ec).type() != fs::file_type::not_found;
        std::unique_ptr<SqliteSettings> store(new SqliteSettings(path));
        int rc =
            sqlite3_open_v2(path.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        auto failAs = [&](Trouble kind, std::string message) {
            why.kind = kind;
            why.message = std::move(message);
            return nullptr;
        };
        auto fail = [&](int code, std::string message) { return failAs(Classify(code, existed), message); };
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
        if ((rc = store->Prepare("SELECT type, value FROM settings WHERE key = ?1", &store->get_)) ||
            (rc =
                 store->Prepare("INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                                &store->put_)) ||
            (rc = store->Prepare("DELETE FROM settings WHERE key = ?1", &store->delete_)) ||
            (rc = store->Prepare("DELETE FROM settings", &store->deleteAll_)))
            return fail(rc, sqlite3_errmsg(store->db_));
        sqlite3_db_config(store->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return store;
    }

    ~SqliteSettings() override {
        for (sqlite3_stmt* s : {get_, put_, delete_, deleteAll_}) sqlite3_finalize(s);
        sqlite3_close_v2(db_);
    }

    std::optional<Value> Get(const std::string& key) override {
        StatementUse use{get_};
        sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int rc = sqlite3_step(get_);
        if (rc == SQLITE_DONE) return std::nullopt;
        if (rc != SQLITE_ROW) {
            Log::Error("Settings: could not read \"" + key + "\" from " + path_ + ": " + sqlite3_errmsg(db_));
            return std::nullopt;
        }
        Value v;
        switch (sqlite3_column_int(get_, 0)) {
            case kInt:
                v.type = Type::Int;
                v.i = sqlite3_column_int64(get_, 1);
                break;
            case kFloat:
                v.type = Type::Float;
                // SQLite keeps a NaN as NULL.
                v.f = sqlite3_column_type(get_, 1) == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                                                  : sqlite3_column_double(get_, 1);
                break;
            case kString: {
                v.type = Type::String;
                const void* bytes = sqlite3_column_blob(get_, 1);
                int n = sqlite3_column_bytes(get_, 1);
                if (bytes) v.s.assign(static_cast<const char*>(bytes), static_cast<size_t>(n));
                break;
            }
            default:
                Log::Warning("Settings: \"" + key + "\" has an unknown type in " + path_ +
                             "; read as absent");
                return std::nullopt;
        }
        return v;
    }

    bool Put(const std::string& key, const Value& value) override {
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
        return Run(put_, "save \"" + key + "\"");
    }

    bool Delete(const std::string& key) override {
        StatementUse use{delete_};
        sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return Run(delete_, "delete \"" + key + "\"");
    }

    bool DeleteAll() override {
        StatementUse use{deleteAll_};
        return Run(deleteAll_, "delete all keys");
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

    bool Run(sqlite3_stmt* stmt, const std::string& what) {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) return true;
        Log::Error("Settings: could not " + what + " in " + path_ + ": " + sqlite3_errmsg(db_));
        return false;
    }

    std::string path_;
    Traffic traffic_;
    int logPages_ = 0;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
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

}  // namespace

namespace Settings {

std::unique_ptr<SettingsBackend> OpenSqliteSettings(const std::string& dir, const SqliteOptions& options) {
    const char* lost = "; this session's progress will not be saved";
    if (dir.empty()) {
        Log::Error(std::string("Settings: no profile folder given") + lost);
        return MakeMemoryBackend();
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        Log::Error("Settings: cannot create the profile folder " + dir + ": " +
                   (ec ? ec.message() : std::string("a file is in the way")) + lost);
        return MakeMemoryBackend();
    }
    fs::path path = fs::path(dir) / kStoreFileName;

    SqliteSettings::Failure why;
    if (auto store = SqliteSettings::Open(path.string(), options, why)) return store;
    if (why.kind == Trouble::Busy) {
        Log::Error("Settings: " + path.string() + " is held by another process (" + why.message + ")" + lost);
        return MakeMemoryBackend();
    }
    if (why.kind == Trouble::Failed) {
        Log::Error("Settings: cannot open " + path.string() + ": " + why.message + lost);
        return MakeMemoryBackend();
    }

    // Damaged: keep the file for whoever wants to look at it, and start the player afresh.
    std::string error;
    std::string aside = MoveAside(path, error);
    if (aside.empty()) {
        Log::Error("Settings: " + path.string() + " cannot be read (" + why.message +
                   ") and cannot be moved aside (" + error + ")" + lost);
        return MakeMemoryBackend();
    }
    Log::Error("Settings: " + path.string() + " cannot be read (" + why.message + "); moved it to " + aside +
               " and started a fresh profile");
    SqliteSettings::Failure again;
    if (auto store = SqliteSettings::Open(path.string(), options, again)) return store;
    Log::Error("Settings: cannot create a fresh store at " + path.string() + ": " + again.message + lost);
    return MakeMemoryBackend();
}

}  // namespace Settings
}  // namespace engine
