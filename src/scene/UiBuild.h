// The one set of builders every screen is laid out with: objects with a rect, texts that fit, pictures,
// panels, shades and buttons, in the game's palette, so that a change to a widget's look lands on every
// screen at once.
#pragma once

#include <memory>
#include <string>

#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game::ui {

// ---- palette ------------------------------------------------------------------------------------

inline const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const engine::Color kInk{0.16f, 0.18f, 0.30f, 1.0f};      // text on light panels
inline const engine::Color kSoftInk{0.40f, 0.44f, 0.58f, 1.0f};  // secondary text on light panels
inline const engine::Color kGold{1.0f, 0.82f, 0.25f, 1.0f};
inline const engine::Color kShade{0.03f, 0.04f, 0.10f, 0.66f};  // behind boxes and end screens

// The smallest size of an amount in a counter pill: a little below that of other texts, so that the
// widest short amount ("9.99M") still fits beside its icon. A number of a few bold figures stays
// readable there.
inline constexpr int kCounterMinSize = 26;

// ---- places -------------------------------------------------------------------------------------

// Anchors as one point (anchorMin = anchorMax) or a stretch between two points.
struct Place {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 position{0.0f};  // anchored position
    glm::vec2 size{100.0f, 100.0f};
    glm::vec2 pivot{0.5f, 0.5f};
    static Place At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) { return {anchor, anchor, position, size}; }
    static Place Fill(glm::vec2 inset = {0.0f, 0.0f}) { return {{0, 0}, {1, 1}, {0, 0}, -2.0f * inset}; }
};

inline Place AtTop(float x, float yFromTop, glm::vec2 size) {
    return Place::At({0.5f, 1.0f}, {x, -yFromTop}, size);
}
inline Place AtCentre(float x, float y, glm::vec2 size) {
    return Place::At({0.5f, 0.5f}, {x, y}, size);
}
inline Place AtBottom(float x, float yFromBottom, glm::vec2 size) {
    return Place::At({0.5f, 0.0f}, {x, yFromBottom}, size);
}
// Across the parent's width between a left and a right inset, at y from the parent's middle.
inline Place Across(float left, float right, float y, float height) {
    return Place{{0.0f, 0.5f}, {1.0f, 0.5f}, {(left - right) * 0.5f, y}, {-(left + right), height}};
}

// ---- plain pieces -------------------------------------------------------------------------------

engine::GameObject* Object(const std::string& name, engine::GameObject* parent, const Place& place);
engine::Text* Label(const std::string& name, engine::GameObject* parent, const Place& place,
                    const std::string& text, int fontSize, engine::Color color = kWhite,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
engine::Image* Picture(const std::string& name, engine::GameObject* parent, const Place& place,
                       std::shared_ptr<engine::Sprite> sprite, engine::Color color = kWhite);
// A button with a sliced background sprite and an optional caption child "Text".
engine::Button* Btn(const std::string& name, engine::GameObject* parent, const Place& place,
                    std::shared_ptr<engine::Sprite> background, const std::string& caption = "", int fontSize = 48);

// ---- texts --------------------------------------------------------------------------------------

// A text that fits its rectangle: wrapped between words, shrunk as far as the readable minimum.
engine::Text* Fitted(const std::string& name, engine::GameObject* parent, const Place& place,
                     const std::string& text, int size, engine::Color color = kWhite,
                     engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool bold = true);
// The same, with its words from the localization table (key may be empty when code sets them later).
engine::Text* Words(const std::string& name, engine::GameObject* parent, const Place& place,
                    const std::string& key, int size, engine::Color color = kWhite,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool bold = true);
// A bold number or short value on one line, shrunk when it grows wider than its rectangle.
engine::Text* Number(const std::string& name, engine::GameObject* parent, const Place& place,
                     const std::string& text, int size, engine::Color color = kWhite,
                     engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// A soft drop shadow, its distance following the text's size.
engine::Text* Shadowed(engine::Text* t);
// A dark outline all round, for the play screen's words that sit straight over the moving 3D scene.
engine::Text* Outlined(engine::Text* t);

// ---- panels and buttons -------------------------------------------------------------------------

// A full-screen shade "shade" that also keeps taps off what lies under it.
engine::Image* Shade(engine::GameObject* parent, engine::Color color = kShade);
// A sliced panel sprite (icons "panel", "panel_dark", a button sprite as a header ...).
engine::Image* Panel(const std::string& name, engine::GameObject* parent, const Place& place,
                     const char* sprite = "panel", engine::Color color = kWhite, bool blocksTaps = true);
// An icon that keeps its aspect inside the place.
engine::Image* IconPic(const std::string& name, engine::GameObject* parent, const Place& place,
                       const char* icon);
// A button that shows the close cross is its box's close button: the player's back taps it too.
// A coloured button with a localized caption (its first child "Text", as the message box expects of
// its answers), optionally with an icon at its left end.
engine::Button* CaptionButton(const std::string& name, engine::GameObject* parent, const Place& place,
                              const char* bg, const std::string& key, int fontSize,
                              const char* icon = nullptr);
// A round icon button; without a background only the icon shows.
engine::Button* IconButton(const std::string& name, engine::GameObject* parent, const Place& place,
                           const char* icon, const char* bg = nullptr);
// The red close button with the cross, "close".
engine::Button* CloseButton(engine::GameObject* parent, const Place& place);
// Makes a button's icon (its child "Icon") show the skin the player wears.
void ShowWornSkin(engine::Button* button);

}  // namespace game::ui
