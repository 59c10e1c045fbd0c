// The icon catalogue: each icon's size, border and drawing.
#include "art/IconArt.h"

#include "art/icons/app.h"

namespace game {
namespace {

// Icons are drawn on a 256-unit grid with a little room around it, so that outlines and shadows
// of shapes that reach the grid's edge stay inside the image.
constexpr float kIconDesignWidth = 276.0f;

// A square picture with no border, so sliced() is false for it. The design width stays 276
// whatever the pixel size, so one drawing function fits any size: at 256 pixels a unit is about
// 0.93 pixel, at 128 about 0.46.
#define ICON(name, size, fn) \
    { name, size, size, kIconDesignWidth, {0, 0, 0, 0}, fn }
// A stretchable piece. Its design width equals its pixel width, so one unit is one pixel and the
// border counts in the same measure as the drawing. The border order is left, bottom, right, top:
// a 160 x 112 button with 40, 44, 40, 40 keeps an 80 x 28 middle to stretch. The left border must
// be above zero, since sliced() tests only that one.
#define SLICED(name, w, h, fn, l, b, r, t) \
    { name, w, h, float(w), {l, b, r, t}, fn }

}  // namespace

// The skin pictures "skin_<id>" below are one per skin look.
static_assert(kSkinLookCount == 11, "a picture for every skin look");

// The table is built on the first call and never changes afterwards, so references and pointers to
// its rows stay good while the program runs.
const std::vector<IconArt>& IconCatalogue() {
    using namespace icon;
    // Names must be unique, because the lookup stops at the first match. SkinPicture builds
    // "skin_<id>" from the number, so each skin row's name and template argument have to agree
    // with the skin id.
    static const std::vector<IconArt> catalogue = {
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
        ICON("skin_0", 256, DrawSkin<0>),
        ICON("skin_1", 256, DrawSkin<1>),
        ICON("skin_2", 256, DrawSkin<2>),
        ICON("skin_3", 256, DrawSkin<3>),
        ICON("skin_4", 256, DrawSkin<4>),
        ICON("skin_5", 256, DrawSkin<5>),
        ICON("skin_6", 256, DrawSkin<6>),
        ICON("skin_7", 256, DrawSkin<7>),
        ICON("skin_8", 256, DrawSkin<8>),
        ICON("skin_9", 256, DrawSkin<9>),
        ICON("skin_10", 256, DrawSkin<10>),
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
    return catalogue;
}

// Compares whole names, case included, row by row. The result points into the shared catalogue, so
// the caller must not free it.
const IconArt* FindIconArt(std::string_view name) {
    for (const IconArt& art : IconCatalogue())
        if (name == art.name) return &art;
    return nullptr;
}

// Draws afresh on a new canvas at each call and keeps nothing, so a caller that needs the pixels
// again should hold on to them.
std::vector<uint8_t> PaintIcon(const IconArt& art) {
    icon::Canvas canvas(art.width, art.height, art.designWidth);
    art.draw(canvas);
    return canvas.ToRGBA8();
}

std::vector<uint8_t> PaintAppIcon(int size, bool fullBleed) {
    // The grid fills the whole width here, without the 20 spare units of ICON: at 512 pixels a
    // unit is exactly 2 pixels.
    icon::Canvas canvas(size, size, 256.0f);
    icon::DrawApp(canvas, fullBleed);
    return canvas.ToRGBA8();
}

}  // namespace game
