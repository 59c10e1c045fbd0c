// Advertisements as the game uses them: UnAdsManager paces interstitials with an occasion counter and
// brokers rewarded videos with callbacks; Intersitial, RewardedAds and BannerAds each own one ad unit
// of the ads service with its readiness flags; AdsInitializer starts the service once a launch;
// EndScreenForAds counts an interstitial occasion each time its screen is shown. Every report arrives
// on the main thread, and each request gets one answer: a report for a request that was replaced or
// given up is dropped.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "infra/MulticastCallback.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/services/ads.h"

namespace engine {
class Button;
class Text;
}

namespace game {

// The interstitial unit.
class Intersitial : public engine::Component {
    ENGINE_COMPONENT(Intersitial)
    std::string _androidAdUnitId = "Interstitial_Android";
    std::string _iOsAdUnitId = "Interstitial_iOS";
    engine::Ref<engine::Text> txReady;  // optional status label
    std::string _adUnitId;
    bool isReady = false;        // loaded and not shown yet
    bool isLoadAndShow = false;  // show as soon as the pending load succeeds
    UI_Callback::Click cbInter;  // runs when a shown interstitial ends
    bool loadPending = false;    // a load is on its way: a second request waits for its answer
    bool isShowing = false;

    void Awake() override;
    void LoadAd();
    void ShowAd(UI_Callback::Click callback);
    void loadAndShow(UI_Callback::Click callback);
    void loadAndShow();

    // Reports of the ads service.
    void OnAdLoaded(const std::string& unitId);
    void OnAdFailedToLoad(const std::string& unitId, engine::Ads::LoadError error, const std::string& message);
    void OnShowFailure(const std::string& unitId, engine::Ads::ShowError error, const std::string& message);
    void OnShowStart(const std::string& unitId);
    void OnShowClick(const std::string& unitId);
    void OnShowComplete(const std::string& unitId, engine::Ads::ShowCompletionState state);
    bool AnswersLoad(unsigned serial) const { return loadPending && serial == loadSerial_; }
    bool AnswersShow(unsigned serial) const { return isShowing && serial == showSerial_; }

private:
    void SetStatus(const std::string& text);
    unsigned loadSerial_ = 0, showSerial_ = 0;  // the request whose answer counts
};

// What rewarded videos have done since launch: shows asked for, watched to the end, closed early,
// failed to play, and rewards handed out.
struct RewardedCounts {
    int shown = 0, completed = 0, skipped = 0, failed = 0, granted = 0;
};

// The rewarded-video unit.
class RewardedAds : public engine::Component {
    ENGINE_COMPONENT(RewardedAds)
    std::string _androidAdUnitId = "Rewarded_Android";
    std::string _iOSAdUnitId = "Rewarded_iOS";
    engine::Ref<engine::Text> txReady;  // optional status label
    bool isReady = false;         // loaded and not shown yet
    UI_Callback::Click cbReward;  // the reward: runs only for a video watched to the end
    // Runs once the video has been on the screen, watched to the end or closed early; not for one
    // that could not be shown.
    UI_Callback::Click cbShown;
    // Run once when the asked-for video has loaded: every request waiting for it is answered.
    UI_Callback::Click cbLoad;
    std::string _adUnitId;
    bool loadPending = false;
    bool isShowing = false;
    // After a load that failed, the next try waits: 2 s, then twice as long each time, at most a minute.
    float retryIn = -1.0f;
    float retryDelay = 0.0f;
    // What the videos have done since launch (the bot reads them).
    static inline RewardedCounts counts;
    // Told when a video the player asked for could not be played, so that the screens can say so.
    static inline std::function<void()> onShowFailed;

    void Awake() override;
    void Update() override;
    void LoadAd();
    void LoadAd(UI_Callback::Click callback);
    void ShowAd(UI_Callback::Click callback, UI_Callback::Click shown = {});

