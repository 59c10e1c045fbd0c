// The resource shop: a panel of three offers of one resource (stamina, coins or revive coins), each
// a cell that trades the player's coins or crowns for an amount of it. The offers are a table set in
// the scene (BuyConfig).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_types.h"
#include "shop/GiftShopConfig.h"

namespace engine {
class GameObject;
struct Sprite;
class Text;
}  // namespace engine

namespace game {

// One offer cell.
class initBuyCellItem : public engine::Component {
    ENGINE_COMPONENT(initBuyCellItem)

    enum class BuyType : int { Tili = 0, Coin = 1, Revive = 2 };

    int _Count = 0;               // amount granted
    BuyType _bt = BuyType::Tili;  // resource kind
    // What the amount costs. Every offer has a price: the resource shop trades currencies, it
    // never hands resources out for nothing.
    GiftItemType _priceType = GiftItemType::Coin;
    int _price = 0;
    engine::Ref<engine::GameObject> shop;  // the panel to close after a purchase (may be absent)
    // Price icons by currency, and the price's colours: payable, and short of the currency.
    std::shared_ptr<engine::Sprite> coinIcon, crownIcon;
    engine::Color priceColor{0.16f, 0.18f, 0.30f, 1.0f};
    engine::Color shortColor{0.92f, 0.32f, 0.30f, 1.0f};

    // Dresses the cell: "text" (the buy button) shows buyText, "count" "X" and the amount, "icon" the
    // resource's sprite.
    void setValue(BuyType bT, int TiliCount, const std::string& buyText,
                  std::shared_ptr<engine::Sprite> sprite);
    // The price on the cell's "price" label and "priceIcon".
    void setPrice(GiftItemType currency, int amount);
    // Pays and grants the amount, then closes the shop; short of the currency, grants nothing and
    // says so.
    void buy();
    void closeShop();

    // Takes the price from the player; false (and nothing changed) when he cannot pay it.
    static bool Charge(GiftItemType currency, int amount);
    static bool CanPay(GiftItemType currency, int amount);
    // Adds an amount of a resource (bought stamina may go over the cap).
    static bool Grant(BuyType type, int amount);

    void Update() override;

private:
    engine::Ref<engine::Text> priceText_;  // "price", found once
};

struct BuyConfigInstance {
    std::vector<int> counts;
    std::vector<std::string> texts;
    std::shared_ptr<engine::Sprite> sprite;
    int len = 0;
    // The prices of the offers and the currency they are paid in.
    std::vector<int> prices;
    GiftItemType priceType = GiftItemType::Coin;
};

// The offer table of the resource shop, set in the scene.
class BuyConfig : public engine::Component {
    ENGINE_COMPONENT(BuyConfig)

    std::vector<int> TCounts_0, TCounts_1, TCounts_2;       // amounts of stamina, coins, revive coins
    std::vector<std::string> TTexts;                        // captions (localization keys), by offer
    std::vector<std::shared_ptr<engine::Sprite>> TSprites;  // icon of each kind
    // Prices of the offers of each kind and the currency each kind is paid in.
    std::vector<int> TPrices_0, TPrices_1, TPrices_2;
    std::array<GiftItemType, 3> TPriceTypes{GiftItemType::Coin, GiftItemType::Crown, GiftItemType::Coin};

    BuyConfigInstance GetConfig(initBuyCellItem::BuyType type) const;
};

class TiliAddChild : public engine::Component {
    ENGINE_COMPONENT(TiliAddChild)

    engine::Ref<engine::GameObject> ItemCell;  // the cell template (carries an initBuyCellItem)
    engine::Ref<engine::GameObject> copyLast;
    bool isChange = false;
    // The panel's titles by kind, as the designers wrote them; the panel shows the localized
    // titles of the same kinds (TitleKeys).
    static inline const std::array<std::string, 3> Titiles{"体力", "金币", "复活币"};
    static inline const std::array<const char*, 3> TitleKeys{"STAMINA", "COINS", "REVIVE_COINS"};

    void ShowType(int type);
    // Three cells, whatever len says; their prices come from the BuyConfig beside this panel.
    void InitAddInfo(const std::vector<int>& counts, const std::vector<std::string>& texts,
                     std::shared_ptr<engine::Sprite> sprite, int len, int type);
    void Close();

    // The scroll content: the first child of the panel's second child.
    engine::GameObject* Content() const;

    void Update() override;
};

}  // namespace game
