// The key-value settings store: integers, floats and strings by key, with defaults. Every write
// reaches the backend before it returns (SQLite in WAL mode on the desktop, memory in tests).
#pragma once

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
    virtual bool Put(const std::string& key, const Value& value) = 0;
    virtual bool Delete(const std::string& key) = 0;
    virtual bool DeleteAll() = 0;
};

namespace Settings {
// A value stored under another type reads as the default, as a game engine's preferences do.
int GetInt(const std::string& key, int defaultValue = 0);
float GetFloat(const std::string& key, float defaultValue = 0.0f);
std::string GetString(const std::string& key, const std::string& defaultValue = "");
void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();

// The store in use; the memory backend until the app opens the real one.
void SetBackend(std::unique_ptr<SettingsBackend> backend);
SettingsBackend& Backend();
std::unique_ptr<SettingsBackend> MakeMemoryBackend();
}  // namespace Settings

}  // namespace engine
