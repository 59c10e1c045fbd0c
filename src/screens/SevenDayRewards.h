// The seven-day login rewards: the reward table (Activity7dayConfig), the dressing of one day cell
// from the table and the login-day counter (Acitivity7DayInit), and the panel that shows the days and
// lets the player claim today's reward (Activity7dayPanel).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "shop/GiftShopConfig.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The seven-day reward table: entries 0 to 6 are days 1 to 7, entry 7 the reward that repeats every
// day once the seven days have passed. Each row uses the gift table's item columns.
class Activity7dayConfig : public engine::Component {
    ENGINE_COMPONENT(Activity7dayConfig)
    std::string text;                   // the table file's text, set in the scene
    std::vector<GiftItem> _7dayConfig;  // one entry per data row, in file order

    // The scene's table, reloaded first when it is empty; null when the scene has none.
    static Activity7dayConfig* instance();
    void LoadConfig();
    // Entry index, or null when the table has no such entry.
    const GiftItem* Entry(int index) const;

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<Activity7dayConfig> _instance;
};

// On each day cell; the cell's parent object is named after its day ("1" to "7").
class Acitivity7DayInit : public engine::Component {
    ENGINE_COMPONENT(Acitivity7DayInit)
    static inline int targetDay = 0;
    // Set when the repeating reward is shown as claimable.
    static inline bool loopGet = false;

    void Start() override { init(); }
    void init();
    void refreshUI() { init(); }
    // The parent's name as a day number; nothing when it is not a number.
    std::optional<int> getDayNum() const;

    // "SignLoopDate" leaves the repeating reward claimable: never claimed, or claimed before today.
    static bool LoopRewardOpen(const engine::DateTime& now);
    // Whether the reward of day 1 to 7 was taken; a past day whose reward was not wears no stamp.
    static bool Claimed(int day);
};

// On the object that holds the seven-day panel (its child "7day") and the revive-money prompt. Opens
// the panel from the menu entry, marks that entry while a reward is due, and claims the reward.
//
// The claim is this game's own: the login-day counter says which day's reward is due, the key
// "7dayClaimDay" remembers the last login day whose reward was taken, "7dayClaimedDays" which of the
// seven days' rewards were (one bit a day), and the repeating reward is
// taken once per calendar day through "SignLoopDate". Opening the panel stamps "7dayUIOpenTime", so
// the revive-money prompt keeps away for an hour after the player saw the rewards.
class Activity7dayPanel : public engine::Component {
    ENGINE_COMPONENT(Activity7dayPanel)
    static constexpr const char* kClaimDayKey = "7dayClaimDay";
    static constexpr const char* kClaimedDaysKey = "7dayClaimedDays";

    engine::Ref<engine::GameObject> panel;      // the "7day" child
    engine::Ref<engine::Button> claimButton;    // takes today's reward
    engine::Ref<engine::Text> claimCaption;     // "CLAIM", or "Come back tomorrow" once taken
    engine::Ref<engine::GameObject> menuBadge;  // the menu button's mark of a reward waiting

    void Start() override;
    // A game left open over midnight on the menu (a phone's game brought back from the background
    // the next morning) begins the new login day there, not only at the next scene start.
    void Update() override;

    void Open();
    void Close();
    // Grants today's reward (its revive money and stamina) when it is due; true when granted.
    bool Claim();
    // Re-dresses every day cell and the claim button.
    void Refresh();

    // The reward due now: its table entry (0..7), or nothing when today's is already taken or no
    // login day has been counted.
    static std::optional<int> DueEntry(const engine::DateTime& now);

private:
    engine::DateTime checkedDate_;  // the calendar date whose login day was last counted
};

}  // namespace game
