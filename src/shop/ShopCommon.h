// Small pieces the shop's panels share: the purchase sound, labels by child name, localized texts.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game::shop {

// The run controller's "diamond" sound, the sound of every purchase.
void PlayBuySound();
// The text widget on an object (or on its first descendant that has one).
engine::Text* TextOf(engine::GameObject* object);
void SetText(engine::GameObject* object, const std::string& text);
std::string Localized(std::string_view key);
// With every "XXX" replaced.
std::string Localized(std::string_view key, std::string_view XXX);
// Shows or hides an object that may be absent.
void Show(engine::GameObject* object, bool shown);

}  // namespace game::shop
