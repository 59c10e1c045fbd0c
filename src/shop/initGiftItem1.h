// One offer of the gift shop on screen: its price with the currency icon, its item icon, name and
// count, the press that pays and grants it. The item-granting routine is class-wide, because the seven-day
// rewards and the timed offer grant bundles the same way.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_types.h"
#include "shop/GiftShopConfig.h"

namespace engine {
class Button;
class GameObject;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

class initGiftItem1 : public engine::Component {
    ENGINE_COMPONENT(initGiftItem1)
    using ObjectRef = engine::Ref<engine::GameObject>;
    using SpriteRef = std::shared_ptr<engine::Sprite>;

    // ---- scene data ----------------------------------------------------------------------------
    // Price icons.
    SpriteRef _spirit, _Crown, _Coin, _AD;
    // Item icon templates, copied into "itemIcon".
    ObjectRef _NoAds, Coin, Crown, Spirit, Revive, _spiritInifite, _reviveInifite, Skin;
    // Skin pictures; a skin item of value v draws entry v - 2 (skin 0 is never sold).
    std::vector<SpriteRef> skinSprites;
    ObjectRef LimitCount;  // the ad-watch label ("1/3")
    ObjectRef IMG;         // the special background, shown for rows with a picture
    ObjectRef BG;          // the image inside IMG whose picture the row chooses
    // Shown in place of the price of an offer paid with ad views.
    ObjectRef adBadge;
    // The looks of the button's picture while the offer can be bought now, and while it cannot.
    SpriteRef pillOn, pillOff;
    // Price label colours: affordable, and short of the currency.
    engine::Color priceColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color shortColor{1.0f, 0.45f, 0.42f, 1.0f};

    // ---- state ---------------------------------------------------------------------------------
    GiftItemConfigInstanceCSV _config;  // the row shown

    // The revive page's video offer may be watched ADSLimitCountMax times a calendar day (the
    // variable table's ADForReviveMax); ADSLimitCount is today's count, and the row's label shows both.
    static inline int ADSLimitCount = 0;
    static inline int ADSLimitCountMax = 1;
    // Reads today's count from the store (a new day starts it at 0; a clock put back keeps it).
    static void LoadAdWatches();
    // One video of the offer watched to the end.
    static void CountAdWatch();

    // Dresses a new row widget: price, count label and item icon.
    void Set(const GiftItemConfigInstanceCSV& row);
    // The press handler.
    void Buy();
    // A press while the row cannot be taken: says why (no video yet, today's videos used up).
    void Refused();
    void startADS() {}

    // Grants every item of a bundle, in order.
    static void getItems(const GiftItem& items);
    // Grants one item; the shop's sound plays after every call, even one that grants nothing.
    static void BuyOne(GiftItemType type, int count);
    // Charges a price that is not real money: false (and nothing changed) when the player is short
    // of any currency. The ad views of an ad offer are not paid here (Buy shows the video first).
    static bool pay(const GiftShopMoney& money);
    // Whether the player holds every currency the price asks for.
    static bool CanAfford(const GiftShopMoney& money);
    // "$0.99": the real-money price label.
    static std::string MoneyText(float usemoney);

    // The localized name of an item ("Coins", a skin's name).
    static std::string ItemName(GiftItemType type, int value);
    // An item with its count as a bundle lists it ("500 coins", "500 монет"); a flag or a skin by
    // its name alone.
    static std::string CountedName(GiftItemType type, int count);

    // Whether the press can do something now: real-money offers never (no store), ad offers while a
    // rewarded video is loaded, the others always (the price is tested when pressed).
    bool Purchasable() const;

    void Start() override;
    void Update() override;

private:
    void setMoney();
    void setItemCount();
    void setIcons();
    // "title": the item's name, or "Bundle"; "contents": every item of a bundle with its count.
    void setTitle();
    // Grants the row after its price is settled.
    void Deliver();
    engine::Button* button() const;
    engine::Ref<engine::Text> moneyText_;  // "money", found once
};

}  // namespace game
