// Small builders for laying out UI in code: an object with a rect, text, images and buttons, the way a
// game editor's "create UI element" menu makes them.
#pragma once

#include <memory>
#include <string>

#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game::ui {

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

engine::GameObject* Object(const std::string& name, engine::GameObject* parent, const Place& place);
engine::Text* Label(const std::string& name, engine::GameObject* parent, const Place& place, const std::string& text,
                    int fontSize, engine::Color color = {1, 1, 1, 1},
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
engine::Image* Picture(const std::string& name, engine::GameObject* parent, const Place& place,
                       std::shared_ptr<engine::Sprite> sprite, engine::Color color = {1, 1, 1, 1});
// A button with a sliced background sprite and an optional caption child "Text".
engine::Button* Btn(const std::string& name, engine::GameObject* parent, const Place& place,
                    std::shared_ptr<engine::Sprite> background, const std::string& caption = "", int fontSize = 48);

}  // namespace game::ui
