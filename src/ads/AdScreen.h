// The ad on the screen: while the ads service shows an ad, its full-screen card is drawn over
// everything with a countdown and a close control, and the game is paused (time, sound, and the run
// state kept as ADING until the card goes). The banner strip is drawn where the service puts it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/services/ads.h"

namespace engine {
class Button;
class GameObject;
class Image;
struct Sprite;
class Text;
}  // namespace engine

namespace game {

class AdScreen : public engine::Component {
    ENGINE_COMPONENT(AdScreen)
    // Scene references.
    engine::Ref<engine::GameObject> card;  // the full-screen card
    engine::Ref<engine::Text> header;      // "Ad" or "Sponsored"
    engine::Ref<engine::Text> title, line;
    engine::Ref<engine::Image> picture;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Button> close;
    engine::Ref<engine::Text> closeCaption;
    engine::Ref<engine::GameObject> banner;  // the banner strip
    // The cards: title key, line key and picture of each creative number, in turn.
    struct Creative {
        std::string title, line;  // localization keys
        std::shared_ptr<engine::Sprite> sprite;
    };
    std::vector<Creative> creatives;

    void Update() override;
    void OnDestroy() override;
    // The close control: before the end of a rewarded video it gives the reward up.
    void Close();
    void Tap();
    bool up() const { return up_; }

private:
    void Begin();
    void End();
    void Dress(const engine::Ads::Showing& ad);

    bool up_ = false;
    int statBefore_ = 0;
    float timeScaleBefore_ = 1.0f;
    float volumeBefore_ = 1.0f;
    int dressedCreative_ = -1;
};

}  // namespace game
