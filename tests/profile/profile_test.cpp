// The saved profile: first launch, login days, stored lists, the writers and their refusals.
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/storage/settings.h"
#include "profile/Profile.h"

using namespace game;
using engine::DateTime;
namespace Settings = engine::Settings;

namespace {

class Profile : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::SetBackend(Settings::MakeMemoryBackend());
        BaseProfile::ResetFields();
        BaseProfile::onCurrencyDisplay = [this] { ++refreshes; };
        engine::Clock::Set(DateTime::FromCivil(2026, 12, 22, 18, 30, 5));
    }
    void TearDown() override {
        BaseProfile::onCurrencyDisplay = nullptr;
        engine::Clock::UseSystem();
    }
    int refreshes = 0;
};

TEST_F(Profile, FirstLaunchStartsFromTheInitialValues) {
    BaseProfile::LoadStoredFields();
    BaseProfile::LoadSkinFields();
    EXPECT_EQ(BaseProfile::currentTickets, 3);
    EXPECT_EQ(BaseProfile::loginDays, 1);
    EXPECT_EQ(BaseProfile::vibrateOn, 1);
    EXPECT_EQ(Settings::GetInt("vibrateOn", -1), 1);
    EXPECT_EQ(Settings::GetString("strShopData"), ProfileText::kZeroList);
    EXPECT_EQ(Settings::GetString("strHellData"), ProfileText::kZeroList);
    EXPECT_FALSE(Settings::HasKey("strMaterial")) << "the piece list is written on its next change only";
    EXPECT_EQ(BaseProfile::strSkin, "10000000000000000000");
    EXPECT_EQ(Settings::GetString("firstTime"), "2026#12#22#30#5") << "minute, not hour";
    EXPECT_EQ(Settings::GetString("lastTime"), "2026#12#22#30#5");
    EXPECT_EQ(BaseProfile::currentCoin, 0);
}

TEST_F(Profile, LoginDaysGrowOncePerNewCalendarDay) {
    struct Case {
        const char* what;
        int64_t secondsLater;
        int expectedDays;
    };
    const Case cases[] = {
        {"same day", 3 * 3600, 1},
        {"next day", 24 * 3600, 2},
        {"a week later still one day more", 7 * 24 * 3600, 2},
    };
    for (const Case& c : cases) {
        Settings::DeleteAll();
        engine::Clock::Set(DateTime::FromCivil(2026, 12, 22, 8, 0, 0));
        BaseProfile::LoadStoredFields();
        engine::Clock::Advance(c.secondsLater);
        BaseProfile::LoadStoredFields();
        EXPECT_EQ(BaseProfile::loginDays, c.expectedDays) << c.what;
        EXPECT_EQ(Settings::GetInt("loginDays"), c.expectedDays) << c.what;
    }
    // A last-launch stamp of fewer than five parts never counts a day.
    Settings::DeleteAll();
    BaseProfile::LoadStoredFields();
    Settings::SetString("lastTime", "2020#1#1#0");
    engine::Clock::Advance(48 * 3600);
    BaseProfile::LoadStoredFields();
    EXPECT_EQ(BaseProfile::loginDays, 1);
}

TEST_F(Profile, StoredListsOfTheWrongShapeStartAgainAtZero) {
    struct Case {
        std::string stored;
        bool kept;
    };
    std::string twenty = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20";
    const Case cases[] = {
        {twenty, true},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19", false},
        {twenty + ",21", false},
        {"1,2,3,4,5,6,7,8,9,x,11,12,13,14,15,16,17,18,19,20", false},
        {"1,2,3,4,5,6,7,8,9,,11,12,13,14,15,16,17,18,19,20", false},
        {"", false},
        // Entries are exactly what the game writes: an optional minus and digits, no leading zero.
        {"+-1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20", false},
        {"+1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20", false},
        {"01,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20", false},
        {"-0,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20", false},
        {" 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20", false},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,99999999999", false},
    };
    for (const Case& c : cases) {
        Settings::DeleteAll();
        Settings::SetString("strShopData", c.stored);
        BaseProfile::LoadStoredFields();
        if (c.kept) {
            EXPECT_EQ(BaseProfile::shopDatas[1], 2);
            EXPECT_EQ(BaseProfile::shopDatas[19], 20);
            EXPECT_EQ(Settings::GetString("strShopData"), c.stored);
        } else {
            EXPECT_EQ(BaseProfile::shopDatas, ProfileList{}) << c.stored;
            EXPECT_EQ(Settings::GetString("strShopData"), ProfileText::kZeroList) << c.stored;
        }
    }
}

