// Checks a settings store against the commit journal the game kept (--store-journal): every commit
// the journal says was made is in the store, a commit the game was killed in is there whole or not
// at all, and the store opens as sound (nothing moved aside, no error). The verdict on the commit the
// game was killed in is added to the journal ("C" it was made, "A" it was not), so that the next
// run of the game journals on from the store as it really is. scripts/kill-test runs it after every
// kill. Exit status 0 when the store is as it must be, 1 when not, 2 on bad arguments.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/storage/settings.h"

namespace {

using engine::SettingsBackend;
using Values = std::map<std::string, std::optional<SettingsBackend::Value>>;

std::string Unhex(const std::string& text) {
    if (text == "-") return {};
    std::string out;
    for (size_t i = 0; i + 1 < text.size(); i += 2) out += char(std::stoi(text.substr(i, 2), nullptr, 16));
    return out;
}

struct Batch {
    bool wipe = false;
    Values changes;
};

// Applies a batch to the state the store must hold.
void Apply(const Batch& batch, Values& state) {
    if (batch.wipe)
        for (auto& [key, value] : state) value.reset();
    for (const auto& [key, value] : batch.changes) state[key] = value;
}

bool Same(const std::optional<SettingsBackend::Value>& a, const std::optional<SettingsBackend::Value>& b) {
    if (!a || !b) return !a && !b;
    if (a->type != b->type) return false;
    switch (a->type) {
        case SettingsBackend::Type::Int:
            return a->i == b->i;
        case SettingsBackend::Type::Float:
            return std::memcmp(&a->f, &b->f, sizeof a->f) == 0;
        case SettingsBackend::Type::String:
            return a->s == b->s;
    }
    return false;
}

// The keys where the store differs from state; empty when it holds exactly state.
std::vector<std::string> Differences(SettingsBackend& store, const Values& state) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : state)
        if (!Same(store.Get(key), value)) keys.push_back(key);
    return keys;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: storecheck PROFILE_DIR JOURNAL\n");
        return 2;
    }
    std::ifstream in(argv[2]);
    Values committed;
    std::optional<Batch> open;
    long commits = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "B") {
            open.emplace();
        } else if (kind == "C" && open) {
            Apply(*open, committed);
            open.reset();
            ++commits;
        } else if (kind == "A") {
            open.reset();
        } else if (open && kind == "X") {
            open->wipe = true;
            open->changes.clear();
        } else if (open && kind == "D") {
            std::string key;
            fields >> key;
            open->changes[Unhex(key)].reset();
        } else if (open && kind == "W") {
            std::string key, type, text;
            fields >> key >> type >> text;
            SettingsBackend::Value v;
            if (type == "i") {
                v.type = SettingsBackend::Type::Int;
                v.i = std::stoll(text);
            } else if (type == "f") {
                v.type = SettingsBackend::Type::Float;
                uint64_t bits = std::stoull(text);
                std::memcpy(&v.f, &bits, sizeof bits);
            } else {
                v.type = SettingsBackend::Type::String;
                v.s = Unhex(text);
            }
            open->changes[Unhex(key)] = v;
        }
    }

    std::vector<std::string> errors;
    engine::Log::SetSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    auto store = engine::Settings::OpenSqliteSettings(argv[1]);
    engine::Log::SetSink({});
    if (!errors.empty() || store->Location().empty()) {
        std::printf("storecheck: the store did not open as sound: %s\n", errors.empty() ? "" : errors[0].c_str());
        return 1;
    }
    std::vector<std::string> before = Differences(*store, committed);
    auto verdict = [&](const char* record) { std::ofstream(argv[2], std::ios::app) << record << "\n"; };
    std::optional<SettingsBackend::Value> level = store->Get("currentLevel");
    std::string reached = " (currentLevel " + (level ? std::to_string(level->i) : std::string("absent")) + ")";
    if (before.empty()) {
        if (open) verdict("A");
        std::printf("storecheck: ok, %ld commits, the last one %s%s\n", commits,
                    open ? "killed before it was made" : "complete", reached.c_str());
        return 0;
    }
    if (open) {
        Values after = committed;
        Apply(*open, after);
        // The kill came after the commit and before the journal heard of it: the batch must be whole.
        if (Differences(*store, after).empty()) {
            verdict("C");
            std::printf("storecheck: ok, %ld commits and the one the game was killed after%s\n", commits, reached.c_str());
            return 0;
        }
    }
    std::printf("storecheck: %zu key(s) differ from the journal, the first \"%s\"\n", before.size(), before[0].c_str());
    return 1;
}
