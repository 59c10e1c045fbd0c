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
    // Opens the privacy page in the system browser; false when it could not be opened.
    bool openprivacy();

    // The address is chosen per deployment at start-up (SetupGame); the default is a placeholder
    // that every real deployment replaces.
    static void SetPrivacyUrl(std::string url);
    static const std::string& PrivacyUrl();
    static constexpr const char* kDefaultPrivacyUrl = "https://example.org/ringfall/privacy";
};

}  // namespace game
