// icongen: writes the game's icons (src/art/IconArt, drawn by the game at run time) as PNG files
// and a contact sheet, to look at them outside the game.
//
//   icongen --out DIR [--only NAME] [--sheet FILE.png]
//   icongen --app DIR      the game's own icon for the web page: app-192.png, app-512.png and
//                          app-maskable-512.png (full bleed)

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "art/IconArt.h"
#include "art/icons/canvas.h"

namespace {

using namespace game::icon;

// The last argument is the length of a row in bytes: four per pixel, with no padding. The library
// returns 0 when it fails.
bool WritePng(const std::string& path, const Canvas& c) {
    std::vector<uint8_t> rgba = c.ToRGBA8();
    return stbi_write_png(path.c_str(), c.width(), c.height(), 4, rgba.data(), c.width() * 4) != 0;
}

// All images on a checkered card, to look at them at once.
Canvas Sheet(const std::vector<Canvas>& images) {
    const int cell = 136, cols = 8;
    // Rounded up, so nine images take (9 + 7) / 8 = 2 rows.
    int rows = static_cast<int>((images.size() + cols - 1) / cols);
    Canvas sheet(cols * cell, rows * cell, float(cols * cell));
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) {
            // Squares of 8 pixels in two greys, so that the see-through parts of an icon can be
            // told from its painted ones.
            Color c = ((x / 8 + y / 8) & 1) ? Hex(0xb8c0cc) : Hex(0xdde2ea);
            sheet.Pixel(x, y) = vec4(c.r, c.g, c.b, 1);
        }
    for (size_t i = 0; i < images.size(); ++i) {
        const Canvas& img = images[i];
        // Shrink big images by a whole factor (box filter) so that each fits its cell.
        int big = std::max(img.width(), img.height());
        // The longer side over 128 (the cell less a margin of 8), rounded up: 512 gives step 4 and
        // 128 pixels, 513 gives step 5 and 102, and 128 or less stays at full size.
        int step = (big + cell - 9) / (cell - 8);
        // The division drops a remainder at the right and bottom edges, which keeps the box filter
        // below inside the source image.
        Canvas small(img.width() / step, img.height() / step, float(img.width() / step));
        for (int y = 0; y < small.height(); ++y)
            for (int x = 0; x < small.width(); ++x) {
                vec4 sum(0);
                for (int dy = 0; dy < step; ++dy)
                    for (int dx = 0; dx < step; ++dx)
                        sum += img.pixels()[size_t(y * step + dy) * img.width() + (x * step + dx)];
                small.Pixel(x, y) = sum / float(step * step);
            }
        // Centres the image in its cell: number 9, counted from 0, lies in column 1 of row 1, and
        // if 128 wide it starts at 136 + 4 = 140.
        sheet.Paste(small, int(i % cols) * cell + (cell - small.width()) / 2,
                    int(i / cols) * cell + (cell - small.height()) / 2);
    }
    return sheet;
}

// Stops at the first icon that cannot be written. A folder that could not be made is not reported
// by itself; it shows as that failed write.
bool WriteAppIcons(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    struct {
        const char* file;
        int size;
        bool fullBleed;
    } const icons[] = {
        {"app-192.png", 192, false}, {"app-512.png", 512, false}, {"app-maskable-512.png", 512, true}};
    for (const auto& icon : icons) {
        std::vector<uint8_t> rgba = game::PaintAppIcon(icon.size, icon.fullBleed);
        std::string path = dir + "/" + icon.file;
        if (!stbi_write_png(path.c_str(), icon.size, icon.size, 4, rgba.data(), icon.size * 4)) {
            std::fprintf(stderr, "icongen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

// Returns 0 when all was written, 1 when a file could not be, and 2 for a wrong command line.
int main(int argc, char** argv) {
    std::string out, only, sheetPath, app;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string* value = a == "--out"     ? &out
                             : a == "--only"  ? &only
                             : a == "--sheet" ? &sheetPath
                             : a == "--app"   ? &app
                                              : nullptr;
        // Every option takes a value, so an unknown one or one at the very end clears all the
        // targets, and the test after the loop then prints the usage.
        if (!value || i + 1 >= argc) {
            out.clear(), sheetPath.clear(), app.clear();
            break;
        }
        *value = argv[++i];
    }
    if (out.empty() && sheetPath.empty() && app.empty()) {
        std::fprintf(stderr, "usage: icongen --out DIR [--only NAME] [--sheet FILE.png] | --app DIR\n");
        return 2;
    }
    // The strongest compression, a global setting of the library that has to be in place before
    // the first write.
    stbi_write_png_compression_level = 9;
    // --app stands alone: the other options are ignored when it is given.
    if (!app.empty()) return WriteAppIcons(app) ? 0 : 1;
    std::error_code ec;
    if (!out.empty()) std::filesystem::create_directories(out, ec);
    std::vector<Canvas> drawn;
    int failures = 0;
    for (const game::IconArt& art : game::IconCatalogue()) {
        if (!only.empty() && only != art.name) continue;
        Canvas c(art.width, art.height, art.designWidth);
        art.draw(c);
        std::string path = out + "/" + art.name + ".png";
        if (!out.empty() && !WritePng(path, c)) {
            std::fprintf(stderr, "icongen: cannot write %s\n", path.c_str());
            // A failed icon is counted and the rest are still drawn; the count only decides the
            // exit code.
            ++failures;
        }
        // The canvas is moved away, so this has to come after its own PNG is written.
        if (!sheetPath.empty()) drawn.push_back(std::move(c));
    }
    if (!sheetPath.empty() && !WritePng(sheetPath, Sheet(drawn))) {
        std::fprintf(stderr, "icongen: cannot write %s\n", sheetPath.c_str());
        ++failures;
    }
    return failures ? 1 : 0;
}
