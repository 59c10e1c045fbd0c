// The timed gift offer: a panel with two bundles and a countdown of fifteen minutes of display time
// (on the panel or on the menu's entry), kept across launches. TimeCountDownShowGift counts the
// panel's time and ends the offer; TimeGiftOffer is the panel around it: it lists the two bundles,
// opens from the menu, counts the entry's time, and brings itself up again on the menu, at most once
// a day, when a reminder mark has raised the show flag.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

namespace GiftOfferKeys {
inline constexpr const char* kTimePass = "2018.11.7GiftTimePass";
inline constexpr const char* kTimeOut300 = "2018.11.7GiftTimeOut_300";
inline constexpr const char* kTimeOut600 = "2018.11.7GiftTimeOut_600";
inline constexpr const char* kShowFlag = "2018.11.7GiftShowFlag";
inline constexpr const char* kTimeOut = "2018.11.7GiftTimeOut";
inline constexpr const char* kUnlocked = "2018.11.8GiftUIHasShow";
inline constexpr const char* kAutoDay = "GiftOfferAutoDay";  // the day it last came up by itself
}  // namespace GiftOfferKeys

class TimeCountDownShowGift : public engine::Component {
    ENGINE_COMPONENT(TimeCountDownShowGift)

    float nTimePass = 0.0f;  // seconds the offer has been on screen, over every launch
    float fLimit = 900.0f;   // the offer ends
    float fLimit1 = 300.0f;  // first reminder mark
    float fLimit2 = 600.0f;  // second reminder mark
    engine::Ref<engine::GameObject> _close;
    engine::Ref<engine::Text> timeLeft, timeLeft2, timeLeft3;

    // The purchase counters whose bundles end the offer.
    static constexpr int kBundleA = 12;
    static constexpr int kBundleB = 18;

    // "hh:mm:ss" of whole seconds.
    static std::string Clock(int seconds);
    // Raises the show flag once as the shown time passes each reminder mark (before the end); true
    // when it raised it now.
    static bool PassMarks(float seconds, float mark1, float mark2, float end);

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void SetTimes(const std::string& text);
    void EndOffer();
    void StoreTimePass();

    float storedTimePass_ = 0.0f;  // what the store holds of nTimePass
};

class TimeGiftOffer : public engine::Component {
    ENGINE_COMPONENT(TimeGiftOffer)

    engine::Ref<engine::GameObject> panel;       // the offer panel (carries TimeCountDownShowGift)
    engine::Ref<engine::GameObject> layout;      // where the bundles' rows go
    engine::Ref<engine::GameObject> menuButton;  // the menu's entry to the offer
    engine::Ref<engine::Text> menuTime;          // the countdown on that entry

    // One of the two bundles can be bought on this target (they are sold for real money, so not on a
    // target without a store).
    static bool ForSale();
    // The offer is for sale, unlocked (the level reached it) and has not ended.
    static bool Running();
    // Due to come up by itself: never shown yet, or a reminder mark raised the flag.
    static bool Due();

    void Open();
    void Close();

    void Start() override;
    void Update() override;

private:
    void ListBundles();
    // Reads the offer's keys again (the store is not read every frame).
    void Refresh();
    bool shownThisScene_ = false;
    bool running_ = false, due_ = false, panelOpen_ = false;
    float storedLeft_ = 0.0f;   // seconds of the offer left, as last read from the store
    float shownOnMenu_ = 0.0f;  // seconds the menu entry has shown since then
    int framesToRead_ = 0;
};

}  // namespace game
