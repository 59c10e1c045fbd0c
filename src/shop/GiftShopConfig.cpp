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

void GiftItem::loadItemData(int row, GiftItem& item, const CSV& table) {
    for (const auto& [column, type] : kItemColumns)
        if (int value = table.getInt(row, column); value != 0) item._typecounts.emplace_back(type, value);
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
        row.item._Times = table.getInt(r, "time");
        row.limit = table.getInt(r, "limit");
        row.dayLimit = table.getInt(r, "daycount");
        row.nType = table.getInt(r, "type");
        row.money.seead = table.getInt(r, "seead");
        row.money.usemoney = table.getFloat(r, "usemoney");
        row.money.usespirit = table.getInt(r, "usespirit");
        row.money.usecoin = table.getInt(r, "usecoin");
        row.money.usecrown = table.getInt(r, "usecrown");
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
