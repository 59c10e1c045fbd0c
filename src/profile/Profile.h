// The player profile: every saved field of the player (level, currencies, stamina, skins, counters,
// switches, time stamps) as class-wide fields shared by the whole game, their settings keys, the
// stored text forms, and the writers that save each change at once. The tower component inherits
// these fields, so game code reads them as Base::currentLevel and so on.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/core/clock.h"

namespace game {

using ProfileList = std::array<int, 20>;

class BaseProfile {
public:
    // The last level index there is: a level of eight figures is beyond any player, and the level
    // unit, the next level's number and the points of a pass stay well inside an int.
    static constexpr int kLastLevel = 99'999'998;

    // Saved fields (initial values until loaded).
    static int currentLevel;
    static int currentTickets;
    static int currentSpirit;
    static int currentCoin;
    static int currentDiamond;
    static int currentCrown;
    static int currentReverseMoney;
    static int64_t currentDepth;  // platforms passed over a lifetime
    static int noadboxCount;
    static bool isNoAds;
    static bool isVIP;
    static bool isInifiteRevive;
    static bool isInifiteSpirite;
    static int vibrateOn;
    static int currentSkin;
    static std::string strSkin;
    static ProfileList skinMaterial;
    static std::string strMaterial;
    static ProfileList shopDatas;
    static std::string strShopData;
    static ProfileList hellDatas;
    static std::string strHellData;
    static int testedSkinStat;
    static int testSkinLevel;
    static std::string firstTime;
    static std::string lastTime;
    static std::string startTime;
    static int loginDays;
    static int rewardsGot;
    static int rewardsTimes;
    static std::string lastrewards;
    static int crazyStat;

    // Run-wide fields, never saved.
    static int gametype;      // 1 challenge level, 2 a level type with its own ball rules
    static int currentColor;  // colour scheme of the current level
    static int GameMode;      // 0 normal levels, otherwise the hell stage number
    static int forceCount;
    static int showADCount;
    static float currentAngle2;

    // The single writer of currencies and flags. A negative value is dropped without a word.
    static void setPrefs(const std::string& name, int value);
    // Adds to one of setPrefs' amounts ("coin", "crown", ...); a sum past the largest int stops
    // there, so that a grant to a full purse is never thrown away as a negative value.
    static void AddPrefs(const std::string& name, int count);
    static void AddUserSprite(int count, bool bMaxLimit);
    static void AddRiviveMoney(int count);
    static void AddHellTicket(int count);
    static void setShopData(int itemid, int count);
    static void setMaterialData(int skinid, int count);
    static void setHellData(int id, int rate);
    static int getHellData(int id);

    // The part of loading that touches only the store, in the order of a load: shop and hell lists,
    // switches, login days and time stamps, currencies. The tower component adds the scene steps.
    // A stored amount or counter below zero is saved as zero first, a level past kLastLevel as that.
    static void LoadStoredFields();
    // The skin-trial state, loaded last.
    static void LoadTrialFields();
    // Owned skins, selected skin and skin pieces, loaded when the ball starts. A skin text shorter
    // than 20 characters is filled up with skins not owned in memory (replaced by the first skin
    // alone when it is not of '0' and '1'); a selected skin that is not owned or not in the skin
    // table becomes the first (saved as such); a malformed piece list reads as zeros in text and
    // leaves the pieces already in memory alone.
    static void LoadSkinFields();
    // Back to the initial values of a first launch (tests, the reset switch).
    static void ResetFields();

    // Who shows the profile on screen: set by the screen controller and the main screen.
    static std::function<void()> onCurrencyDisplay;   // stamina and revive-token displays
    static std::function<void(int)> onTicketsDisplay;  // the hell-ticket label ("x" + count)
};

// Settings keys of the per-level counters.
namespace LevelCounters {
inline const char* const kAll[] = {"FailCount",  "ReviveCount", "ReviveUseCount", "ADReviveUseCount",
                                   "BoostCount", "FlashCount",  "GotPumpinCount"};
// Sets to 0 every counter except those named in keep.
void Clear(std::initializer_list<const char*> keep = {});
}  // namespace LevelCounters

namespace ProfileText {
inline constexpr const char* kZeroList = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
inline constexpr const char* kFirstSkins = "10000000000000000000";
// The 20-integer comma list. Parsing fails on anything but exactly 20 integer entries.
std::string JoinList(const ProfileList& list);
bool ParseList(const std::string& text, ProfileList& out);
// year#month#day#minute#second, without leading zeros.
std::string TimeStamp(const engine::DateTime& t);
}  // namespace ProfileText

}  // namespace game
