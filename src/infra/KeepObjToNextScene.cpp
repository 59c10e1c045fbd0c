/*
 * Decides which copy of a kept object survives through one static reference to the first, and
 * hands a stored page address to the browser. The address must be set before openprivacy runs, or
 * it only warns and returns false.
 */
#include "infra/KeepObjToNextScene.h"

#include "infra/Debug.h"
#include "platform/core/world.h"
#include "platform/services/open_url.h"

namespace game {

engine::Ref<KeepObjToNextScene> KeepObjToNextScene::instance;

void KeepObjToNextScene::Awake() {
    if (instance && instance.get() != this)
        engine::Destroy(gameObject());
    else
        instance = this;
    // Kept even when it is the duplicate: it still goes at the end of this frame.
    engine::DontDestroyOnLoad(gameObject());
}

namespace {
std::string& PrivacyUrlSetting() {
    static std::string url;
    return url;
}
}  // namespace

void openurl::SetPrivacyUrl(std::string url) {
    PrivacyUrlSetting() = std::move(url);
}
const std::string& openurl::PrivacyUrl() {
    return PrivacyUrlSetting();
}

bool openurl::openprivacy() {
    const std::string url = PrivacyUrl();
    if (url.empty()) {
        Debug::LogWarning("openurl: this build has no privacy page address (privacy_url in deployment.csv)");
        return false;
    }
    // Holds its own copy of the address, because the callback may run after this function has
    // returned.
    auto failed = [url] { Debug::LogWarning("openurl: the privacy page could not be opened: " + url); };
    bool ok = engine::OpenURL(url, [failed](bool opened) {
        if (!opened) failed();
    });
    if (!ok) failed();
    return ok;
}

}  // namespace game
