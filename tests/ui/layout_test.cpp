// Canvas scaling, rectangle layout, layout groups, image geometry and text widgets (fit reports,
// outlines, a font that arrives late).
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/ui/font.h"
#include "platform/ui/layout_group.h"
#include "ui/ui_fixture.h"

namespace uitest {
namespace {

TEST(CanvasScale, MatchBlendsWidthAndHeightOnALogScale) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    } cases[] = {
        {{540, 960}, 0.0f, 0.5f},       {{540, 960}, 1.0f, 0.5f},        {{1080, 1920}, 0.3f, 1.0f},
        {{720, 1600}, 0.0f, 0.666667f}, {{720, 1600}, 1.0f, 0.833333f},  {{720, 1600}, 0.5f, 0.745356f},
        {{1920, 1080}, 1.0f, 0.5625f},  {{1920, 1080}, 0.0f, 1.777778f}, {{720, 1600}, 7.0f, 0.833333f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScaleFor(c.screen, {1080, 1920}, c.match), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    EXPECT_EQ(Canvas::ScaleFor({0, 960}, {1080, 1920}, 0), 1.0f);
    // Expand keeps the whole reference on the screen whatever the match says.
    const auto expand = Canvas::ScreenMatchMode::Expand;
    EXPECT_NEAR(Canvas::ScaleFor({1920, 1080}, {1080, 1920}, 0.0f, expand), 0.5625f, 1e-4f);
    EXPECT_NEAR(Canvas::ScaleFor({720, 1600}, {1080, 1920}, 1.0f, expand), 0.666667f, 1e-4f);
}

class RectLayout : public UiFixture {};

// One layout at two screen sizes: the canvas keeps its reference shape and every rectangle follows
// its anchors and pivot.
TEST_F(RectLayout, AnchorsPivotsAndScaleAtTwoScreenSizes) {
    // At 540x960 both ratios are 0.5, so the match value has no influence there. It starts to
    // matter at 720x1600, where the ratios differ.
    Canvas* canvas = MakeCanvas();
    canvas->matchWidthOrHeight = 0.5f;
    GameObject* root = canvas->gameObject();
    // Anchors and pivot are fractions, sizeDelta and position are canvas units, and the two
    // rectangles are x, y, width, height in pixels from the bottom-left. Top-left row at scale
    // 0.5: the top edge is at 1920 - 120 = 1800 units, the bottom edge at 1700, hence y = 850, and
    // x = 150 * 0.5 = 75.
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Rect at540x960, at720x1600;  // screen pixels
    };
    // The expected rectangles for the second size are written with this factor because the canvas
    // always spans the whole screen. The stretched one is therefore 720 pixels less 40 scaled
    // units wide, not a scaled 1040.
    const float s = 0.745356f;  // scale at 720x1600 with match 0.5
    Case cases[] = {
        {"centred",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {200, 100},
         {0, 0},
         Rect(220, 455, 100, 50),
         Rect(360 - 100 * s, 800 - 50 * s, 200 * s, 100 * s)},
        {"top-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {200, 100},
         {150, -120},
         Rect(75, 850, 100, 50),
         Rect(150 * s, 1600 - 220 * s, 200 * s, 100 * s)},
        {"stretched",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {-40, -40},
         {0, 0},
         Rect(10, 10, 520, 940),
         Rect(20 * s, 20 * s, 720 - 40 * s, 1600 - 40 * s)},
        {"bottom bar",
         {0, 0},
         {1, 0},
         {.5f, 0},
         {0, 150},
         {0, 30},
         Rect(0, 15, 540, 75),
         Rect(0, 30 * s, 720, 150 * s)},
        {"right edge",
         {1, .5f},
         {1, .5f},
         {1, .5f},
         {100, 100},
         {-20, 40},
         Rect(480, 475, 50, 50),
         Rect(720 - 120 * s, 800 - 10 * s, 100 * s, 100 * s)},
    };
    // Kept in the same order as the cases, so one index finds both a rectangle and its expected
    // values.
    std::vector<RectTransform*> rts;
    for (const Case& c : cases) {
        RectTransform* rt = RectTransform::Of(GameObject::Create(c.name, root));
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->anchoredPosition = c.position;
        rts.push_back(rt);
    }
    auto expectRect = [](const Rect& got, const Rect& want, const char* name) {
        EXPECT_NEAR(got.x, want.x, 0.05f) << name;
        EXPECT_NEAR(got.y, want.y, 0.05f) << name;
        EXPECT_NEAR(got.width, want.width, 0.05f) << name;
        EXPECT_NEAR(got.height, want.height, 0.05f) << name;
    };
    for (size_t i = 0; i < rts.size(); ++i)
        expectRect(rts[i]->screenRect(), cases[i].at540x960, cases[i].name);
    // No frame runs between the resize and the next loop, so screenRect() has to follow the
    // current screen size and may not return a result stored for the old one.
    Screen::SetSize(720, 1600);
    for (size_t i = 0; i < rts.size(); ++i)
        expectRect(rts[i]->screenRect(), cases[i].at720x1600, cases[i].name);

    // A child pinned to its parent's top-right corner, inside a scaled parent.
    Screen::SetSize(540, 960);
    // The parent covers 220..320 by 455..505 pixels. Ten units in from its top-right corner is 5
    // pixels, which puts the child's corner at (315, 500). A child of 25x10 pixels then starts at
    // (290, 490).
    RectTransform* corner = RectTransform::Of(GameObject::Create("corner", rts[0]->gameObject()));
    corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
    corner->sizeDelta = {50, 20};
    corner->anchoredPosition = {-10, -10};
    expectRect(corner->screenRect(), Rect(290, 490, 25, 10), "corner");
    // rect() is in unscaled units with the pivot as its zero point. With the pivot at the right
    // edge, a width of 50 reaches from -50 to 0.
    EXPECT_NEAR(corner->rect().x, -50, 1e-4f);  // relative to its own pivot
    // The child's lower-left corner was (20, 10) pixels from the centre (270, 480). Doubled, that
    // is (40, 20), so it moves to (310, 500).
    rts[0]->localScale = {2, 2};
    // Scaled about the parent's pivot (the screen centre): twice as far out, twice as big.
    expectRect(corner->screenRect(), Rect(310, 500, 50, 20), "corner in a scaled parent");
}

// The parent is moved off the centre and scaled by a half, so a helper that ignored either of them
// would miss the expected values.
TEST_F(RectLayout, PositionAndSizeHelpersRoundTrip) {
    GameObject* root = MakeCanvas()->gameObject();
    RectTransform* parent = Place(GameObject::Create("parent", root), {400, 400}, {100, 0});
    RectTransform* rt = Place(GameObject::Create("icon", parent->gameObject()), {50, 50});
    parent->localScale = {0.5f, 0.5f};
    // The target is a screen position in pixels. It is where the pivot lands, which is why
    // converting the same point back to local space gives zero.
    rt->SetPosition({100, 200});
    EXPECT_NEAR(rt->position().x, 100, 1e-3f);
    EXPECT_NEAR(rt->position().y, 200, 1e-3f);
    EXPECT_NEAR(rt->ScreenToLocal({100, 200}).x, 0, 1e-3f);
    // Stretched anchors: the size is what the helper asked for, whatever the parent's size.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // With stretched anchors sizeDelta is the difference from the span between the anchors, so a
    // width of 120 in a parent 400 wide is stored as 120 - 400 = -280.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 120);
    EXPECT_NEAR(rt->rect().width, 120, 1e-3f);
    EXPECT_NEAR(rt->sizeDelta.x, -280, 1e-3f);
    // The expected -25 is measured from the parent's top edge: 10 of inset plus half of 30. That
    // works because the call also moves the vertical anchors to that edge. With the anchors left
    // stretched, the same place would be 175 above the parent's middle.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 30);
    EXPECT_NEAR(rt->rect().height, 30, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition.y, -25, 1e-3f);  // pivot 0.5 of a 30-high box, 10 below the top
}

class LayoutGroups : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* root = MakeCanvas()->gameObject();
        content = Place(GameObject::Create("content", root), {400, 1000});
        group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
        // The order is left, right, top, bottom. The widths below follow from it: 400 - 5 - 5 =
        // 390.
        group->padding = {5, 5, 20, 0};
        group->spacing = 10;
    }
    // The cells are stacked in the order of these calls, and their width of 100 stays as it is
    // until the group controls it.
    RectTransform* Cell(float h, const char* name = "cell") {
        return Place(GameObject::Create(name, content->gameObject()), {100, h});
    }
    RectTransform* content = nullptr;
    VerticalLayoutGroup* group = nullptr;
};