    void OnAdLoaded(const std::string& unitId);
    void OnAdFailedToLoad(const std::string& unitId, engine::Ads::LoadError error, const std::string& message);
    void OnShowFailure(const std::string& unitId, engine::Ads::ShowError error, const std::string& message);
    void OnShowComplete(const std::string& unitId, engine::Ads::ShowCompletionState state);
    void OnShowStart(const std::string&) {}
    void OnShowClick(const std::string&) {}
    bool AnswersLoad(unsigned serial) const { return loadPending && serial == loadSerial_; }
    bool AnswersShow(unsigned serial) const { return isShowing && serial == showSerial_; }

private:
    void RequestLoad();
    void SetStatus(const std::string& text);
    unsigned loadSerial_ = 0, showSerial_ = 0;
};

// The banner unit: loads, shows and hides the banner at its anchor; the game draws it where the
// service says.
class BannerAds : public engine::Component {
    ENGINE_COMPONENT(BannerAds)
    engine::Ref<engine::Button> _loadBannerButton, _showBannerButton, _hideBannerButton;  // optional
    engine::Ads::BannerPosition _bannerPosition = engine::Ads::BannerPosition::BottomCenter;
    std::string _androidAdUnitId = "Banner_Android";
    std::string _iOSAdUnitId = "Banner_iOS";
    std::string _adUnitId;
    bool isLoadAndShow = false;
    bool isShowing = false;
    bool loadPending = false;

    void Start() override;
    void OnDestroy() override;
    void LoadBanner();
    void ShowBannerAd();
    void HideBannerAd();
    void LoadAndShowBanner();

    void OnBannerLoaded();
    void OnBannerError(const std::string& message);

private:
    unsigned loadSerial_ = 0;
};

// The game's single entry point for advertisements.
class UnAdsManager : public engine::Component {
    ENGINE_COMPONENT(UnAdsManager)

    // The live manager; a second one brought in by a reloaded scene removes itself.
    static inline engine::Ref<UnAdsManager> instance;

    engine::Ref<BannerAds> _banner;
    engine::Ref<Intersitial> _inter;
    engine::Ref<RewardedAds> _rewarded;
    // Set in the scene: the manager outlives scene loads, so that firstTime and the occasion count
    // hold for the whole launch.
    bool keepAcrossScenes = true;

    // True until the first run since launch ends (the first death or level-complete screen).
    bool firstTime = true;
    // Occasions that make one interstitial attempt (scene value), and occasions counted so far.
    int countNeedAds = 0;
    int countToAds = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Counts one occasion; on the due one shows a loaded interstitial or asks for one.
    void TryToAds();
    // As above; the callback runs at once when no ad is due and after the ad when one is shown.
    void TryToAds(UI_Callback::Click callback);
    // Asks for an interstitial only when the next occasion will be the due one.
    void loadConditionalInter();
    void loadInter();
    // Shows a loaded rewarded video with callback as its reward; without one, does nothing. shown
    // runs when the video has been on the screen, watched to the end or closed early, and not when
    // it could not be shown.
    void showRewardedAds(UI_Callback::Click callback, UI_Callback::Click shown = {});
    void loadRewardedAds();
    // The callback runs when the asked-for video has loaded; nothing is stored when one is loaded.
    void loadRewardedAds(UI_Callback::Click callback);
    bool getStateLoadedReward() const;
    void destroyLoadedInter() {}
    // The banner of the screens that carry it; a player who bought the removal of ads sees none.
    void showBanner();
    void hideBanner();
};

// Starts the ads service when the scene starts, once a launch: a reloaded scene finds it started.
class AdsInitializer : public engine::Component {
    ENGINE_COMPONENT(AdsInitializer)
    std::string _androidGameId;
    std::string _iOSGameId;
    bool _testMode = true;
    std::string _gameId;
    UI_Callback::Click evAfterInit;  // fired once initialisation completes

    void Start() override;
    void InitializeAds();

private:
    // The service this launch has started (services are counted as they are installed).
    static inline unsigned initialisedService_ = 0;
};

// On a screen whose every showing is an interstitial occasion (the death and level-complete screens).
class EndScreenForAds : public engine::Component {
    ENGINE_COMPONENT(EndScreenForAds)
    void OnEnable() override;
};

// On a screen that carries the banner (the death and level-complete screens): the banner comes with
// the screen and goes with it, so it is never up during play or over the menu.
class BannerOnScreen : public engine::Component {
    ENGINE_COMPONENT(BannerOnScreen)
    void OnEnable() override;
    void OnDisable() override;
};

// A label that shows the gift shop's ad-watch counter ("0/1").
class updateSeeAdText : public engine::Component {
    ENGINE_COMPONENT(updateSeeAdText)
    engine::Ref<engine::Text> text;
    void Update() override;
};

}  // namespace game
