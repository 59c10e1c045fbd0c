// The game's single access point to its design tables: the constants of "variable.csv", the normal
// levels, the hell stages, the skins, the pumpkin prizes and the login rewards. Each table is read
// the first time it is asked for and kept for the life of the process.
#pragma once

#include <memory>

#include "config/CSV.h"

namespace game {

class Config {
public:
    static Config& Instance();

    const CSV& vardata();           // "variable.csv": one named constant per row
    const CSV& basedata();          // "GradeSet.csv": the 300 normal levels
    const CSV& helldata();          // "GradeSetHell.csv": the hell stages
    const CSV& skindata();          // "skin.csv": ball skins
    const CSV& pumpindata();        // "pumpin.csv": pumpkin prize weights
    const CSV& loginrewardsdata();  // "login_rewards.csv": login rewards

    // The constant on that row of "variable.csv" (its column 1); 0 when the table or row is missing.
    // A value outside the constant's sane range reads as the nearer end of it, with a warning.
    int value(int row);

    // What a skin row may ask for: the level to reach, the platforms to pass, the pieces to collect
    // and the login days; more is a typo, held to these with a warning.
    static constexpr int kMaxSkinLevel = 100000;
    static constexpr int kMaxSkinDepth = 100000000;
    static constexpr int kMaxSkinMaterial = 1000000;
    static constexpr int kMaxSkinDays = 10000;

    // Row numbers of the constants in "variable.csv". The rows no rule reads keep their place so
    // that the file's layout stays the same.
    static constexpr int SpiritMax = 1;          // stamina cap for regeneration and capped grants
    static constexpr int RespiritTime = 2;       // seconds to regenerate one stamina point
    static constexpr int RemoveADPrice = 3;
    static constexpr int ADForSpirit = 4;
    static constexpr int SpiritTradeRate1 = 5;
    static constexpr int SpiritTradeRate2 = 6;
    static constexpr int SpiritTradeRate3 = 7;
    static constexpr int ADForRevive = 8;
    static constexpr int ReviveTradeRate1 = 9;
    static constexpr int ReviveTradeRate2 = 10;
    static constexpr int ReviveTradeRate3 = 11;
    static constexpr int EnterUseSpirit = 12;    // stamina charged when a normal level is restarted
    static constexpr int FinishGiveSpirit = 13;  // stamina given for a won level, capped
    static constexpr int ADForSpiritMax = 14;
    static constexpr int ADForReviveMax = 15;
    static constexpr int ReviveConfirm = 16;
    static constexpr int DaySpirit = 17;
    static constexpr int ReviveRate = 18;        // percent of the tower from which the revive guide shows
    static constexpr int ProtectLevel = 19;      // restarts ask for an ad only above this level number
    static constexpr int FailBlessCount = 20;    // failures after which the first 50 levels soften
    static constexpr int PumpinBoxCount = 21;    // pumpkins placed on every fifth level
    static constexpr int ShowNoadsCount = 22;
    static constexpr int SkinTestCount = 23;     // levels between the offers of the skin trial
    static constexpr int GiftStartLevel = 24;    // level index from which the gift marker is set
    static constexpr int GiftShowTime = 25;
    static constexpr int ADForReviveLev = 26;    // revive-money prompt only above this level number
    static constexpr int kConstantCount = 26;

    // The label column 0 of each constant's row should carry (index = row number).
    static const char* ConstantName(int row);

    // Drops every loaded table so that the next getter reads its file again; for tests and tools.
    static void Reset();

private:
    Config() = default;
    static const CSV& Load(std::unique_ptr<CSV>& slot, const char* file);

    static std::unique_ptr<CSV> _vardata;
    static std::unique_ptr<CSV> _skindata;
    static std::unique_ptr<CSV> _basedata;
    static std::unique_ptr<CSV> _helldata;
    static std::unique_ptr<CSV> _loginrewardsdata;
    static std::unique_ptr<CSV> _pumpindata;
};

}  // namespace game