TEST_F(LayoutGroups, StackChildrenFromTheTopAtTheEndOfTheFrame) {
    RectTransform* a = Cell(100);
    RectTransform* hidden = Cell(300, "hidden");
    // The inactive cell must take neither height nor spacing. If it counted, the second visible
    // cell would sit 310 units lower.
    hidden->gameObject()->SetActive(false);
    RectTransform* b = Cell(50);
    // Until the layout runs the cells keep their place: code that waits for the layout sees y = 0.
    EXPECT_EQ(b->anchoredPosition.y, 0.0f);
    // This frame runs the layout. The group then also rewrites the anchors of its children to its
    // top-left corner, so the positions below are distances from there to the middle of a cell.
    Idle();
    EXPECT_EQ(a->anchorMin, glm::vec2(0, 1));
    EXPECT_NEAR(a->anchoredPosition.y, -(20 + 50), 1e-4f);
    EXPECT_NEAR(b->anchoredPosition.y, -(20 + 100 + 10 + 25), 1e-4f);
    EXPECT_NEAR(a->anchoredPosition.x, 5 + 50, 1e-4f);  // upper-left: against the left padding
    EXPECT_NEAR(b->rect().height, 50, 1e-4f);           // sizes are kept without control
    // Centred children, widths controlled to fill, heights from layout elements.
    group->childAlignment = TextAnchor::UpperCenter;
    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    group->childControlHeight = true;
    // The preferred height of 80 replaces the cell's own 50. The first cell then leaves the
    // layout, so this one moves up to the top padding and its middle is at 20 + 40.
    b->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 80;
    a->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    // Lays the group out on the spot, without running a frame.
    UISystem::UpdateLayout(true);
    EXPECT_NEAR(b->rect().width, 390, 1e-4f);
    EXPECT_NEAR(b->rect().height, 80, 1e-4f);
    EXPECT_NEAR(b->anchoredPosition.y, -(20 + 40), 1e-4f);
    EXPECT_NEAR(b->anchoredPosition.x, 5 + 195, 1e-4f);
    // A block shorter than the group sits at the bottom with a lower alignment.
    group->childAlignment = TextAnchor::LowerLeft;
    UISystem::UpdateLayout(true);
    // The bottom padding is 0, so the lowest edge of the stack meets the group's own lower edge
    // exactly.
    EXPECT_NEAR(b->canvasRect().yMin(), content->canvasRect().yMin(), 1e-3f);
}

