// Sections: palette and helpers; the gift row template; the shop panel; the resource shop; the timed
// offer; the wallet; the debug page option; entry points.
#include "scene/ShopScene.h"

#include <algorithm>
#include <string>

#include "ads/UnAdsManager.h"
#include "art/SkinLooks.h"
#include "config/CSV.h"
#include "config/Config.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/app/app.h"
#include "platform/core/world.h"
#include "platform/storage/resources.h"
#include "platform/storage/settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "run/mc.h"
#include "scene/Icons.h"
#include "scene/UiBuild.h"
#include "screens/LocalizedText.h"
#include "screens/UI.h"
#include "shop/GiftShopConfig.h"
#include "shop/ShopCommon.h"
#include "shop/ShopPanels.h"
#include "shop/TiliAddChild.h"
#include "shop/TimeCountDownShowGift.h"
#include "shop/initGiftItem1.h"
#include "tower/Base.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using glm::vec2;
using namespace ui;

// ---- palette and helpers ------------------------------------------------------------------------

const Color kCard{0.95f, 0.96f, 1.0f, 1.0f};
const Color kRow{1.0f, 1.0f, 1.0f, 1.0f};
const Color kWell{0.86f, 0.89f, 0.97f, 1.0f};  // sunken areas of the card (list frame, wallet)
const Color kPill{0.10f, 0.13f, 0.28f, 0.88f};

// The canvas size the panels are laid out for (the screens' canvas).
constexpr float kCanvasW = 1080.0f;
// The tall() helper in BuildShopPanel subtracts this height to turn a fixed panel height into
// screen margins, and the fallback canvas in BoxesParent uses it as its reference height. The two
// must stay equal, or the panels no longer have their designed sizes at the layout's own shape.
constexpr float kCanvasH = 1920.0f;

// Gift row and resource cell sizes.
constexpr vec2 kRowSize{900.0f, 230.0f};
// Both sizes are chosen against their lists. A gift row of 900 leaves 25 on each side of the shop
// list (950 wide) and 20 in the timed offer (940); a trade cell of 820 leaves 20 on each side of
// its 860 wide scroll view.
constexpr vec2 kCellSize{820.0f, 210.0f};

// A scroll view at place: "name" (viewport, masked) with its content "contentName", anchored at the
// top and stacking its children downwards.
GameObject* ScrollList(const std::string& name, const std::string& contentName, GameObject* parent,
                       const Place& place, engine::ScrollRect** scrollOut, float spacing, float padTop) {
    GameObject* view = ui::Object(name, parent, place);
    view->AddComponent<engine::RectMask2D>();
    auto* hit = view->AddComponent<engine::Image>();  // takes the drags between rows
    hit->color = Color(1, 1, 1, 0);
    // The pivot is at the content's bottom edge, so the position is minus the view's height: for a
    // view 800 high the bottom lies 800 below the view's top and the content starts out filling
    // the view exactly.
    GameObject* content = ui::Object(
        contentName, view, Place{{0, 1}, {1, 1}, {0, -place.size.y}, {0, place.size.y}, {0.5f, 0.0f}});
    auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = spacing;
    layout->padding.top = padTop;
    layout->padding.bottom = 24.0f;
    layout->childAlignment = TextAnchor::UpperCenter;
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = content->GetComponent<engine::RectTransform>();
    scroll->horizontal = false;
    scroll->vertical = true;
    // The caller may pass null when it has no use for the scroll component.
    if (scrollOut) *scrollOut = scroll;
    return content;
}

// ---- the gift row template ----------------------------------------------------------------------

// Item icons as the row copies them into its "itemIcon" holder: a picture that fills the holder.
GameObject* ItemIconTemplate(const std::string& name, GameObject* parent, const char* sprite) {
    engine::Image* img = ui::Picture(name, parent, Place::Fill(), game::Icon(sprite));
    img->preserveAspect = true;
    return img->gameObject();
}

