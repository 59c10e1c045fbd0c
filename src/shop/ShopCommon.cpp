#include "shop/ShopCommon.h"

#include "infra/LanguageLocalizationManager.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "platform/audio/audio_source.h"

namespace game::shop {

namespace {
engine::Ref<engine::AudioSource> g_buySound;
}

void PlayBuySound() {
    if (engine::AudioSource* source = g_buySound.get()) source->Play();
}

void SetBuySound(engine::AudioSource* source) { g_buySound = source; }

engine::Text* TextOf(engine::GameObject* object) {
    return object ? object->GetComponentInChildren<engine::Text>(true) : nullptr;
}

void SetText(engine::GameObject* object, const std::string& text) {
    if (engine::Text* t = TextOf(object)) t->text = text;
}

std::string Localized(std::string_view key) { return LanguageLocalizationManager::Text(key); }
std::string Localized(std::string_view key, std::string_view XXX) {
    return LanguageLocalizationManager::Text(key, XXX);
}

void Show(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace game::shop