TEST_F(LayoutGroups, TextCellsTakeTheirWrappedHeight) {
    group->childControlHeight = true;
    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    RectTransform* cell = Cell(10);
    Text* t = cell->gameObject()->AddComponent<Text>();
    t->fontSize = 30;
    t->text = "one two three four five six seven";
    // One pass: the width is given before the wrapped height is measured.
    UISystem::UpdateLayout(true);
    EXPECT_NEAR(cell->rect().width, 390, 1e-3f);
    // The preferred height is asked for after the pass, so it belongs to the width of 390. A
    // height measured while the cell was still 100 wide would not be expected to agree.
    EXPECT_NEAR(cell->rect().height, t->preferredHeight(), 1e-3f);
    // The bounds are loose, between two and five times the font size. They show that the text
    // wrapped without depending on exact glyph widths.
    EXPECT_GT(cell->rect().height, 2 * 30.0f);
    EXPECT_LT(cell->rect().height, 5 * 30.0f);
}

// ---- images ---------------------------------------------------------------------------------------

class ImageGeometry : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* root = MakeCanvas()->gameObject();
        // 200x100 canvas units at the screen centre: 100x50 pixels from (220, 455).
        GameObject* g = GameObject::Create("bar", root);
        Place(g, {200, 100});
        image = g->AddComponent<Image>();
        // The fill settings need this type. The slicing test below switches to another one.
        image->type = Image::Type::Filled;
    }
    // Draws this image alone into a fresh list, so areas, bounds and index counts contain nothing
    // from other elements.
    DrawList Draw() {
        DrawList list;
        image->Draw(list, image->CurrentContext());
        return list;
    }
    // The area is signed: counter-clockwise triangles add and clockwise ones subtract. (0,0),
    // (1,0), (0,1) gives +0.5. Comparing it therefore also catches flipped triangles and, since
    // overlaps count twice, doubled ones.
    static float Area(const DrawList& l) {
        float a = 0;
        for (size_t i = 0; i < l.indices().size(); i += 3) {
            glm::vec2 p = l.vertices()[l.indices()[i]].position,
                      q = l.vertices()[l.indices()[i + 1]].position,
                      r = l.vertices()[l.indices()[i + 2]].position;
            a += 0.5f * ((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y));
        }
        return a;
    }
    static Rect Bounds(const DrawList& l) {
        // Without this return an empty list would give a rectangle made of the huge starting
        // values.
        if (l.vertices().empty()) return {};
        glm::vec2 mn(1e9f), mx(-1e9f);
        for (auto& v : l.vertices()) {
            mn = glm::min(mn, v.position);
            mx = glm::max(mx, v.position);
        }
        return Rect::MinMax(mn.x, mn.y, mx.x, mx.y);
    }
    Image* image = nullptr;
};

