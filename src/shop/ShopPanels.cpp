/*
 * Builds the list of offers the player can buy now and moves the screen between that list, the
 * skin catalogue and the game. One test, Listed, decides both which rows Add creates and, through
 * PageSells, which tabs LayoutPages shows, so tabs and list follow the same rules. Add only
 * creates the rows; isChange then keeps Update trying until the layout has placed the last one and
 * the content can be sized. Opening a page hides the game scene, and Close brings back the scene
 * that fits the state of the run.
 */
#include "shop/ShopPanels.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/services/store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "run/mc.h"
#include "screens/SkinSetting.h"
#include "screens/UI.h"
#include "shop/ShopCommon.h"
#include "shop/initGiftItem1.h"
#include "tower/Base.h"

namespace game {

using engine::GameObject;

bool FitListContent(engine::RectTransform& content, engine::RectTransform& last, float minHeight) {
    const float y = last.anchoredPosition.y;
    if (y == 0.0f) return false;  // the layout has not placed the rows yet
    // Rows run downwards, so y is negative and the last row's far edge lies at height - y: a row
    // 200 high at y = -900 gives 1100. A shorter list is raised to minHeight.
    const float h = std::max(last.rect().height - y, minHeight);
    // A content stretched between two anchors is that much taller already.
    const engine::RectTransform* view = content.parentRect();
    const float span = (content.anchorMax.y - content.anchorMin.y) * (view ? view->rect().height : 0.0f);
    content.sizeDelta.y = h - span;
    // The pivot is at the bottom, so placing it h below the top anchor brings the content's upper
    // edge level with that anchor and the list opens at its first row.
    content.anchoredPosition = {0.0f, -h};
    return true;
}

// ---- addGiftItem --------------------------------------------------------------------------------

GameObject* addGiftItem::Container() const {
    return gameObject()->FindChild("bg-2/background/layout");
}

// The early tests hold for every page and for -1 alike. A limited row stays while its counter is
// below the limit: with limit 3 it is listed at 2 purchases and gone at 3. The index is checked
// before shopDatas is read, and a limited row without a counter is not listed.
bool addGiftItem::Listed(const GiftItemConfigInstanceCSV& row, int type) {
    if (row.version <= 120) return false;  // rows of older versions stay out of this build's shop
    if (row.nType == 4) return false;
    if (row.money.usemoney > 0.0f && !engine::Store::Available()) return false;
    if (Base::isNoAds && row.nType == 3) return false;
    if (row.limit > 0) {
        const bool counted = row.nID >= 0 && row.nID < int(Base::shopDatas.size());
        if (!counted || Base::shopDatas[size_t(row.nID)] >= row.limit) return false;
    }
    // With -1 the row's page is ignored and only ad-paid rows drop out; a page number lists its
    // ad-paid rows too.
    return type == -1 ? row.money.seead == 0 : row.nType == type;
}

bool addGiftItem::PageSells(int type) {
    GiftShopConfig* config = GiftShopConfig::instance();
    if (!config || !config->_Gifts) return false;
    return std::any_of(config->_Gifts->begin(), config->_Gifts->end(),
                       [type](const GiftItemConfigInstanceCSV& row) { return Listed(row, type); });
}

// Safe to call again for any page: the rows of the last call go first, while children tagged
// "ignore" stay. They are gathered in a separate vector because destroying a child changes the
// list being walked.
void addGiftItem::Add(int type) {
    shopType = type;
    GiftShopConfig* config = GiftShopConfig::instance();
    GameObject* container = Container();
    if (!container) return;
    std::vector<GameObject*> old;
    for (const auto& child : container->children())
        if (!child->CompareTag("ignore")) old.push_back(child.get());
    for (GameObject* child : old) engine::DestroyImmediate(child);
    copyLast = nullptr;

    if (config && config->_Gifts && config->_T1_Item) {
        for (const GiftItemConfigInstanceCSV& row : *config->_Gifts) {
            if (!Listed(row, type)) continue;
            GameObject* copy = engine::Instantiate(*config->_T1_Item, container);
            copy->SetActive(true);
            copyLast = copy;
            if (auto* widget = copy->GetComponent<initGiftItem1>()) widget->Set(row);
        }
    }
    // The new rows have no place yet, so the height is left to Update.
    isChange = true;
    if (engine::ScrollRect* s = scroll.get()) s->StopMovement();
    shop::Show(emptyNote.get(), !copyLast);
}

void addGiftItem::Update() {
    if (!isChange) return;
    GameObject* container = Container();
    GameObject* last = copyLast.get();
    auto* content = container ? container->GetComponent<engine::RectTransform>() : nullptr;
    if (!content) return;
    // Passed on as the minimum height, so a list shorter than the view still fills it.
    const float view = content->parentRect() ? content->parentRect()->rect().height : 0.0f;
    if (!last) {
        // An empty page: the content fills the view.
        content->sizeDelta.y = 0.0f;
        content->anchoredPosition = {0.0f, -view};
        isChange = false;
        return;
    }
    if (auto* lastRect = last->GetComponent<engine::RectTransform>())
        if (FitListContent(*content, *lastRect, view)) isChange = false;
}

// Undoes what ShowShop and ShowGift did to the rest of the screen: the game scene returns during a
// run or after a death, the main scene while waiting to start. CloseSecondBox pairs with their
// OpenSecondBox.
void addGiftItem::Close() {
    UI* ui = UI::Instance();
    if (!ui) return;
    if (mc::stat == PLAYING || mc::stat == DEAD) shop::Show(ui->gameScence.get(), true);
    if (mc::stat == WAITTING) {
        shop::Show(ui->mainScence.get(), true);
        ui->hideBanner();
    }
    ui->CloseSecondBox();
}

// ---- ShopShowControll ---------------------------------------------------------------------------

addGiftItem* ShopShowControll::list() const {
    return GetComponent<addGiftItem>();
}

// Each tab has a selected look and a button, and exactly one of the two is shown: value 1 selects
// the skins, any other value the shop.
void ShopShowControll::HideType(int value) {
    const bool skins = value == 1;
    shop::Show(shopBack.get(), !skins);
    shop::Show(giftBack.get(), skins);
    shop::Show(shopBt.get(), skins);
    shop::Show(giftBt.get(), !skins);
}

void ShopShowControll::MarkPage(int type) {
    // A page whose tab is hidden (it sells nothing now) has no mark: its place belongs to another tab.
    for (size_t i = 0; i < pageMarks.size(); ++i) {
        // Reads the state LayoutPages has just set, so that call must come first. A type of -1
        // matches no index and clears every mark.
        engine::GameObject* chip = i < pageChips.size() ? pageChips[i].get() : nullptr;
        shop::Show(pageMarks[i].get(), int(i) == type && (!chip || chip->activeSelf()));
    }
}

void ShopShowControll::LayoutPages() {
    std::vector<size_t> shown;
    for (size_t i = 0; i < pageChips.size(); ++i) {
        const bool sells = addGiftItem::PageSells(int(i));
        shop::Show(pageChips[i].get(), sells);
        if (sells) shown.push_back(i);
    }
    for (size_t k = 0; k < shown.size(); ++k) {
        // k is the place among the shown tabs, not the page number. With a step of 236, three tabs
        // stand at -236, 0 and 236, two at -118 and 118. The mark gets the same x as its tab.
        const float x = (float(k) - 0.5f * float(shown.size() - 1)) * chipStep;
        for (const auto* list : {&pageChips, &pageMarks}) {
            engine::GameObject* g = shown[k] < list->size() ? (*list)[shown[k]].get() : nullptr;
            if (auto* rect = g ? g->GetComponent<engine::RectTransform>() : nullptr) rect->anchoredPosition.x = x;
        }
    }
}

void ShopShowControll::ShowShop(int type) {
    UI* ui = UI::Instance();
    if (ui) ui->OpenSecondBox();
    LayoutPages();
    if (addGiftItem* l = list()) l->Add(type);
    MarkPage(type);
    if (ui) shop::Show(ui->gameScence.get(), false);
    shop::Show(skin_setting.get(), false);
    shop::Show(shopObj.get(), true);
    HideType(0);
    shop::Show(gameObject(), true);
}

void ShopShowControll::ShowGift() {
    UI* ui = UI::Instance();
    if (ui) ui->OpenSecondBox();
    // The catalogue sits on the skin page (or is the page): it fits its list and scrolls to the
    // worn skin each time the page opens.
    if (GameObject* page = skin_setting.get())
        if (auto* catalogue = page->GetComponentInChildren<SkinSetting>(true)) catalogue->mUpdate(true);
    if (ui) shop::Show(ui->gameScence.get(), false);
    shop::Show(gameObject(), true);
    shop::Show(shopObj.get(), false);
    HideType(1);
    shop::Show(skin_setting.get(), true);
}

// ---- BuyVip -------------------------------------------------------------------------------------

void BuyVip::Buy() {
    // Show accepts an absent object, so the flag is stored and the sound played even where
    // vipButton is not set.
    mc::setPrefs("vip", 1);
    shop::Show(vipButton.get(), false);
    shop::Show(gameObject(), false);
    shop::PlayBuySound();
}

}  // namespace game
