/*
 * Builds UI widgets in layers: Object makes a child with a rect, Label and Picture add a text or
 * an image to it, and the richer texts, panels and buttons start from those two and adjust the
 * result. Labels and pictures start out ignoring taps, so a builder that needs them switches
 * raycastTarget back on. The child names "Text" and "Icon" are a contract, since ShowWornSkin
 * finds a button's picture by name. Returned pointers refer to components already attached to
 * their objects.
 */
#include "scene/UiBuild.h"

#include <algorithm>
#include <string_view>

#include "scene/Icons.h"
#include "screens/LocalizedText.h"
#include "screens/WornSkinIcon.h"

namespace game::ui {

namespace {
// The smallest size a fitting text may shrink to and still be read on a phone held at arm's length
// (canvas units of the 1080-wide screen).
constexpr int kReadableSize = 28;

// Lets a text shrink from size down to half of it, but not below kReadableSize. Size 100 may go
// down to 50, while 40 stops at 28 rather than 20. The outer min covers sizes under 28: 20 gives a
// minimum of 20, so the minimum never exceeds the maximum.
void FitDown(engine::Text* t, int size) {
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = size;
    t->resizeTextMinSize = std::min(size, std::max(kReadableSize, size / 2));
}
}  // namespace

engine::GameObject* Object(const std::string& name, engine::GameObject* parent, const Place& place) {
    engine::GameObject* g = engine::GameObject::Create(name, parent);
    auto* rt = g->AddComponent<engine::RectTransform>();
    rt->anchorMin = place.anchorMin;
    rt->anchorMax = place.anchorMax;
    rt->anchoredPosition = place.position;
    // With stretched anchors this is added to the parent's span, not a size of its own:
    // Place::Fill({12, 6}) arrives here as (-24, -12), which leaves 12 free at each side and 6
    // above and below.
    rt->sizeDelta = place.size;
    rt->pivot = place.pivot;
    return g;
}

engine::Text* Label(const std::string& name, engine::GameObject* parent, const Place& place, const std::string& text,
                    int fontSize, engine::Color color, engine::TextAnchor alignment) {
    auto* t = Object(name, parent, place)->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    // Keeps a caption from taking the tap meant for the button it lies on.
    t->raycastTarget = false;
    return t;
}

engine::Image* Picture(const std::string& name, engine::GameObject* parent, const Place& place,
                       std::shared_ptr<engine::Sprite> sprite, engine::Color color) {
    auto* img = Object(name, parent, place)->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->color = color;
    // A sprite with a border is sliced so its corners keep their shape when the rect grows. The
    // null test is needed because Shade and a background-less IconButton pass no sprite.
    if (sprite && sprite->border != glm::vec4(0.0f)) img->type = engine::Image::Type::Sliced;
    img->raycastTarget = false;
    return img;
}

engine::Button* Btn(const std::string& name, engine::GameObject* parent, const Place& place,
                    std::shared_ptr<engine::Sprite> background, const std::string& caption, int fontSize) {
    engine::Image* bg = Picture(name, parent, place, std::move(background));
    // Picture switched taps off, and the button needs its background to receive them.
    bg->raycastTarget = true;
    auto* b = bg->gameObject()->AddComponent<engine::Button>();
    b->targetGraphic = bg;
    if (!caption.empty()) Label("Text", bg->gameObject(), Place::Fill({12, 6}), caption, fontSize);
    return b;
}

engine::Text* Fitted(const std::string& name, engine::GameObject* parent, const Place& place,
                     const std::string& text, int size, engine::Color color, engine::TextAnchor align,
                     bool bold) {
    engine::Text* t = Label(name, parent, place, text, size, color, align);
    t->fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
    t->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    FitDown(t, size);
    return t;
}

engine::Text* Words(const std::string& name, engine::GameObject* parent, const Place& place,
                    const std::string& key, int size, engine::Color color, engine::TextAnchor align,
                    bool bold) {
    engine::Text* t = Fitted(name, parent, place, "", size, color, align, bold);
    // With an empty key the text stays blank and is not tied to the table, so code can set it
    // later.
    if (!key.empty()) Localize(t, key);
    return t;
}

engine::Text* Number(const std::string& name, engine::GameObject* parent, const Place& place,
                     const std::string& text, int size, engine::Color color, engine::TextAnchor align) {
    engine::Text* t = Label(name, parent, place, text, size, color, align);
    t->fontStyle = engine::FontStyle::Bold;
    // Overflow instead of wrapping keeps a value such as "9.99M" from breaking onto a second line.
    t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    t->verticalOverflow = engine::VerticalWrapMode::Overflow;
    FitDown(t, size);
    return t;
}

engine::Text* Shadowed(engine::Text* t) {
    // Size 48 gives 2.88; sizes up to 33 stay at 2 and those from 150 at 9. The nominal fontSize
    // is used, not the size best fit shrinks to.
    const float distance = std::clamp(float(t->fontSize) * 0.06f, 2.0f, 9.0f);
    auto* s = t->gameObject()->AddComponent<engine::Shadow>();
    s->effectDistance = {distance * 0.6f, -distance};
    s->effectColor = engine::Color(0.0f, 0.0f, 0.1f, 0.4f);
    return t;
}

engine::Text* Outlined(engine::Text* t) {
    auto* o = t->gameObject()->AddComponent<engine::Outline>();
    o->effectDistance = std::clamp(float(t->fontSize) * 0.05f, 2.0f, 7.0f);
    o->effectColor = engine::Color(0.03f, 0.04f, 0.12f, 0.85f);
    return t;
}

engine::Image* Shade(engine::GameObject* parent, engine::Color color) {
    engine::Image* img = Picture("shade", parent, Place::Fill(), nullptr, color);
    img->raycastTarget = true;
    return img;
}

engine::Image* Panel(const std::string& name, engine::GameObject* parent, const Place& place,
                     const char* sprite, engine::Color color, bool blocksTaps) {
    engine::Image* img = Picture(name, parent, place, Icon(sprite), color);
    img->raycastTarget = blocksTaps;
    return img;
}

engine::Image* IconPic(const std::string& name, engine::GameObject* parent, const Place& place,
                       const char* icon) {
    engine::Image* img = Picture(name, parent, place, Icon(icon));
    img->preserveAspect = true;
    return img;
}

namespace {
// Compares the characters, not the pointers, and the null test must come first because a
// string_view cannot be built from null.
bool ShowsCross(const char* icon) { return icon && std::string_view(icon) == "close"; }
}  // namespace

engine::Button* CaptionButton(const std::string& name, engine::GameObject* parent, const Place& place,
                              const char* bg, const std::string& key, int fontSize, const char* icon) {
    // No caption is passed to Btn, so the "Text" made below is the only one, and it is made before
    // the icon to stay the first child.
    engine::Button* b = Btn(name, parent, place, Icon(bg));
    // A control that waits (for a video) reads as plainly unavailable.
    b->colors.disabledColor = engine::Color(0.6f, 0.6f, 0.64f, 0.55f);
    const float h = place.size.y;
    // Where the caption starts. With an icon and a height of 100 this is 96: the icon spans 24 to
    // 96, and the shifted, narrowed rect below runs from 96 to 24 short of the right edge. Height
    // comes from place.size.y, so the place needs a point anchor vertically.
    const float left = icon ? 24.0f + h * 0.72f : 24.0f;
    Shadowed(Words("Text", b->gameObject(),
                   Place{{0, 0}, {1, 1}, {left * 0.5f - 12.0f, 4.0f}, {-left - 24.0f, -12.0f}}, key,
                   fontSize));
    if (icon)
        IconPic("Icon", b->gameObject(),
                Place::At({0.0f, 0.5f}, {24.0f + h * 0.36f, 4.0f}, {h * 0.72f, h * 0.72f}), icon);
    b->closesBox = ShowsCross(icon);
    return b;
}

engine::Button* IconButton(const std::string& name, engine::GameObject* parent, const Place& place,
                           const char* icon, const char* bg) {
    engine::Button* b = Btn(name, parent, place, bg ? Icon(bg) : nullptr);
    // Without a sprite the image would show as a plain block, so it is made fully transparent yet
    // stays as the tap target.
    if (!bg) b->GetComponent<engine::Image>()->color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
    // On a background the icon takes 62% of the place, 62 for a size of 100, and sits 3 units up;
    // alone it fills the place.
    const glm::vec2 s = place.size * (bg ? 0.62f : 1.0f);
    Picture("Icon", b->gameObject(), Place::At({0.5f, 0.5f}, {0.0f, bg ? 3.0f : 0.0f}, s), Icon(icon));
    b->closesBox = ShowsCross(icon);
    return b;
}

engine::Button* CloseButton(engine::GameObject* parent, const Place& place) {
    engine::Button* b = Btn("close", parent, place, Icon("button_red"));
    IconPic("Icon", b->gameObject(), AtCentre(0.0f, 3.0f, place.size * 0.55f), "close");
    b->closesBox = true;
    return b;
}

void ShowWornSkin(engine::Button* button) {
    // A null button or one without an "Icon" child is left as it is. Each successful call adds
    // another WornSkinIcon, so call it once per button.
    engine::GameObject* icon = button ? button->gameObject()->FindChild("Icon") : nullptr;
    if (!icon) return;
    icon->AddComponent<WornSkinIcon>()->image = icon->GetComponent<engine::Image>();
}

}  // namespace game::ui
