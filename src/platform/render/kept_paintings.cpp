#include "platform/render/kept_paintings.h"

#include <cstring>
#include <map>
#include <tuple>

#include "platform/core/log.h"

namespace engine::KeptPaintings {
namespace {

// "RFK1", then for each painting: the name's length (2 bytes), the name, width and height (2 bytes
// each), and width x height x 4 bytes of pixels; numbers little-endian.
constexpr char kMagic[4] = {'R', 'F', 'K', '1'};
// A painted texture's largest side (texture.cpp); it also keeps a painting's size within 32 bits.
constexpr size_t kMostSide = 16384;

using Key = std::tuple<std::string, int, int>;

struct State {
    bool on = false;
    bool added = false;
    std::map<Key, std::vector<uint8_t>> paintings;
};

State& S() {
    static State s;
    return s;
}

void Put16(std::vector<uint8_t>& out, size_t v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t((v >> 8) & 0xFF));
}

// Reads the paintings in bytes into out; false at the first thing out of place.
bool Parse(const uint8_t* bytes, size_t size, std::map<Key, std::vector<uint8_t>>& out) {
    if (size < sizeof kMagic || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return false;
    size_t at = sizeof kMagic;
    auto get16 = [&](size_t& v) {
        if (size - at < 2) return false;
        v = size_t(bytes[at]) | size_t(bytes[at + 1]) << 8;
        at += 2;
        return true;
    };
    while (at < size) {
        size_t nameSize = 0, w = 0, h = 0;
        if (!get16(nameSize) || size - at < nameSize) return false;
        std::string name(reinterpret_cast<const char*>(bytes + at), nameSize);
        at += nameSize;
        if (!get16(w) || !get16(h) || w == 0 || h == 0 || w > kMostSide || h > kMostSide) return false;
        const size_t pixels = w * h * 4;
        if (size - at < pixels) return false;
        out[Key{std::move(name), int(w), int(h)}].assign(bytes + at, bytes + at + pixels);
        at += pixels;
    }
    return true;
}

}  // namespace

bool Start(const uint8_t* bytes, size_t size) {
    State& s = S();
    s.on = true;
    s.added = false;
    s.paintings.clear();
    if (!bytes || size == 0) return true;
    if (Parse(bytes, size, s.paintings)) return true;
    s.paintings.clear();
    Log::Warning("kept paintings: the stored ones are not readable; painting everything again");
    return false;
}

bool started() { return S().on; }

const std::vector<uint8_t>* Find(const std::string& name, int width, int height) {
    State& s = S();
    auto it = s.paintings.find(Key{name, width, height});
    return it == s.paintings.end() ? nullptr : &it->second;
}

void Add(const std::string& name, int width, int height, const std::vector<uint8_t>& pixels) {
    State& s = S();
    if (!s.on || name.size() > 0xFFFF || width < 1 || height < 1 || size_t(width) > kMostSide || size_t(height) > kMostSide ||
        pixels.size() != size_t(width) * size_t(height) * 4)
        return;
    s.paintings[Key{name, width, height}] = pixels;
    s.added = true;
}

std::vector<uint8_t> Take() {
    State& s = S();
    std::vector<uint8_t> out;
    if (s.added) {
        size_t total = sizeof kMagic;
        for (const auto& [key, pixels] : s.paintings) total += 6 + std::get<0>(key).size() + pixels.size();
        out.reserve(total);
        out.insert(out.end(), kMagic, kMagic + sizeof kMagic);
        for (const auto& [key, pixels] : s.paintings) {
            const auto& [name, w, h] = key;
            Put16(out, name.size());
            out.insert(out.end(), name.begin(), name.end());
            Put16(out, size_t(w));
            Put16(out, size_t(h));
            out.insert(out.end(), pixels.begin(), pixels.end());
        }
    }
    Reset();
    return out;
}

void Reset() {
    State& s = S();
    s.on = false;
    s.added = false;
    s.paintings.clear();
}

}  // namespace engine::KeptPaintings
