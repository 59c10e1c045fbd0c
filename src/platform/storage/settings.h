// The key-value settings store: integers, floats and strings by key, with defaults. A write of the
// value already stored costs nothing; any other reaches the backend before it returns (SQLite in WAL
// mode on the desktop, localStorage on the web, memory in tests), or, while the main loop holds
// writes, at the end of the frame, before the frame is shown.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class SettingsBackend {
public:
    enum class Type { Int, Float, String };
    struct Value {
        Type type = Type::Int;
        long long i = 0;
        double f = 0.0;
        std::string s;
    };
    virtual ~SettingsBackend() = default;
    virtual std::optional<Value> Get(const std::string& key) = 0;
    // False when the value could not be stored; the backend has logged why.
    virtual bool Put(const std::string& key, const Value& value) = 0;
    virtual bool Delete(const std::string& key) = 0;
    virtual bool DeleteAll() = 0;
    // While held, writes collect in memory (reads see them) and Flush commits them together; a
    // backend without transactions writes at once and ignores both.
    virtual void Hold(bool on) {}
    virtual bool Flush() { return true; }
    // True for a memory store standing in for one that could not be used (no folder, no permission,
    // held by another process): nothing of this session will be there at the next launch. Also true
    // while a store holds writes that it could not make (a browser's full storage) in memory only.
    virtual bool Unsaved() const { return false; }
    // Where the values live, for log lines and tests: the database file, empty for memory.
    virtual std::string Location() const { return {}; }

    // What the store has cost the disk since it was opened: commits, and the bytes they and the
    // log's copies into the main file wrote. Zero for stores without a disk.
    struct Traffic {
        uint64_t writes = 0;
        uint64_t bytes = 0;
    };
    virtual Traffic traffic() const { return {}; }
};

namespace Settings {
// A value stored under another type reads as the default, as a game engine's preferences do.
int GetInt(const std::string& key, int defaultValue = 0);
// Counters that grow with play; they read the integers GetInt's keys hold, whatever their size.
int64_t GetInt64(const std::string& key, int64_t defaultValue = 0);
float GetFloat(const std::string& key, float defaultValue = 0.0f);
std::string GetString(const std::string& key, const std::string& defaultValue = "");
// The setters report whether the write reached the store (a failure is logged either way); a value
// equal to the stored one is not written again.
bool SetInt(const std::string& key, int value);
bool SetInt64(const std::string& key, int64_t value);
bool SetFloat(const std::string& key, float value);
bool SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();

// The main loop holds writes while a frame runs and flushes them before the frame is presented: one
// commit a frame however many values changed. Nothing outside can tell: the player has not seen the
// frame yet, and a game killed before the commit lost only a frame nobody saw.
void HoldWrites(bool on);
void FlushWrites();

// The store in use; the memory backend until the app opens the real one (null also means memory).
void SetBackend(std::unique_ptr<SettingsBackend> backend);
SettingsBackend& Backend();
// standIn: the store stands in for the player's real one, which could not be used (see Unsaved).
std::unique_ptr<SettingsBackend> MakeMemoryBackend(bool standIn = false);

// The file of the store inside the profile folder.
inline constexpr const char* kStoreFileName = "settings.db";

// $XDG_DATA_HOME/ringfall, else ~/.local/share/ringfall; empty when neither can be worked out.
std::string DefaultProfileDir();

// The commit journal the next SQLite store records to (--store-journal); empty for none.
void SetJournalFile(std::string path);
const std::string& JournalFile();

struct SqliteOptions {
    // Normal: a commit is handed to the OS before Set returns, so it survives the game being
    // killed; only a power cut or an OS crash can drop the last few. Full: every commit is also
    // fsynced, which costs a disk flush per write (milliseconds on a phone's flash).
    enum class Sync { Normal, Full };
    Sync sync = Sync::Normal;
    // How long to wait for another process holding the store before giving up on it.
    int busyTimeoutMs = 2000;
    // When set, every commit is also recorded in this file, before it is made and once it is made,
    // so that a test which kills the game can tell what the store must hold (scripts/kill-test).
    std::string journal = JournalFile();
};

// The SQLite store in dir/settings.db (the folder is created). A file SQLite calls damaged is moved
// aside with a time stamp and a fresh store started. A store this process may read but not write
// (permissions) is left alone and its values are played on in a memory store; when it may not even
// be read, when the folder cannot be made or the store is held by another process, the error is
// logged and an empty memory store returned. Every memory stand-in answers Unsaved().
std::unique_ptr<SettingsBackend> OpenSqliteSettings(const std::string& dir,
                                                    const SqliteOptions& options = {});
// The game's store: in profileDir, or DefaultProfileDir() when profileDir is empty (--profile-dir).
// The web build keeps it in the browser's localStorage instead and ignores profileDir.
std::unique_ptr<SettingsBackend> OpenProfileStore(const std::string& profileDir);

#ifdef __EMSCRIPTEN__
// The browser's localStorage, each key stored behind prefix; a memory store (and a log line) when the
// browser lets the page keep nothing.
std::unique_ptr<SettingsBackend> OpenLocalStorageSettings(const std::string& prefix = "ringfall:");
#endif
}  // namespace Settings

}  // namespace engine
