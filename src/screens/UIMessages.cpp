// The screen controller's single modal message (plain or yes/no), the hell-mode entry box and the ad
// waiting box.
#include <algorithm>

#include "ads/UnAdsManager.h"
#include "config/Config.h"
#include "infra/Debug.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/core/world.h"
#include "platform/storage/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/RevivePrompts.h"
#include "screens/UI.h"
#include "tower/Base.h"

namespace game {

namespace {

// The yes/no buttons: one listener that runs the answer's callback, and the caption in the first child.
void DressAnswer(engine::GameObject* answer, const UI_Callback::Click& callback, const std::string& caption) {
    if (!answer) return;
    if (auto* button = answer->GetComponent<engine::Button>()) {
        button->onClick.RemoveAllListeners();
        UI_Callback::Click call = callback;
        button->onClick.AddListener([call] {
            if (call) call.Invoke();
        });
    }
    answer->SetActive(true);
    if (engine::GameObject* first = answer->GetChild(0))
        if (auto* t = first->GetComponent<engine::Text>()) t->text = caption;
}

}  // namespace

void UI::MessageBox(const std::string& text, const std::string& title, UI_Callback::Click callback) {
    if (Visible(messagebox)) return;
    messageboxType = 0;
    ShowObject(messageICON, false);
    ShowObject(messageBG, true);
    ShowObject(messageYes, false);
    ShowObject(messageNo, false);
    ShowObject(messageClose, true);
    SetText(messageText, text);
    if (!title.empty()) {
        SetText(messageTitle, title);
        ShowObject(messageTitle, true);
    }
    ShowObject(messagebox, true);
    HoldRunStep();
    if (callback) _callback = std::move(callback);
}

void UI::MessageBoxYes_No(const std::string& text, const std::string& title, UI_Callback::Click yesCallback,
                          UI_Callback::Click noCallback, int iconid) {
    if (Visible(messagebox)) return;
    messageboxType = 1;
    ShowObject(messageBG, false);
    ShowObject(messageClose, false);
    SetText(messageText, text);
    ShowObject(messageICON, iconid >= 0);
    if (iconid >= 0) {
        if (iconid > int(icons.size()) - 1) iconid = 0;
        if (engine::GameObject* icon = messageICON.get())
            if (auto* image = icon->GetComponent<engine::Image>(); image && size_t(iconid) < icons.size())
                image->sprite = icons[size_t(iconid)];
    }
    DressAnswer(messageYes.get(), yesCallback, LanguageLocalizationManager::Text("Yes"));
    DressAnswer(messageNo.get(), noCallback, LanguageLocalizationManager::Text("No"));
    if (!title.empty()) {
        SetText(messageTitle, title);
        ShowObject(messageTitle, true);
    }
    ShowObject(messagebox, true);
    HoldRunStep();
}

void UI::CloseMessageBox(int ctype) {
    if (ctype == 1 && messageboxType == 1) return;
    ShowObject(messageTitle, false);
    ShowObject(messagebox, false);
    if (!_callback) return;
    // Cleared before it runs: a callback that opens the next message keeps that one's callback.
    UI_Callback::Click callback = std::move(_callback);
    _callback.Clear();
    callback.Invoke();
}

// ---- hell-mode entry ----------------------------------------------------------------------------

void UI::showHellModeBox() {
    UI* ui = UI::Instance();
    if (!ui) ui = this;
    if (Base::currentLevel + 1 < 20) {
        ui->MessageBox(LanguageLocalizationManager::Text("HELLSTAGELIMIT"), "", UI_Callback::Click());
        return;
    }
    Base::currentTickets = engine::Settings::GetInt("currentTickets", 3);
    if (engine::Text* t = hellTickets.get()) t->text = "x" + LanguageLocalizationManager::ShortCount(Base::currentTickets);
    ShowObject(hellModeBox, true);
}

void UI::seeADGetTickets() {
    UI* ui = UI::Instance();
    (ui ? ui : this)->OpenNOADBox(5, nullptr);
}

// ---- ad waiting box -----------------------------------------------------------------------------

void UI::OpenNOADBox(int type, engine::Object* param) {
    ADTYPE = type;
    ADPARAM = param;
    ADRESULT = 0;
    Debug::Log("ad request of kind " + std::to_string(type) + (Base::isNoAds ? " (NOADS)" : ""));
    if (engine::Text* t = adLoadText_.get()) t->text = LanguageLocalizationManager::Text("LOADING_ADS");
    if (engine::Image* circle = adCircle_.get()) circle->SetFillAmount(1.0f);
    if (type == 0 && Base::isNoAds) {
        ADRESULT = 0;
        CloseADBox();
    } else if (type == 0) {
        // The break of a restart is an interstitial occasion: the pacing decides whether it shows
        // one. The restart does not wait for it; the reload waits out an ad on the screen, since
        // the game's time stands still under it.
        if (UnAdsManager* ads = UnAdsManager::instance.get()) ads->TryToAds();
    }
    adWaited_ = 0.0f;
    // A video request asks for its video now; the box plays it once it is there.
    if (type >= 3 && type <= 5)
        if (UnAdsManager* ads = UnAdsManager::instance.get(); ads && !ads->getStateLoadedReward()) ads->loadRewardedAds();
}

void UI::CloseNOADBox() {
    ADTYPE = 0;
    ADRESULT = 0;
    ShowObject(ADBox, false);
}

void UI::AdRequestStep(float realSeconds) {
    if (ADTYPE < 3 || ADTYPE > 5 || !Visible(ADBox)) return;
    UnAdsManager* ads = UnAdsManager::instance.get();
    if (ads && ads->getStateLoadedReward()) {
        // The request is settled as the video starts: its reward can come only from this video.
        const int kind = ADTYPE;
        CloseNOADBox();
        engine::Ref<UI> self(this);
        // The revive-money prompt's request rests the prompt for an hour once its video has been
        // seen, paid or closed early; a video that could not be shown leaves the offer standing.
        UI_Callback::Click shown;
        if (kind == 4) shown = [] { M_ChanceToGetReviveShowCheck::OfferTaken(); };
        ads->showRewardedAds(
            [self, kind] {
                if (UI* ui = self.get()) ui->GrantAdRequest(kind);
            },
            std::move(shown));
        return;
    }
    adWaited_ += realSeconds;
    if (adWaited_ < kAdWaitSeconds) return;
    CloseNOADBox();
    MessageBox(LanguageLocalizationManager::Text("ADNOTREADY"), "", UI_Callback::Click());
}

void UI::GrantAdRequest(int kind) {
    PlayClick();
    if (kind == 5) {
        Base::AddHellTicket(1);
        Debug::Log("a video watched to the end: one hell ticket");
    } else {
        const int amount = std::max(1, Config::Instance().value(Config::ADForRevive));
        Base::AddRiviveMoney(amount);
        Debug::Log("a video watched to the end: " + std::to_string(amount) + " revive money");
    }
}

}  // namespace game
