// The 2D lists the UI fills, and texture pixels in memory (the glyph atlas writes into them).
#include <gtest/gtest.h>

#include "platform/render/draw2d.h"
#include "platform/render/kept_paintings.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

using namespace engine;

TEST(Texture, SetPixelsClipsAndFlipsRows) {
    Texture t(4, 3);
    EXPECT_EQ(t.dirtyRect(), Rect(0, 0, 4, 3));  // a new texture is uploaded whole
    t.MarkUploaded();
    // A 2x2 block whose first given row is its top row, placed so that one column falls off the right.
    const uint8_t block[2 * 2 * 4] = {
        1, 0, 0, 255, 2, 0, 0, 255,  // top row
        3, 0, 0, 255, 4, 0, 0, 255,  // bottom row
    };
    t.SetPixels(3, 1, 2, 2, block, true);
    EXPECT_EQ(t.GetPixel(3, 1).r, 3);  // bottom-left of the block
    EXPECT_EQ(t.GetPixel(3, 2).r, 1);  // top-left
    EXPECT_EQ(t.GetPixel(2, 1).a, 0);  // untouched
    EXPECT_EQ(t.GetPixel(4, 1).a, 0);  // outside reads as transparent
    EXPECT_EQ(t.dirtyRect(), Rect(3, 1, 1, 2));

    t.MarkUploaded();
    const uint8_t glyph[3] = {10, 20, 30};
    t.SetPixelsFromAlpha(0, 0, 3, 1, glyph);
    EXPECT_EQ(t.GetPixel(1, 0), glm::u8vec4(255, 255, 255, 20));
    EXPECT_EQ(t.dirtyRect(), Rect(0, 0, 3, 1));
    // A block entirely outside changes nothing and marks nothing.
    t.MarkUploaded();
    uint64_t v = t.version();
    t.SetPixels(-5, -5, 2, 2, block);
    EXPECT_EQ(t.version(), v);
    EXPECT_TRUE(t.dirtyRect().empty());
}

TEST(Texture, APaintedTextureIsPaintedOnceByTheFirstReadOrWrite) {
    int paints = 0;
    auto paint = [&](Texture& t) {
        ++paints;
        t.Fill({9, 9, 9, 255});
    };
    auto read = Texture::Painted(2, 2, paint, "read");
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(read->width(), 2);
    EXPECT_EQ(read->GetPixel(1, 1).r, 9);
    EXPECT_EQ(read->pixels()[0], 9);
    EXPECT_EQ(paints, 1);

    // A write lands on top of the painting, not under it.
    auto written = Texture::Painted(2, 2, paint, "written");
    const uint8_t red[4] = {200, 0, 0, 255};
    written->SetPixels(0, 0, 1, 1, red);
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(written->GetPixel(0, 0).r, 200);
    EXPECT_EQ(written->GetPixel(1, 0).r, 9);

    // A fill covers every pixel: the painting is no longer needed.
    auto filled = Texture::Painted(2, 2, paint, "filled");
    filled->Fill({1, 2, 3, 4});
    EXPECT_EQ(filled->GetPixel(1, 1), glm::u8vec4(1, 2, 3, 4));
    EXPECT_EQ(paints, 2);
}

TEST(KeptPaintings, ARepeatRunTakesKeptPixelsInPlaceOfPaintingOnlyForTheSameNameAndSize) {
    int paints = 0;
    auto paint = [&](glm::u8vec4 c) {
        return [&paints, c](Texture& t) {
            ++paints;
            t.Fill(c);
        };
    };
    // Off until a platform starts it: nothing is kept.
    Texture::Painted(2, 2, paint({1, 1, 1, 255}), "coin", true)->pixels();
    EXPECT_TRUE(KeptPaintings::Take().empty());

    // The first run paints and keeps; an unkept painting stays out.
    ASSERT_TRUE(KeptPaintings::Start(nullptr, 0));
    Texture::Painted(2, 3, paint({200, 10, 20, 255}), "coin", true)->pixels();
    Texture::Painted(2, 2, paint({5, 5, 5, 255}), "sky", false)->pixels();
    std::vector<uint8_t> kept = KeptPaintings::Take();
    ASSERT_FALSE(kept.empty());
    EXPECT_FALSE(KeptPaintings::started());  // keeping ends with the take

    // The next run: the kept coin is not painted again, and uploads like a painted one.
    ASSERT_TRUE(KeptPaintings::Start(kept.data(), kept.size()));
    paints = 0;
    auto coin = Texture::Painted(2, 3, paint({0, 0, 0, 0}), "coin", true);
    EXPECT_EQ(coin->GetPixel(1, 2), glm::u8vec4(200, 10, 20, 255));
    EXPECT_EQ(coin->dirtyRect(), Rect(0, 0, 2, 3));
    EXPECT_EQ(paints, 0);
    // Another size, another name, or a painting not asked to be kept is painted.
    Texture::Painted(3, 2, paint({7, 7, 7, 255}), "coin", true)->pixels();
    Texture::Painted(2, 3, paint({7, 7, 7, 255}), "crown", true)->pixels();
    EXPECT_EQ(Texture::Painted(2, 3, paint({7, 7, 7, 255}), "coin", false)->GetPixel(0, 0).r, 7);
    EXPECT_EQ(paints, 3);
    // What this run painted anew joins what it found.
    std::vector<uint8_t> more = KeptPaintings::Take();
    ASSERT_TRUE(KeptPaintings::Start(more.data(), more.size()));
    EXPECT_NE(KeptPaintings::Find("coin", 2, 3), nullptr);
    EXPECT_NE(KeptPaintings::Find("crown", 2, 3), nullptr);
    EXPECT_EQ(KeptPaintings::Find("sky", 2, 2), nullptr);
    // A run that painted nothing new has nothing to keep.
    EXPECT_TRUE(KeptPaintings::Take().empty());
    KeptPaintings::Reset();
}

