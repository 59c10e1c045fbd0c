#include "ads/AdScreen.h"

#include <cmath>
#include <string>

#include "infra/LanguageLocalizationManager.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "run/mc.h"

namespace game {

namespace Ads = engine::Ads;

void AdScreen::Update() {
    const Ads::Showing* ad = Ads::Get().showing();
    if (ad && !up_) Begin();
    if (ad) Dress(*ad);
    if (!ad && up_) End();

    // The banner sits at its anchor and never over the card.
    if (engine::GameObject* strip = banner.get()) {
        const bool shown = Ads::Get().bannerShown() && !ad;
        if (strip->activeSelf() != shown) strip->SetActive(shown);
        if (shown)
            if (auto* rect = strip->GetComponent<engine::RectTransform>()) {
                const Ads::BannerPosition at = Ads::Get().bannerPosition();
                const bool top = at == Ads::BannerPosition::TopLeft || at == Ads::BannerPosition::TopCenter ||
                                 at == Ads::BannerPosition::TopRight;
                const float y = at == Ads::BannerPosition::Center ? 0.5f : top ? 1.0f : 0.0f;
                rect->anchorMin = {0.0f, y};
                rect->anchorMax = {1.0f, y};
                rect->pivot = {0.5f, y};
            }
    }
}

void AdScreen::OnDestroy() {
    // A scene that goes while an ad is up gives the game its time and sound back; the next scene's
    // card takes over the ad.
    if (up_) End();
}

void AdScreen::Begin() {
    up_ = true;
    dressedCreative_ = -1;
    // The state under the ad comes back when it ends; a card that takes over from the previous
    // scene's finds ADING already set and keeps the saved state as it is.
    if (mc::stat != ADING) {
        mc::statbak = mc::stat;
        mc::stat = ADING;
    }
    timeScaleBefore_ = engine::Time::timeScale();
    volumeBefore_ = engine::Audio::masterVolume();
    engine::Time::SetTimeScale(0.0f);
    engine::Audio::SetMasterVolume(0.0f);
    if (engine::GameObject* c = card.get()) c->SetActive(true);
}

void AdScreen::End() {
    up_ = false;
    if (engine::GameObject* c = card.get()) c->SetActive(false);
    if (mc::stat == ADING) mc::stat = mc::statbak;
    engine::Time::SetTimeScale(timeScaleBefore_ > 0.0f ? timeScaleBefore_ : 1.0f);
    engine::Audio::SetMasterVolume(volumeBefore_);
}

void AdScreen::Dress(const Ads::Showing& ad) {
    if (ad.creative != dressedCreative_ && !creatives.empty()) {
        dressedCreative_ = ad.creative;
        const Creative& c = creatives[size_t(ad.creative) % creatives.size()];
        if (engine::Text* t = title.get()) t->text = LanguageLocalizationManager::Text(c.title);
        if (engine::Text* t = line.get()) t->text = LanguageLocalizationManager::Text(c.line);
        if (engine::Image* p = picture.get()) p->sprite = c.sprite;
        if (engine::Text* t = header.get())
            t->text = LanguageLocalizationManager::Text(ad.house ? "AD_HOUSE" : "AD_SPONSORED");
    }
    const int left = int(std::ceil(std::max(0.0f, ad.length - ad.elapsed)));
    const bool done = left == 0;
    if (engine::Text* t = countdown.get()) {
        if (ad.rewarded)
            t->text = done ? LanguageLocalizationManager::Text("AD_REWARD_EARNED")
                           : LanguageLocalizationManager::Text("AD_REWARD_IN", std::to_string(left));
        else
            t->text = done ? "" : std::to_string(left);
    }
    // Closing early gives a video's reward up, and the caption says so. The player's back closes the
    // card only once nothing is lost by it: a back made by mistake must not skip a revive's video.
    const bool skips = !done && ad.rewarded;
    if (engine::Text* t = closeCaption.get())
        t->text = LanguageLocalizationManager::Text(skips ? "AD_SKIP" : "AD_CLOSE");
    if (engine::Button* b = close.get()) b->closesBox = !skips;
}

void AdScreen::Close() {
    if (up_) Ads::Get().CloseShowing();
}

void AdScreen::Tap() {
    if (up_) Ads::Get().ClickShowing();
}

}  // namespace game
