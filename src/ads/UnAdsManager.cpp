#include "ads/UnAdsManager.h"

#include "infra/Debug.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"

namespace game {

namespace Ads = engine::Ads;

namespace {

// Listeners hold the wrapper by handle: a report that arrives after its scene is gone is dropped.
template <class Unit>
Ads::LoadListener LoadListenerFor(Unit* unit) {
    engine::Ref<Unit> self(unit);
    Ads::LoadListener l;
    l.loaded = [self](const std::string& id) {
        if (Unit* u = self.get()) u->OnAdLoaded(id);
    };
    l.failed = [self](const std::string& id, Ads::LoadError e, const std::string& m) {
        if (Unit* u = self.get()) u->OnAdFailedToLoad(id, e, m);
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
    Ads::Get().Load(_adUnitId, LoadListenerFor(this));
}

void Intersitial::ShowAd(UI_Callback::Click callback) {
    cbInter = std::move(callback);
    if (!isReady) {
        SetStatus("Not_Ready_Yet");
        Debug::Log("Not_Ready_Yet");
        return;
    }
    Debug::Log("Showing Ad: " + _adUnitId);
    engine::Ref<Intersitial> self(this);
    Ads::ShowListener l;
    l.failed = [self](const std::string& id, Ads::ShowError e, const std::string& m) {
        if (auto* u = self.get()) u->OnShowFailure(id, e, m);
    };
    l.started = [self](const std::string& id) {
        if (auto* u = self.get()) u->OnShowStart(id);
    };
    l.clicked = [self](const std::string& id) {
        if (auto* u = self.get()) u->OnShowClick(id);
    };
    l.completed = [self](const std::string& id, Ads::ShowCompletionState s) {
        if (auto* u = self.get()) u->OnShowComplete(id, s);
    };
    // Cleared before asking: a service that reports at once must find the unit already spent.
    isReady = false;
    Ads::Get().Show(_adUnitId, std::move(l));
}

void Intersitial::loadAndShow(UI_Callback::Click callback) {
    cbInter = std::move(callback);
    isLoadAndShow = true;
    LoadAd();
}

void Intersitial::loadAndShow() {
    isLoadAndShow = true;
    LoadAd();
}

void Intersitial::OnAdLoaded(const std::string&) {
    isReady = true;
    if (isLoadAndShow) {
        isLoadAndShow = false;
        ShowAd(cbInter);
    }
    SetStatus("InterReady");
}

void Intersitial::OnAdFailedToLoad(const std::string& unitId, Ads::LoadError error, const std::string& message) {
    Debug::Log("Error loading Ad Unit: " + unitId + " - " + Ads::Name(error) + " - " + message);
}

void Intersitial::OnShowFailure(const std::string& unitId, Ads::ShowError error, const std::string& message) {
    Debug::Log("Error showing Ad Unit " + unitId + ": " + Ads::Name(error) + " - " + message);
}

void Intersitial::OnShowStart(const std::string&) { Debug::Log("interstart"); }
void Intersitial::OnShowClick(const std::string&) { Debug::Log("interklik"); }

void Intersitial::OnShowComplete(const std::string&, Ads::ShowCompletionState) {
    // A skipped interstitial ends the break all the same: its callback runs either way.
    SetStatus("Complete");
    Debug::Log("interSelesai");
    if (cbInter) cbInter.Invoke();
}

// ---- RewardedAds --------------------------------------------------------------------------------

void RewardedAds::Awake() { _adUnitId = _androidAdUnitId; }

void RewardedAds::SetStatus(const std::string& text) {
    if (engine::Text* t = txReady.get()) t->text = text;
}

void RewardedAds::RequestLoad() { Ads::Get().Load(_adUnitId, LoadListenerFor(this)); }

void RewardedAds::LoadAd() {
    Debug::Log("Loading Ad: " + _adUnitId);
    RequestLoad();
}

void RewardedAds::LoadAd(UI_Callback::Click callback) {
    cbLoad = std::move(callback);
    Debug::Log("Loading Ad with CB: " + _adUnitId);
    RequestLoad();
}

void RewardedAds::ShowAd(UI_Callback::Click callback) {
    cbReward = std::move(callback);
    if (!isReady) {
        SetStatus("Not_Ready_Yet");
        return;
    }
    engine::Ref<RewardedAds> self(this);
    Ads::ShowListener l;
    l.failed = [self](const std::string& id, Ads::ShowError e, const std::string& m) {
        if (auto* u = self.get()) u->OnShowFailure(id, e, m);
    };
    l.completed = [self](const std::string& id, Ads::ShowCompletionState s) {
        if (auto* u = self.get()) u->OnShowComplete(id, s);
    };
    isReady = false;
    Ads::Get().Show(_adUnitId, std::move(l));
}

void RewardedAds::OnAdLoaded(const std::string& unitId) {
    Debug::Log("Ad Loaded: " + unitId);
    if (cbLoad) cbLoad.Invoke();
    if (unitId != _adUnitId) return;
    SetStatus("RewardedAdsReady");
    isReady = true;
}

void RewardedAds::OnAdFailedToLoad(const std::string& unitId, Ads::LoadError error, const std::string& message) {
    Debug::Log("Error loading Ad Unit " + unitId + ": " + Ads::Name(error) + " - " + message);
}

void RewardedAds::OnShowFailure(const std::string& unitId, Ads::ShowError error, const std::string& message) {
    Debug::Log("Error showing Ad Unit " + unitId + ": " + Ads::Name(error) + " - " + message);
}

void RewardedAds::OnShowComplete(const std::string& unitId, Ads::ShowCompletionState state) {
    // Only a video watched to the end earns the reward.
    if (unitId != _adUnitId || state != Ads::ShowCompletionState::Completed) return;
    Debug::Log("Nuvex Ads Rewarded Ad Completed");
    if (cbReward) cbReward.Invoke();
    SetStatus("Complete");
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

void UnAdsManager::TryToAds(UI_Callback::Click callback) {
    ++countToAds;
    if (countToAds < countNeedAds) {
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
    if (countToAds + 1 == countNeedAds || countNeedAds == 0) loadInter();
}

void UnAdsManager::loadInter() {
    if (Intersitial* inter = _inter.get()) inter->LoadAd();
}

void UnAdsManager::showRewardedAds(UI_Callback::Click callback) {
    RewardedAds* rewarded = _rewarded.get();
    if (!rewarded || !rewarded->isReady) return;
    rewarded->ShowAd(std::move(callback));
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

// ---- AdsInitializer, EndScreenForAds ------------------------------------------------------------

void AdsInitializer::Start() { InitializeAds(); }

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

}  // namespace game
