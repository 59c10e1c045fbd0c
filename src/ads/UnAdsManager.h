// Advertisements as the game uses them: UnAdsManager paces interstitials with an occasion counter and
// brokers rewarded videos with callbacks; Intersitial and RewardedAds each own one ad unit of the ads
// service with its readiness flags; AdsInitializer starts the service; EndScreenForAds counts an
// interstitial occasion each time its screen is shown. Every report arrives on the main thread.
#pragma once

#include <string>

#include "infra/MulticastCallback.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/services/ads.h"

namespace engine {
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

private:
    void SetStatus(const std::string& text);
};

// The rewarded-video unit.
class RewardedAds : public engine::Component {
    ENGINE_COMPONENT(RewardedAds)
    std::string _androidAdUnitId = "Rewarded_Android";
    std::string _iOSAdUnitId = "Rewarded_iOS";
    engine::Ref<engine::Text> txReady;  // optional status label
    bool isReady = false;         // loaded and not shown yet
    UI_Callback::Click cbReward;  // the reward: runs only for a video watched to the end
    UI_Callback::Click cbLoad;    // runs when a load succeeds
    std::string _adUnitId;

    void Awake() override;
    void LoadAd();
    void LoadAd(UI_Callback::Click callback);
    void ShowAd(UI_Callback::Click callback);

    void OnAdLoaded(const std::string& unitId);
    void OnAdFailedToLoad(const std::string& unitId, engine::Ads::LoadError error, const std::string& message);
    void OnShowFailure(const std::string& unitId, engine::Ads::ShowError error, const std::string& message);
    void OnShowComplete(const std::string& unitId, engine::Ads::ShowCompletionState state);

private:
    void RequestLoad();
    void SetStatus(const std::string& text);
};

// The game's single entry point for advertisements.
class UnAdsManager : public engine::Component {
    ENGINE_COMPONENT(UnAdsManager)

    // The live manager; a second one brought in by a reloaded scene removes itself.
    static inline engine::Ref<UnAdsManager> instance;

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
    void OnDestroy() override;

    // Counts one occasion; on the due one shows a loaded interstitial or asks for one.
    void TryToAds();
    // As above; the callback runs at once when no ad is due and after the ad when one is shown.
    void TryToAds(UI_Callback::Click callback);
    // Asks for an interstitial only when the next occasion will be the due one.
    void loadConditionalInter();
    void loadInter();
    // Shows a loaded rewarded video with callback as its reward; without one, does nothing.
    void showRewardedAds(UI_Callback::Click callback);
    void loadRewardedAds();
    // The callback runs when the asked-for video has loaded; nothing is stored when one is loaded.
    void loadRewardedAds(UI_Callback::Click callback);
    bool getStateLoadedReward() const;
    void destroyLoadedInter() {}
};

// Starts the ads service when the scene starts.
class AdsInitializer : public engine::Component {
    ENGINE_COMPONENT(AdsInitializer)
    std::string _androidGameId;
    std::string _iOSGameId;
    bool _testMode = true;
    std::string _gameId;
    UI_Callback::Click evAfterInit;  // fired once initialisation completes

    void Start() override;
    void InitializeAds();
};

// On a screen whose every showing is an interstitial occasion (the death and level-complete screens).
class EndScreenForAds : public engine::Component {
    ENGINE_COMPONENT(EndScreenForAds)
    void OnEnable() override;
};

}  // namespace game
