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
    static std::string url = openurl::kDefaultPrivacyUrl;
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
    bool ok = engine::OpenURL(PrivacyUrl());
    if (!ok) Debug::LogWarning("openurl: the privacy page could not be opened: " + PrivacyUrl());
    return ok;
}

}  // namespace game
