#include "ads/UnAdsManager.h"

#include <algorithm>

#include "infra/Debug.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "profile/Profile.h"
#include "shop/initGiftItem1.h"

namespace game {

namespace Ads = engine::Ads;

namespace {

// Listeners hold the wrapper by handle and the request by number: a report that arrives after its
// scene is gone, or for a request that has been replaced, is dropped.
template <class Unit>
Ads::LoadListener LoadListenerFor(Unit* unit, unsigned serial) {
    engine::Ref<Unit> self(unit);
    Ads::LoadListener l;
    l.loaded = [self, serial](const std::string& id) {
        if (Unit* u = self.get(); u && u->AnswersLoad(serial)) u->OnAdLoaded(id);
    };
    l.failed = [self, serial](const std::string& id, Ads::LoadError e, const std::string& m) {
        if (Unit* u = self.get(); u && u->AnswersLoad(serial)) u->OnAdFailedToLoad(id, e, m);
    };
    return l;
}

template <class Unit>
Ads::ShowListener ShowListenerFor(Unit* unit, unsigned serial) {
    engine::Ref<Unit> self(unit);
    Ads::ShowListener l;
    l.failed = [self, serial](const std::string& id, Ads::ShowError e, const std::string& m) {
        if (Unit* u = self.get(); u && u->AnswersShow(serial)) u->OnShowFailure(id, e, m);
    };
    l.started = [self, serial](const std::string& id) {
        if (Unit* u = self.get(); u && u->AnswersShow(serial)) u->OnShowStart(id);
    };
    l.clicked = [self, serial](const std::string& id) {
        if (Unit* u = self.get(); u && u->AnswersShow(serial)) u->OnShowClick(id);
    };
    l.completed = [self, serial](const std::string& id, Ads::ShowCompletionState s) {
        if (Unit* u = self.get(); u && u->AnswersShow(serial)) u->OnShowComplete(id, s);
    };
    return l;
}

}  // namespace

// ---- Intersitial --------------------------------------------------------------------------------

void Intersitial::Awake() {
    // No build of the game runs on iOS; the iOS unit stays a scene value for a port.
    _adUnitId = _androidAdUnitId;
}

void Intersitial::SetStatus(const std::string& text) {
    if (engine::Text* t = txReady.get()) t->text = text;
}

void Intersitial::LoadAd() {
    Debug::Log("Loading Ad: " + _adUnitId);
    // One load at a time: a second request is answered by the one on its way.
    if (loadPending) return;
    loadPending = true;
    Ads::Get().Load(_adUnitId, LoadListenerFor(this, ++loadSerial_));
}

void Intersitial::ShowAd(UI_Callback::Click callback) {
    cbInter = std::move(callback);
    if (!isReady) {
        SetStatus("Not_Ready_Yet");
        Debug::Log("Not_Ready_Yet");
        return;
    }
    Debug::Log("Showing Ad: " + _adUnitId);
    // Cleared before asking: a service that reports at once must find the unit already spent.
    isReady = false;
    isShowing = true;
    Ads::Get().Show(_adUnitId, ShowListenerFor(this, ++showSerial_));
}

void Intersitial::loadAndShow(UI_Callback::Click callback) {
    cbInter = std::move(callback);
    loadAndShow();
}

void Intersitial::loadAndShow() {
    isLoadAndShow = true;
    if (isReady) {
        isLoadAndShow = false;
        ShowAd(cbInter);
        return;
    }
    LoadAd();
}

void Intersitial::OnAdLoaded(const std::string&) {
    loadPending = false;
    isReady = true;
    if (isLoadAndShow) {
        isLoadAndShow = false;
        ShowAd(cbInter);
    }
    SetStatus("InterReady");
}

void Intersitial::OnAdFailedToLoad(const std::string& unitId, Ads::LoadError error, const std::string& message) {
    loadPending = false;
    Debug::Log("Error loading Ad Unit: " + unitId + " - " + Ads::Name(error) + " - " + message);
}

void Intersitial::OnShowFailure(const std::string& unitId, Ads::ShowError error, const std::string& message) {
    isShowing = false;
    Debug::Log("Error showing Ad Unit " + unitId + ": " + Ads::Name(error) + " - " + message);
}

void Intersitial::OnShowStart(const std::string&) { Debug::Log("interstart"); }
void Intersitial::OnShowClick(const std::string&) { Debug::Log("interklik"); }

void Intersitial::OnShowComplete(const std::string&, Ads::ShowCompletionState) {
    isShowing = false;
    // A skipped interstitial ends the break all the same: its callback runs either way, once.
    SetStatus("Complete");
    Debug::Log("interSelesai");
    UI_Callback::Click done = std::move(cbInter);
    cbInter.Clear();
    if (done) done.Invoke();
}

// ---- RewardedAds --------------------------------------------------------------------------------

void RewardedAds::Awake() { _adUnitId = _androidAdUnitId; }

void RewardedAds::SetStatus(const std::string& text) {
    if (engine::Text* t = txReady.get()) t->text = text;
}

void RewardedAds::Update() {
    if (retryIn < 0.0f) return;
    // Real time: a retry is due while the game is paused too.
    retryIn -= engine::Time::unscaledDeltaTime();
    if (retryIn > 0.0f) return;
    retryIn = -1.0f;
    if (!isReady && !isShowing) {
        Debug::Log("Loading Ad again: " + _adUnitId);
        RequestLoad();
    }
}

void RewardedAds::RequestLoad() {
    retryIn = -1.0f;
    if (loadPending) return;
    loadPending = true;
    Ads::Get().Load(_adUnitId, LoadListenerFor(this, ++loadSerial_));
}

void RewardedAds::LoadAd() {
    Debug::Log("Loading Ad: " + _adUnitId);
    RequestLoad();
}

void RewardedAds::LoadAd(UI_Callback::Click callback) {
    // Every caller waiting for this video is answered when it loads, not only the last one.
    cbLoad.Add(std::move(callback));
    Debug::Log("Loading Ad with CB: " + _adUnitId);
    RequestLoad();
}

void RewardedAds::ShowAd(UI_Callback::Click callback, UI_Callback::Click shown) {
    cbReward = std::move(callback);
    cbShown = std::move(shown);
    if (!isReady) {
        SetStatus("Not_Ready_Yet");
        return;
    }
    isReady = false;
    isShowing = true;
    ++counts.shown;
    Ads::Get().Show(_adUnitId, ShowListenerFor(this, ++showSerial_));
}

void RewardedAds::OnAdLoaded(const std::string& unitId) {
    loadPending = false;
    retryDelay = 0.0f;
    Debug::Log("Ad Loaded: " + unitId);
    UI_Callback::Click waiting = std::move(cbLoad);
    cbLoad.Clear();
    if (unitId == _adUnitId) {
        SetStatus("RewardedAdsReady");
        isReady = true;
    }
    // The ready flag is set first, so that a waiting control that asks finds the video there.
    waiting.Invoke();
}

void RewardedAds::OnAdFailedToLoad(const std::string& unitId, Ads::LoadError error, const std::string& message) {
    loadPending = false;
    Debug::Log("Error loading Ad Unit " + unitId + ": " + Ads::Name(error) + " - " + message);
    // Try again later, waiting longer after each failure, so a player never waits on a video that
    // nobody asks for and a network with nothing to give is not asked every frame.
    retryDelay = retryDelay <= 0.0f ? 2.0f : std::min(60.0f, retryDelay * 2.0f);
    retryIn = retryDelay;
}

void RewardedAds::OnShowFailure(const std::string& unitId, Ads::ShowError error, const std::string& message) {
    isShowing = false;
    ++counts.failed;
    cbReward.Clear();
    cbShown.Clear();
    Debug::Log("Error showing Ad Unit " + unitId + ": " + Ads::Name(error) + " - " + message);
    if (onShowFailed) onShowFailed();
    LoadAd();
}

void RewardedAds::OnShowComplete(const std::string& unitId, Ads::ShowCompletionState state) {
    isShowing = false;
    UI_Callback::Click reward = std::move(cbReward);
    cbReward.Clear();
    UI_Callback::Click shown = std::move(cbShown);
    cbShown.Clear();
    // Only a video watched to the end earns the reward, and only once.
    if (unitId == _adUnitId && state == Ads::ShowCompletionState::Completed) {
        ++counts.completed;
        Debug::Log("Nuvex Ads Rewarded Ad Completed");
        if (reward) {
            ++counts.granted;
            reward.Invoke();
        }
        SetStatus("Complete");
    } else {
        ++counts.skipped;
        Debug::Log("rewarded video closed early: no reward");
    }
    shown.Invoke();
    // The next offer needs the next video.
    LoadAd();
}

// ---- BannerAds ----------------------------------------------------------------------------------

void BannerAds::Start() {
    _adUnitId = _androidAdUnitId;
    if (engine::Button* b = _showBannerButton.get()) b->interactable = false;
    if (engine::Button* b = _hideBannerButton.get()) b->interactable = false;
    Ads::Get().SetBannerPosition(_bannerPosition);
    if (engine::Button* b = _loadBannerButton.get()) {
        b->onClick.AddListener<BannerAds>(this, [](BannerAds& banner) { banner.LoadBanner(); });
        b->interactable = true;
    }
}

void BannerAds::OnDestroy() {
    for (const engine::Ref<engine::Button>& ref : {_loadBannerButton, _showBannerButton, _hideBannerButton})
        if (engine::Button* b = ref.get()) b->onClick.RemoveAllListeners();
}

void BannerAds::LoadBanner() {
    if (loadPending) return;
    loadPending = true;
    engine::Ref<BannerAds> self(this);
    const unsigned serial = ++loadSerial_;
    Ads::BannerLoadListener l;
    l.loaded = [self, serial] {
        if (BannerAds* b = self.get(); b && b->loadPending && b->loadSerial_ == serial) b->OnBannerLoaded();
    };
    l.failed = [self, serial](const std::string& message) {
        if (BannerAds* b = self.get(); b && b->loadPending && b->loadSerial_ == serial) b->OnBannerError(message);
    };
    Ads::Get().LoadBanner(_adUnitId, std::move(l));
}

void BannerAds::OnBannerLoaded() {
    loadPending = false;
    if (engine::Button* b = _showBannerButton.get()) {
        b->onClick.AddListener<BannerAds>(this, [](BannerAds& banner) { banner.ShowBannerAd(); });
        b->interactable = true;
    }
    if (engine::Button* b = _hideBannerButton.get()) {
        b->onClick.AddListener<BannerAds>(this, [](BannerAds& banner) { banner.HideBannerAd(); });
        b->interactable = true;
    }
    Debug::Log("Banner loaded");
    if (isLoadAndShow) {
        isLoadAndShow = false;
        ShowBannerAd();
    }
}

void BannerAds::OnBannerError(const std::string& message) {
    loadPending = false;
    isLoadAndShow = false;
    Debug::Log("Banner Error: " + message);
}

void BannerAds::ShowBannerAd() {
    engine::Ref<BannerAds> self(this);
    Ads::BannerShowListener l;
    l.shown = [self] {
        if (BannerAds* b = self.get()) b->isShowing = true;
    };
    l.hidden = [self] {
        if (BannerAds* b = self.get()) b->isShowing = false;
    };
    Ads::Get().ShowBanner(_adUnitId, std::move(l));
    Debug::Log("showing Banner");
}

void BannerAds::HideBannerAd() {
    // A hide asked for while the banner still loads holds for that load too.
    isLoadAndShow = false;
    Ads::Get().HideBanner(false);
}

void BannerAds::LoadAndShowBanner() {
    if (isShowing) return;
    isLoadAndShow = true;
    LoadBanner();
}

// ---- UnAdsManager -------------------------------------------------------------------------------

void UnAdsManager::Awake() {
    firstTime = true;
    UnAdsManager* live = instance.get();
    if (live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    if (keepAcrossScenes) {
        engine::GameObject* root = gameObject();
        while (root->parent()) root = root->parent();
        engine::DontDestroyOnLoad(root);
    }
}

void UnAdsManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void UnAdsManager::TryToAds() { TryToAds(UI_Callback::Click()); }

void UnAdsManager::Update() {
#ifndef __EMSCRIPTEN__
    // Development keys of the desktop build: load (C) and show (V) a video, load and show an
    // interstitial (B), the banner (N).
    using engine::Input::GetKeyDown;
    using engine::Key;
    if (GetKeyDown(Key::C)) loadRewardedAds([] { Debug::Log("CloadReward"); });
    if (GetKeyDown(Key::V))
        showRewardedAds([] {
            Debug::Log("Reward shown");
            if (UnAdsManager* ads = instance.get()) ads->loadRewardedAds([] { Debug::Log("VreloadReward"); });
        });
    if (GetKeyDown(Key::B))
        if (Intersitial* inter = _inter.get()) inter->loadAndShow([] { Debug::Log("InterB_Close"); });
    if (GetKeyDown(Key::N))
        if (BannerAds* banner = _banner.get()) banner->LoadAndShowBanner();
#endif
}

void UnAdsManager::TryToAds(UI_Callback::Click callback) {
    ++countToAds;
    // A player who bought the removal of ads sees no interstitial: the occasion passes as one that
    // is not due.
    if (countToAds < countNeedAds || BaseProfile::isNoAds) {
        if (BaseProfile::isNoAds && countToAds >= countNeedAds) countToAds = 0;
        if (callback) callback.Invoke();
        return;
    }
    if (callback) Debug::Log("");
    if (Intersitial* inter = _inter.get()) {
        if (inter->isReady)
            inter->ShowAd(std::move(callback));
        else
            inter->LoadAd();
    }
    countToAds = 0;
}

void UnAdsManager::loadConditionalInter() {
    if (BaseProfile::isNoAds) return;
    if (countToAds + 1 == countNeedAds || countNeedAds == 0) loadInter();
}

void UnAdsManager::loadInter() {
    if (Intersitial* inter = _inter.get()) inter->LoadAd();
}

void UnAdsManager::showRewardedAds(UI_Callback::Click callback, UI_Callback::Click shown) {
    RewardedAds* rewarded = _rewarded.get();
    if (!rewarded || !rewarded->isReady) return;
    rewarded->ShowAd(std::move(callback), std::move(shown));
}

void UnAdsManager::loadRewardedAds() {
    RewardedAds* rewarded = _rewarded.get();
    if (rewarded && !rewarded->isReady) rewarded->LoadAd();
}

void UnAdsManager::loadRewardedAds(UI_Callback::Click callback) {
    RewardedAds* rewarded = _rewarded.get();
    if (rewarded && !rewarded->isReady) rewarded->LoadAd(std::move(callback));
}

bool UnAdsManager::getStateLoadedReward() const {
    const RewardedAds* rewarded = _rewarded.get();
    return rewarded && rewarded->isReady;
}

void UnAdsManager::showBanner() {
    if (BaseProfile::isNoAds) return;
    if (BannerAds* banner = _banner.get()) banner->LoadAndShowBanner();
}

void UnAdsManager::hideBanner() {
    // Asked for whatever the banner is doing: one still loading or about to be shown stays down too.
    if (BannerAds* banner = _banner.get()) banner->HideBannerAd();
}

// ---- AdsInitializer, EndScreenForAds, BannerOnScreen, updateSeeAdText ------------------------------------------------------------

void AdsInitializer::Start() {
    // A reloaded scene brings its own initializer: the service was started with the launch.
    if (initialisedService_ == Ads::Generation() + 1) return;
    initialisedService_ = Ads::Generation() + 1;
    InitializeAds();
}

void AdsInitializer::InitializeAds() {
    Debug::Log("init on = " + gameObject()->name);
    _gameId = _androidGameId;
    engine::Ref<AdsInitializer> self(this);
    Ads::InitializationListener l;
    l.completed = [self] {
        Debug::Log("Nuvex Ads initialization complete.");
        if (AdsInitializer* a = self.get()) {
            UI_Callback::Click after = a->evAfterInit;
            after.Invoke();
        }
    };
    l.failed = [](Ads::InitializationError e, const std::string& message) {
        Debug::Log(std::string("Nuvex Ads Initialization Failed: ") + Ads::Name(e) + " - " + message);
    };
    Ads::Get().Initialize(_gameId, _testMode, std::move(l));
}

void EndScreenForAds::OnEnable() {
    if (UnAdsManager* ads = UnAdsManager::instance.get()) ads->TryToAds(UI_Callback::Click());
}

void BannerOnScreen::OnEnable() {
    if (UnAdsManager* ads = UnAdsManager::instance.get()) ads->showBanner();
}

void BannerOnScreen::OnDisable() {
    if (UnAdsManager* ads = UnAdsManager::instance.get()) ads->hideBanner();
}

void updateSeeAdText::Update() {
    if (engine::Text* t = text.get())
        t->text = std::to_string(initGiftItem1::ADSLimitCount) + "/" + std::to_string(initGiftItem1::ADSLimitCountMax);
}

}  // namespace game