// The bar is 100x50 pixels at (220, 455). A quarter from the right starts at 220 + 75 = 295, and
// half from the top starts at 455 + 25 = 480.
TEST_F(ImageGeometry, LinearFillsCoverTheirShareFromTheOrigin) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        Rect bounds;
    } cases[] = {
        {Image::FillMethod::Horizontal, Image::OriginLeft, 0.25f, Rect(220, 455, 25, 50)},
        {Image::FillMethod::Horizontal, Image::OriginRight, 0.25f, Rect(295, 455, 25, 50)},
        {Image::FillMethod::Vertical, Image::OriginBottom, 0.5f, Rect(220, 455, 100, 25)},
        {Image::FillMethod::Vertical, Image::OriginTop, 0.5f, Rect(220, 480, 100, 25)},
        {Image::FillMethod::Horizontal, Image::OriginLeft, 1.0f, Rect(220, 455, 100, 50)},
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        DrawList l = Draw();
        EXPECT_EQ(Bounds(l), c.bounds) << int(c.method) << "/" << c.origin << " " << c.amount;
        // Equal bounds alone would also pass for a shape with holes, so the area has to match as
        // well.
        EXPECT_NEAR(Area(l), c.bounds.width * c.bounds.height, 0.01f);
    }
    // The texture follows the fill instead of being squeezed into it.
    image->fillMethod = Image::FillMethod::Horizontal;
    image->fillOrigin = Image::OriginLeft;
    image->SetFillAmount(0.5f);
    // Half of the bar has to end at u = 0.5. A squeezed texture would still reach 1.
    float maxU = 0;
    DrawList half = Draw();
    for (auto& v : half.vertices()) maxU = std::max(maxU, v.uv.x);
    EXPECT_NEAR(maxU, 0.5f, 1e-5f);
    // Nothing at all is drawn for an empty fill.
    image->SetFillAmount(0.0f);
    EXPECT_TRUE(Draw().empty());
}

TEST_F(ImageGeometry, FillAmountIsKeptWithinZeroAndOne) {
    image->SetFillAmount(2.0f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    image->SetFillAmount(-0.5f);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    // NaN fails ordinary comparisons, so a simple clamp can let it through. The stored amount has
    // to be 0 here, which draws nothing.
    image->SetFillAmount(std::nanf(""));
    EXPECT_EQ(image->fillAmount(), 0.0f);
}

// On a square, a sweep in steps of 45 degrees from the middle of a side covers exactly its share
// of the area, since half-sides and diagonals cut it into eight equal triangles. That is why the
// amounts are multiples of 1/8: 0.25 of 2500 is 625. Other angles would not be proportional.
TEST_F(ImageGeometry, RadialFillSweepsLikeAClockHand) {
    RectTransform::Of(image->gameObject())->sizeDelta = {100, 100};  // a 50x50 pixel square at (245, 455)
    image->fillMethod = Image::FillMethod::Radial360;
    const float full = 50 * 50;
    const glm::vec2 centre(270, 480);
    struct Case {
        int origin;
        bool clockwise;
        float amount;
        // The area cannot tell directions apart, so this point does. From the top, a clockwise
        // quarter covers the upper right (10, 10) and a counter-clockwise one the upper left (-10,
        // 10).
        glm::vec2 inside;  // a point of the covered part, relative to the centre
    } cases[] = {
        {Image::RadialTop, true, 0.25f, {10, 10}},      {Image::RadialTop, false, 0.25f, {-10, 10}},
        {Image::RadialBottom, true, 0.25f, {-10, -10}}, {Image::RadialRight, true, 0.5f, {0, -10}},
        {Image::RadialLeft, false, 0.125f, {-20, -5}},  {Image::RadialTop, true, 1.0f, {-10, -10}},
    };
    for (const Case& c : cases) {
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        DrawList l = Draw();
        EXPECT_NEAR(Area(l), full * c.amount, 0.5f) << c.origin << " " << c.clockwise << " " << c.amount;
        // The covered side: the point lies in one of the triangles.
        bool hit = false;
        for (size_t i = 0; i < l.indices().size(); i += 3) {
            glm::vec2 a = l.vertices()[l.indices()[i]].position,
                      b = l.vertices()[l.indices()[i + 1]].position,
                      d = l.vertices()[l.indices()[i + 2]].position, p = centre + c.inside;
            // Twice the signed area of the three points: positive when w lies to the left of the
            // line from u to v.
            auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 w) {
                return (v.x - u.x) * (w.y - u.y) - (w.x - u.x) * (v.y - u.y);
            };
            // Zero counts as inside because some test points, such as (10, 10), lie on the
            // diagonal where two triangles can meet. The test assumes counter-clockwise triangles,
            // which the positive area above supports.
            if (side(a, b, p) >= 0 && side(b, d, p) >= 0 && side(d, a, p) >= 0) hit = true;
        }
        EXPECT_TRUE(hit) << c.origin << " " << c.clockwise << " " << c.amount;
    }
}

