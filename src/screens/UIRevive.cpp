// The revive offer of the death screen, the stamina and currency counters, the skin show pop-up and the
// stored date-time text.
#include "ads/UnAdsManager.h"
#include "config/Config.h"
#include "infra/Debug.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/core/world.h"
#include "platform/storage/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "run/SkinTrial.h"
#include "run/mc.h"
#include "screens/RevivePrompts.h"
#include "screens/UI.h"
#include "tower/Base.h"

namespace game {

namespace Settings = engine::Settings;

// ---- revive offer -------------------------------------------------------------------------------

void UI::ShowRevive(float fPerCompelete) {
    _reviveMoneyCount = Settings::GetInt("ReviveCount", 0) + 1;
    SetText(reviveCountText, "x" + std::to_string(_reviveMoneyCount));
    if (ReviveGuide* guide = reviveGuide.get(); guide && ReviveGuide::Due(fPerCompelete))
        guide->Offer(fPerCompelete, _reviveMoneyCount);
    // The time of the very first death is kept for good.
    if (Settings::GetString("LastDieTime", "null") == "null")
        Settings::SetString("LastDieTime", toString(engine::Clock::Now()));
}

void UI::ShowReviveGuild(float) { _reviveMoneyCount = Settings::GetInt("ReviveCount", 0) + 1; }

void UI::Revive(bool) {
    UnAdsManager* ads = UnAdsManager::instance.get();
    if (!ads) return;
    engine::Ref<UI> self(this);
    ads->showRewardedAds([self] {
        UI* ui = self.get();
        if (!ui) return;
        ui->PlayClick();
        if (mc* ball = ui->_mc.get()) ball->Revive();
        ui->SetReviveInteractable(false);
        engine::Ref<engine::Button> button = ui->btnRevive;
        if (UnAdsManager* manager = UnAdsManager::instance.get())
            manager->loadRewardedAds([button] {
                if (engine::Button* b = button.get()) b->interactable = true;
            });
    });
}

void UI::reviveWIthReviveMoney(int Coin) {
    // A revive is paid for only with coins the player holds, and the payment is saved at once: an
    // unpaid or unsaved revive would come back with the next profile load.
    if (Coin < 0 || Coin > Base::currentReverseMoney) {
        Debug::LogWarning("revive refused: " + std::to_string(Coin) + " revive coins asked, " +
                          std::to_string(Base::currentReverseMoney) + " held");
        return;
    }
    Base::setPrefs("revivemoney", Base::currentReverseMoney - Coin);
    PlayClick();
    if (mc* ball = _mc.get()) ball->Revive();
    updateRivive();
}

void UI::ReviveWithShownPrice() {
    if (Base::currentReverseMoney >= _reviveMoneyCount) {
        reviveWIthReviveMoney(_reviveMoneyCount);
        return;
    }
    PlayClick();
    MessageBox(LanguageLocalizationManager::Text("NOT_ENOUGH_REVIVE"), "", UI_Callback::Click());
}

void UI::RestartWithAd() {
    UnAdsManager* ads = UnAdsManager::instance.get();
    if (!ads) return;
    engine::Ref<UI> self(this);
    ads->showRewardedAds([self] {
        UI* ui = self.get();
        if (!ui) return;
        ui->PlayClick();
        // The video pays for the restart: no stamina is charged, and a player who has just watched
        // one is not met by an interstitial as well.
        if (mc* ball = ui->_mc.get()) ball->Restart(false, false);
    });
}

void UI::VideoNotReady() {
    // The wait after a failed load is cut short: the player is asking now.
    if (UnAdsManager* ads = UnAdsManager::instance.get()) ads->loadRewardedAds();
    MessageBox(LanguageLocalizationManager::Text("ADNOTREADY"), "", UI_Callback::Click());
}

void UI::updateRivive() { SetText(ReviveCount, LanguageLocalizationManager::ShortCount(Base::currentReverseMoney)); }

// ---- counters -----------------------------------------------------------------------------------

void UI::updateDataSpirit() {
    SetText(spiritCount, LanguageLocalizationManager::ShortCount(Base::currentSpirit));
    if (Base::currentSpirit >= Config::Instance().value(Config::SpiritMax))
        SetText(spiritRemainTime, LanguageLocalizationManager::Text("MAX"));
    if (engine::GameObject* g = spiritCount.get(); g && !g->activeSelf()) g->SetActive(true);
}

void UI::updateDataCurrency() {
    updateDataSpirit();
    updateRivive();
}

void UI::updateDataWallet() {
    if (engine::Text* t = coinCount.get()) t->text = LanguageLocalizationManager::ShortCount(Base::currentCoin);
    if (engine::Text* t = crownCount.get()) t->text = LanguageLocalizationManager::ShortCount(Base::currentCrown);
    if (engine::Text* t = diamondCount.get()) t->text = LanguageLocalizationManager::ShortCount(Base::currentDiamond);
}

// ---- skin show and skin chance ------------------------------------------------------------------

void UI::showSkin(int skinid, int now, int need, const std::string& text) {
    mc::statbak = mc::stat;
    mc::stat = ADING;
    SetText(SKINSSHOWTRATEEXT, std::to_string(now) + "/" + std::to_string(need));
    SetText(SKINSSHOWTEXT, text);
    if (engine::GameObject* g = SKINSSHOWTBARIMG.get())
        if (auto* image = g->GetComponent<engine::Image>()) image->SetFillAmount(need != 0 ? float(now) / float(need) : 0.0f);
    ShowObject(SKINSSHOWTBAR, true);
    if (now == 0 && need == 0) ShowObject(SKINSSHOWTBAR, false);
    for (size_t i = 0; i < SKINSLIST.size(); ++i) ShowObject(SKINSLIST[i], int(i) == skinid);
    for (const ObjectRef& g : SKINHIDELIST) ShowObject(g, false);
    for (const ObjectRef& g : SKINSHOWLIST) ShowObject(g, true);
    PlayClick();
}

void UI::closeSkinShow() {
    mc::stat = mc::statbak;
    for (const ObjectRef& g : SKINHIDELIST) ShowObject(g, true);
    for (const ObjectRef& g : SKINSHOWLIST) ShowObject(g, false);
    if (mc::stat != PLAYING && mc::stat != DEAD) ShowObject(gameScence, false);
    ShowObject(mainScence, false);
    PlayClick();
}

void UI::showSkinChance() {
    SkinTrial::Offered();
    ShowObject(skinChanceBox, true);
}

// ---- date conversions ---------------------------------------------------------------------------

std::string UI::toString(const engine::DateTime& time) { return time.ToStoredText(); }

std::optional<engine::DateTime> UI::toDataTime(const std::string& value) {
    // Exactly "yyyy-MM-dd   HH:mm:ss": digits where the pattern has them, its separators elsewhere.
    static constexpr const char* kPattern = "dddd-dd-dd   dd:dd:dd";
    if (value.size() != 21) return std::nullopt;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (kPattern[i] == 'd' ? (c < '0' || c > '9') : c != kPattern[i]) return std::nullopt;
    }
    auto number = [&](size_t at, size_t n) {
        int v = 0;
        for (size_t i = at; i < at + n; ++i) v = v * 10 + (value[i] - '0');
        return v;
    };
    const int y = number(0, 4), mo = number(5, 2), d = number(8, 2);
    const int h = number(13, 2), mi = number(16, 2), s = number(19, 2);
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kDays[mo - 1] + (mo == 2 && leap ? 1 : 0)) return std::nullopt;
    return engine::DateTime::FromCivil(y, mo, d, h, mi, s);
}

}  // namespace game
