// icongen: draws every sprite of the game from code into data/icons, as anti-aliased signed-distance
// shapes, and writes data/icons/icons.csv (size and nine-slice border of each image).
//
//   icongen [--out DIR] [--only NAME] [--sheet FILE.png]
//
// Icons (256x256 unless noted):
//   currencies  coin, crown, diamond, stamina, stamina_infinite, revive_money, revive_infinite,
//               hell_ticket
//   pickups     boost, flash, pumpkin, fireworks, frank, vampire
//   badges      ad (video badge), no_ads, lock, check (128), star, star_empty, trophy, leaderboard,
//               gift, shop_bag, calendar, stamp_claimed, flame, glow, question
//   glyphs      settings, sound_on, sound_off, vibration_on, vibration_off, close, back, home, play,
//               restart, arrows_lr (128 each)
//   skins       skin_0 .. skin_11 ball previews, skin_locked
//   widgets     button_green, button_orange, button_blue, button_grey, button_red (160x112), panel
//               (128), panel_dark (128), progress_bg, progress_fill (96x40), ring (128), shadow (128),
//               spot (128), hand (drag tutorial), dim (8)
// Nine-slice borders are in icons.csv as left, bottom, right, top pixels.

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "icongen/items.h"
#include "icongen/skins.h"
#include "icongen/widgets.h"

