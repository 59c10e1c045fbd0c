// The ads service: initialisation with a game id, interstitial and rewarded units loaded and shown by
// id with load and show reports, and a banner. The game talks to it only through this interface; the
// one implementation shipped for now is a service that never fills (every load reports "no fill"),
// so the game's video-gated controls stay disabled. Tests install services of their own.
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

class Service {
public:
    virtual ~Service() = default;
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
// Installs a service (null puts the never-filling one back).
void Set(std::unique_ptr<Service> service);
// Initialisation completes; every load reports NoFill, every show NotReady, the banner never loads.
// Reports are given at once, inside the call that asked for them.
std::unique_ptr<Service> MakeNoFillService();

}  // namespace engine::Ads
