#include "screens/UI.h"

#include "ads/UnAdsManager.h"
#include "config/Config.h"
#include "infra/Debug.h"
#include "infra/InternalUtil.h"
#include "infra/LanguageLocalizationManager.h"
#include "infra/PerformanceRecoder.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/storage/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "run/mc.h"
#include "screens/Leaderboard.h"
#include "screens/colorManager.h"
#include "shop/ShopPanels.h"
#include "tower/Base.h"

namespace game {

namespace Settings = engine::Settings;

// ---- helpers ------------------------------------------------------------------------------------

void UI::PlayClick() {
    if (engine::AudioSource* s = click.get()) s->Play();
}

void UI::ShowObject(const ObjectRef& object, bool shown) {
    if (engine::GameObject* g = object.get()) g->SetActive(shown);
}

bool UI::Visible(const ObjectRef& object) {
    engine::GameObject* g = object.get();
    return g && g->activeInHierarchy();
}

void UI::SetText(const ObjectRef& object, const std::string& text) {
    engine::GameObject* g = object.get();
    if (!g) return;
    if (auto* t = g->GetComponent<engine::Text>()) t->text = text;
}

void UI::SetReviveInteractable(bool interactable) {
    if (engine::Button* b = btnRevive.get()) b->interactable = interactable;
}

int UI::LevelNumber() { return Base::currentLevel + 1; }

mc* UI::Ball() const { return _mc ? _mc.get() : mc::Instance(); }

// ---- creation, start, per-frame step ------------------------------------------------------------

void UI::Awake() {
    if (engine::GameObject* box = ADBox.get()) {
        if (engine::GameObject* t = box->FindChild("revive2/ADLOAD")) adLoadText_ = t->GetComponent<engine::Text>();
        if (engine::GameObject* c = box->FindChild("revive2/CIRCLE")) adCircle_ = c->GetComponent<engine::Image>();
    }
    // A screen narrower than the layout keeps the whole width; a wider one keeps the whole height,
    // and the choice follows the window when it is resized or goes full screen.
    if (auto* canvas = GetComponent<engine::Canvas>())
        canvas->screenMatchMode = engine::Canvas::ScreenMatchMode::Expand;
}

void UI::Start() {
    SetReviveInteractable(false);
    const int sounds = Settings::GetInt("soundsOn", 1);
    engine::Audio::SetMasterVolume(sounds == 1 ? 1.0f : 0.0f);
    Base::vibrateOn = Settings::GetInt("vibrateOn", 1) == 1 ? 1 : 0;

    // The profile tells the screens whenever a counter changes.
    BaseProfile::onCurrencyDisplay = [] {
        if (UI* ui = UI::Instance()) {
            ui->updateDataCurrency();
            ui->updateDataWallet();
        }
    };
    BaseProfile::onTicketsDisplay = [](int count) {
        if (UI* ui = UI::Instance())
            if (engine::Text* t = ui->hellTickets.get()) t->text = "x" + LanguageLocalizationManager::ShortCount(count);
    };
    // A video that was asked for and could not play: the control that asked would otherwise just
    // sit there again, and nothing was spent.
    RewardedAds::onShowFailed = [] {
        if (UI* ui = UI::Instance()) ui->MessageBox(LanguageLocalizationManager::Text("AD_FAILED"), "", {});
    };
    updateDataCurrency();
    updateDataWallet();

    if (engine::Text* t = levelText.get()) t->text = LanguageLocalizationManager::Text("LEVEL_N", std::to_string(LevelNumber()));
    // The caption a normal level opens with; a hell stage writes its own name when it is entered.
    if (Base::GameMode == 0)
        SetText(stageText, Base::gametype == 1 ? LanguageLocalizationManager::Text("CHALLENGE")
                                               : LanguageLocalizationManager::Text("LEVEL_N",
                                                                                   std::to_string(LevelNumber())));

    Base::crazyStat = Settings::GetInt("crazyStat", 0);
    if (Base::crazyStat > 0) {
        showHellModeBox();
        Base::crazyStat = 0;
        Settings::SetInt("crazyStat", 0);
    }

    // A store the game may not write (permissions, another copy of the game holding it): the player
    // plays on and is told once per launch, not at every level, that none of it will be kept.
    if (!toldUnsaved && Settings::Backend().Unsaved()) {
        toldUnsaved = true;
        MessageBox(LanguageLocalizationManager::Text("PROGRESS_NOT_SAVED"), "", {});
    }

    UnAdsManager* ads = UnAdsManager::instance.get();
    if (!ads) {
        Debug::LogError("UI: the ad manager is missing from the scene");
        return;
    }
    if (ads->firstTime) return;
    if (RewardedAds* rewarded = ads->_rewarded.get()) rewarded->isReady = false;
    SetReviveInteractable(false);
    ads->loadConditionalInter();
    engine::Ref<engine::Button> button = btnRevive;
    ads->loadRewardedAds([button] {
        if (engine::Button* b = button.get()) b->interactable = true;
    });
}

void UI::OnDestroy() {
    if (runHeld_) engine::Time::SetTimeScale(timeScaleBeforeHold_);
    // The next scene's controller installs its own; until then nobody shows the counters.
    BaseProfile::onCurrencyDisplay = nullptr;
    BaseProfile::onTicketsDisplay = nullptr;
    RewardedAds::onShowFailed = nullptr;
}

void UI::ProgressStep() {
    mc* ball = Ball();
    Base* tower = Base::Instance();
    if (!ball || !tower) return;
    engine::Image* bar = ball->progression.get();
    if (!bar) return;
    const int last = int(tower->platforms.size()) - 1;
    const float fraction = last > 0 ? float(ball->currentPlayformId) / float(last) : 0.0f;
    bar->SetFillAmount(fraction);
    const float t = std::clamp(fraction, 0.0f, 1.0f);
    bar->color = colorStart + (colorEnd - colorStart) * t;
}

void UI::Update() {
    PerformanceRecoder::Scope timing("UI");
    const float dt = engine::Time::deltaTime();
    ProgressStep();

    if (Visible(skinTip)) {
        skinTipTime -= dt;
        if (skinTipTime <= 0.0f) ShowObject(skinTip, false);
    }

    if (mc* ball = Ball()) {
        if (Visible(ball->restartMenu) && ball->restartBTN && !ball->restartBTN->activeSelf()) {
            ball->restartBTNTime -= dt;
            if (ball->restartBTNTime <= 0.0f) ball->restartBTN->SetActive(true);
        }
    }
    AdRequestStep(engine::Time::unscaledDeltaTime());
    HoldRunStep();
}

void UI::HoldRunStep() {
    const bool hold = Visible(messagebox) && (runHeld_ || mc::stat == PLAYING);
    if (hold == runHeld_) return;
    runHeld_ = hold;
    if (hold) {
        timeScaleBeforeHold_ = engine::Time::timeScale() > 0.0f ? engine::Time::timeScale() : 1.0f;
        engine::Time::SetTimeScale(0.0f);
    } else {
        engine::Time::SetTimeScale(timeScaleBeforeHold_);
    }
}

// After the frame's work, so that a death screen shown this frame has its controls right at once.
void UI::LateUpdate() { VideoControlsStep(); }

void UI::VideoControlsStep() {
    mc* ball = Ball();
    if (!ball || !Visible(ball->restartMenu)) return;
    UnAdsManager* ads = UnAdsManager::instance.get();
    const bool ready = ads && ads->getStateLoadedReward();
    SetReviveInteractable(ready);
    if (engine::Button* b = ball->restartADBTN.get()) b->interactable = ready;
}

// ---- main flow ----------------------------------------------------------------------------------

void UI::GamePlay() {
    mc* ball = Ball();
    if (Base::GameMode >= 1 && ball)
        if (colorManager* colours = ball->colorSchemen.get()) colours->ChangeThemes();
    ShowObject(MM, true);
    CloseSecondBox();
    ShowObject(mainScence, false);
    ShowObject(InfoBox, true);
    // A hell run also shows its stage counters, which the ball controller writes every frame.
    ShowObject(HelInfoBox, Base::GameMode >= 1);
    ShowObject(stageText, true);
    ShowObject(MM, false);
    if (ball) ball->isGameStarted = true;
    if (Base* tower = Base::Instance()) tower->StartGame();
}

void UI::showMainMenu() {
    ShowObject(mainScence, true);
    hideBanner();
}

void UI::Play() {
    if (UI* ui = UI::Instance()) ui->ShowObject(ui->stageText, false);
    if (Visible(settingBox)) ShowObject(settingBox, false);
}

void UI::SettingsClicked() {
    if (Visible(soundButton)) {
        ShowObject(soundButton, false);
        ShowObject(shopButton, true);
        ShowObject(storeButton, true);
    } else {
        ShowObject(soundButton, true);
        ShowObject(shopButton, false);
        ShowObject(storeButton, false);
    }
    PlayClick();
}

void UI::ShopClicked() {
    if (engine::Animator* a = skinsComingSoon.get()) a->Play("Base Layer.comingSoon", -1, 0.0f);
}

void UI::ShowGC() {
    // No platform game service is linked into this build: the leaderboard is the device's own.
    if (LeaderboardBox* box = leaderboard.get()) box->Open();
    PlayClick();
}

// ---- second-level boxes -------------------------------------------------------------------------

void UI::CloseSecondBoxChild() {
    engine::GameObject* box = secondFuncBox.get();
    if (!box) return;
    for (const auto& child : box->children()) child->SetActive(false);
}

void UI::OpenSecondBox() {
    ShowObject(MM, false);
    ShowObject(mainScence, false);
    CloseSecondBoxChild();
    PlayClick();
}

void UI::CloseSecondBox() {
    CloseSecondBoxChild();
    if (mc::stat == WAITTING) ShowObject(mainScence, true);
}

void UI::OpenGiftBox(int) {
    SetText(shopTitle, LanguageLocalizationManager::Text("SHOP"));
    OpenSecondBox();
    PlayClick();
}

void UI::CloseGiftBox(int) {
    if (mc::stat == WAITTING) {
        ShowObject(mainScence, true);
        hideBanner();
    }
    CloseSecondBox();
    if (addGiftItem* list = _giftShop.get()) list->Close();
    PlayClick();
}

void UI::OpenResourceBox(int type) {
    OpenSecondBox();
    if (ShopShowControll* shop = shopShowControll.get()) shop->ShowShop(type);
    PlayClick();
}

void UI::OpenSkinBox() {
    if (ShopShowControll* shop = shopShowControll.get()) shop->ShowGift();
    PlayClick();
}

void UI::CloseRsourceBox() {
    if (mc::stat == WAITTING) {
        ShowObject(mainScence, true);
        hideBanner();
    }
    CloseSecondBox();
}

void UI::CloseSkinBox() {
    if (mc::stat == WAITTING) {
        ShowObject(mainScence, true);
        hideBanner();
    }
    CloseSecondBox();
    PlayClick();
}

void UI::UpdateSkinBox() { ShowObject(skinBox, false); }
void UI::showSkillInfoBox() { ShowObject(skillInfoBox, true); }
void UI::closeSkillInfoBox() { ShowObject(skillInfoBox, false); }
void UI::closeSkinChance() { ShowObject(skinChanceBox, false); }
void UI::closeHellModeBox() { ShowObject(hellModeBox, false); }
void UI::hideBanner() {
    if (UnAdsManager* ads = UnAdsManager::instance.get()) ads->hideBanner();
}

void UI::showBanner() {
    if (UnAdsManager* ads = UnAdsManager::instance.get()) ads->showBanner();
}

void UI::OpenADBox() { ShowObject(ADBox, true); }
void UI::CloseADBox() { ShowObject(ADBox, false); }

bool UI::BoxOpen() const {
    if (engine::GameObject* second = secondFuncBox.get())
        for (const auto& child : second->children())
            if (child->activeSelf()) return true;
    for (const ObjectRef* box :
         {&settingBox, &hellModeBox, &ADBox, &messagebox, &skillInfoBox, &skinChanceBox})
        if (Visible(*box)) return true;
    const LeaderboardBox* board = leaderboard.get();
    return board && board->gameObject()->activeInHierarchy();
}

// ---- settings -----------------------------------------------------------------------------------

void UI::OpenNewSettingBox() {
    if (!Settings::HasKey("vibrateOn")) Settings::SetInt("vibrateOn", 1);
    if (!Settings::HasKey("soundsOn")) Settings::SetInt("soundsOn", 1);
    const bool soundOn = Settings::GetInt("soundsOn", 1) == 1;
    ShowObject(soundoff, !soundOn);
    Settings::SetInt("soundsOn", soundOn ? 1 : 0);
    engine::Audio::SetMasterVolume(soundOn ? 1.0f : 0.0f);
    const bool vibrateOn = Settings::GetInt("vibrateOn", 1) == 1;
    ShowObject(vibrateoff, !vibrateOn);
    Settings::SetInt("vibrateOn", vibrateOn ? 1 : 0);
    ShowObject(settingBox, true);
    PlayClick();
}

void UI::CloseNewSettingBox() {
    ShowObject(settingBox, false);
    PlayClick();
}

void UI::SoundsClicked() {
    const bool wasOn = !Settings::HasKey("soundsOn") || Settings::GetInt("soundsOn", 1) == 1;
    const bool nowOn = !wasOn;
    Settings::SetInt("soundsOn", nowOn ? 1 : 0);
    engine::Audio::SetMasterVolume(nowOn ? 1.0f : 0.0f);
    ShowObject(soundoff, !nowOn);
    if (nowOn) PlayClick();
}

void UI::VibrateClicked() {
    int value = 0;
    if (Settings::HasKey("vibrateOn")) value = Settings::GetInt("vibrateOn", 0) == 1 ? 0 : 1;
    Settings::SetInt("vibrateOn", value);
    Base::vibrateOn = value;
    PlayClick();
    ShowObject(vibrateoff, value == 0);
    if (value == 1) InternalUtil::Instance()->vibrate_start(20, 0, -1);
}

}  // namespace game
