// The skin looks and their patterns.
#include "art/SkinLooks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace game {
namespace {

constexpr glm::vec4 kNoEyes{0.0f};

// In skin id order. Skins 6 and 7 are earned with Halloween materials: Frank the stitched monster
// and the vampire whose Boost turns it into a bat.
const SkinLook kLooks[kSkinLookCount] = {
    {"classic", {0.93f, 0.20f, 0.24f, 1}, {1.00f, 0.55f, 0.45f, 1}, {1, 1, 1, 1}, 0.7f, SkinLook::Plain, kNoEyes, false},
    {"candy", {1.00f, 0.80f, 0.88f, 1}, {0.95f, 0.25f, 0.55f, 1}, {1, 1, 1, 1}, 0.8f, SkinLook::Stripes, kNoEyes, false},
    {"planet", {0.25f, 0.45f, 0.90f, 1}, {0.85f, 0.75f, 0.50f, 1}, {0.6f, 0.7f, 1, 1}, 0.4f, SkinLook::Bands, kNoEyes, true},
    {"miner", {0.95f, 0.78f, 0.15f, 1}, {0.35f, 0.22f, 0.10f, 1}, {1, 0.9f, 0.6f, 1}, 0.5f, SkinLook::Dots, kNoEyes, false},
    {"neon", {0.20f, 1.00f, 0.45f, 1}, {0.60f, 1.00f, 0.95f, 1}, {1, 1, 1, 1}, 0.9f, SkinLook::Glow, kNoEyes, false},
    {"gold", {1.00f, 0.76f, 0.25f, 1}, {1.00f, 0.92f, 0.55f, 1}, {1, 0.95f, 0.7f, 1}, 1.0f, SkinLook::Plain, kNoEyes, false},
    {"frank", {0.53f, 0.81f, 0.37f, 1}, {0.14f, 0.25f, 0.10f, 1}, {0.9f, 1, 0.8f, 1}, 0.3f, SkinLook::Stitches,
     {1.0f, 0.9f, 0.3f, 1}, false},
    {"vampire", {0.35f, 0.18f, 0.59f, 1}, {0.10f, 0.05f, 0.18f, 1}, {0.9f, 0.6f, 1, 1}, 0.6f, SkinLook::Peak,
     {0.85f, 0.05f, 0.10f, 1}, false},
    {"dragonfruit", {0.90f, 0.15f, 0.55f, 1}, {0.75f, 0.95f, 0.30f, 1}, {1, 0.8f, 0.9f, 1}, 0.5f, SkinLook::Dots, kNoEyes, false},
    {"diamond", {0.70f, 0.92f, 1.00f, 1}, {0.90f, 1.00f, 1.00f, 1}, {1, 1, 1, 1}, 1.0f, SkinLook::Facets, kNoEyes, false},
    {"deepdigger", {0.50f, 0.33f, 0.18f, 1}, {0.25f, 0.16f, 0.08f, 1}, {0.8f, 0.7f, 0.6f, 1}, 0.2f, SkinLook::Checker, kNoEyes,
     false},
};

}  // namespace

const SkinLook* SkinLookOf(int skinid) {
    return skinid >= 0 && skinid < kSkinLookCount ? &kLooks[skinid] : nullptr;
}

const SkinLook* FindSkinLook(std::string_view name) {
    for (const SkinLook& look : kLooks)
        if (name == look.name) return &look;
    return nullptr;
}

bool SkinAccentAt(const SkinLook& look, float u, float v) {
    // On a 64 x 64 grid: the ball's texture is that grid, and the picture samples it.
    const int x = static_cast<int>(std::floor(u * 64.0f)) & 63;
    const int y = std::clamp(static_cast<int>(std::floor(v * 64.0f)), 0, 63);
    switch (look.pattern) {
        case SkinLook::Stripes: return ((x + y) / 6) % 2 == 0;  // the candy twist
        case SkinLook::Bands: return (y / 5) % 3 == 1 || (y > 28 && y < 36);
        case SkinLook::Dots: {
            const int cx = (x / 16) * 16 + 8, cy = (y / 16) * 16 + 8;
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) < 16;
        }
        case SkinLook::Checker: return ((x / 8) + (y / 8)) % 2 == 0;
        case SkinLook::Stitches:  // a crop of hair with a ragged edge and a stitched scar round the middle
            return y > 50 + (x % 4 < 2 ? 1 : 0) || ((y == 30 || y == 31) && (x / 3) % 2 == 0) ||
                   ((y >= 28 && y <= 33) && x % 6 == 0);
        case SkinLook::Peak: {  // dark hair with a widow's peak at the front (u = 0.5 faces the camera)
            const int fromFront = std::abs(x - 32);
            return y > 50 - std::max(0, 8 - fromFront);
        }
        default: return false;
    }
}

std::string SkinPicture(int skinid) {
    return SkinLookOf(skinid) ? "skin_" + std::to_string(skinid) : std::string("skin_locked");
}

}  // namespace game
