// The small revive prompts and one-purpose buttons of the main and death screens: the offer of revive
// money for a watched video (M_ChanceToGetReviveShowCheck decides whether it shows), the revive guide
// (ReviveGuide, its button guidRevive and labels FirstReviveInit), the first-play steering hint
// (RightLeftBeginerDone), a button that shows its own object (ActiveSelf), and the gate that keeps a
// watch-a-video button disabled until a video is loaded (AdRewardButton).
#pragma once

#include <string>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

// On the object holding the prompt (its child "AnChanceToGetRevive") and the seven-day panel ("7day").
class M_ChanceToGetReviveShowCheck : public engine::Component {
    ENGINE_COMPONENT(M_ChanceToGetReviveShowCheck)
    // When the offer was last taken.
    static constexpr const char* strLoginSeeAdGetReward = "LoginSeeAdGetReward_Time";
    // The offer's video has been seen: the prompt closes and rests for an hour from now.
    static void OfferTaken();

    void Start() override;
    void Update() override;
    // Whether the prompt is due now (the rules of Start, without touching the scene's objects other
    // than reading whether "7day" is open).
    bool ShouldShow(const engine::DateTime& now) const;

private:
    // Due at the start, shown once a video is there to watch: a prompt whose only offer cannot be
    // taken would stand in the player's way at every visit of the menu.
    bool waitingForVideo_ = false;
    void ShowPrompt();
};

// The revive guide's button: revives through a video and never guides again.
class guidRevive : public engine::Component {
    ENGINE_COMPONENT(guidRevive)
    void OnClick();
};

// The labels of a revive offer: the progress reached and the price.
class FirstReviveInit : public engine::Component {
    ENGINE_COMPONENT(FirstReviveInit)
    engine::Ref<engine::Text> m_per;  // "83%"
    engine::Ref<engine::Text> m_pay;  // "(-3)"
    void Init(float per, int pay);
};

// On the revive guide, the box over the death screen that carries guidRevive and FirstReviveInit:
// it shows once ever, at the first death of a normal run that got "ReviveRate" percent of the way
// down, and says how close the finish was.
class ReviveGuide : public engine::Component {
    ENGINE_COMPONENT(ReviveGuide)
    engine::Ref<FirstReviveInit> labels;
    // per: the percent of the tower passed.
    static bool Due(float per);
    void Offer(float per, int price);
};

// The steering hint of the first play: gone at the first touch, for good.
class RightLeftBeginerDone : public engine::Component {
    ENGINE_COMPONENT(RightLeftBeginerDone)
    void Update() override;
    void OnClick();
};

class ActiveSelf : public engine::Component {
    ENGINE_COMPONENT(ActiveSelf)
    void OnClick();
};

// Next to a button that shows a rewarded video: the button is pressable only while a video is
// loaded, a load is asked for whenever the button is shown without one, and a tap while there is
// none says the video is not ready.
class AdRewardButton : public engine::Component {
    ENGINE_COMPONENT(AdRewardButton)
    engine::Ref<engine::Button> button;  // this object's button when not set
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Button* Target() const;
};

}  // namespace game
