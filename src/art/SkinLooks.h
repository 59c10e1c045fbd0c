// The ball skins' looks, one row per skin id of the skin table: the colours, pattern and features
// that the ball's model is built from and its picture is painted from, so that a skin's name, its
// ball in the game and its picture on every screen agree.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace game {

struct SkinLook {
    enum Pattern { Plain, Stripes, Bands, Dots, Checker, Stitches, Peak, Facets, Glow };
    const char* name;    // the skin table's "id" column
    glm::vec4 base;      // the ball's colour
    glm::vec4 accent;    // pattern, trails, splats
    glm::vec4 specular;  // highlight colour
    float shininess;
    Pattern pattern;
    glm::vec4 eyes;  // a pair of eyes looking at the camera in this colour; none when alpha is 0
    bool ring;       // a ring round the ball in the accent colour
};

inline constexpr int kSkinLookCount = 11;
// The ring's radius in ball radii.
inline constexpr float kSkinRingRadius = 1.4f;

// The look of a skin id, or null for an id with no look.
const SkinLook* SkinLookOf(int skinid);
// The look with that table id ("classic", "miner", ...), or null.
const SkinLook* FindSkinLook(std::string_view name);
// Whether the pattern shows the accent colour at (u, v): u runs once round the ball from the seam,
// v from the bottom pole (0) to the top (1).
bool SkinAccentAt(const SkinLook& look, float u, float v);
// The name of the skin's picture among the game's icons: "skin_<id>", or "skin_locked" for an id
// with no look.
std::string SkinPicture(int skinid);

}  // namespace game