TEST(KeptPaintings, DamagedBytesKeepNothingAndEverythingIsPaintedAgain) {
    ASSERT_TRUE(KeptPaintings::Start(nullptr, 0));
    Texture::Painted(1, 1, [](Texture& t) { t.Fill({9, 9, 9, 255}); }, "dot", true)->pixels();
    const std::vector<uint8_t> good = KeptPaintings::Take();
    ASSERT_EQ(good.size(), 4u + 2 + 3 + 4 + 4);  // magic, name, size, one pixel
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + long(n)); };
    auto zeroWidth = good;
    zeroWidth[9] = 0;
    auto otherMagic = good;
    otherMagic[3] = '0';
    for (const auto& bytes : {cut(3), cut(6), cut(9), cut(good.size() - 1), zeroWidth, otherMagic}) {
        EXPECT_FALSE(KeptPaintings::Start(bytes.data(), bytes.size()));
        EXPECT_TRUE(KeptPaintings::started());
        EXPECT_EQ(KeptPaintings::Find("dot", 1, 1), nullptr);
    }
    KeptPaintings::Reset();
}

TEST(Texture, APaintingLetGoIsPaintedAgainWhenReadButAChangedOneIsKept) {
    int paints = 0;
    auto paint = [&](Texture& t) {
        ++paints;
        t.Fill({9, 9, 9, 255});
    };
    auto icon = Texture::Painted(2, 2, paint, "icon");
    EXPECT_EQ(icon->pixels()[0], 9);
    icon->ReleasePixels();
    EXPECT_FALSE(icon->painted());
    EXPECT_EQ(icon->GetPixel(1, 1).r, 9);
    EXPECT_EQ(paints, 2);
    icon->ReleasePixels();  // as often as it is uploaded
    EXPECT_EQ(icon->pixels()[0], 9);
    EXPECT_EQ(paints, 3);

    // A texture written after its painting holds more than the painter can give: it stays.
    auto changed = Texture::Painted(2, 2, paint, "changed");
    const uint8_t red[4] = {200, 0, 0, 255};
    changed->SetPixels(0, 0, 1, 1, red);
    changed->ReleasePixels();
    EXPECT_TRUE(changed->painted());
    EXPECT_EQ(changed->GetPixel(0, 0).r, 200);
    auto unpainted = Texture::Painted(2, 2, paint, "never read");
    unpainted->ReleasePixels();
    EXPECT_EQ(paints, 4) << "only the write painted";
    Texture plain(2, 2, {5, 5, 5, 255});
    plain.ReleasePixels();
    EXPECT_EQ(plain.GetPixel(1, 1).r, 5);
}

TEST(Texture, UnreadableImagesGiveNull) {
    const char junk[] = "not a png at all";
    EXPECT_EQ(Texture::FromMemory(junk, sizeof junk, "junk"), nullptr);
    EXPECT_EQ(Texture::FromMemory(nullptr, 0, "empty"), nullptr);
    EXPECT_EQ(Texture::LoadPNG("/nonexistent/file.png"), nullptr);
}

TEST(Sprite, UvOfRectAndWholeTexture) {
    auto tex = std::make_shared<Texture>(64, 32);
    auto whole = Sprite::Create(tex);
    EXPECT_EQ(whole->rect, Rect(0, 0, 64, 32));
    EXPECT_EQ(whole->uv(), Rect(0, 0, 1, 1));
    auto part = Sprite::Create(tex, Rect(16, 8, 16, 16));
    EXPECT_EQ(part->uv(), Rect(0.25f, 0.25f, 0.25f, 0.5f));
}

