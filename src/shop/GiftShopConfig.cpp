#include "shop/GiftShopConfig.h"

#include "config/CSV.h"
#include "infra/Debug.h"

namespace game {

namespace {

// The item columns in the order a bundle is granted and drawn.
constexpr std::pair<const char*, GiftItemType> kItemColumns[] = {
    {"noad", GiftItemType::Removead},
    {"coin", GiftItemType::Coin},
    {"crown", GiftItemType::Crown},
    {"spirit", GiftItemType::Spirit},
    {"revive", GiftItemType::Revive},
    {"infiniteSpirit", GiftItemType::InfiniteSpirit},
    {"infiniteRevive", GiftItemType::InfiniteRevive},
    {"skin", GiftItemType::Skin},
};

}  // namespace

int GiftItem::count(GiftItemType type) const {
    for (const auto& [t, n] : _typecounts)
        if (t == type) return n;
    return 0;
}

// Amounts given, prices and purchase limits: a million of anything is beyond any bundle, and keeps
// every sum of them within an int.
constexpr int kMaxAmount = 1000000;

void GiftItem::loadItemData(int row, GiftItem& item, const CSV& table) {
    for (const auto& [column, type] : kItemColumns)
        if (int value = table.getIntIn(row, column, 0, kMaxAmount); value != 0) item._typecounts.emplace_back(type, value);
}

std::vector<GiftItemConfigInstanceCSV> GiftShopConfig::ParseRows(std::string_view tableText,
                                                                 std::string_view label) {
    std::vector<GiftItemConfigInstanceCSV> rows;
    CSV table;
    if (!table.loadDataPublic(tableText, label.empty() ? std::string_view("gift.csv") : label)) return rows;
    for (int r = 1; r <= table.length(); ++r) {
        GiftItemConfigInstanceCSV row;
        row.nID = table.getInt(r, "nid");
        GiftItem::loadItemData(r, row.item, table);
        row.item._Times = table.getIntIn(r, "time", 0, kMaxAmount);
        row.limit = table.getIntIn(r, "limit", 0, kMaxAmount);
        row.dayLimit = table.getIntIn(r, "daycount", 0, kMaxAmount);
        row.nType = table.getInt(r, "type");
        row.money.seead = table.getInt(r, "seead");
        row.money.usemoney = table.getFloat(r, "usemoney");
        row.money.usespirit = table.getIntIn(r, "usespirit", 0, kMaxAmount);
        row.money.usecoin = table.getIntIn(r, "usecoin", 0, kMaxAmount);
        row.money.usecrown = table.getIntIn(r, "usecrown", 0, kMaxAmount);
        row.img = table.getInt(r, "img");
        row.version = table.getInt(r, "version");
        // A limited row counts its purchases in one of the profile's twenty counters; outside them
        // the limit could never hold, so the row is left out rather than sold without end.
        if (row.limit > 0 && (row.nID < 0 || row.nID >= 20)) {
            Debug::LogWarning("gift row " + std::to_string(row.nID) +
                              " has a limit but no purchase counter; skipped");
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void GiftShopConfig::Awake() {
    _instance = this;
}

void GiftShopConfig::OnDestroy() {
    if (_instance.get() == this) _instance = nullptr;
}

GiftShopConfig* GiftShopConfig::instance() {
    GiftShopConfig* config = _instance.get();
    if (config && !config->_Gifts) config->LoadConfig();
    return config;
}

void GiftShopConfig::LoadConfig() {
    _Gifts = std::make_shared<std::vector<GiftItemConfigInstanceCSV>>(ParseRows(text));
}

const GiftItemConfigInstanceCSV* GiftShopConfig::FindRow(int nID) const {
    if (!_Gifts) return nullptr;
    for (const auto& row : *_Gifts)
        if (row.nID == nID) return &row;
    return nullptr;
}

}  // namespace game