TEST_F(ImageGeometry, SlicedImagesKeepTheirBorders) {
    auto tex = std::make_shared<Texture>(100, 100);
    image->sprite = Sprite::Create(tex);
    image->sprite->border = {10, 10, 10, 10};
    image->type = Image::Type::Sliced;
    // The left border runs from 220 to 225, the right one from 315 to 320, and the middle takes
    // the remaining 90 pixels.
    RectTransform::Of(image->gameObject())->sizeDelta = {200, 60};  // 100x30 px: borders of 10 units are 5 px
    DrawList l = Draw();
    // Nine patches of two triangles each. Turning the centre off below removes one patch, which
    // leaves eight.
    EXPECT_EQ(l.indices().size(), 9u * 6u);
    std::set<float> xs;
    for (auto& v : l.vertices()) xs.insert(v.position.x);
    EXPECT_EQ(xs, (std::set<float>{220, 225, 315, 320}));
    image->fillCenter = false;
    EXPECT_EQ(Draw().indices().size(), 8u * 6u);
}

TEST_F(ImageGeometry, CanvasPaintsInHierarchyOrderAndClipsMaskedChildren) {
    GameObject* root = image->gameObject()->parent();
    GameObject* view = GameObject::Create("view", root);
    // 400 units down is 200 pixels, so the mask is centred on (270, 280) and covers 220..320 by
    // 230..330. The second image sits 250 pixels above that centre, well outside.
    Place(view, {200, 200}, {0, -400});
    view->AddComponent<RectMask2D>();
    GameObject* inside = GameObject::Create("inside", view);
    Place(inside, {100, 100});
    inside->AddComponent<Image>()->color = {1, 0, 0, 1};
    GameObject* outside = GameObject::Create("outside", view);
    Place(outside, {100, 100}, {0, 500});
    outside->AddComponent<Image>();
    GameObject* label = GameObject::Create("label", root);
    Place(label, {300, 100});
    Text* t = label->AddComponent<Text>();
    t->text = "Go";
    t->fontSize = 40;

    DrawList l;
    UISystem::Paint(l);
    // The bar, then the masked image in its own scissor box (the one outside the mask is culled),
    // then the label's glyphs from the atlas.
    ASSERT_EQ(l.commands().size(), 3u);
    EXPECT_FALSE(l.commands()[0].scissored);
    EXPECT_TRUE(l.commands()[1].scissored);
    EXPECT_EQ(l.commands()[1].scissor, Rect(220, 230, 100, 100));
    EXPECT_EQ(l.commands()[1].indexCount, 6u);
    EXPECT_EQ(l.commands()[2].texture, GlyphAtlas::Get().page(0));
    // Two glyphs of six indices each.
    EXPECT_EQ(l.commands()[2].indexCount, 12u);
    // Fully transparent groups draw nothing.
    root->AddComponent<CanvasGroup>()->alpha = 0;
    DrawList none;
    UISystem::Paint(none);
    EXPECT_TRUE(none.empty());
}

// ---- text widgets ---------------------------------------------------------------------------------

