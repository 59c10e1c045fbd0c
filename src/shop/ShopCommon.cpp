/*
 * Helpers for the shop's panels that accept an absent object or run controller and then do
 * nothing, so callers can pass optional scene references unchecked.
 */
#include "shop/ShopCommon.h"

#include "infra/LanguageLocalizationManager.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "run/mc.h"

namespace game::shop {

void PlayBuySound() {
    if (mc* ball = mc::Instance()) mc::PlaySound(ball->diamond);
}

engine::Text* TextOf(engine::GameObject* object) {
    return object ? object->GetComponentInChildren<engine::Text>(true) : nullptr;
}

void SetText(engine::GameObject* object, const std::string& text) {
    if (engine::Text* t = TextOf(object)) t->text = text;
}

std::string Localized(std::string_view key) {
    return LanguageLocalizationManager::Text(key);
}
std::string Localized(std::string_view key, std::string_view XXX) {
    return LanguageLocalizationManager::Text(key, XXX);
}

void Show(engine::GameObject* object, bool shown) {
    // Comparing with the object's own flag first avoids a SetActive call when nothing would
    // change.
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace game::shop
