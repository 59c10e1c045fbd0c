#include "config/Config.h"

#include <string>

#include "infra/Debug.h"

namespace game {

std::unique_ptr<CSV> Config::_vardata;
std::unique_ptr<CSV> Config::_skindata;
std::unique_ptr<CSV> Config::_basedata;
std::unique_ptr<CSV> Config::_helldata;
std::unique_ptr<CSV> Config::_loginrewardsdata;
std::unique_ptr<CSV> Config::_pumpindata;

namespace {

constexpr const char* kConstantNames[Config::kConstantCount + 1] = {
    "",
    "SpiritMax",
    "RespiritTime",
    "RemoveADPrice",
    "ADForSpirit",
    "SpiritTradeRate1",
    "SpiritTradeRate2",
    "SpiritTradeRate3",
    "ADForRevive",
    "ReviveTradeRate1",
    "ReviveTradeRate2",
    "ReviveTradeRate3",
    "EnterUseSpirit",
    "FinishGiveSpirit",
    "ADForSpiritMax",
    "ADForReviveMax",
    "ReviveConfirm",
    "DaySpirit",
    "ReviveRate",
    "ProtectLevel",
    "FailBlessCount",
    "PumpinBoxCount",
    "ShowNoadsCount",
    "SkinTestCount",
    "GiftStartLevel",
    "GiftShowTime",
    "ADForReviveLev",
};

// What each constant may sensibly be (index = row number): stamina and ad counts stay in the
// hundreds, prices and rates in the millions, level numbers within a lifetime of play. Sums and
// products of them then fit an int with room to spare.
struct Range {
    int lo, hi;
};
constexpr int kMillion = 1000000;
constexpr Range kConstantRanges[Config::kConstantCount + 1] = {
    {0, 0},
    {0, 1000},      // SpiritMax
    {1, 86400},     // RespiritTime: seconds per stamina point, a day at most
    {0, kMillion},  // RemoveADPrice
    {0, 1000},      // ADForSpirit
    {0, kMillion},  // SpiritTradeRate1
    {0, kMillion},  // SpiritTradeRate2
    {0, kMillion},  // SpiritTradeRate3
    {0, 1000},      // ADForRevive
    {0, kMillion},  // ReviveTradeRate1
    {0, kMillion},  // ReviveTradeRate2
    {0, kMillion},  // ReviveTradeRate3
    {0, 1000},      // EnterUseSpirit
    {0, 1000},      // FinishGiveSpirit
    {0, 1000},      // ADForSpiritMax
    {0, 1000},      // ADForReviveMax
    {0, kMillion},  // ReviveConfirm
    {0, 1000},      // DaySpirit
    {0, kMillion},  // ReviveRate
    {0, 100000},    // ProtectLevel
    {0, 1000},      // FailBlessCount
    {0, 20},        // PumpinBoxCount: pumpkins on one tower
    {0, kMillion},  // ShowNoadsCount
    {0, kMillion},  // SkinTestCount
    {0, 100000},    // GiftStartLevel
    {0, kMillion},  // GiftShowTime
    {0, 100000},    // ADForReviveLev
};

// The profile keeps 20 entries per skin and per hell stage, and the level table wraps at 300.
constexpr int kLevelRows = 300;
constexpr int kProfileSlots = 20;

// The constants are read by row number, so a row inserted or dropped in the file would shift every
// constant below it without a sound; the labels in column 0 catch that.
void CheckConstantLabels(const CSV& table) {
    if (table.getCount() == 0) return;
    for (int row = 1; row <= Config::kConstantCount; ++row) {
        std::string_view label = table.getString(row, 0);
        if (label != kConstantNames[row]) {
            Debug::LogWarning("[Config] variable.csv row " + std::to_string(row) + " is labelled \"" + std::string(label) +
                              "\" but is read as " + kConstantNames[row]);
        }
    }
}

void CheckLevelTable(const CSV& table) {
    if (table.getCount() == 0) return;
    if (table.length() < kLevelRows) {
        Debug::LogWarning("[Config] GradeSet.csv has " + std::to_string(table.length()) + " levels, the game reads " +
                          std::to_string(kLevelRows) + "; the missing ones are built from the level extras alone");
    }
}

void CheckHellTable(const CSV& table) {
    if (table.length() >= kProfileSlots) {
        Debug::LogWarning("[Config] GradeSetHell.csv has " + std::to_string(table.length()) +
                          " stages; best results are kept for stages 1 to " + std::to_string(kProfileSlots - 1) +
                          " only");
    }
}

void CheckSkinTable(const CSV& table) {
    int col = table.getcol("skinid");
    for (int row = 1; row <= table.length(); ++row) {
        int id = table.getInt(row, col);
        if (id < -1 || id >= kProfileSlots) {
            Debug::LogWarning("[Config] skin.csv row " + std::to_string(row) + " has skin id " + std::to_string(id) +
                              "; ids run from 0 to " + std::to_string(kProfileSlots - 1) + ", -1 marks a placeholder");
        }
    }
}

}  // namespace

Config& Config::Instance() {
    static Config instance;
    return instance;
}

int Config::value(int row) {
    const CSV& table = vardata();
    if (row < 1 || row > kConstantCount) return table.getInt(row, "NULL");
    int32_t v = 0;
    // An absent table, row or cell reads 0 as ever; only a value that is there is held to its range.
    if (table.readInt(row, 1, v) != CSV::Cell::Ok) return table.getInt(row, "NULL");
    return table.Bounded(row, "NULL", v, kConstantRanges[row].lo, kConstantRanges[row].hi, kConstantNames[row]);
}

const char* Config::ConstantName(int row) {
    return row >= 1 && row <= kConstantCount ? kConstantNames[row] : "";
}

const CSV& Config::Load(std::unique_ptr<CSV>& slot, const char* file) {
    // A failed load keeps its empty table: every lookup in it reads 0, and the file is not retried.
    slot = std::make_unique<CSV>();
    slot->loadFileFromResources(file);
    return *slot;
}

const CSV& Config::vardata() {
    if (!_vardata) CheckConstantLabels(Load(_vardata, "variable.csv"));
    return *_vardata;
}

const CSV& Config::basedata() {
    if (!_basedata) CheckLevelTable(Load(_basedata, "GradeSet.csv"));
    return *_basedata;
}

const CSV& Config::helldata() {
    if (!_helldata) CheckHellTable(Load(_helldata, "GradeSetHell.csv"));
    return *_helldata;
}

const CSV& Config::skindata() {
    if (!_skindata) CheckSkinTable(Load(_skindata, "skin.csv"));
    return *_skindata;
}

const CSV& Config::pumpindata() {
    if (!_pumpindata) Load(_pumpindata, "pumpin.csv");
    return *_pumpindata;
}

const CSV& Config::loginrewardsdata() {
    if (!_loginrewardsdata) Load(_loginrewardsdata, "login_rewards.csv");
    return *_loginrewardsdata;
}

void Config::Reset() {
    _vardata.reset();
    _skindata.reset();
    _basedata.reset();
    _helldata.reset();
    _loginrewardsdata.reset();
    _pumpindata.reset();
}

}  // namespace game