class TextWidgets : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* badge = GameObject::Create("badge", MakeCanvas("canvas")->gameObject());
        // Three digits at size 40 are wider than these 60 units, which the fit test relies on.
        Place(badge, {60, 60});
        text = badge->AddComponent<Text>();
        text->fontSize = 40;
        text->horizontalOverflow = HorizontalWrapMode::Overflow;
        // The view is copied into a string because its text need not outlive the call. Messages of
        // any level are collected, so the counts below hold as long as nothing else logs.
        Log::SetSink([this](LogLevel, std::string_view t) { lines.emplace_back(t); });
    }
    void TearDown() override {
        // The sink points into this fixture, so it has to go before the fixture is destroyed. A
        // later message would otherwise write into a dead vector.
        Log::SetSink({});
        UiFixture::TearDown();
    }
    static size_t Indices(const DrawList& l) {
        size_t n = 0;
        for (const auto& c : l.commands()) n += c.indexCount;
        return n;
    }
    size_t Paint() {
        DrawList l;
        UISystem::Paint(l);
        return Indices(l);
    }
    Text* text = nullptr;
    std::vector<std::string> lines;
};

TEST_F(TextWidgets, ATextThatDoesNotFitIsReportedOnceWithItsPlace) {
    text->text = "100";
    // The check happens while painting. The first paint logs the line and the second, with nothing
    // changed, stays quiet.
    Paint();
    Paint();
    EXPECT_FALSE(text->fits());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("canvas/badge \"100\""), std::string::npos) << lines[0];
    // Shrunk to a size that fits, it is not reported.
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 10;
    text->resizeTextMaxSize = 40;
    Paint();
    EXPECT_TRUE(text->fits());
    EXPECT_EQ(lines.size(), 1u);
    // A longer number that cannot shrink far enough is reported in its turn.
    text->text = "1000000";
    // Seven digits at size 30 or more cannot fit into 60 units, so best fit has no size left to
    // choose and a second line appears.
    text->resizeTextMinSize = 30;
    Paint();
    EXPECT_FALSE(text->fits());
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(TextWidgets, AnOutlineDrawsTheGlyphsAllRoundUnderTheText) {
    text->text = "Go";
    const size_t plain = Paint();
    ASSERT_GT(plain, 0u);
    // The rim is one bitmap a glyph from the atlas, drawn under the text.
    text->gameObject()->AddComponent<Outline>();
    EXPECT_EQ(Paint(), 2 * plain);
    text->gameObject()->AddComponent<Shadow>();
    EXPECT_EQ(Paint(), 3 * plain);
}

// The web page hands the game its Chinese and Japanese face once the game shows, unless the
// player's language needs it at once: a text laid out without it gets the face's glyph once the
// fonts are looked for again.
TEST_F(TextWidgets, AFaceAddedLaterIsFoundAndTheTextIsLaidOutAgain) {
    namespace fs = std::filesystem;
    const fs::path system = "/usr/share/fonts/truetype";
    if (!fs::exists(system / "droid/DroidSansFallbackFull.ttf")) GTEST_SKIP() << "no Droid Sans Fallback here";
    const fs::path dir = fs::temp_directory_path() / ("ringfall-fonts-" + std::to_string(::getpid()));
    fs::create_directories(dir / "fonts");
    fs::create_symlink(system / "dejavu/DejaVuSans.ttf", dir / "fonts/DejaVuSans.ttf");
    // No font folder of the system's: only the one the page writes to.
    const std::string home = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    const std::string dirs = getenv("XDG_DATA_DIRS") ? getenv("XDG_DATA_DIRS") : "";
    setenv("XDG_DATA_HOME", (dir / "none").c_str(), 1);
    setenv("XDG_DATA_DIRS", (dir / "none").c_str(), 1);
    Fonts::Reset();
    Fonts::AddSearchDir((dir / "fonts").string());

    text->text = "中";
    const TextLayout& before = text->layout();
    EXPECT_TRUE(before.glyphs.empty() || before.glyphs[0].glyph == 0);
    fs::create_symlink(system / "droid/DroidSansFallbackFull.ttf", dir / "fonts/DroidSansFallbackFull.ttf");
    Fonts::Rescan();
    const TextLayout& after = text->layout();
    ASSERT_EQ(after.glyphs.size(), 1u);
    EXPECT_NE(after.glyphs[0].glyph, 0);
    EXPECT_NE(after.glyphs[0].face->name().find("DroidSansFallbackFull.ttf"), std::string::npos);

    home.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", home.c_str(), 1);
    dirs.empty() ? unsetenv("XDG_DATA_DIRS") : setenv("XDG_DATA_DIRS", dirs.c_str(), 1);
    Fonts::Reset();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace uitest
