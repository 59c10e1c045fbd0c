// Small helpers shared by the storage tests: a scratch folder that cleans up after itself, a log
// catcher, and direct SQLite access to look at a store from outside the engine.
#pragma once

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace storage_test {

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ringfall-storage-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct LogCatcher {
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    LogCatcher() {
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            lines.emplace_back(level, std::string(text));
        });
    }
    ~LogCatcher() { engine::Log::SetSink({}); }
    // The first line at the level that contains every one of the parts, or empty.
    std::string Find(engine::LogLevel level, const std::vector<std::string>& parts) const {
        for (auto& [l, text] : lines) {
            if (l != level) continue;
            bool all = true;
            for (auto& p : parts) all = all && text.find(p) != std::string::npos;
            if (all) return text;
        }
        return {};
    }
    size_t Count(engine::LogLevel level) const {
        size_t n = 0;
        for (auto& line : lines) n += line.first == level;
        return n;
    }
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs sql on the file through its own connection and returns the first column of every row,
// joined by newlines; "error: ..." when SQLite refuses.
inline std::string RawQuery(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        out = std::string("error: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (!out.empty()) out += '\n';
            if (auto* t = sqlite3_column_text(stmt, 0)) out += reinterpret_cast<const char*>(t);
        }
    }
    if (rc != SQLITE_DONE) out = std::string("error: ") + sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

}  // namespace storage_test
