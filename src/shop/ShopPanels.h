// The shop panel: the list of gift offers of one page (addGiftItem), the switch between the shop's
// pages and the skin catalogue (ShopShowControll), and the VIP button (BuyVip).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "shop/GiftShopConfig.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace game {

// The list of offers of one shop page, rebuilt from the gift table each time it is shown.
class addGiftItem : public engine::Component {
    ENGINE_COMPONENT(addGiftItem)

    int shopType = 0;                           // the page last listed; -1 lists every non-ad offer
    engine::Ref<engine::GameObject> copyLast;   // the last row created
    bool isChange = false;                      // the list's height waits for the layout
    engine::Ref<engine::ScrollRect> scroll;     // the page's scroll view (scene value, may be absent)
    engine::Ref<engine::GameObject> emptyNote;  // shown over a page with nothing to sell (may be absent)

    // Rebuilds the list for a page (the gift table's "type"); -1 lists every offer that is not paid
    // with ad views.
    void Add(int type);
    void Close();
    // The row container: "bg-2/background/layout" under this object.
    engine::GameObject* Container() const;
    // Whether a row belongs on the list of a page for the player as he is now.
    static bool Listed(const GiftItemConfigInstanceCSV& row, int type);
    // Whether a page has any row to list for the player as he is now.
    static bool PageSells(int type);

    void Update() override;
};

// Switches the shop panel between its shop pages and the skin catalogue.
class ShopShowControll : public engine::Component {
    ENGINE_COMPONENT(ShopShowControll)
    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef skin_setting;        // the skin catalogue panel
    ObjectRef shopObj;             // the shop pages (tabs and list)
    ObjectRef shopBt, giftBt;      // the tab buttons to the shop and to the skins
    ObjectRef shopBack, giftBack;  // the same tabs' selected looks
    // The selected looks of the shop's page tabs, by page (the gift table's type 0, 1, 2, ...).
    std::vector<ObjectRef> pageMarks;
    // The page tabs by page, each with its mark beside it; only pages that sell something are shown,
    // side by side and centred, chipStep apart.
    std::vector<ObjectRef> pageChips;
    float chipStep = 236.0f;

    void ShowShop(int type);
    void LayoutPages();
    void ShowGift();
    void HideType(int value);

    // The list panel on the same object.
    addGiftItem* list() const;

private:
    void MarkPage(int type);
};

// Makes the player a VIP.
class BuyVip : public engine::Component {
    ENGINE_COMPONENT(BuyVip)
    engine::Ref<engine::GameObject> vipButton;  // the menu's VIP entry, hidden once bought
    void Buy();
};

// Fits a scroll list's content to its rows once the layout has placed them: false while the last
// row still waits for its place. The content is anchored at the top with its pivot at the bottom.
bool FitListContent(engine::RectTransform& content, engine::RectTransform& last, float minHeight);

}  // namespace game
