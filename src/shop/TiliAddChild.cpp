/*
 * Shows up to three offers of one resource and carries out the trade when one is bought. ShowType
 * takes the kind's table from BuyConfig, InitAddInfo turns it into cells, and Update sizes the
 * scroll content once the layout has placed the last cell. A click runs buy(), which charges,
 * grants and then closes the panel through the cell's reference to it. The cells keep no copy of
 * the player's balances: the price colour and the charge both read them from Base through CanPay.
 */
#include "shop/TiliAddChild.h"

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "run/mc.h"
#include "screens/UI.h"
#include "shop/ShopCommon.h"
#include "shop/ShopPanels.h"
#include "tower/Base.h"

namespace game {

using engine::GameObject;
using BuyType = initBuyCellItem::BuyType;

namespace {

// Points at the live balance, so the caller sees its present value. Null marks a kind that is no
// currency, which CanPay turns into a refusal.
int* Purse(GiftItemType currency) {
    switch (currency) {
        case GiftItemType::Coin:
            return &Base::currentCoin;
        case GiftItemType::Crown:
            return &Base::currentCrown;
        case GiftItemType::Spirit:
            return &Base::currentSpirit;
        default:
            return nullptr;
    }
}

// What the player is told when a price is out of reach.
const char* ShortOfKey(GiftItemType currency) {
    // Coins share the default with every kind that is not a currency.
    switch (currency) {
        case GiftItemType::Crown:
            return "NOT_ENOUGH_CROWNS";
        case GiftItemType::Spirit:
            return "NOT_ENOUGH_STAMINA";
        default:
            return "NOT_ENOUGH_COINS";
    }
}

}  // namespace

// ---- initBuyCellItem ----------------------------------------------------------------------------

bool initBuyCellItem::CanPay(GiftItemType currency, int amount) {
    // A balance equal to the price is enough: 100 coins pay 100 but not 101. A negative amount is
    // refused, since subtracting it would raise the balance.
    const int* purse = Purse(currency);
    return purse && amount >= 0 && *purse >= amount;
}

// The test comes before any change, so a refusal leaves the balances as they were. Coins and
// crowns are written as the new total (500 coins less 120 stores 380), stamina as a negative
// difference.
bool initBuyCellItem::Charge(GiftItemType currency, int amount) {
    if (!CanPay(currency, amount)) return false;
    switch (currency) {
        case GiftItemType::Coin:
            mc::setPrefs("coin", Base::currentCoin - amount);
            break;
        case GiftItemType::Crown:
            mc::setPrefs("crown", Base::currentCrown - amount);
            break;
        case GiftItemType::Spirit:
            Base::AddUserSprite(-amount, false);
            break;
        default:
            return false;
    }
    return true;
}

// Checks no payment, so buy() calls it only after Charge has succeeded. A value outside the three
// kinds adds nothing and gives false.
bool initBuyCellItem::Grant(BuyType type, int amount) {
    switch (type) {
        case BuyType::Tili:
            Base::AddUserSprite(amount, false);
            return true;
        case BuyType::Coin:
            Base::AddPrefs("coin", amount);
            return true;
        case BuyType::Revive:
            Base::AddRiviveMoney(amount);
            return true;
    }
    return false;
}

// Meant to run once per cell: each call adds another buy listener to the button. InitAddInfo keeps
// to this by calling it on fresh copies only.
void initBuyCellItem::setValue(BuyType bT, int TiliCount, const std::string& buyText,
                               std::shared_ptr<engine::Sprite> sprite) {
    _Count = TiliCount;
    GameObject* textObject = gameObject()->FindChild("text");
    shop::SetText(textObject, buyText);
    shop::SetText(gameObject()->FindChild("count"), "X" + std::to_string(TiliCount));
    if (GameObject* icon = gameObject()->FindChild("icon"))
        if (auto* image = icon->GetComponent<engine::Image>()) image->sprite = std::move(sprite);
    _bt = bT;
    if (auto* b = textObject ? textObject->GetComponent<engine::Button>() : nullptr)
        b->onClick.AddListener<initBuyCellItem>(this, [](initBuyCellItem& cell) { cell.buy(); });
}

void initBuyCellItem::setPrice(GiftItemType currency, int amount) {
    _priceType = currency;
    _price = amount;
    // Kept so that Update can colour the label without searching for it each time; until this has
    // run, Update does nothing.
    priceText_ = shop::TextOf(gameObject()->FindDeep("price"));
    if (engine::Text* t = priceText_.get()) t->text = std::to_string(amount);
    if (GameObject* icon = gameObject()->FindDeep("priceIcon"))
        if (auto* image = icon->GetComponent<engine::Image>())
            image->sprite = currency == GiftItemType::Crown ? crownIcon : coinIcon;
}

// Tested on every update because the balance may change while the panel is open. It is the same
// test Charge makes, so the colour and the outcome of a click agree.
void initBuyCellItem::Update() {
    // The price turns red while the player cannot pay it.
    if (engine::Text* t = priceText_.get()) t->color = CanPay(_priceType, _price) ? priceColor : shortColor;
}

void initBuyCellItem::buy() {
    // Settled before charging, so that the player never pays for a kind Grant has no case for.
    const bool known = _bt == BuyType::Tili || _bt == BuyType::Coin || _bt == BuyType::Revive;
    if (known) {
        // With 80 coins against a price of 100 nothing is taken, the message names the missing
        // currency and the panel stays open for another choice.
        if (!Charge(_priceType, _price)) {
            if (UI* ui = UI::Instance())
                ui->MessageBox(shop::Localized(ShortOfKey(_priceType)), "", {});
            return;
        }
        Grant(_bt, _Count);
    }
    shop::PlayBuySound();
    if (known) closeShop();
}

// Here shop alone is the cell's member, while shop:: still names the namespace, because a name
// before :: is never looked up as a data member. Without a panel the purchase stands and nothing
// is closed.
void initBuyCellItem::closeShop() {
    if (GameObject* panel = shop.get())
        if (auto* t = panel->GetComponent<TiliAddChild>()) t->Close();
}

// ---- BuyConfig ----------------------------------------------------------------------------------

BuyConfigInstance BuyConfig::GetConfig(BuyType type) const {
    // The range check guards the two local arrays and TPriceTypes, all indexed by k; outside it
    // the result is empty, with len 0. Kind 1, for example, takes TCounts_1, TPrices_1 and the
    // second price type, crowns by default. The captions are the same list for all three kinds.
    BuyConfigInstance out;
    const int k = int(type);
    if (k < 0 || k > 2) return out;
    const std::vector<int>* counts[] = {&TCounts_0, &TCounts_1, &TCounts_2};
    const std::vector<int>* prices[] = {&TPrices_0, &TPrices_1, &TPrices_2};
    out.counts = *counts[k];
    out.texts = TTexts;
    if (size_t(k) < TSprites.size()) out.sprite = TSprites[size_t(k)];
    out.len = int(out.counts.size());
    out.prices = *prices[k];
    out.priceType = TPriceTypes[size_t(k)];
    return out;
}

// ---- TiliAddChild -------------------------------------------------------------------------------

GameObject* TiliAddChild::Content() const {
    // Found by position, not by name, so the order of the panel's children in the scene matters.
    GameObject* scroll = gameObject()->GetChild(1);
    return scroll ? scroll->GetChild(0) : nullptr;
}

void TiliAddChild::ShowType(int type) {
    const BuyConfig* config = GetComponent<BuyConfig>();
    // Also keeps the later cast to BuyType and the index into TitleKeys within their three values.
    if (!config || type < 0 || type > 2) return;
    const BuyConfigInstance c = config->GetConfig(BuyType(type));
    InitAddInfo(c.counts, c.texts, c.sprite, c.len, type);
    if (GameObject* title = gameObject()->FindChild("title"))
        shop::SetText(title, shop::Localized(TitleKeys[size_t(type)]));
    UI* ui = UI::Instance();
    if (ui) {
        ui->OpenSecondBox();
        shop::Show(ui->gameScence.get(), false);
    }
    gameObject()->SetActive(true);
}

// Old cells must be destroyed at once: the loop runs until childCount is 0, and a deferred destroy
// would leave the count unchanged and never end it.
void TiliAddChild::InitAddInfo(const std::vector<int>& counts, const std::vector<std::string>& texts,
                               std::shared_ptr<engine::Sprite> sprite, int /*len*/, int type) {
    GameObject* content = Content();
    if (!content || !ItemCell) return;
    while (content->childCount() > 0) engine::DestroyImmediate(content->GetChild(0));
    const BuyConfig* config = GetComponent<BuyConfig>();
    const BuyConfigInstance prices = config ? config->GetConfig(BuyType(type)) : BuyConfigInstance{};
    // The scene supplies at least three offers of each kind; a shorter list shows what it has.
    for (size_t i = 0; i < 3 && i < counts.size(); ++i) {
        GameObject* copy = engine::Instantiate(*ItemCell, content);
        copy->SetActive(true);
        // Ends up as the lowest cell, from which Update works out the content's height.
        copyLast = copy;
        auto* cell = copy->GetComponent<initBuyCellItem>();
        if (!cell) continue;
        // Captions and prices are matched to amounts by index, so the offer at i = 2 takes the
        // third entry of each list and the lists must keep the same order.
        cell->setValue(BuyType(type), counts[i], i < texts.size() ? shop::Localized(texts[i]) : std::string(),
                       sprite);
        cell->setPrice(prices.priceType, i < prices.prices.size() ? prices.prices[i] : 0);
        cell->shop = gameObject();
    }
    isChange = true;
}

// ShowType hides the game scene in any state, but it returns here only during a run or after a
// death. The panel itself closes even without a UI.
void TiliAddChild::Close() {
    UI* ui = UI::Instance();
    if (ui && (mc::stat == DEAD || mc::stat == PLAYING)) shop::Show(ui->gameScence.get(), true);
    gameObject()->SetActive(false);
    if (ui) ui->CloseSecondBox();
}

void TiliAddChild::Update() {
    if (!isChange) return;
    GameObject* content = Content();
    GameObject* last = copyLast.get();
    auto* contentRect = content ? content->GetComponent<engine::RectTransform>() : nullptr;
    auto* lastRect = last ? last->GetComponent<engine::RectTransform>() : nullptr;
    if (!contentRect || !lastRect) return;
    // The minimum is a fixed 800 instead of the view's height: a last cell 200 high at y = -420
    // ends at 620 and gives 800, at y = -750 it gives 950. Until the cell is placed the flag stays
    // set and the next update tries again.
    if (FitListContent(*contentRect, *lastRect, 800.0f)) isChange = false;
}

}  // namespace game
