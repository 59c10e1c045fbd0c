// The settings facade the game calls, the memory backend, and where the profile folder is.
#include "platform/storage/settings.h"

#include <climits>
#include <cstring>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/storage/user_folders.h"

namespace engine {
namespace {

class MemorySettings final : public SettingsBackend {
public:
    explicit MemorySettings(bool standIn) : standIn_(standIn) {}
    std::optional<Value> Get(const std::string& key) override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    bool Put(const std::string& key, const Value& value) override {
        values_[key] = value;
        return true;
    }
    bool Delete(const std::string& key) override {
        values_.erase(key);
        return true;
    }
    bool DeleteAll() override {
        values_.clear();
        return true;
    }
    bool Unsaved() const override { return standIn_; }

private:
    std::unordered_map<std::string, Value> values_;
    bool standIn_;
};

std::unique_ptr<SettingsBackend>& Current() {
    static std::unique_ptr<SettingsBackend> backend;
    return backend;
}

std::optional<SettingsBackend::Value> Typed(const std::string& key, SettingsBackend::Type type) {
    std::optional<SettingsBackend::Value> v = Settings::Backend().Get(key);
    if (!v || v->type != type) return std::nullopt;
    return v;
}

bool Same(const SettingsBackend::Value& a, const SettingsBackend::Value& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
        case SettingsBackend::Type::Int:
            return a.i == b.i;
        case SettingsBackend::Type::Float:
            // Bit for bit: -0 is not 0 to a player's saved value.
            return std::memcmp(&a.f, &b.f, sizeof a.f) == 0;
        case SettingsBackend::Type::String:
            return a.s == b.s;
    }
    return false;
}

// Every setter comes through here: the same value again is no write at all.
bool Store(const std::string& key, const SettingsBackend::Value& value) {
    SettingsBackend& backend = Settings::Backend();
    if (std::optional<SettingsBackend::Value> now = backend.Get(key); now && Same(*now, value)) return true;
    return backend.Put(key, value);
}

bool g_holding = false;

}  // namespace

namespace Settings {

SettingsBackend& Backend() {
    if (!Current()) Current() = MakeMemoryBackend();
    return *Current();
}

void SetBackend(std::unique_ptr<SettingsBackend> backend) {
    if (Current()) Current()->Hold(false);
    Current() = std::move(backend);
    if (Current() && g_holding) Current()->Hold(true);
}

std::unique_ptr<SettingsBackend> MakeMemoryBackend(bool standIn) {
    return std::make_unique<MemorySettings>(standIn);
}

void HoldWrites(bool on) {
    g_holding = on;
    Backend().Hold(on);
}

void FlushWrites() {
    Backend().Flush();
}

int GetInt(const std::string& key, int defaultValue) {
    auto v = Typed(key, SettingsBackend::Type::Int);
    // Only SetInt writes integers, but the file can be edited by hand: a value that does not fit
    // an int is as unusable as one of the wrong type.
    if (!v || v->i < INT_MIN || v->i > INT_MAX) return defaultValue;
    return static_cast<int>(v->i);
}

int64_t GetInt64(const std::string& key, int64_t defaultValue) {
    auto v = Typed(key, SettingsBackend::Type::Int);
    return v ? static_cast<int64_t>(v->i) : defaultValue;
}

float GetFloat(const std::string& key, float defaultValue) {
    auto v = Typed(key, SettingsBackend::Type::Float);
    return v ? static_cast<float>(v->f) : defaultValue;
}

std::string GetString(const std::string& key, const std::string& defaultValue) {
    auto v = Typed(key, SettingsBackend::Type::String);
    return v ? std::move(v->s) : defaultValue;
}

bool SetInt(const std::string& key, int value) {
    SettingsBackend::Value v;
    v.type = SettingsBackend::Type::Int;
    v.i = value;
    return Store(key, v);
}

bool SetInt64(const std::string& key, int64_t value) {
    SettingsBackend::Value v;
    v.type = SettingsBackend::Type::Int;
    v.i = value;
    return Store(key, v);
}

bool SetFloat(const std::string& key, float value) {
    SettingsBackend::Value v;
    v.type = SettingsBackend::Type::Float;
    v.f = value;
    return Store(key, v);
}

bool SetString(const std::string& key, const std::string& value) {
    SettingsBackend::Value v;
    v.type = SettingsBackend::Type::String;
    v.s = value;
    return Store(key, v);
}

bool HasKey(const std::string& key) {
    return Backend().Get(key).has_value();
}
void DeleteKey(const std::string& key) {
    Backend().Delete(key);
}
void DeleteAll() {
    Backend().DeleteAll();
}

namespace {
std::string& Journal() {
    static std::string path;
    return path;
}
}  // namespace

void SetJournalFile(std::string path) {
    Journal() = std::move(path);
}
const std::string& JournalFile() {
    return Journal();
}

std::string DefaultProfileDir() { return UserFolders::Data(); }

std::unique_ptr<SettingsBackend> OpenProfileStore(const std::string& profileDir) {
#ifdef __EMSCRIPTEN__
    return OpenLocalStorageSettings();
#endif
    std::string dir = profileDir.empty() ? DefaultProfileDir() : profileDir;
    if (dir.empty()) {
        Log::Error(
            "Settings: no home folder to keep the profile in; this session's progress will not be saved");
        return MakeMemoryBackend(true);
    }
    return OpenSqliteSettings(dir);
}

}  // namespace Settings
}  // namespace engine
