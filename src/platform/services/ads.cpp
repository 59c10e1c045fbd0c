/*
 * Keeps the one ads service the game uses and builds services from command-line text. Get fills an
 * empty slot with the never-filling service, Set replaces what is there, and both make sure the
 * per-frame step is hooked into the world's input phase. The hook looks the service up again each
 * frame, so a replacement is stepped without a new hook. MakeNetwork only builds a service; it is
 * not in use until Set is given it.
 */
#include "platform/services/ads.h"

#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/services/ads_sim.h"

namespace engine::Ads {

const char* Name(InitializationError e) {
    switch (e) {
        case InitializationError::InternalError: return "INTERNAL_ERROR";
        case InitializationError::InvalidArgument: return "INVALID_ARGUMENT";
        case InitializationError::AdBlockerDetected: return "AD_BLOCKER_DETECTED";
        // With no default label, a compiler that checks enum switches can point out a new error
        // left without a name here.
        case InitializationError::Unknown: break;
    }
    return "UNKNOWN";
}

const char* Name(LoadError e) {
    switch (e) {
        case LoadError::InitializeFailed: return "INITIALIZE_FAILED";
        case LoadError::InternalError: return "INTERNAL_ERROR";
        case LoadError::InvalidArgument: return "INVALID_ARGUMENT";
        case LoadError::NoFill: return "NO_FILL";
        case LoadError::Timeout: return "TIMEOUT";
        case LoadError::Unknown: break;
    }
    return "UNKNOWN";
}

const char* Name(ShowError e) {
    switch (e) {
        case ShowError::NotInitialized: return "NOT_INITIALIZED";
        case ShowError::NotReady: return "NOT_READY";
        case ShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
        case ShowError::InvalidArgument: return "INVALID_ARGUMENT";
        case ShowError::NoConnection: return "NO_CONNECTION";
        case ShowError::AlreadyShowing: return "ALREADY_SHOWING";
        case ShowError::InternalError: return "INTERNAL_ERROR";
        case ShowError::Timeout: return "TIMEOUT";
        case ShowError::Unknown: break;
    }
    return "UNKNOWN";
}

namespace {

// No network ad source is wired into this build: the service answers every request at once and
// never has an ad to give.
class NoFillService final : public Service {
public:
    void Initialize(const std::string&, bool, InitializationListener listener) override {
        // Set before the callback, which runs inside this call and may already ask isInitialized.
        initialized_ = true;
        if (listener.completed) listener.completed();
    }
    bool isInitialized() const override { return initialized_; }
    void Load(const std::string& unitId, LoadListener listener) override {
        if (listener.failed) listener.failed(unitId, LoadError::NoFill, "no ad source is available");
    }
    void Show(const std::string& unitId, ShowListener listener) override {
        if (listener.failed) listener.failed(unitId, ShowError::NotReady, "no ad has been loaded");
    }
    void SetBannerPosition(BannerPosition) override {}
    void LoadBanner(const std::string&, BannerLoadListener listener) override {
        if (listener.failed) listener.failed("no ad source is available");
    }
    void ShowBanner(const std::string&, BannerShowListener) override {}
    void HideBanner(bool) override {}

private:
    bool initialized_ = false;
};

std::unique_ptr<Service>& Slot() {
    static std::unique_ptr<Service> service;
    return service;
}
// Only Set raises this; the service Get makes for an empty slot is not counted.
unsigned g_generation = 0;

// Reports of a service come in at the start of a frame, before anything of the game runs.
void Pump() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Calls Get on each run instead of capturing the service, since Set destroys the old one and a
    // captured reference would dangle.
    World::Get().SetHook(World::Phase::Input, "ads", [] { Get().Update(Time::unscaledDeltaTime()); });
}

}  // namespace

std::unique_ptr<Service> MakeNoFillService() { return std::make_unique<NoFillService>(); }

Service& Get() {
    std::unique_ptr<Service>& s = Slot();
    if (!s) {
        s = MakeNoFillService();
        Pump();
    }
    return *s;
}

void Set(std::unique_ptr<Service> service) {
    // Destroys the previous service, so references from earlier calls of Get end here. A null
    // leaves the slot empty until the next Get.
    Slot() = std::move(service);
    ++g_generation;
    Pump();
}

unsigned Generation() { return g_generation; }

std::unique_ptr<Service> MakeNetwork(const std::string& text, std::string& error) {
    if (text == "none") return MakeNoFillService();
    if (text == "house") return MakeSimulatedService(HouseSettings());
    if (text == "sim" || text.rfind("sim:", 0) == 0) {
        SimSettings settings;
        // The length test covers plain "sim", where substr(4) would throw; "sim" and "sim:" both
        // mean the defaults, and "sim:fill=0.7" passes on "fill=0.7".
        if (!ParseSimSettings(text.size() > 4 ? text.substr(4) : "", settings, error)) return nullptr;
        return MakeSimulatedService(settings);
    }
    error = "the ad network is none, house or sim:SETTINGS, not " + text;
    return nullptr;
}

}  // namespace engine::Ads
