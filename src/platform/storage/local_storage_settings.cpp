// The web settings backend: the browser's localStorage, one item per key. Web build only.
//
// localStorage.setItem is synchronous and the browser keeps the item once it returns, so the
// desktop's rule holds here too: a write that returned survives the tab being closed or killed.
// A write the browser refuses (its storage for this address is full, which other pages on the
// address can cause) is kept in memory for the session, so that the game reads back what it wrote,
// and offered to the browser again with the next write that it takes.
// Items carry the game's own key behind a "ringfall:" prefix (the page may share its origin with
// other pages) and a type tag in the value: "i:42", "f:0.75", "s:text". A value stored under another
// type, or one that a person edited into something unreadable, reads as absent, so the typed getters
// give their defaults as they do on the desktop.
#include <emscripten.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/core/log.h"
#include "platform/storage/settings.h"

namespace engine {
namespace {

// 1 when localStorage can be reached: it is missing on some embedded browsers and throws for
// pages with storage turned off. A storage that is there but refuses writes (full, or a private
// window of an older Safari) is still the one that holds the player's profile.
EM_JS(int, ringfall_ls_usable, (), {
    try {
        window.localStorage.getItem("ringfall:");
        return 1;
    } catch (e) {
        return 0;
    }
});

// The item's text (malloc'ed, the caller frees it), or null when there is none.
EM_JS(char*, ringfall_ls_get, (const char* key), {
    var v;
    try {
        v = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
        return 0;
    }
    if (v === null) return 0;
    var size = lengthBytesUTF8(v) + 1;
    var out = _malloc(size);
    stringToUTF8(v, out, size);
    return out;
});

// 1 once the item is stored; 0 when the browser refused (quota, storage turned off), with the
// reason printed to the console when asked for.
EM_JS(int, ringfall_ls_set, (const char* key, const char* value, int report), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        if (report) console.error("ringfall: localStorage refused a write: " + e);
        return 0;
    }
});

EM_JS(int, ringfall_ls_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
        return 1;
    } catch (e) {
        return 0;
    }
});

// Removes every item whose key starts with prefix, and only those.
EM_JS(int, ringfall_ls_remove_prefixed, (const char* prefix), {
    try {
        var p = UTF8ToString(prefix);
        var doomed = [];
        for (var i = 0; i < window.localStorage.length; ++i) {
            var k = window.localStorage.key(i);
            if (k !== null && k.lastIndexOf(p, 0) === 0) doomed.push(k);
        }
        doomed.forEach(function(k) { window.localStorage.removeItem(k); });
        return 1;
    } catch (e) {
        return 0;
    }
});

// Reads a stored item's text back into a typed value; nothing for text that is not one of ours.
std::optional<SettingsBackend::Value> Decode(const std::string& text) {
    if (text.size() < 2 || text[1] != ':') return std::nullopt;
    SettingsBackend::Value v;
    const char* body = text.c_str() + 2;
    char* end = nullptr;
    errno = 0;
    switch (text[0]) {
        case 'i':
            v.type = SettingsBackend::Type::Int;
            v.i = std::strtoll(body, &end, 10);
            if (*body == '\0' || *end != '\0' || errno == ERANGE) return std::nullopt;
            return v;
        case 'f':
            v.type = SettingsBackend::Type::Float;
            // The C locale is the only one the web build has, so strtod reads a '.' decimal point.
            v.f = std::strtod(body, &end);
            if (*body == '\0' || *end != '\0' || !std::isfinite(v.f)) return std::nullopt;
            return v;
        case 's':
            v.type = SettingsBackend::Type::String;
            v.s = body;
            return v;
        default:
            return std::nullopt;
    }
}

std::string Encode(const SettingsBackend::Value& v) {
    char buf[40];
    switch (v.type) {
        case SettingsBackend::Type::Int:
            std::snprintf(buf, sizeof buf, "i:%lld", v.i);
            return buf;
        case SettingsBackend::Type::Float:
            // 17 significant digits read back as the same double.
            std::snprintf(buf, sizeof buf, "f:%.17g", v.f);
            return buf;
        case SettingsBackend::Type::String:
            return "s:" + v.s;
    }
    return {};
}

class LocalStorageSettings final : public SettingsBackend {
public:
    explicit LocalStorageSettings(std::string prefix) : prefix_(std::move(prefix)) {}

    std::optional<Value> Get(const std::string& key) override {
        if (auto it = refused_.find(key); it != refused_.end()) return it->second;
        char* raw = ringfall_ls_get((prefix_ + key).c_str());
        if (!raw) return std::nullopt;
        std::string text = raw;
        std::free(raw);
        return Decode(text);
    }

    bool Put(const std::string& key, const Value& value) override {
        if (value.type == Type::Float && !std::isfinite(value.f)) {
            Log::Error("Settings: " + key + " was not saved: the value is not a finite number");
            return false;
        }
        if (value.type == Type::String && value.s.find('\0') != std::string::npos) {
            Log::Error("Settings: " + key + " was not saved: browser storage holds no NUL characters");
            return false;
        }
        const bool first = refused_.find(key) == refused_.end();
        if (!ringfall_ls_set((prefix_ + key).c_str(), Encode(value).c_str(), first)) {
            if (first)
                Log::Error("Settings: the browser did not save " + key +
                           " (storage full or turned off); the game keeps it until the browser takes it");
            refused_[key] = value;
            return false;
        }
        refused_.erase(key);
        // The browser had room for this one: perhaps for the ones it refused before, too.
        for (auto it = refused_.begin(); it != refused_.end();) {
            if (ringfall_ls_set((prefix_ + it->first).c_str(), Encode(it->second).c_str(), 0))
                it = refused_.erase(it);
            else
                ++it;
        }
        return true;
    }

    bool Delete(const std::string& key) override {
        refused_.erase(key);
        return ringfall_ls_remove((prefix_ + key).c_str()) == 1;
    }
    bool DeleteAll() override {
        refused_.clear();
        return ringfall_ls_remove_prefixed(prefix_.c_str()) == 1;
    }
    // Refused writes live only as long as this page.
    bool Unsaved() const override { return !refused_.empty(); }
    std::string Location() const override { return "localStorage"; }

private:
    std::string prefix_;
    std::map<std::string, Value> refused_;  // by key, what the browser would not store
};

}  // namespace

namespace Settings {

std::unique_ptr<SettingsBackend> OpenLocalStorageSettings(const std::string& prefix) {
    if (!ringfall_ls_usable()) {
        Log::Error("Settings: this browser does not let the page keep data; this session's progress will not be saved");
        return MakeMemoryBackend(true);
    }
    return std::make_unique<LocalStorageSettings>(prefix);
}

}  // namespace Settings
}  // namespace engine
