#include "platform/render/program_cache.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/log.h"
#include "platform/storage/user_folders.h"

namespace engine::ProgramCache {
namespace {

// A file: its magic and layout version, the key's hash, the binary's format and size, the hash of its
// bytes, then the bytes. A file from another layout, key or a torn write fails one of these checks.
constexpr char kMagic[8] = {'R', 'F', 'P', 'R', 'O', 'G', '0', '1'};
struct Header {
    char magic[8];
    uint64_t key;
    uint32_t format;
    uint32_t size;
    uint64_t check;
};
constexpr uint32_t kMostBytes = 64u << 20;

uint64_t Fnv1a(const void* data, size_t size) {
    uint64_t h = 14695981039346656037ull;
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

struct State {
    bool set = false;
    bool unusable = false;  // the folder could not be made: said once, not tried again
    std::string folder;
};
State& S() {
    static State s;
    return s;
}

std::string PathOf(std::string_view name) { return Folder() + "/" + std::string(name) + ".bin"; }

}  // namespace

void SetFolder(std::string folder) {
    S() = State{true, false, std::move(folder)};
}

const std::string& Folder() {
    State& s = S();
    if (!s.set) {
        s.set = true;
        const std::string cache = UserFolders::Cache();
        if (!cache.empty()) s.folder = cache + "/programs";
    }
    return s.folder;
}

std::optional<Binary> Load(std::string_view name, std::string_view key) {
    if (Folder().empty()) return std::nullopt;
    std::ifstream in(PathOf(name), std::ios::binary);
    if (!in) return std::nullopt;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 ||
        h.key != Fnv1a(key.data(), key.size()) || h.size == 0 || h.size > kMostBytes)
        return std::nullopt;
    Binary b;
    b.format = h.format;
    b.bytes.resize(h.size);
    if (!in.read(reinterpret_cast<char*>(b.bytes.data()), std::streamsize(h.size)) || in.peek() != EOF ||
        Fnv1a(b.bytes.data(), b.bytes.size()) != h.check)
        return std::nullopt;
    return b;
}

bool Save(std::string_view name, std::string_view key, const Binary& binary) {
    const std::string& folder = Folder();
    if (folder.empty() || S().unusable || binary.bytes.empty() || binary.bytes.size() > kMostBytes) return false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        S().unusable = true;
        Log::Warning("shader programs: cannot make the folder " + folder + " (" + ec.message() +
                     "); they are compiled at every start");
        return false;
    }
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.key = Fnv1a(key.data(), key.size());
    h.format = binary.format;
    h.size = uint32_t(binary.bytes.size());
    h.check = Fnv1a(binary.bytes.data(), binary.bytes.size());
    // Written beside the old file and put in its place whole: a run killed meanwhile, or another one
    // writing the same program, leaves a file that is one program or the other.
    const std::string path = PathOf(name);
    const std::string part = path + "." + std::to_string(getpid());
    bool ok = false;
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(binary.bytes.data()), std::streamsize(binary.bytes.size()));
        ok = bool(out.flush());
    }
    if (ok && std::rename(part.c_str(), path.c_str()) == 0) return true;
    std::remove(part.c_str());
    Log::Warning("shader programs: cannot keep " + path);
    return false;
}

}  // namespace engine::ProgramCache
