#include "screens/SevenDayRewards.h"

#include <algorithm>
#include <cstdlib>

#include "config/CSV.h"
#include "infra/Debug.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/core/world.h"
#include "platform/storage/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/M_7dayShowCheck.h"
#include "tower/Base.h"

namespace game {

namespace {

using engine::GameObject;

void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetText(GameObject* object, const std::string& text) {
    if (object)
        if (auto* t = object->GetComponent<engine::Text>()) t->text = text;
}

// Revive money and stamina of an entry: both are read only from an entry that has any item.
struct DayReward {
    int revive = 0;
    int spirit = 0;
};
DayReward RewardOf(const GiftItem* entry) {
    if (!entry || entry->_typecounts.empty()) return {};
    return {entry->count(GiftItemType::Revive), entry->count(GiftItemType::Spirit)};
}

}  // namespace

// ---- the table -----------------------------------------------------------------------------------

Activity7dayConfig* Activity7dayConfig::instance() {
    Activity7dayConfig* config = _instance.get();
    if (config && config->_7dayConfig.empty()) config->LoadConfig();
    return config;
}

void Activity7dayConfig::Awake() {
    _instance = this;
    LoadConfig();
}

void Activity7dayConfig::OnDestroy() {
    if (_instance.get() == this) _instance = nullptr;
}

void Activity7dayConfig::LoadConfig() {
    _7dayConfig.clear();
    CSV table;
    if (!table.loadDataPublic(text, "7day.csv")) return;
    for (int row = 1; row <= table.length(); ++row) {
        GiftItem item;
        GiftItem::loadItemData(row, item, table);
        _7dayConfig.push_back(std::move(item));
    }
}

const GiftItem* Activity7dayConfig::Entry(int index) const {
    return index >= 0 && size_t(index) < _7dayConfig.size() ? &_7dayConfig[size_t(index)] : nullptr;
}

// ---- a day cell ----------------------------------------------------------------------------------

std::optional<int> Acitivity7DayInit::getDayNum() const {
    GameObject* parent = gameObject()->parent();
    if (!parent || parent->name.empty()) return std::nullopt;
    char* end = nullptr;
    const long day = std::strtol(parent->name.c_str(), &end, 10);
    if (*end != '\0') return std::nullopt;
    return int(day);
}

bool Acitivity7DayInit::LoopRewardOpen(const engine::DateTime& now) {
    const std::string last = engine::Settings::GetString("SignLoopDate", "");
    if (last.empty()) return true;
    const std::optional<engine::DateTime> when = engine::DateTime::ParseGeneralText(last);
    // A stamp that cannot be read cannot hold the reward back.
    if (!when) return true;
    // A stamp after today (the clock was put back) counts as today's claim: the reward opens at the
    // next midnight, neither again and again as the clock goes back and forth nor only on that day.
    if (when->date() > now.date()) {
        engine::Settings::SetString("SignLoopDate", now.ToGeneralText());
        return false;
    }
    return when->date() < now.date();
}

bool Acitivity7DayInit::Claimed(int day) {
    // A profile from before the days were recorded one by one: every day passed counts as taken.
    if (!engine::Settings::HasKey(Activity7dayPanel::kClaimedDaysKey)) return true;
    return day >= 1 && day <= 7 && (engine::Settings::GetInt(Activity7dayPanel::kClaimedDaysKey, 0) >> (day - 1) & 1);
}

void Acitivity7DayInit::init() {
    const std::optional<int> day = getDayNum();
    if (!day) {
        Debug::LogError("a seven-day cell sits under \"" +
                        (gameObject()->parent() ? gameObject()->parent()->name : "") +
                        "\", which is no day number");
        return;
    }
    const int d = *day;
    const int a = Base::rewardsTimes;
    Activity7dayConfig* config = Activity7dayConfig::instance();
    auto entry = [config](int index) { return config ? config->Entry(index) : nullptr; };
    GameObject* cell = gameObject();
    int s = 0;

    if (d >= 1 && d <= 7) {
        DayReward reward = RewardOf(entry(d - 1));
        s = reward.spirit;
        SetText(cell->FindChild("count"), "x" + std::to_string(reward.revive));
        // The stamina of the day, for cells that show it beside the revive money.
        SetText(cell->FindChild("countSpirit"), "x" + std::to_string(reward.spirit));

        // Once the seven days have passed, the last cell's prize is the everyday one: it is no longer
        // called the big prize of day 7.
        const char* titleKey = d != 7 ? "X_DAY" : a >= 8 ? "DAILY_PRIZE" : "7_DAY";
        const std::string title = LanguageLocalizationManager::Text(titleKey, std::to_string(d));
        SetText(cell->FindChild("Text_has_get"), title);
        SetText(cell->FindChild("HasNotGet/Text_has_not_get"), title);

        GameObject* mask = cell->FindChild("mengban");
        GameObject* stamp = cell->FindChild("picHasGot");
        GameObject* today = cell->FindChild("nice");
        Show(mask, false);
        Show(stamp, false);
        Show(today, false);
        if (d < a) {
            Show(mask, true);
            Show(stamp, Claimed(d));
        } else if (d == a) {
            Show(today, true);
        } else {
            Show(mask, true);
        }

        // After the seven days the last cell offers the repeating reward.
        if (a >= 8 && d == 7) {
            const DayReward loop = RewardOf(entry(7));
            engine::Image* button = nullptr;
            if (GameObject* g = engine::Find("7day/C/button")) button = g->GetComponent<engine::Image>();
            if (button) button->color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
            if (LoopRewardOpen(engine::Clock::Now())) {
                Show(today, true);
                Show(mask, false);
                Show(stamp, false);
                loopGet = true;
                s = loop.spirit;
                SetText(cell->FindChild("count"), "x" + std::to_string(loop.revive));
                SetText(cell->FindChild("countSpirit"), "x" + std::to_string(loop.spirit));
            } else if (button) {
                const float grey = 137.0f / 255.0f;
                button->color = engine::Color(grey, grey, grey, 1.0f);
            }
        }
    }

    if (targetDay > 0) SetText(engine::Find("7day/tili/text"), "X" + std::to_string(s));
}

// ---- the panel -----------------------------------------------------------------------------------

std::optional<int> Activity7dayPanel::DueEntry(const engine::DateTime& now) {
    const int a = Base::rewardsTimes;
    if (a < 1) return std::nullopt;
    if (a >= 8) {
        if (!Acitivity7DayInit::LoopRewardOpen(now)) return std::nullopt;
        return 7;
    }
    if (engine::Settings::GetInt(kClaimDayKey, 0) >= a) return std::nullopt;
    return a - 1;
}

void Activity7dayPanel::Start() {
    // The login day must be counted before deciding whether a reward waits; counting twice on one
    // day changes nothing, so it does not matter whose start hook comes first.
    M_7dayShowCheck::CountLoginDay();
    checkedDate_ = engine::Clock::Now().date();
    // The panel waits to be opened: the menu entry wears a mark while a reward is due, so the
    // player meets the menu first and is not stopped by one more box on every new day.
    Refresh();
}

void Activity7dayPanel::Update() {
    const engine::DateTime today = engine::Clock::Now().date();
    if (today == checkedDate_) return;
    checkedDate_ = today;
    if (M_7dayShowCheck::CountLoginDay()) Refresh();
}

void Activity7dayPanel::Open() {
    Show(panel.get(), true);
    engine::Settings::SetString("7dayUIOpenTime", engine::Clock::Now().ToGeneralText());
    Refresh();
}

void Activity7dayPanel::Close() {
    Show(panel.get(), false);
}

bool Activity7dayPanel::Claim() {
    const engine::DateTime now = engine::Clock::Now();
    const std::optional<int> due = DueEntry(now);
    if (!due) return false;
    Activity7dayConfig* config = Activity7dayConfig::instance();
    const DayReward reward = RewardOf(config ? config->Entry(*due) : nullptr);
    if (*due == 7)
        engine::Settings::SetString("SignLoopDate", now.ToGeneralText());
    else {
        // Days whose reward was taken before they were recorded one by one: up to the last claim.
        const int before = engine::Settings::HasKey(kClaimedDaysKey)
                               ? engine::Settings::GetInt(kClaimedDaysKey, 0)
                               : (1 << std::min(engine::Settings::GetInt(kClaimDayKey, 0), 7)) - 1;
        engine::Settings::SetInt(kClaimedDaysKey, before | 1 << *due);
        engine::Settings::SetInt(kClaimDayKey, Base::rewardsTimes);
    }
    if (reward.revive > 0) Base::AddRiviveMoney(reward.revive);
    if (reward.spirit > 0) Base::AddUserSprite(reward.spirit, false);
    Refresh();
    return true;
}

void Activity7dayPanel::Refresh() {
    const bool due = DueEntry(engine::Clock::Now()).has_value();
    if (GameObject* p = panel.get()) {
        for (Acitivity7DayInit* cell : p->GetComponentsInChildren<Acitivity7DayInit>(true)) {
            cell->refreshUI();
            // Today's reward once taken wears the stamp of the days before it.
            const std::optional<int> day = cell->getDayNum();
            if (!due && day && *day == Base::rewardsTimes && *day <= 7)
                Show(cell->gameObject()->FindChild("picHasGot"), true);
        }
    }
    if (engine::Button* b = claimButton.get()) b->interactable = due;
    if (engine::Text* t = claimCaption.get())
        t->text = LanguageLocalizationManager::Text(due ? "CLAIM" : "CLAIMED_TODAY");
    Show(menuBadge.get(), due);
}

}  // namespace game
