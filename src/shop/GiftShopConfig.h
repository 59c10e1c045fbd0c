// The gift table: each row is one offer of the shop, a bundle of items (coins, crowns, stamina, revive
// money, the no-ads and infinite flags, a skin) with its price in real money, coins, crowns, stamina or
// ad views. GiftShopConfig loads the rows once from the table text and keeps them for every panel.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

class CSV;

enum class GiftItemType : int {
    invalide = 0,
    Removead = 1,
    Coin = 2,
    Crown = 3,
    Spirit = 4,
    Revive = 5,
    InfiniteSpirit = 6,
    InfiniteRevive = 7,
    Skin = 8,
};

class GiftItem {
public:
    // The non-zero items of a row, kept in table order ("noad" first, "skin" last): a bundle is
    // granted and drawn in that order, so a plain vector of pairs is the map.
    std::vector<std::pair<GiftItemType, int>> _typecounts;
    int _Times = 0;

    // The count of one item kind; 0 when the bundle has none.
    int count(GiftItemType type) const;
    // Fills item._typecounts from the item columns of one row of any table that has them (the
    // seven-day rewards use the same columns).
    static void loadItemData(int row, GiftItem& item, const CSV& table);
};

struct GiftShopMoney {
    float usemoney = 0.0f;  // real-money price
    int seead = 0;          // ad views asked for
    int usecoin = 0;
    int usecrown = 0;
    int usespirit = 0;
};

struct GiftItemConfigInstanceCSV {
    int nID = 0;    // row id, and the index of the row's purchase counter in Base::shopDatas
    int nType = 0;  // the shop page the row belongs to
    GiftItem item;
    int limit = 0;     // purchases allowed; 0 or less is no limit
    int dayLimit = 0;  // kept, not used by the shop
    GiftShopMoney money;
    int img = 0;  // background picture index; 0 or less is none
    int version = 0;
};

class GiftShopConfig : public engine::Component {
    ENGINE_COMPONENT(GiftShopConfig)

    engine::Ref<engine::GameObject> _T1_Item;  // the row widget template (carries an initGiftItem1)
    // The rows in table order; absent until loaded.
    std::shared_ptr<std::vector<GiftItemConfigInstanceCSV>> _Gifts;
    std::string text;  // the gift table's text, set in the scene

    // The scene's instance, with the table loaded on first access; null when there is none.
    static GiftShopConfig* instance();
    // (Re)builds _Gifts from text. A table that cannot be parsed leaves an empty list.
    void LoadConfig();
    // The row with this id, or null.
    const GiftItemConfigInstanceCSV* FindRow(int nID) const;

    // The rows a text gives, without a scene (LoadConfig and the tests).
    static std::vector<GiftItemConfigInstanceCSV> ParseRows(std::string_view tableText,
                                                            std::string_view label = {});

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<GiftShopConfig> _instance;
};

}  // namespace game