namespace {

using namespace icon;

struct Entry {
    const char* name;
    int width, height;
    float designWidth;  // design units across the image
    void (*draw)(Canvas&);
    int border[4];  // nine-slice: left, bottom, right, top; zeros when the image is not sliced
};

// Icons are drawn on a 256-unit grid with a little room around it, so that outlines and shadows
// of shapes that reach the grid's edge stay inside the image.
constexpr float kIconDesignWidth = 276.0f;

#define ICON(name, size, fn) {name, size, size, kIconDesignWidth, fn, {0, 0, 0, 0}}
#define SLICED(name, w, h, fn, l, b, r, t) {name, w, h, float(w), fn, {l, b, r, t}}

const Entry kEntries[] = {
    ICON("coin", 256, DrawCoin),
    ICON("crown", 256, DrawCrown),
    ICON("diamond", 256, DrawDiamond),
    ICON("stamina", 256, DrawStamina),
    ICON("stamina_infinite", 256, DrawStaminaInfinite),
    ICON("revive_money", 256, DrawReviveMoney),
    ICON("revive_infinite", 256, DrawReviveInfinite),
    ICON("hell_ticket", 256, DrawHellTicket),
    ICON("boost", 256, DrawBoost),
    ICON("flash", 256, DrawFlash),
    ICON("pumpkin", 256, DrawPumpkin),
    ICON("fireworks", 256, DrawFireworks),
    ICON("frank", 256, DrawFrank),
    ICON("vampire", 256, DrawVampire),
    ICON("ad", 256, DrawAd),
    ICON("no_ads", 256, DrawNoAds),
    ICON("lock", 256, DrawLock),
    ICON("check", 128, DrawCheck),
    ICON("star", 256, DrawStar),
    ICON("star_empty", 256, DrawStarEmpty),
    ICON("trophy", 256, DrawTrophy),
    ICON("leaderboard", 256, DrawLeaderboard),
    ICON("gift", 256, DrawGift),
    ICON("shop_bag", 256, DrawShopBag),
    ICON("calendar", 256, DrawCalendar),
    ICON("stamp_claimed", 256, DrawStampClaimed),
    ICON("flame", 256, DrawFlameIcon),
    ICON("glow", 256, DrawGlow),
    ICON("question", 256, DrawQuestion),
    ICON("settings", 128, DrawSettings),
    ICON("sound_on", 128, DrawSoundOn),
    ICON("sound_off", 128, DrawSoundOff),
    ICON("vibration_on", 128, DrawVibrationOn),
    ICON("vibration_off", 128, DrawVibrationOff),
    ICON("close", 128, DrawClose),
    ICON("back", 128, DrawBack),
    ICON("home", 128, DrawHome),
    ICON("play", 128, DrawPlay),
    ICON("restart", 128, DrawRestart),
    ICON("arrows_lr", 128, DrawArrowsLR),
    ICON("skin_0", 256, DrawSkinClassic),
    ICON("skin_1", 256, DrawSkinBeach),
    ICON("skin_2", 256, DrawSkinBasketball),
    ICON("skin_3", 256, DrawSkinFootball),
    ICON("skin_4", 256, DrawSkinTennis),
    ICON("skin_5", 256, DrawSkinEight),
    ICON("skin_6", 256, DrawSkinFrank),
    ICON("skin_7", 256, DrawSkinVampire),
    ICON("skin_8", 256, DrawSkinEarth),
    ICON("skin_9", 256, DrawSkinWatermelon),
    ICON("skin_10", 256, DrawSkinSmile),
    ICON("skin_11", 256, DrawSkinGalaxy),
    ICON("skin_12", 256, DrawSkinCandy),
    ICON("skin_locked", 256, DrawSkinLocked),
    SLICED("button_green", 160, 112, DrawButtonGreen, 40, 44, 40, 40),
    SLICED("button_orange", 160, 112, DrawButtonOrange, 40, 44, 40, 40),
    SLICED("button_blue", 160, 112, DrawButtonBlue, 40, 44, 40, 40),
    SLICED("button_grey", 160, 112, DrawButtonGrey, 40, 44, 40, 40),
    SLICED("button_red", 160, 112, DrawButtonRed, 40, 44, 40, 40),
    SLICED("panel", 128, 128, DrawPanel, 40, 40, 40, 40),
    SLICED("panel_dark", 128, 128, DrawPanelDark, 40, 40, 40, 40),
    SLICED("progress_bg", 96, 40, DrawProgressBg, 20, 19, 20, 19),
    SLICED("progress_fill", 96, 40, DrawProgressFill, 20, 18, 20, 18),
    ICON("ring", 128, DrawRing),
    ICON("shadow", 128, DrawShadowBlob),
    ICON("spot", 128, DrawSpot),
    ICON("hand", 256, DrawHand),
};

bool WritePng(const std::string& path, const Canvas& c) {
    std::vector<uint8_t> rgba = c.ToRGBA8();
    return stbi_write_png(path.c_str(), c.width(), c.height(), 4, rgba.data(), c.width() * 4) != 0;
}

// All images on a checkered card, to look at them at once.
void WriteSheet(const std::string& path, const std::vector<Canvas>& images) {
    const int cell = 136, cols = 8;
    int rows = static_cast<int>((images.size() + cols - 1) / cols);
    Canvas sheet(cols * cell, rows * cell, float(cols * cell));
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) {
            Color c = ((x / 8 + y / 8) & 1) ? Hex(0xb8c0cc) : Hex(0xdde2ea);
            sheet.Pixel(x, y) = vec4(c.r, c.g, c.b, 1);
        }
    for (size_t i = 0; i < images.size(); ++i) {
        const Canvas& img = images[i];
        // Shrink big images by a whole factor (box filter) so that each fits its cell.
        int big = std::max(img.width(), img.height());
        int step = (big + cell - 9) / (cell - 8);
        Canvas small(img.width() / step, img.height() / step, float(img.width() / step));
        for (int y = 0; y < small.height(); ++y)
            for (int x = 0; x < small.width(); ++x) {
                vec4 sum(0);
                for (int dy = 0; dy < step; ++dy)
                    for (int dx = 0; dx < step; ++dx) sum += img.pixels()[size_t(y * step + dy) * img.width() + (x * step + dx)];
                small.Pixel(x, y) = sum / float(step * step);
            }
        sheet.Paste(small, int(i % cols) * cell + (cell - small.width()) / 2, int(i / cols) * cell + (cell - small.height()) / 2);
    }
    WritePng(path, sheet);
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "data/icons", only, sheetPath;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--only" && i + 1 < argc) only = argv[++i];
        else if (a == "--sheet" && i + 1 < argc) sheetPath = argv[++i];
        else {
            std::fprintf(stderr, "usage: icongen [--out DIR] [--only NAME] [--sheet FILE.png]\n");
            return 2;
        }
    }
    stbi_write_png_compression_level = 9;
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    std::vector<Canvas> drawn;
    std::string manifest = "name,width,height,border_left,border_bottom,border_right,border_top\n";
    int failures = 0;
    for (const Entry& e : kEntries) {
        if (!only.empty() && only != e.name) continue;
        Canvas c(e.width, e.height, e.designWidth);
        e.draw(c);
        std::string path = out + "/" + e.name + ".png";
        if (!WritePng(path, c)) {
            std::fprintf(stderr, "icongen: cannot write %s\n", path.c_str());
            ++failures;
        }
        manifest += std::string(e.name) + "," + std::to_string(e.width) + "," + std::to_string(e.height);
        for (int b : e.border) manifest += "," + std::to_string(b);
        manifest += "\n";
        if (!sheetPath.empty()) drawn.push_back(std::move(c));
    }
    if (only.empty()) {
        if (FILE* f = std::fopen((out + "/icons.csv").c_str(), "wb")) {
            std::fwrite(manifest.data(), 1, manifest.size(), f);
            std::fclose(f);
        } else {
            std::fprintf(stderr, "icongen: cannot write %s/icons.csv\n", out.c_str());
            ++failures;
        }
    }
    if (!sheetPath.empty()) WriteSheet(sheetPath, drawn);
    return failures ? 1 : 0;
}
