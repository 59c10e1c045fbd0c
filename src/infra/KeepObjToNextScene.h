// Small persistent components: KeepObjToNextScene keeps the first object that carries it alive across
// scene reloads (a copy brought in by a reloaded scene removes itself), and openurl opens the
// privacy-policy page, whose address is a deployment setting.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace game {

class KeepObjToNextScene : public engine::Component {
    ENGINE_COMPONENT(KeepObjToNextScene)
    void Awake() override;
    static KeepObjToNextScene* Instance() { return instance.get(); }

private:
    static engine::Ref<KeepObjToNextScene> instance;
};

class openurl : public engine::Component {
    ENGINE_COMPONENT(openurl)
    // Opens the privacy page in the system browser; false when it cannot be opened. A browser that
    // fails to show it later is logged as a warning then.
    bool openprivacy();

    // The address is a setting of the deployment (data/deployment.csv, read at start-up); empty when
    // the build has no privacy page, and then the menu shows no button for it.
    static void SetPrivacyUrl(std::string url);
    static const std::string& PrivacyUrl();
};

}  // namespace game
