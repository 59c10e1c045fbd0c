// The drawn icons: every icon of the catalogue paints something of its size that stays inside its
// image, sliced pieces are flat across the middle they stretch, the game's sprites paint only when
// something reads them, and start-up paints ahead exactly the icons the interface shows.
#include "scene/Icons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "art/IconArt.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

using namespace game;

namespace {

int Alpha(const std::vector<uint8_t>& rgba, const IconArt& art, int x, int y) {
    return rgba[(size_t(y) * size_t(art.width) + size_t(x)) * 4 + 3];
}

TEST(Icons, EveryIconPaintsSomethingInsideItsImage) {
    std::set<std::string> names;
    int skins = 0;
    for (const IconArt& art : IconCatalogue()) {
        EXPECT_TRUE(names.insert(art.name).second) << art.name << " is listed twice";
        std::string name = art.name;
        if (name.rfind("skin_", 0) == 0 && name != "skin_locked") ++skins;
        std::vector<uint8_t> rgba = PaintIcon(art);
        ASSERT_EQ(rgba.size(), size_t(art.width) * size_t(art.height) * 4) << name;
        int opaque = 0;
        for (size_t i = 3; i < rgba.size(); i += 4) opaque += rgba[i] > 128;
        EXPECT_GT(opaque, art.width * art.height / 50) << name << " is almost empty";
        if (art.sliced()) {
            EXPECT_LT(art.border[0] + art.border[2], art.width) << name;
            EXPECT_LT(art.border[1] + art.border[3], art.height) << name;
            continue;  // sliced pieces run to their edges on purpose
        }
        int edge = 0;
        for (int i = 0; i < art.width; ++i)
            edge = std::max({edge, Alpha(rgba, art, i, 0), Alpha(rgba, art, i, art.height - 1),
                             Alpha(rgba, art, 0, i), Alpha(rgba, art, art.width - 1, i)});
        EXPECT_LT(edge, 40) << name << " touches the edge of its image";
    }
    EXPECT_GE(skins, 9) << "a preview for every ball skin";
}

TEST(Icons, SlicedPiecesAreFlatAcrossTheirStretchedMiddle) {
    for (const IconArt& art : IconCatalogue()) {
        if (!art.sliced()) continue;
        std::vector<uint8_t> rgba = PaintIcon(art);
        auto at = [&](int x, int y) { return &rgba[(size_t(y) * size_t(art.width) + size_t(x)) * 4]; };
        for (int y = 0; y < art.height; ++y) {
            const uint8_t* first = at(art.border[0], y);
            for (int x = art.border[0]; x < art.width - art.border[2]; ++x) {
                const uint8_t* p = at(x, y);
                ASSERT_LE(std::abs(int(p[3]) - int(first[3])) + std::abs(int(p[0]) - int(first[0])), 2)
                    << art.name << " at " << x << "," << y;
            }
        }
    }
}

TEST(Icons, SpritesCarryTheirBordersAndPaintWhenFirstRead) {
    auto button = Icon("button_green");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button, Icon("button_green"));
    EXPECT_EQ(button->border, glm::vec4(40, 44, 40, 40));
    ASSERT_NE(button->texture, nullptr);
    EXPECT_EQ(button->texture->width(), 160);
    EXPECT_EQ(button->texture->height(), 112);

    auto coin = Icon("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(coin->texture->painted());
    // Row 0 is the bottom row: the coin's middle is opaque, its corner clear, as in the painting.
    EXPECT_EQ(coin->texture->GetPixel(128, 128).a, 255);
    EXPECT_TRUE(coin->texture->painted());
    EXPECT_EQ(coin->texture->GetPixel(0, 0).a, 0);
    std::vector<uint8_t> painted = PaintIcon(*FindIconArt("coin"));
    EXPECT_EQ(coin->texture->GetPixel(100, 20).r, painted[(size_t(255 - 20) * 256 + 100) * 4]);

    EXPECT_EQ(Icon("no-such-icon"), nullptr);
}

TEST(Icons, StartUpPaintsAheadTheShownIconsAndNoOthers) {
    using engine::GameObject;
    engine::World::Get().Reset();
    engine::Screen::SetSize(540, 960);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto image = [](const char* icon, GameObject* parent) {
        auto* i = GameObject::Create(icon, parent)->AddComponent<engine::Image>();
        i->sprite = Icon(icon);
        return i;
    };
    image("crown", canvas);
    image("trophy", canvas);
    image("crown", canvas);  // one sprite shown twice is painted once
    GameObject* closedPanel = GameObject::Create("panel", canvas);
    image("gift", closedPanel);
    closedPanel->SetActive(false);
    image("calendar", canvas)->set_enabled(false);

    PaintShownIcons();
    EXPECT_TRUE(Icon("crown")->texture->painted());
    EXPECT_TRUE(Icon("trophy")->texture->painted());
    EXPECT_FALSE(Icon("gift")->texture->painted()) << "an icon under a closed panel waits until it is drawn";
    EXPECT_FALSE(Icon("calendar")->texture->painted());
    // Painted on other threads, the picture is the one the painter gives (texture rows bottom first).
    const IconArt& art = *FindIconArt("trophy");
    const std::vector<uint8_t> want = PaintIcon(art);
    const std::vector<uint8_t>& got = Icon("trophy")->texture->pixels();
    const size_t row = size_t(art.width) * 4;
    for (int y = 0; y < art.height; ++y)
        ASSERT_TRUE(std::equal(want.begin() + ptrdiff_t(row * size_t(art.height - 1 - y)),
                               want.begin() + ptrdiff_t(row * size_t(art.height - y)), got.begin() + ptrdiff_t(row * size_t(y))))
            << "row " << y;
    engine::World::Get().Reset();
}

}  // namespace
