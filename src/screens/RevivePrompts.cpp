#include "screens/RevivePrompts.h"

#include <cmath>
#include <optional>

#include "ads/UnAdsManager.h"
#include "config/Config.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/storage/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "screens/UI.h"
#include "tower/Base.h"

namespace game {

namespace {

constexpr int64_t kHour = 3600;

// Less than an hour has passed since the time stored under key. A time that cannot be read holds
// nothing back; a time after now (the clock was put back) is brought back to now, so that the hour
// counts from now instead of from a moment that may be days away.
bool WithinTheHour(const char* key, const engine::DateTime& now) {
    const std::string stored = engine::Settings::GetString(key, "");
    if (stored.empty()) return false;
    const std::optional<engine::DateTime> when = engine::DateTime::ParseGeneralText(stored);
    if (!when) return false;
    if (*when > now) {
        engine::Settings::SetString(key, now.ToGeneralText());
        return true;
    }
    return now - *when < kHour;
}

}  // namespace

// ---- the revive-money prompt ---------------------------------------------------------------------

bool M_ChanceToGetReviveShowCheck::ShouldShow(const engine::DateTime& now) const {
    // Not within the hour after the seven-day panel was seen, nor over the open panel.
    if (WithinTheHour("7dayUIOpenTime", now)) return false;
    if (engine::GameObject* panel = gameObject()->FindChild("7day"); panel && panel->activeSelf())
        return false;

    const int level = engine::Settings::GetInt("currentLevel", 0);
    const bool levelReached = level + 1 > Config::Instance().value(Config::ADForReviveLev);
    if (engine::Settings::GetString(strLoginSeeAdGetReward, "").empty()) return levelReached;
    // Once taken: an hour's rest, and none for a player who holds plenty.
    if (WithinTheHour(strLoginSeeAdGetReward, now)) return false;
    if (engine::Settings::GetInt("revivemoney", 0) > 22) return false;
    return levelReached;
}

void M_ChanceToGetReviveShowCheck::OfferTaken() {
    engine::Settings::SetString(strLoginSeeAdGetReward, engine::Clock::Now().ToGeneralText());
    // The prompt goes with its offer: left open, it would offer the next video at once.
    if (auto* check = engine::FindObjectOfType<M_ChanceToGetReviveShowCheck>(true))
        if (engine::GameObject* prompt = check->gameObject()->FindChild("AnChanceToGetRevive"))
            prompt->SetActive(false);
}

void M_ChanceToGetReviveShowCheck::Start() {
    waitingForVideo_ = ShouldShow(engine::Clock::Now());
    if (!waitingForVideo_) return;
    UnAdsManager* ads = UnAdsManager::instance.get();
    if (ads && !ads->getStateLoadedReward()) ads->loadRewardedAds();
    Update();
}

void M_ChanceToGetReviveShowCheck::Update() {
    if (!waitingForVideo_) return;
    UnAdsManager* ads = UnAdsManager::instance.get();
    if (!ads || !ads->getStateLoadedReward()) return;
    // Nor over another box (the skin trial's offer): it comes once that one is closed.
    if (UI* ui = UI::Instance(); ui && ui->BoxOpen()) return;
    waitingForVideo_ = false;
    // The seven-day panel may have been opened meanwhile; it comes first.
    if (engine::GameObject* panel = gameObject()->FindChild("7day"); panel && panel->activeSelf()) return;
    ShowPrompt();
}

void M_ChanceToGetReviveShowCheck::ShowPrompt() {
    if (engine::GameObject* prompt = gameObject()->FindChild("AnChanceToGetRevive")) prompt->SetActive(true);
}

// ---- the revive guide and offer ------------------------------------------------------------------

void guidRevive::OnClick() {
    if (UI* ui = UI::Instance()) ui->Revive(true);
    if (engine::GameObject* parent = gameObject()->parent()) parent->SetActive(false);
    engine::Settings::SetInt("PlayerFirst80PerDie", 1);
}

bool ReviveGuide::Due(float per) {
    const int from = Config::Instance().value(Config::ReviveRate);
    if (from < 1 || from > 100 || per < float(from)) return false;
    return Base::GameMode == 0 && engine::Settings::GetInt("PlayerFirst80PerDie", 0) != 1;
}

void ReviveGuide::Offer(float per, int price) {
    if (FirstReviveInit* l = labels.get()) l->Init(per, price);
    gameObject()->SetActive(true);
    engine::Settings::SetInt("PlayerFirst80PerDie", 1);
}

void FirstReviveInit::Init(float per, int pay) {
    if (engine::Text* t = m_per.get())
        t->text = std::to_string(static_cast<long long>(std::trunc(per))) + "%";
    if (engine::Text* t = m_pay.get()) t->text = "(-" + std::to_string(pay) + ")";
}

// ---- the steering hint and small buttons ---------------------------------------------------------

void RightLeftBeginerDone::Update() {
    // The primary pointer is the first touch: held means a finger is on the screen.
    if (engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonDown(0)) OnClick();
}

void RightLeftBeginerDone::OnClick() {
    gameObject()->SetActive(false);
    engine::Settings::SetInt("isFirstPlay", 0);
}

void ActiveSelf::OnClick() {
    gameObject()->SetActive(true);
}

// ---- watch-a-video buttons -----------------------------------------------------------------------

engine::Button* AdRewardButton::Target() const {
    if (engine::Button* b = button.get()) return b;
    return GetComponent<engine::Button>();
}

void AdRewardButton::Start() {
    if (engine::Button* b = Target())
        b->onRefused.AddListener<AdRewardButton>(this, [](AdRewardButton&) {
            if (UI* ui = UI::Instance()) ui->VideoNotReady();
        });
}

void AdRewardButton::OnEnable() {
    UnAdsManager* ads = UnAdsManager::instance.get();
    if (ads && !ads->getStateLoadedReward()) ads->loadRewardedAds();
    Update();
}

void AdRewardButton::Update() {
    UnAdsManager* ads = UnAdsManager::instance.get();
    if (engine::Button* b = Target()) b->interactable = ads && ads->getStateLoadedReward();
}

}  // namespace game