TEST_F(Profile, SkinTextsOfTheWrongShapeAreReplacedInMemoryOnly) {
    BaseProfile::skinMaterial[3] = 4;
    Settings::SetString("strSkin", "1000000000000000000");  // 19 characters
    Settings::SetInt("currentSkin", 5);
    Settings::SetString("strMaterial", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");  // 21 entries
    BaseProfile::LoadSkinFields();
    EXPECT_EQ(BaseProfile::strSkin, "10000000000000000000");
    EXPECT_EQ(BaseProfile::currentSkin, 0);
    EXPECT_EQ(BaseProfile::strMaterial, ProfileText::kZeroList);
    EXPECT_EQ(BaseProfile::skinMaterial[3], 4) << "pieces in memory are kept";
    EXPECT_EQ(Settings::GetString("strSkin"), "1000000000000000000") << "nothing is written back";

    // A build with fewer skins: what it owned stays owned.
    const std::pair<const char*, const char*> cases[] = {{"110101000001", "11010100000100000000"},
                                                         {"0110", "11100000000000000000"},
                                                         {"", "10000000000000000000"},
                                                         {"11x1", "10000000000000000000"}};
    for (const auto& [stored, owned] : cases) {
        Settings::SetString("strSkin", stored);
        BaseProfile::LoadSkinFields();
        EXPECT_EQ(BaseProfile::strSkin, owned) << stored;
    }
}

TEST_F(Profile, AnOlderProfileOutOfRangeIsBroughtBackInside) {
    // Below zero, an amount could never be raised again: setPrefs refuses every negative sum.
    for (const char* key : {"currentSpirit", "currentCoin", "currentCrown", "revivemoney", "currentTickets",
                            "currentLevel", "FailCount", "ReviveCount", "rewardsTimes"})
        Settings::SetInt(key, -3);
    Settings::SetInt("currentDiamond", 7);
    Settings::SetString("strHellData", "100,-5,250,7,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    Settings::SetString("strShopData", "0,-3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2");
    Settings::SetString("strMaterial", "0,0,0,-4,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,9");
    BaseProfile::LoadStoredFields();
    BaseProfile::LoadSkinFields();
    for (const char* key : {"currentSpirit", "currentCoin", "currentCrown", "revivemoney", "currentTickets",
                            "currentLevel", "FailCount", "ReviveCount"})
        EXPECT_EQ(Settings::GetInt(key, -1), 0) << key << " is saved as zero";
    EXPECT_EQ(BaseProfile::currentSpirit, 0);
    EXPECT_EQ(BaseProfile::currentLevel, 0);
    EXPECT_EQ(BaseProfile::currentTickets, 0) << "an emptied ticket count is not a missing one";
    EXPECT_EQ(BaseProfile::currentDiamond, 7) << "values in range are kept";
    EXPECT_EQ(Settings::GetString("strHellData"), "100,0,100,7,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(Settings::GetString("strShopData"), "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2");
    EXPECT_EQ(BaseProfile::skinMaterial[3], 0);
    EXPECT_EQ(BaseProfile::skinMaterial[19], 9);
    BaseProfile::currentSpirit = 0;
    BaseProfile::AddUserSprite(2, false);
    EXPECT_EQ(Settings::GetInt("currentSpirit"), 2) << "a repaired stamina takes grants again";

    // A level near the int's end would overflow with the next level's number.
    Settings::SetInt("currentLevel", INT32_MAX - 1);
    BaseProfile::LoadStoredFields();
    EXPECT_EQ(BaseProfile::currentLevel, BaseProfile::kLastLevel);
    EXPECT_EQ(Settings::GetInt("currentLevel"), BaseProfile::kLastLevel);

}

TEST_F(Profile, SetPrefsWritesThroughAndDropsNegatives) {
    BaseProfile::setPrefs("coin", 12);
    EXPECT_EQ(BaseProfile::currentCoin, 12);
    EXPECT_EQ(Settings::GetInt("currentCoin"), 12);
    EXPECT_EQ(refreshes, 1);
    BaseProfile::setPrefs("coin", -5);
    EXPECT_EQ(BaseProfile::currentCoin, 12);
    EXPECT_EQ(refreshes, 1) << "a negative value refreshes nothing";
    BaseProfile::setPrefs("revivemoney", 2);
    EXPECT_EQ(Settings::GetInt("revivemoney"), 2);
    BaseProfile::setPrefs("NoAds", 7);
    EXPECT_TRUE(BaseProfile::isNoAds);
    BaseProfile::setPrefs("no such name", 1);
    EXPECT_EQ(refreshes, 4) << "an unknown name still refreshes the displays";
    int shownTickets = -1;
    BaseProfile::onTicketsDisplay = [&](int n) { shownTickets = n; };
    BaseProfile::AddHellTicket(2);
    BaseProfile::onTicketsDisplay = nullptr;
    EXPECT_EQ(shownTickets, 2);

    // Collected coins, crowns and diamonds are there after a restart (a fresh load).
    BaseProfile::setPrefs("crown", 3);
    BaseProfile::setPrefs("diamond", 4);
    BaseProfile::ResetFields();
    BaseProfile::LoadStoredFields();
    EXPECT_EQ(BaseProfile::currentCoin, 12);
    EXPECT_EQ(BaseProfile::currentCrown, 3);
    EXPECT_EQ(BaseProfile::currentDiamond, 4);
}

TEST_F(Profile, GrantsToAFullPurseStopAtTheLargestAmount) {
    // A sum past the int's end would wrap below zero, which setPrefs throws away with the grant.
    const int nearFull = INT32_MAX - 5;
    for (const char* name : {"coin", "crown", "diamond", "revivemoney", "currentTickets"}) {
        BaseProfile::setPrefs(name, nearFull);
        BaseProfile::AddPrefs(name, 100);
    }
    EXPECT_EQ(BaseProfile::currentCoin, INT32_MAX);
    EXPECT_EQ(BaseProfile::currentCrown, INT32_MAX);
    EXPECT_EQ(BaseProfile::currentDiamond, INT32_MAX);
    EXPECT_EQ(BaseProfile::currentReverseMoney, INT32_MAX);
    EXPECT_EQ(Settings::GetInt("currentTickets"), INT32_MAX);
    BaseProfile::AddPrefs("coin", -7);
    EXPECT_EQ(Settings::GetInt("currentCoin"), INT32_MAX - 7) << "spending goes through the same sum";
}

TEST_F(Profile, ListSettersAddReplaceAndIgnoreBadIds) {
    BaseProfile::setHellData(2, 100);
    BaseProfile::setHellData(2, 100);
    BaseProfile::setShopData(2, 1);
    BaseProfile::setShopData(2, 1);
    BaseProfile::setShopData(20, 1);
    BaseProfile::setMaterialData(-1, 1);
    EXPECT_EQ(BaseProfile::getHellData(2), 100);
    EXPECT_EQ(BaseProfile::getHellData(20), 0);
    EXPECT_EQ(BaseProfile::shopDatas[2], 2);
    EXPECT_EQ(Settings::GetString("strShopData"), "0,0,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(Settings::GetString("strHellData"), "0,0,100,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_FALSE(Settings::HasKey("strMaterial"));
}

TEST(ProfileText, TimeStampsUseMinuteAndSecondWithoutLeadingZeros) {
    EXPECT_EQ(ProfileText::TimeStamp(DateTime::FromCivil(2024, 3, 7, 14, 5, 9)), "2024#3#7#5#9");
}

}  // namespace

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "config/Config.h"
#include "platform/storage/resources.h"

namespace {

// A constants table with a stamina cap of 5 and a skin table of four skins, in a data folder of its
// own.
class SmallTables : public Profile {
protected:
    void SetUp() override {
        Profile::SetUp();
        dir_ = std::filesystem::temp_directory_path() / ("ringfall-cap-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ / "variable.csv") << "name,value\nSpiritMax,5\n";
        std::ofstream(dir_ / "skin.csv") << "id,skinid\na,0\nb,1\nc,2\nd,3\nsoon,-1\n";
        oldData_ = engine::Resources::DataDir();
        engine::Resources::SetDataDir(dir_.string());
        Config::Reset();
    }
    void TearDown() override {
        engine::Resources::SetDataDir(oldData_);
        Config::Reset();
        std::filesystem::remove_all(dir_);
        Profile::TearDown();
    }
    std::filesystem::path dir_;
    std::string oldData_;
};

TEST_F(SmallTables, CappedGrantsStopAtTheLargerOfCapAndStamina) {
    struct Case {
        int stamina, add;
        bool limited;
        int expected;
    };
    const Case cases[] = {{4, 3, true, 5}, {7, 3, true, 7}, {7, 3, false, 10}, {0, 2, true, 2}};
    for (const Case& c : cases) {
        BaseProfile::currentSpirit = c.stamina;
        BaseProfile::AddUserSprite(c.add, c.limited);
        EXPECT_EQ(BaseProfile::currentSpirit, c.expected) << c.stamina << " + " << c.add;
        EXPECT_EQ(Settings::GetInt("currentSpirit"), c.expected);
    }
}

TEST_F(SmallTables, TheWornSkinIsOneOwnedAndInTheTable) {
    // Otherwise the ball has no model to show.
    struct Case {
        const char* owned;
        int worn, expected;
    };
    const Case cases[] = {{"10010000000000000000", 3, 3},
                          {"10000000000000000000", 3, 0},
                          {"11111111111111111111", 19, 0},
                          {"11111111111111111111", -2, 0}};
    for (const Case& c : cases) {
        Settings::SetString("strSkin", c.owned);
        Settings::SetInt("currentSkin", c.worn);
        BaseProfile::LoadSkinFields();
        EXPECT_EQ(BaseProfile::currentSkin, c.expected) << c.owned << " wearing " << c.worn;
        EXPECT_EQ(Settings::GetInt("currentSkin"), c.expected);
    }
}

}  // namespace
