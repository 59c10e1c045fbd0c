#include "screens/M_7dayShowCheck.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "config/Config.h"
#include "platform/core/clock.h"
#include "platform/storage/settings.h"
#include "tower/Base.h"

namespace game {

namespace Settings = engine::Settings;

void M_7dayShowCheck::Start() { CountLoginDay(); }

bool M_7dayShowCheck::CountLoginDay() {
    Base::rewardsTimes = Settings::GetInt("rewardsTimes", 0);
    Base::lastrewards = Settings::GetString("lastrewards", "");
    Base::rewardsGot = Settings::GetInt("rewardsGot", 0);

    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t hash = Base::lastrewards.find('#', start);
        parts.push_back(Base::lastrewards.substr(start, hash == std::string::npos ? std::string::npos : hash - start));
        if (hash == std::string::npos) break;
        start = hash + 1;
    }
    const engine::DateTime now = engine::Clock::Now();
    // Calendar dates only: a new day starts at local midnight, however long the player was away.
    if (parts.size() >= 5 && parts[0] == std::to_string(now.year()) && parts[1] == std::to_string(now.month()) &&
        parts[2] == std::to_string(now.day()))
        return false;
    // A date before the counted one (the clock was put back) is no new day: putting the clock back
    // and forth must not hand out a day's bonus each time. Today counts as the day counted, so that
    // the next midnight brings the next day, not only the date that was counted (a month away for a
    // phone whose clock was a month ahead).
    if (parts.size() >= 5) {
        auto number = [](const std::string& s) {
            char* end = nullptr;
            const long v = std::strtol(s.c_str(), &end, 10);
            return (s.empty() || *end != '\0') ? -1L : v;
        };
        const long y = number(parts[0]), m = number(parts[1]), d = number(parts[2]);
        if (y > 0 && m >= 1 && m <= 12 && d >= 1 && d <= 31 &&
            engine::DateTime::FromCivil(int(y), int(m), int(d)) > now.date()) {
            Base::lastrewards = ProfileText::TimeStamp(now);
            Settings::SetString("lastrewards", Base::lastrewards);
            return false;
        }
    }

    Settings::SetInt("FailCount", 0);
    Settings::SetInt("ReviveCount", 0);
    Base::rewardsTimes += 1;
    Settings::SetInt("rewardsTimes", Base::rewardsTimes);
    Base::lastrewards = ProfileText::TimeStamp(now);
    Settings::SetString("lastrewards", Base::lastrewards);
    Base::rewardsGot = 1;
    Settings::SetInt("rewardsGot", 1);
    const Bonus bonus = BonusOf(Config::Instance().loginrewardsdata(), Base::rewardsTimes);
    Base::AddUserSprite(bonus.spirit, false);
    if (bonus.revive > 0) Base::AddRiviveMoney(bonus.revive);
    return true;
}

M_7dayShowCheck::Bonus M_7dayShowCheck::BonusOf(const CSV& table, int day) {
    int everyDay = 0, thatDay = 0;
    for (int row = 1; row <= table.length(); ++row) {
        if (table.getString(row, "day").empty()) continue;
        const int d = table.getInt(row, "day");
        if (d == day && !thatDay) thatDay = row;
        if (d == 0 && !everyDay) everyDay = row;
    }
    const int row = thatDay ? thatDay : everyDay;
    if (!row) return day == 1 ? Bonus{10, 3} : Bonus{};
    return {table.getIntIn(row, "spirit", 0, 1000), table.getIntIn(row, "revive", 0, 1000)};
}

}  // namespace game
