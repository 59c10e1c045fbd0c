// The game's icons and UI pieces, drawn from code at run time (currencies, pickups, badges, button
// glyphs, ball skins, sliced buttons and panels): their names, sizes and nine-slice borders, and
// the painter that draws one into straight 8-bit RGBA.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace game {

namespace icon {
class Canvas;
}

struct IconArt {
    const char* name;
    int width, height;
    float designWidth;          // design units across the image (see icons/canvas.h)
    std::array<int, 4> border;  // nine-slice: left, bottom, right, top; zeros when not sliced
    void (*draw)(icon::Canvas&);
    bool sliced() const { return border[0] > 0; }
};

// Every icon the game can show, in a fixed order.
const std::vector<IconArt>& IconCatalogue();
// The icon of that name, or null.
const IconArt* FindIconArt(std::string_view name);
// The icon's pixels, straight (not premultiplied) RGBA8, top row first.
std::vector<uint8_t> PaintIcon(const IconArt& art);
// The game's own icon, size x size pixels, as PaintIcon gives pixels: a rounded square, or full
// bleed with everything inside the middle 80 % for launchers that mask icons to their own shape.
std::vector<uint8_t> PaintAppIcon(int size, bool fullBleed);

}  // namespace game
