// The ads service: initialisation with a game id, interstitial and rewarded units loaded and shown by
// id with load and show reports, and a banner. The game talks to it only through this interface.
// Backends: a service that never fills, and the simulated network of ads_sim.h (house ads are that
// network filling with the game's own cards). The network is chosen on the command line.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine::Ads {

enum class InitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class LoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class ShowError { Unknown, NotInitialized, NotReady, VideoPlayerError, InvalidArgument, NoConnection,
                       AlreadyShowing, InternalError, Timeout };
// How a shown ad ended: watched to the end, closed early, or not known.
enum class ShowCompletionState { Skipped, Completed, Unknown };
enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

// Error names as log lines write them ("NO_FILL").
const char* Name(InitializationError e);
const char* Name(LoadError e);
const char* Name(ShowError e);

// Reports. Every report arrives on the main thread; an empty function is skipped.
struct InitializationListener {
    std::function<void()> completed;
    std::function<void(InitializationError, const std::string& message)> failed;
};
struct LoadListener {
    std::function<void(const std::string& unitId)> loaded;
    std::function<void(const std::string& unitId, LoadError, const std::string& message)> failed;
};
struct ShowListener {
    std::function<void(const std::string& unitId, ShowError, const std::string& message)> failed;
    std::function<void(const std::string& unitId)> started;
    std::function<void(const std::string& unitId)> clicked;
    std::function<void(const std::string& unitId, ShowCompletionState)> completed;
};
struct BannerLoadListener {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failed;
};
struct BannerShowListener {
    std::function<void()> clicked;
    std::function<void()> shown;
    std::function<void()> hidden;
};

// The ad on the screen, for the game to draw over everything while it lasts.
struct Showing {
    std::string unitId;
    bool rewarded = false;
    bool house = false;    // one of the game's own cards
    float length = 0.0f;   // seconds until it has been seen to the end
    float elapsed = 0.0f;  // seconds seen so far
    int creative = 0;      // which card or picture (the service's own numbering)
};

class Service {
public:
    virtual ~Service() = default;
    // Called once a frame on the main thread with the frame's real seconds; a service that reports
    // later delivers its reports from here.
    virtual void Update(float seconds) {}
    // The ad being shown, if any.
    virtual const Showing* showing() const { return nullptr; }
    // The viewer closes the ad on the screen (before its end that is a skip) or taps it.
    virtual void CloseShowing() {}
    virtual void ClickShowing() {}
    // The banner as the game should draw it: shown or not, and where.
    virtual bool bannerShown() const { return false; }
    virtual BannerPosition bannerPosition() const { return BannerPosition::BottomCenter; }
    virtual void Initialize(const std::string& gameId, bool testMode, InitializationListener listener) = 0;
    virtual bool isInitialized() const = 0;
    // Interstitial and rewarded units alike: the unit id says which.
    virtual void Load(const std::string& unitId, LoadListener listener) = 0;
    virtual void Show(const std::string& unitId, ShowListener listener) = 0;
    virtual void SetBannerPosition(BannerPosition position) = 0;
    virtual void LoadBanner(const std::string& unitId, BannerLoadListener listener) = 0;
    virtual void ShowBanner(const std::string& unitId, BannerShowListener listener) = 0;
    virtual void HideBanner(bool destroy) = 0;
};

// The service in use; the one that never fills until another is installed.
Service& Get();
// Installs a service (null puts the never-filling one back). The service in use is stepped at the
// start of every frame of the world.
void Set(std::unique_ptr<Service> service);
// Counts the services installed: whoever set a service up can tell whether it is still that one.
unsigned Generation();
// Initialisation completes; every load reports NoFill, every show NotReady, the banner never loads.
// Reports are given at once, inside the call that asked for them.
std::unique_ptr<Service> MakeNoFillService();

// A network from its command-line text: "none" (never fills), "house" (the game's own cards), or
// "sim:" with settings such as "sim:fill=0.7,latency=1.5,skip=0.2,seed=3". Null with a message when
// the text cannot be read.
std::unique_ptr<Service> MakeNetwork(const std::string& text, std::string& error);

}  // namespace engine::Ads
