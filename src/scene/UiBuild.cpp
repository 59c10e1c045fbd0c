#include "scene/UiBuild.h"

namespace game::ui {

engine::GameObject* Object(const std::string& name, engine::GameObject* parent, const Place& place) {
    engine::GameObject* g = engine::GameObject::Create(name, parent);
    auto* rt = g->AddComponent<engine::RectTransform>();
    rt->anchorMin = place.anchorMin;
    rt->anchorMax = place.anchorMax;
    rt->anchoredPosition = place.position;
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
    t->raycastTarget = false;
    return t;
}

engine::Image* Picture(const std::string& name, engine::GameObject* parent, const Place& place,
                       std::shared_ptr<engine::Sprite> sprite, engine::Color color) {
    auto* img = Object(name, parent, place)->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->color = color;
    if (sprite && sprite->border != glm::vec4(0.0f)) img->type = engine::Image::Type::Sliced;
    img->raycastTarget = false;
    return img;
}

engine::Button* Btn(const std::string& name, engine::GameObject* parent, const Place& place,
                    std::shared_ptr<engine::Sprite> background, const std::string& caption, int fontSize) {
    engine::Image* bg = Picture(name, parent, place, std::move(background));
    bg->raycastTarget = true;
    auto* b = bg->gameObject()->AddComponent<engine::Button>();
    b->targetGraphic = bg;
    if (!caption.empty()) Label("Text", bg->gameObject(), Place::Fill({12, 6}), caption, fontSize);
    return b;
}

}  // namespace game::ui