TEST(DrawList, RunsMergeByTextureAndScissor) {
    DrawList list;
    auto a = std::make_shared<Texture>(2, 2);
    list.AddRect(Rect(0, 0, 10, 10), {1, 0, 0, 1});
    list.AddRect(Rect(10, 0, 10, 10), {0, 1, 0, 1});  // same run
    list.AddQuad(a, Rect(0, 0, 5, 5), Rect(0, 0, 1, 1), {1, 1, 1, 1});
    list.PushScissor(Rect(0, 0, 100, 100));
    list.PushScissor(Rect(50, 50, 100, 100));  // nested: the common part
    list.AddQuad(a, Rect(0, 0, 5, 5), Rect(0, 0, 1, 1), {1, 1, 1, 1});
    list.PopScissor();
    list.AddQuad(a, Rect(0, 0, 5, 5), Rect(0, 0, 1, 1), {1, 1, 1, 1});
    list.PopScissor();

    ASSERT_EQ(list.commands().size(), 4u);
    EXPECT_EQ(list.commands()[0].indexCount, 12u);
    EXPECT_EQ(list.commands()[1].texture, a);
    EXPECT_FALSE(list.commands()[1].scissored);
    EXPECT_EQ(list.commands()[2].scissor, Rect(50, 50, 50, 50));
    EXPECT_EQ(list.commands()[3].scissor, Rect(0, 0, 100, 100));
    EXPECT_EQ(list.commands()[3].firstIndex, 24u);
    EXPECT_EQ(list.vertices().size(), 20u);
    // The colour reaches the vertices as RGBA8.
    EXPECT_EQ(list.vertices()[4].color, glm::u8vec4(0, 255, 0, 255));
}

TEST(DrawList, BadInputIsDroppedNotDrawn) {
    DrawList list;
    Vertex2D v[3] = {{{0, 0}, {0, 0}, {255, 255, 255, 255}},
                     {{1, 0}, {0, 0}, {255, 255, 255, 255}},
                     {{0, 1}, {0, 0}, {255, 255, 255, 255}}};
    const uint32_t bad[6] = {0, 1, 7, 0, 1, 2};
    list.AddTriangles(nullptr, v, 3, bad, 6);  // first triangle refers past the vertices
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].indexCount, 3u);
    const uint32_t partial[4] = {0, 1, 2, 0};  // a trailing piece of a triangle
    list.AddTriangles(nullptr, v, 3, partial, 4);
    EXPECT_EQ(list.commands()[0].indexCount, 6u);
    // Inside a scissor that clips everything away nothing is kept.
    list.PushScissor(Rect(0, 0, 10, 10));
    list.PushScissor(Rect(20, 20, 10, 10));
    list.AddRect(Rect(0, 0, 5, 5), {1, 1, 1, 1});
    list.PopScissor();
    list.PopScissor();
    list.PopScissor();  // unbalanced: logged, harmless
    EXPECT_EQ(list.commands().size(), 1u);
    // Wholly transparent blends to nothing and is not drawn; faint is.
    list.AddRect(Rect(0, 0, 500, 500), {1, 1, 1, 0});
    EXPECT_EQ(list.commands()[0].indexCount, 6u);
    list.AddRect(Rect(0, 0, 500, 500), {1, 1, 1, 0.01f});
    EXPECT_EQ(list.commands()[0].indexCount, 12u);
}

TEST(Draw2D, PaintersRunInOrderAndEndFrameKeepsTheLastFrame) {
    std::vector<int> order;
    Draw2D::SetPainter("b", [&](DrawList& c) {
        order.push_back(2);
        c.AddRect(Rect(0, 0, 1, 1), {1, 1, 1, 1});
    });
    Draw2D::SetPainter("a", [&](DrawList&) { order.push_back(1); });
    Draw2D::SetPainter("b", [&](DrawList& c) {  // replaced in place: keeps its turn
        order.push_back(3);
        c.AddRect(Rect(0, 0, 1, 1), {1, 1, 1, 1});
    });
    Draw2D::RunPainters();
    EXPECT_EQ(order, (std::vector<int>{3, 1}));
    Draw2D::Overlay().AddRect(Rect(0, 0, 2, 2), {1, 1, 1, 1});
    Draw2D::EndFrame();
    EXPECT_TRUE(Draw2D::Canvas().empty());
    EXPECT_TRUE(Draw2D::Overlay().empty());
    EXPECT_FALSE(Draw2D::LastCanvas().empty());
    EXPECT_FALSE(Draw2D::LastOverlay().empty());
    Draw2D::SetPainter("a", nullptr);
    Draw2D::SetPainter("b", nullptr);
    order.clear();
    Draw2D::RunPainters();
    EXPECT_TRUE(order.empty());
    Draw2D::EndFrame();
}