// Builds the one row that offers are made from, under the inactive templates object so that it
// never shows itself. Children draw in the order they are created, so the golden background comes
// first and the icon, texts and price lie over it. The texts start empty and the optional parts
// start hidden; the row's widget receives references to those parts.
GameObject* BuildGiftRow(GameObject* templates) {
    engine::Image* bg =
        Panel("giftRow", templates, Place{{0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, kRowSize, {0.5f, 1.0f}},
              "panel", kRow);
    GameObject* row = bg->gameObject();
    auto* widget = row->AddComponent<initGiftItem1>();

    // The special background of the best bundles: a golden frame, the glow behind the item and a
    // ribbon.
    GameObject* img = ui::Object("IMG", row, Place::Fill());
    // The negative inset lets the gold reach past the row's edge, while "inner" stops short of it.
    // The difference between the two is what shows as a golden rim.
    Panel("frame", img, Place::Fill({-6.0f, -6.0f}), "panel", Color(1.0f, 0.78f, 0.2f, 1.0f), false);
    Panel("inner", img, Place::Fill({4.0f, 4.0f}), "panel", Color(1.0f, 0.97f, 0.86f, 1.0f), false);
    engine::Image* glow = ui::Picture("BG", img, Place::At({0.0f, 0.5f}, {125.0f, 0.0f}, {250.0f, 250.0f}),
                                      nullptr, Color(1.0f, 0.85f, 0.35f, 0.9f));
    glow->preserveAspect = true;
    engine::Image* ribbon = Panel("ribbon", img, Place::At({1.0f, 1.0f}, {-200.0f, 2.0f}, {340.0f, 56.0f}),
                                  "button_orange", kWhite, false);
    Shadowed(Words("Text", ribbon->gameObject(), Place::Fill({14.0f, 6.0f}), "BEST_VALUE", 30, kWhite));
    // The frame, glow and ribbon hang under one object, so a single switch turns an ordinary row
    // into a highlighted one. Ordinary is the starting state.
    img->SetActive(false);
    widget->IMG = img;
    widget->BG = glow->gameObject();

    // An empty holder, 170 square around x = 125, so it covers 40 to 210 of the row and ends
    // before the title begins at 260.
    GameObject* itemIcon =
        ui::Object("itemIcon", row, Place::At({0.0f, 0.5f}, {125.0f, 0.0f}, {170.0f, 170.0f}));
    (void)itemIcon;
    // Between the item icon and the price: from 260 to 580 across the row.
    Fitted("title", row, Place{{0, 1}, {0, 1}, {420.0f, -52.0f}, {320.0f, 70.0f}}, "", 50, kInk,
           TextAnchor::MiddleLeft);
    engine::Text* count =
        Fitted("count", row, Place{{0, 0}, {0, 0}, {245.0f + 160.0f, 62.0f}, {320.0f, 70.0f}}, "", 52,
               Color(0.95f, 0.55f, 0.1f, 1.0f), TextAnchor::MiddleLeft);
    (void)count;
    // Shares its area with "count": this text covers 245 to 575 across, the count 245 to 565, and
    // both start empty. It reaches from 8 to 140 above the row's bottom, and the title's lower
    // edge is at 143 in a row 230 high, so making it taller runs it into the title.
    engine::Text* contents =
        Fitted("contents", row, Place{{0, 0}, {0, 0}, {245.0f + 165.0f, 74.0f}, {330.0f, 132.0f}}, "", 30,
               kSoftInk, TextAnchor::UpperLeft, false);
    contents->lineSpacing = 0.95f;  // a big bundle takes four lines

    // The price: a pill that is the button's look, the currency icon and the number over it; a free
    // offer's video sign stands inside the pill, beside a word as long as "БЕСПЛАТНО".
    engine::Image* pill =
        ui::Picture("pricePill", row, Place::At({1.0f, 0.5f}, {-170.0f, 8.0f}, {290.0f, 112.0f}),
                    game::Icon("button_green"));
    // In a row 900 wide the pill covers 585 to 875, five units clear of the title's end at 580.
    // This icon holder covers 620 to 690, so it lies inside the pill.
    ui::Object("moneyIcon", row, Place::At({1.0f, 0.5f}, {-245.0f, 13.0f}, {70.0f, 70.0f}));
    Shadowed(
        Fitted("money", row, Place::At({1.0f, 0.5f}, {-150.0f, 13.0f}, {180.0f, 80.0f}), "", 50, kWhite));
    GameObject* badge =
        ui::Object("adBadge", row, Place::At({1.0f, 0.5f}, {-170.0f, 13.0f}, {290.0f, 80.0f}));
    IconPic("Icon", badge, Place::At({0.0f, 0.5f}, {44.0f, 0.0f}, {64.0f, 64.0f}), "ad");
    // The badge is as wide as the pill, 290. Its icon covers 12 to 76, and the caption takes the
    // remaining 202 units from 76 to 278, so the word starts exactly where the icon ends. Changing
    // the icon's size means changing both the offset and the width here.
    Shadowed(
        Words("Text", badge, Place{{0, 0}, {1, 1}, {32.0f, 0.0f}, {-88.0f, 0.0f}}, "FORFREE", 42, kWhite));
    badge->SetActive(false);
    widget->adBadge = badge;
    widget->pillOn = game::Icon("button_green");
    widget->pillOff = game::Icon("button_grey");
    engine::Text* limit = Fitted(
        "LimitCount", row, Place::At({1.0f, 1.0f}, {-170.0f, -30.0f}, {200.0f, 40.0f}), "", 28, kSoftInk);
    // The limit line has its own component for its text, which needs the label handed to it. The
    // object stays hidden until a row has a limit to show.
    limit->gameObject()->AddComponent<game::updateSeeAdText>()->text = limit;
    limit->gameObject()->SetActive(false);
    widget->LimitCount = limit->gameObject();

    // The button sits on the whole row, but its target graphic is the pill, so the pill is the
    // part that shows the button's states.
    auto* button = row->AddComponent<engine::Button>();
    button->targetGraphic = pill;

    widget->_spirit = game::Icon("stamina");
    widget->_Crown = game::Icon("crown");
    widget->_Coin = game::Icon("coin");
    widget->_AD = game::Icon("ad");
    // These pictures are made under the inactive templates object, beside the row and not inside
    // it, so they stay out of sight and a row does not carry the whole set along.
    widget->_NoAds = ItemIconTemplate("noAdsIcon", templates, "no_ads");
    widget->Coin = ItemIconTemplate("coinIcon", templates, "coin");
    widget->Crown = ItemIconTemplate("crownIcon", templates, "crown");
    widget->Spirit = ItemIconTemplate("spiritIcon", templates, "stamina");
    widget->Revive = ItemIconTemplate("reviveIcon", templates, "revive_money");
    widget->_spiritInifite = ItemIconTemplate("spiritInfiniteIcon", templates, "stamina_infinite");
    widget->_reviveInifite = ItemIconTemplate("reviveInfiniteIcon", templates, "revive_infinite");
    widget->Skin = ItemIconTemplate("skinIcon", templates, "skin_locked");
    // Skin 0 is the one every player has; the pictures start at skin 1 and are the catalogue's.
    const CSV& skins = Config::Instance().skindata();
    // Table rows count from 1, so the loop includes length() itself. The row number is not the
    // skin number; that comes from the "skinid" column.
    for (int r = 1; r <= skins.length(); ++r) {
        const int id = skins.getInt(r, "skinid");
        if (id < 1) continue;
        // The list is indexed by skin id minus one and grows to the largest id met, so the table
        // may be unsorted or have gaps. With ids 1, 2 and 5 it ends with five entries, skin 5 at
        // index 4, and the entries for 3 and 4 left empty.
        if (size_t(id) > widget->skinSprites.size()) widget->skinSprites.resize(size_t(id));
        widget->skinSprites[size_t(id - 1)] = game::Icon(SkinPicture(id));
    }
    return row;
}

// ---- the shop panel -----------------------------------------------------------------------------

struct Built {
    // References gathered while building and read later by WireShop and the debug page. Each is
    // read through get() and can be null, so readers check before use.
    engine::Ref<GameObject> shop, resource, offerPanel, offerHolder, templates, skinPage, skinSoon;
    engine::Ref<ShopShowControll> control;
    engine::Ref<addGiftItem> list;
    engine::Ref<TiliAddChild> trades;
    engine::Ref<TimeGiftOffer> offer;
    engine::Ref<engine::Text> shopTitle;
    engine::Ref<engine::Button> closeShop;
};
// One shop at a time: BuildShop clears this before it fills it, and WireShop does nothing while
// the control in it is null.
Built g_built;

// Page tabs of the shop: the gift table's page and its icon and caption.
struct PageTab {
    // The number passed to ShowShop when the chip is pressed; it also forms the chip's object
    // name, such as "page_2".
    int type;
    const char* icon;
    const char* key;
};
// The order here is the order of the chips from left to right and of the marks and chips in the
// control's lists. The chip row is centred for exactly four entries, so adding a page also means
// changing the 1.5 in the position formula.
constexpr PageTab kPages[] = {{0, "gift", "GIFTS"},
                              {1, "stamina", "STAMINA"},
                              {2, "revive_money", "REVIVE_COINS"},
                              {3, "no_ads", "NO_ADS"}};

class WalletLabels;

// Everything scales with the pill's height. At a height of 76 the icon is about 80 wide and
// centred at 34, so it sticks out some 6 units to the left and ends near 74; the number starts at
// about 77. The label is handed back through out so that the caller can keep it up to date.
GameObject* WalletPill(GameObject* parent, const Place& place, const char* icon,
                       engine::Ref<engine::Text>& out) {
    engine::Image* pill = Panel("pill", parent, place, "panel_dark", kPill, false);
    const float h = place.size.y;
    IconPic("Icon", pill->gameObject(), Place::At({0.0f, 0.5f}, {h * 0.45f, 0.0f}, {h * 1.05f, h * 1.05f}),
            icon);
    out = Fitted("Count", pill->gameObject(), Place{{0, 0}, {1, 1}, {h * 0.45f, 2.0f}, {-h - 10.0f, -8.0f}},
                 "0", int(h * 0.52f), kWhite);
    out->resizeTextMinSize = kCounterMinSize;
    return pill->gameObject();
}

// Keeps the wallet of an open panel current (purchases change it while it is open).
class WalletLabels : public engine::Component {
    ENGINE_COMPONENT(WalletLabels)
    engine::Ref<engine::Text> coins, crowns, stamina, revive;
    // Polls the shared balances in Base every frame, so the code that spends or grants something
    // need not know which wallets are on screen.
    void Update() override {
        Set(coins, Base::currentCoin);
        Set(crowns, Base::currentCrown);
        Set(stamina, Base::currentSpirit);
        Set(revive, Base::currentReverseMoney);
    }

private:
    // Compares before assigning, so the label is touched only when its shortened text really
    // changes. Two balances that shorten to the same text leave it alone, and an empty reference
    // is skipped.
    static void Set(const engine::Ref<engine::Text>& label, int value) {
        if (engine::Text* t = label.get()) {
            std::string s = LanguageLocalizationManager::ShortCount(value);
            if (t->text != s) t->text = std::move(s);
        }
    }
};

void BuildWallet(GameObject* parent, const Place& place) {
    GameObject* wallet = ui::Object("wallet", parent, place);
    auto* labels = wallet->AddComponent<WalletLabels>();
    // Four equal slots with three gaps of 18. For the shop's 930 by 76 wallet a slot is (930 - 54)
    // / 4 = 219 wide. Each pill gives up 0.4 of its height, about 30, at the left of its slot,
    // which makes room for the icon that sticks out there; the last pill still ends exactly at
    // 930.
    const float w = (place.size.x - 3 * 18.0f) / 4.0f, h = place.size.y;
    const char* icons[] = {"coin", "crown", "stamina", "revive_money"};
    // Must keep the order of the icons above, because the same index picks the picture and the
    // label that receives the number.
    engine::Ref<engine::Text>* outs[] = {&labels->coins, &labels->crowns, &labels->stamina, &labels->revive};
    for (int i = 0; i < 4; ++i)
        WalletPill(
            wallet,
            Place::At({0.0f, 0.5f}, {w * 0.5f + float(i) * (w + 18.0f) + h * 0.2f, 0.0f}, {w - h * 0.4f, h}),
            icons[i], *outs[i]);
}

// Builds the shop hidden, with the pages and the skin page as two siblings in the same rectangle
// between which ShopShowControll switches. The close button gets its action only in WireShop,
// since it calls into the UI object.
void BuildShopPanel(GameObject* boxes, GameObject* templates) {
    GameObject* shop = ui::Object("shop", boxes, Place::Fill());
    g_built.shop = shop;
    auto* control = shop->AddComponent<ShopShowControll>();
    auto* list = shop->AddComponent<addGiftItem>();
    g_built.control = control;
    g_built.list = list;
    Shade(shop);

    // The card: title, close, wallet and the two big tabs. It and its pages keep their margins to the
    // screen's top and bottom, so that a tall phone's screen shows more of the list instead of bands
    // of sky; at the layout's own shape they are the sizes below.
    const vec2 cardSize{1020.0f, 1780.0f};
    // The anchors stretch from the bottom to the top of the screen, so the height given is a
    // difference from the canvas. The card's 1780 becomes -140: on a canvas 1920 high it is 1780,
    // on one 2340 high it is 2200. With y = -30 the margins remain 100 at the top and 40 at the
    // bottom.
    auto tall = [](float y, vec2 size) {
        return Place{{0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, y}, {size.x, size.y - kCanvasH}};
    };
    engine::Image* card = Panel("card", shop, tall(-30.0f, cardSize), "panel", kCard);
    GameObject* c = card->gameObject();
    engine::Image* header =
        Panel("header", c, Place::At({0.5f, 1.0f}, {0.0f, -70.0f}, {cardSize.x - 40.0f, 120.0f}),
              "button_blue", kWhite, false);
    engine::Text* title =
        Shadowed(Words("shopTitle", header->gameObject(), Place::Fill({140.0f, 14.0f}), "SHOP", 66, kWhite));
    g_built.shopTitle = title;
    IconPic("bag", header->gameObject(), Place::At({0.0f, 0.5f}, {80.0f, 6.0f}, {110.0f, 110.0f}),
            "shop_bag");
    g_built.closeShop =
        CloseButton(header->gameObject(), Place::At({1.0f, 0.5f}, {-66.0f, 4.0f}, {108.0f, 100.0f}));

    Panel("walletWell", c, Place::At({0.5f, 1.0f}, {0.0f, -205.0f}, {cardSize.x - 60.0f, 100.0f}), "panel",
          kWell, false);
    BuildWallet(c, Place::At({0.5f, 1.0f}, {0.0f, -205.0f}, {cardSize.x - 90.0f, 76.0f}));

    // The big tabs: shop pages and skins; each has its button look and its selected look.
    const float tabY = -318.0f, tabW = 470.0f, tabH = 104.0f;
    // Each tab is made twice in the same place, grey to press and orange as the selected look. The
    // control gets both objects of each pair.
    auto tab = [&](const char* name, float x, const char* bg, const char* key, const char* icon) {
        return CaptionButton(name, c, Place::At({0.5f, 1.0f}, {x, tabY}, {tabW, tabH}), bg, key, 46, icon);
    };
    engine::Button* shopBt = tab("shopBt", -245.0f, "button_grey", "SHOP", "shop_bag");
    engine::Button* shopBack = tab("shopBack", -245.0f, "button_orange", "SHOP", "shop_bag");
    engine::Button* giftBt = tab("giftBt", 245.0f, "button_grey", "SKINS", "skin_0");
    engine::Button* giftBack = tab("giftBack", 245.0f, "button_orange", "SKINS", "skin_0");
    ShowWornSkin(giftBt);
    ShowWornSkin(giftBack);
    // The selected looks do not react to presses. Their disabled colour is set to white below,
    // since otherwise the disabled state would tint them.
    shopBack->interactable = false;
    giftBack->interactable = false;
    shopBack->colors.disabledColor = kWhite;
    giftBack->colors.disabledColor = kWhite;
    shopBt->onClick.AddListener<ShopShowControll>(control, [](ShopShowControll& s) { s.ShowShop(0); });
    giftBt->onClick.AddListener<ShopShowControll>(control, [](ShopShowControll& s) { s.ShowGift(); });
    control->shopBt = shopBt->gameObject();
    control->shopBack = shopBack->gameObject();
    control->giftBt = giftBt->gameObject();
    control->giftBack = giftBack->gameObject();

    // The shop pages ("bg-2"): the page chips and the scrolled list of offers.
    const float pagesTop = 388.0f;  // below the tabs
    // The tabs end 370 below the card's top, so the pages start 18 lower at 388 and end 30 above
    // the card's bottom: 1780 - 388 - 30 = 1362.
    const float pagesH = cardSize.y - pagesTop - 30.0f;
    // The pages hang under the shop and not under the card, so their centre is measured from the
    // screen's. The card's bottom is at -30 - 890 = -920; 30 of margin and half of 1362 give -209.
    // Since the card and the pages both use tall(), they grow together and the margins between
    // them hold.
    const float pagesY = -30.0f - cardSize.y * 0.5f + 30.0f + pagesH * 0.5f;
    GameObject* pages = ui::Object("bg-2", shop, tall(pagesY, {cardSize.x - 50.0f, pagesH}));
    control->shopObj = pages;
    const float chipW = 222.0f, chipH = 150.0f;
    // The distance between the centres of two neighbouring chips, 236. It must match the step in
    // the position formula of the loop below.
    control->chipStep = chipW + 14.0f;
    for (size_t i = 0; i < std::size(kPages); ++i) {
        const PageTab& p = kPages[i];
        // Centres the four chips around the middle: -354, -118, 118 and 354. Together they take
        // 930 of the 970 units available.
        const float x = (float(i) - 1.5f) * (chipW + 14.0f);
        // Twelve units larger than the chip and centred on it, so that an orange rim of 6 shows
        // around the selected page's chip.
        engine::Image* mark =
            Panel("mark", pages, Place::At({0.5f, 1.0f}, {x, -chipH * 0.5f}, {chipW + 12.0f, chipH + 12.0f}),
                  "panel", Color(1.0f, 0.62f, 0.15f, 1.0f), false);
        mark->gameObject()->SetActive(false);
        control->pageMarks.push_back(mark->gameObject());
        engine::Button* chip =
            ui::Btn(std::string("page_") + std::to_string(p.type), pages,
                    Place::At({0.5f, 1.0f}, {x, -chipH * 0.5f}, {chipW, chipH}), game::Icon("panel_dark"));
        chip->GetComponent<engine::Image>()->color = kPill;
        control->pageChips.push_back(chip->gameObject());
        // The icon covers 10 to 62 below the chip's top. The caption's box ends 84 above the
        // bottom, which is 66 below the top, so 4 units remain between them.
        IconPic("Icon", chip->gameObject(), Place::At({0.5f, 1.0f}, {0.0f, -36.0f}, {52.0f, 52.0f}), p.icon);
        // Two lines of a long caption stay clear of the chip's rim and of its icon.
        Words("Text", chip->gameObject(), Place{{0, 0}, {1, 0}, {0.0f, 48.0f}, {-20.0f, 72.0f}}, p.key, 30, kWhite);
        // A copy of the number for the listener, which runs long after this loop has ended.
        const int type = p.type;
        chip->onClick.AddListener<ShopShowControll>(control,
                                                    [type](ShopShowControll& s) { s.ShowShop(type); });
    }
    // Marks before chips draw behind them; keep the marks in page order for MarkPage.
    GameObject* frame =
        Panel("frame", pages,
              Place{{0, 0}, {1, 1}, {0.0f, -(chipH + 24.0f) * 0.5f}, {0.0f, -(chipH + 24.0f)}}, "panel",
              kWell, false)
            ->gameObject();
    (void)frame;
    // The frame above starts 174 below the pages' top, the chips' 150 and a gap of 24. Its height
    // shrinks by 174 and its centre drops by half of that, which leaves its bottom edge in place.
    // The list below shares this centre and is 20 smaller each way, so it keeps 10 units of frame
    // visible all round.
    engine::ScrollRect* scroll = nullptr;
    GameObject* background =
        ui::Object("background", pages,
                   Place{{0, 0}, {1, 1}, {0.0f, -(chipH + 24.0f) * 0.5f}, {-20.0f, -(chipH + 44.0f)}});
    {
        background->AddComponent<engine::RectMask2D>();
        // Fully transparent: it is there so that a drag that starts between two rows still scrolls
        // the list.
        auto* hit = background->AddComponent<engine::Image>();
        hit->color = Color(1, 1, 1, 0);
        // The view's height at the layout's own shape, 1362 - 194 = 1168, used as the content's
        // starting height. On a taller screen the view is higher than this, but the content is
        // anchored at the top and so still starts there.
        const float viewH = pagesH - (chipH + 44.0f);
        GameObject* layout =
            ui::Object("layout", background, Place{{0, 1}, {1, 1}, {0, -viewH}, {0, viewH}, {0.5f, 0.0f}});
        auto* v = layout->AddComponent<engine::VerticalLayoutGroup>();
        v->spacing = 22.0f;
        v->padding.top = 22.0f;
        v->childAlignment = TextAnchor::UpperCenter;
        scroll = background->AddComponent<engine::ScrollRect>();
        scroll->content = layout->GetComponent<engine::RectTransform>();
        scroll->horizontal = false;
    }
    list->scroll = scroll;
    // A page with nothing left to sell says so.
    engine::Text* empty =
        Words("empty", pages, Place::At({0.5f, 1.0f}, {0.0f, -(chipH + 24.0f) - 220.0f}, {800.0f, 140.0f}),
              "SHOP_EMPTY", 44, kSoftInk);
    // Lets a long translation break into a second line within the 800 units instead of running
    // past the frame.
    empty->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    empty->gameObject()->SetActive(false);
    list->emptyNote = empty->gameObject();

    // The skin page: the skin catalogue goes here when the scene has one.
    GameObject* skinPage = ui::Object("skinPage", shop, tall(pagesY, {cardSize.x - 50.0f, pagesH}));
    Panel("frame", skinPage, Place::Fill(), "panel", kWell, false);
    engine::Text* soon =
        Words("comingSoon", skinPage, AtCentre(0.0f, 0.0f, {800.0f, 140.0f}), "NOTOPEN", 60, kSoftInk);
    g_built.skinPage = skinPage;
    g_built.skinSoon = soon->gameObject();
    skinPage->SetActive(false);
    control->skin_setting = skinPage;

    auto* config = engine::GameObject::Create("GiftShopConfig")->AddComponent<GiftShopConfig>();
    // If the table cannot be loaded, the config gets an empty text instead of failing here.
    config->text = engine::Resources::LoadText("gift.csv").value_or("");
    config->_T1_Item = BuildGiftRow(templates);
    shop->SetActive(false);
}

// ---- the resource shop --------------------------------------------------------------------------

GameObject* BuildTradeCell(GameObject* templates) {
    engine::Image* bg =
        Panel("tradeCell", templates, Place{{0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, kCellSize, {0.5f, 1.0f}},
              "panel", kRow, false);
    GameObject* cell = bg->gameObject();
    auto* item = cell->AddComponent<initBuyCellItem>();
    item->coinIcon = game::Icon("coin");
    item->crownIcon = game::Icon("crown");
    ui::Picture("glow", cell, Place::At({0.0f, 0.5f}, {110.0f, 0.0f}, {200.0f, 200.0f}), game::Icon("spot"),
                Color(1.0f, 0.85f, 0.4f, 0.55f));
    IconPic("icon", cell, Place::At({0.0f, 0.5f}, {110.0f, 0.0f}, {150.0f, 150.0f}), "stamina");
    // The count, the price and the buy button side by side, none over another: "X1500" shrinks
    // before it reaches the price's icon.
    Fitted("count", cell, Place::At({0.0f, 0.5f}, {300.0f, 0.0f}, {170.0f, 90.0f}), "", 58, kInk,
           TextAnchor::MiddleLeft);
    // Across the 820 wide cell the count covers 215 to 385, the price box 403 to 593 and the buy
    // button 600 to 800. Only 7 units separate price and button, so widening either one needs the
    // other to move.
    GameObject* price = ui::Object("priceBox", cell, Place::At({0.5f, 0.5f}, {88.0f, 0.0f}, {190.0f, 80.0f}));
    IconPic("priceIcon", price, Place::At({0.0f, 0.5f}, {34.0f, 0.0f}, {64.0f, 64.0f}), "coin");
    Fitted("price", price, Place{{0, 0}, {1, 1}, {38.0f, 0.0f}, {-76.0f, 0.0f}}, "", 48, kInk,
           TextAnchor::MiddleLeft);
    // "text" is the buy button and shows the offer's caption.
    engine::Button* buy = ui::Btn("text", cell, Place::At({1.0f, 0.5f}, {-120.0f, 4.0f}, {200.0f, 110.0f}),
                                  game::Icon("button_green"));
    Shadowed(Fitted("Text", buy->gameObject(), Place::Fill({14.0f, 10.0f}), "", 44, kWhite));
    return cell;
}

// Builds the trade panel for the three resources. The suffixes 0, 1 and 2 of the config's lists
// stand for stamina, coins and revive coins, the same numbers that ShowType receives from the
// menu's counters.
void BuildResourceShop(GameObject* boxes, GameObject* templates) {
    GameObject* root = ui::Object("TiliAddChild", boxes, Place::Fill());
    g_built.resource = root;
    auto* shade = root->AddComponent<engine::Image>();
    shade->color = kShade;
    auto* panel = root->AddComponent<TiliAddChild>();
    g_built.trades = panel;
    auto* config = root->AddComponent<BuyConfig>();

    const vec2 cardSize{920.0f, 1040.0f};
    Panel("card", root, AtCentre(0.0f, 0.0f, cardSize), "panel", kCard);
    engine::ScrollRect* scroll = nullptr;
    // The list covers 340 down to -460 around the screen's centre: it starts 30 below the header,
    // whose lower edge is at 370, and ends 60 above the card's bottom at -520.
    ScrollList("scroll", "content", root, AtCentre(0.0f, -60.0f, {cardSize.x - 60.0f, 800.0f}), &scroll,
               24.0f, 16.0f);
    engine::Image* header =
        Panel("header", root, AtCentre(0.0f, cardSize.y * 0.5f - 90.0f, {cardSize.x - 40.0f, 120.0f}),
              "button_blue", kWhite, false);
    (void)header;
    Shadowed(Fitted("title", root, AtCentre(0.0f, cardSize.y * 0.5f - 84.0f, {cardSize.x - 260.0f, 96.0f}),
                    "", 62, kWhite));
    engine::Button* close =
        CloseButton(root, AtCentre(cardSize.x * 0.5f - 86.0f, cardSize.y * 0.5f - 86.0f, {108.0f, 100.0f}));
    close->onClick.AddListener<TiliAddChild>(panel, [](TiliAddChild& t) { t.Close(); });

    panel->ItemCell = BuildTradeCell(templates);
    panel->ItemCell->GetComponent<initBuyCellItem>()->shop = root;

    // The three trades of each resource. The amounts are the designers' trade rates from the
    // variable table; stamina and revive coins are bought with coins, coins with crowns.
    const CSV& vars = Config::Instance().vardata();
    // Zero or a negative number in the table counts as not set and yields the fallback, so a trade
    // never offers nothing and never gets a price of zero from the products below.
    auto rate = [&vars](int row, int fallback) {
        const int v = vars.getInt(row, "NULL");
        return v > 0 ? v : fallback;
    };
    config->TCounts_0 = {rate(Config::SpiritTradeRate1, 5), rate(Config::SpiritTradeRate2, 15),
                         rate(Config::SpiritTradeRate3, 40)};
    config->TCounts_1 = {100, 500, 1500};
    config->TCounts_2 = {rate(Config::ReviveTradeRate1, 1), rate(Config::ReviveTradeRate2, 5),
                         rate(Config::ReviveTradeRate3, 12)};
    // Bigger trades are cheaper per unit: ten coins a stamina point at the small end, fifty coins a
    // revive coin, sixty coins a crown (the gift table's own rates).
    config->TPrices_0 = {config->TCounts_0[0] * 10, config->TCounts_0[1] * 9, config->TCounts_0[2] * 8};
    // Fixed prices in crowns for the fixed coin amounts: 100 coins for 2 crowns is 50 a crown,
    // 1500 coins for 20 crowns is 75. Changing one list means changing the other.
    config->TPrices_1 = {2, 8, 20};
    config->TPrices_2 = {config->TCounts_2[0] * 50, config->TCounts_2[1] * 45, config->TCounts_2[2] * 40};
    config->TTexts = {"BUY", "BUY", "BUY"};
    // In resource order, matching the suffixes of the lists above.
    config->TSprites = {game::Icon("stamina"), game::Icon("coin"), game::Icon("revive_money")};
    (void)scroll;
    root->SetActive(false);
}

// ---- the timed offer ----------------------------------------------------------------------------

void BuildGiftOffer(GameObject* boxes) {
    // The offer's control gets an object of its own outside the panel. The panel is hidden most of
    // the time, while the control also has the menu's entry and its time label to look after.
    GameObject* holder = engine::GameObject::Create("giftOfferControl");
    auto* offer = holder->AddComponent<TimeGiftOffer>();
    g_built.offer = offer;
    g_built.offerHolder = holder;

    GameObject* root = ui::Object("giftOffer", boxes, Place::Fill());
    g_built.offerPanel = root;
    offer->panel = root;
    Shade(root);
    auto* countdown = root->AddComponent<TimeCountDownShowGift>();

    const vec2 cardSize{980.0f, 1220.0f};
    GameObject* card = Panel("card", root, AtCentre(0.0f, -20.0f, cardSize), "panel", kCard)->gameObject();
    engine::Image* header =
        Panel("header", card, Place::At({0.5f, 1.0f}, {0.0f, -80.0f}, {cardSize.x - 40.0f, 140.0f}),
              "button_red", kWhite, false);
    Shadowed(Words("title", header->gameObject(), Place::Fill({150.0f, 16.0f}), "LIMITED_OFFER", 68, kWhite));
    ui::Picture("glow", card, Place::At({0.5f, 1.0f}, {0.0f, -300.0f}, {380.0f, 380.0f}), game::Icon("glow"),
                Color(1.0f, 0.85f, 0.35f, 0.9f))
        ->preserveAspect = true;
    IconPic("gift", card, Place::At({0.5f, 1.0f}, {0.0f, -300.0f}, {230.0f, 230.0f}), "gift");
    Words("endsIn", card, Place::At({0.5f, 1.0f}, {0.0f, -470.0f}, {600.0f, 56.0f}), "ENDS_IN", 40, kSoftInk);
    engine::Image* timerPill =
        Panel("timerPill", card, Place::At({0.5f, 1.0f}, {0.0f, -550.0f}, {420.0f, 100.0f}), "panel_dark",
              kPill, false);
    engine::Text* time =
        Fitted("timeLeft", timerPill->gameObject(), Place::Fill({10.0f, 6.0f}), "00:15:00", 64, kGold);
    countdown->timeLeft = time;

    // The rows' area is 520 high and begins 30 above the card's bottom. Two gift rows fit: 10 of
    // padding, 2 x 230 and 26 between them make 496. A third row would reach up over the timer.
    GameObject* rows =
        ui::Object("layout", card, Place{{0, 0}, {1, 0}, {0.0f, 30.0f + 520.0f * 0.5f}, {-40.0f, 520.0f}});
    auto* v = rows->AddComponent<engine::VerticalLayoutGroup>();
    v->spacing = 26.0f;
    v->padding.top = 10.0f;
    v->childAlignment = TextAnchor::UpperCenter;
    offer->layout = rows;

    engine::Button* close = CloseButton(card, Place::At({1.0f, 1.0f}, {-20.0f, -20.0f}, {120.0f, 120.0f}));
    close->onClick.AddListener<TimeGiftOffer>(offer, [](TimeGiftOffer& o) { o.Close(); });
    countdown->_close = close->gameObject();
    root->SetActive(false);
}

// ---- the debug page option ----------------------------------------------------------------------

// Opens the page named on the command line a few frames in, with a purse to spend.
class DebugShopPage : public engine::Component {
    ENGINE_COMPONENT(DebugShopPage)
    std::string page;
    int frames = 0;
    void Update() override {
        // Acts once, on its third frame, so that building and wiring are done by then; the counter
        // passes 3 only one time.
        if (++frames != 3) return;
        UI* ui = UI::Instance();
        ShopShowControll* control = g_built.control.get();
        if (!control) return;
        // Raises the balances to a minimum and never lowers them, so a richer player keeps what is
        // there.
        Base::currentCoin = std::max(Base::currentCoin, 260);
        Base::currentCrown = std::max(Base::currentCrown, 4);
        const struct {
            const char* name;
            int type;
        } pages[] = {{"gifts", 0}, {"stamina", 1}, {"revive", 2}, {"noads", 3}, {"all", -1}};
        for (const auto& p : pages)
            if (page == p.name) {
                // The box is opened first and the page chosen after it, so the named page is the
                // one left showing. Without a UI the control alone is used.
                if (ui) ui->OpenGiftBox(p.type);
                control->ShowShop(p.type);
            }
        if (page == "skins") {
            if (ui)
                ui->OpenSkinBox();
            else
                control->ShowGift();
        }
        // Accepts "trade" followed by exactly one character, whose digit is the resource: "trade1"
        // opens the coin trades.
        if (page.rfind("trade", 0) == 0 && page.size() == 6)
            if (TiliAddChild* t = g_built.trades.get()) t->ShowType(page[5] - '0');
        if (page == "offer") {
            // The offer is marked as unlocked before Open is called, so that the page can be
            // looked at without playing up to it.
            engine::Settings::SetInt(GiftOfferKeys::kUnlocked, 1);
            if (TimeGiftOffer* o = g_built.offer.get()) o->Open();
        }
    }
};

// Finds the object that the panels are placed under. The search includes inactive objects, so the
// screens may still be hidden; if there is no UI, or it has no box object, a canvas is created
// with the same layout size.
GameObject* BoxesParent() {
    if (UI* ui = engine::FindObjectOfType<UI>(true))
        if (GameObject* boxes = ui->secondFuncBox.get()) return boxes;
    // A scene without the screens: a canvas of the shop's own.
    GameObject* root = GameObject::Create("ShopCanvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {kCanvasW, kCanvasH};
    // Expand makes the canvas at least as large as the reference size in both directions, which
    // the panels' fixed widths and tall() rely on.
    canvas->screenMatchMode = engine::Canvas::ScreenMatchMode::Expand;
    return ui::Object("secondFuncBox", root, Place::Fill());
}

// A menu entry: a round button at the menu's left edge.
engine::Button* MenuEntry(const std::string& name, GameObject* menu, float y, const char* bg,
                          const char* icon) {
    engine::Button* b =
        ui::Btn(name, menu, Place::At({0.0f, 0.5f}, {110.0f, y}, {150.0f, 150.0f}), game::Icon(bg));
    IconPic("Icon", b->gameObject(), AtCentre(0.0f, 3.0f, {96.0f, 96.0f}), icon);
    return b;
}

// The counters of the menu open the trades of their resource: the pill becomes a button with a plus.
void MakeCounterTrade(GameObject* counterText, int type, TiliAddChild* trades) {
    // The counter is only the number; the pill to press is its parent. A null counter ends up in
    // the check below and is skipped.
    GameObject* pill = counterText ? counterText->parent() : nullptr;
    // A pill that already has a button is left as it is, so a second call adds neither another
    // listener nor another plus.
    if (!pill || !trades || pill->GetComponent<engine::Button>()) return;
    // A counter's picture may be set to ignore touches; as a button it has to receive them.
    if (auto* image = pill->GetComponent<engine::Image>()) image->raycastTarget = true;
    auto* b = pill->AddComponent<engine::Button>();
    b->onClick.AddListener<TiliAddChild>(trades, [type](TiliAddChild& t) { t.ShowType(type); });
    auto* rt = pill->GetComponent<engine::RectTransform>();
    // The plus scales with the pill: at the default height of 84 it is 42 square with a font size
    // of 35.
    const float h = rt ? rt->sizeDelta.y : 84.0f;
    engine::Image* plus =
        ui::Picture("plus", pill, Place::At({1.0f, 0.0f}, {-6.0f, 8.0f}, {h * 0.5f, h * 0.5f}),
                    game::Icon("button_green"));
    Fitted("Text", plus->gameObject(), Place::Fill({0.0f, 2.0f}), "+", int(h * 0.42f), kWhite);
}

}  // namespace

// ---- entry points -------------------------------------------------------------------------------

void BuildShop() {
    // Drops the references of an earlier build first, so that nothing here or in WireShop reaches
    // an old panel.
    g_built = Built{};
    GameObject* boxes = BoxesParent();
    // The templates are placed beside the boxes where those have a parent. They are switched off
    // before anything is built under them, so no template ever shows or runs as a live widget.
    GameObject* templates =
        ui::Object("shopTemplates", boxes->parent() ? boxes->parent() : boxes, Place::Fill());
    templates->SetActive(false);
    g_built.templates = templates;
    BuildShopPanel(boxes, templates);
    BuildResourceShop(boxes, templates);
    BuildGiftOffer(boxes);

    // Reads the start options, for example "shop=trade1" or "shop=skins"; the five characters of
    // "shop=" are cut off and the rest names the page.
    for (const std::string& arg : engine::App::Get().options().extra)
        if (arg.rfind("shop=", 0) == 0)
            GameObject::Create("shopPage")->AddComponent<DebugShopPage>()->page = arg.substr(5);
}

// Connects the built shop to the screens. It has to run after BuildShop and once the UI object
// exists; if either is not there it returns without changing anything.
void WireShop() {
    UI* ui = UI::Instance();
    ShopShowControll* control = g_built.control.get();
    if (!ui || !control) return;
    ui->shopShowControll = control;
    ui->_giftShop = g_built.list;
    if (engine::Text* t = g_built.shopTitle.get()) ui->shopTitle = t->gameObject();
    // Filled in only if nothing else has set the pictures. The first entry is deliberately empty
    // and the second is the glow, so the positions matter.
    if (ui->UIIMGS.empty()) ui->UIIMGS = {nullptr, Icon("glow")};
    if (engine::Button* close = g_built.closeShop.get())
        close->onClick.AddListener<UI>(ui, [](UI& u) { u.CloseGiftBox(0); });

    // The skin catalogue, when the scene has one, is the shop's skin page.
    GameObject* catalogue = engine::Find("SkinSetting");
    if (!catalogue) catalogue = engine::Find("backgroundSkin");
    if (catalogue && g_built.skinPage) {
        // A catalogue already somewhere under the shop keeps its parent. Another one is moved into
        // the skin page, then stretched to fill its parent, and the note that stood in its place
        // is hidden.
        if (!catalogue->IsChildOf(g_built.shop.get())) catalogue->SetParent(g_built.skinPage.get());
        if (auto* rt = catalogue->GetComponent<engine::RectTransform>()) rt->Stretch();
        shop::Show(g_built.skinSoon.get(), false);
        control->skin_setting = g_built.skinPage;
    }

    // The menu's entries: the shop and the timed offer at the left edge, the seven-day rewards between.
    GameObject* menu = ui->mainScence.get();
    // Without a menu the rest is skipped, including the trades behind the counters; the shop panel
    // itself is already connected by then.
    if (!menu) return;
    // The shop entry is centred at 330 and the offer's at -30. Both are 150 high, which leaves 210
    // units free between them for the entry that stands there.
    engine::Button* shopEntry = MenuEntry("shopEntry", menu, 330.0f, "button_blue", "shop_bag");
    shopEntry->onClick.AddListener<UI>(ui, [](UI& u) { u.OpenGiftBox(0); });
    // A second listener on the same button: the first opens the box through the UI, this one
    // selects the gift page, whichever page was showing when the shop was last closed.
    shopEntry->onClick.AddListener<ShopShowControll>(control, [](ShopShowControll& s) { s.ShowShop(0); });
    if (TimeGiftOffer* offer = g_built.offer.get()) {
        engine::Button* offerEntry = MenuEntry("giftOfferEntry", menu, -30.0f, "button_red", "gift");
        offerEntry->onClick.AddListener<TimeGiftOffer>(offer, [](TimeGiftOffer& o) { o.Open(); });
        engine::Image* pill =
            Panel("timePill", offerEntry->gameObject(),
                  Place::At({0.5f, 0.0f}, {0.0f, -8.0f}, {190.0f, 52.0f}), "panel_dark", kPill, false);
        offer->menuTime = Fitted("time", pill->gameObject(), Place::Fill({8.0f, 4.0f}), "", 32, kGold);
        offer->menuButton = offerEntry->gameObject();
        // Starts hidden. The offer's control holds the button and the time label, so it can bring
        // the entry up when an offer is running.
        offerEntry->gameObject()->SetActive(false);
    }
    if (TiliAddChild* trades = g_built.trades.get()) {
        MakeCounterTrade(ui->spiritCount.get(), 0, trades);
        // The coin counter is held as a text and the other two as objects, so only this one needs
        // the step to its object and its own null check.
        if (engine::Text* coins = ui->coinCount.get()) MakeCounterTrade(coins->gameObject(), 1, trades);
        MakeCounterTrade(ui->ReviveCount.get(), 2, trades);
    }
}

}  // namespace game
