// The gift table and its pages: which rows a page lists, how a row is dressed, what a press charges
// and grants, and what each item kind does to the profile.
#include "platform/ui/button.h"
#include "shop_fixture.h"

using namespace game;
using namespace shop_test;

namespace {

// Reads the text in the language loaded at the time of the call, so an expected value follows the
// current language instead of being tied to one.
std::string Localized(const char* key) {
    return LanguageLocalizationManager::Text(key);
}

// Works on the shipped gift.csv, not on a table made by the test. The text is read twice, once as
// a plain CSV for its columns and its row count, and once through ParseRows, so that the two
// results can be compared.
TEST_F(ShopTest, ShippedGiftTableHasEveryColumnAndSaneRows) {
    auto text = engine::Resources::LoadText("gift.csv");
    ASSERT_TRUE(text);
    CSV table;
    ASSERT_TRUE(table.loadDataPublic(*text, "gift.csv"));
    for (const char* column :
         {"nid",      "type",           "noad",           "coin",    "crown",    "spirit",
          "revive",   "infiniteSpirit", "infiniteRevive", "skin",    "time",     "limit",
          "daycount", "usemoney",       "seead",          "usecoin", "usecrown", "usespirit",
          "img",      "version"})
        EXPECT_GE(table.getcol(column), 1) << column;
    const auto rows = GiftShopConfig::ParseRows(*text);
    // ParseRows leaves out a limited row whose id has no purchase counter, so a shipped row with
    // such an id makes the two counts differ here.
    EXPECT_EQ(int(rows.size()), table.length()) << "no shipped row is dropped";
    bool bundleA = false, bundleB = false;
    for (const auto& row : rows) {
        EXPECT_FALSE(row.item._typecounts.empty()) << "row " << row.nID << " grants nothing";
        if (row.nID == 12) bundleA = true;
        if (row.nID == 18) bundleB = true;
        EXPECT_LE(row.img, 1) << "the scene has pictures 0 and 1";
        // A skin item of value v grants skin v - 1, which the skin table must know.
        if (int v = row.item.count(GiftItemType::Skin)) {
            // The comparison is strict because v - 1 is an index: a row with value 4 needs index
            // 3, so strSkin must hold at least four characters. A count of 0 means the row has no
            // skin and is not checked.
            EXPECT_LT(v - 1, int(Base::strSkin.size()));
        }
    }
    EXPECT_TRUE(bundleA && bundleB) << "the timed offer sells rows 12 and 18";
}

TEST_F(ShopTest, PagesListTheRowsTheirRulesAllow) {
    // Rows 5 and 6 differ only in version, 120 against 121, which pins the edge of the version
    // rule. Rows 3 and 7 cost real money and drop out without a store, while row 8 has the same
    // limit but a crown price and stays.
    BuildPanel(GiftTable({
        {.nid = 0, .type = 1, .spirit = 5, .seead = 1},                    // ad offer
        {.nid = 1, .type = 1, .spirit = 10, .usecoin = 100},               // coin offer
        {.nid = 2, .type = 2, .revive = 1, .seead = 1},                    // ad offer, revive page
        {.nid = 3, .type = 3, .noad = 1, .limit = 1, .usemoney = "2.99"},  // no-ads
        {.nid = 4, .type = 4, .coin = 5},                                  // never listed
        {.nid = 5, .type = 0, .coin = 10, .version = 120},                 // too old
        {.nid = 6, .type = 0, .coin = 10, .version = 121},
        {.nid = 7, .type = 0, .coin = 50, .limit = 1, .usemoney = "0.99"},
        {.nid = 8, .type = 0, .coin = 60, .limit = 1, .usecrown = 1},
    }));
    struct Case {
        const char* what;
        int type;
        bool noAds;
        std::vector<int> counters;  // purchase counters set beforehand, as id, count
        std::vector<int> listed;
        bool store = true;  // the target has a store for the real-money rows
    };
    // Type -1 stands for the list across all pages. With a store it gives 1, 3, 6, 7 and 8;
    // without one the real-money rows 3 and 7 fall out and 1, 6 and 8 remain. The ad offers 0 and
    // 2 show up only on their own pages.
    const Case cases[] = {
        {"page 1 lists its ad and coin offers", 1, false, {}, {0, 1}},
        {"page 2 lists its ad offers", 2, false, {}, {2}},
        {"version 120 is out, 121 in", 0, false, {}, {6, 7, 8}},
        {"every page: non-ad offers of every type but 4", -1, false, {}, {1, 3, 6, 7, 8}},
        {"no-ads rows go once no-ads is owned", 3, true, {}, {}},
        {"no-ads page while ads are on", 3, false, {}, {3}},
        {"a limited row bought once is gone", 0, false, {7, 1}, {6, 8}},
        {"counters below the limit keep it", 0, false, {8, 0}, {6, 7, 8}},
        {"without a store no real-money row is shown", 0, false, {}, {6, 8}, false},
        {"... on any page", -1, false, {}, {1, 6, 8}, false},
        {"... and a page of nothing else is empty", 3, false, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Store::SetAvailable(c.store);
        // The reset has to come before the no-ads flag and the counters are set, or it would wipe
        // what the case asks for. It also keeps one case's purchases from hiding rows in the next.
        BaseProfile::ResetFields();
        Base::isNoAds = c.noAds;
        // The counters are a flat list of pairs, so {7, 1} makes one call that sets the counter of
        // row 7 to 1. Testing i + 1 against the size avoids subtracting from an unsigned size,
        // which would wrap around on an empty list.
        for (size_t i = 0; i + 1 < c.counters.size(); i += 2)
            Base::setShopData(c.counters[i], c.counters[i + 1]);
        EXPECT_EQ(Listed(c.type), c.listed);
        // PageSells has to agree with the real listing under the same profile and store state:
        // true exactly when the page would have at least one row.
        EXPECT_EQ(addGiftItem::PageSells(c.type), !c.listed.empty());
        EXPECT_EQ(list->shopType, c.type);
        EXPECT_TRUE(list->isChange);
    }
}

TEST_F(ShopTest, RebuildKeepsIgnoredChildrenAndDropsOldRows) {
    BuildPanel(GiftTable(
        {{.nid = 1, .type = 0, .coin = 10, .usecoin = 5}, {.nid = 2, .type = 1, .spirit = 3, .usecoin = 5}}));
    engine::GameObject* keep = Child(layout, "header");
    keep->tag = "ignore";
    // The first call makes a row for id 1 and the second must remove it before adding id 2. The
    // tagged header plus one row gives the two children expected below, with the header still
    // first.
    list->Add(0);
    list->Add(1);
    ASSERT_EQ(layout->childCount(), 2u);
    EXPECT_EQ(layout->GetChild(0), keep);
    EXPECT_EQ(Rows().front()->_config.nID, 2);
}

TEST_F(ShopTest, LimitedRowWithoutACounterIsLeftOutOfTheTable) {
    // Both rows lack a price and differ in their limit. A limit can only be enforced by counting
    // purchases, and id 25 has no counter to count them in.
    const auto rows =
        GiftShopConfig::ParseRows(GiftTable({{.nid = 25, .coin = 1, .limit = 1}, {.nid = 26, .coin = 1}}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].nID, 26) << "an unlimited row needs no counter";
    // Text that is not a table gives an empty list, so a caller has no rows to show and no partial
    // result to deal with.
    EXPECT_TRUE(GiftShopConfig::ParseRows("not a table\x01").empty());
}

TEST_F(ShopTest, RowsAreDressedWithPriceCountAndFirstIcon) {
    engine::Store::SetAvailable(true);
    BuildPanel(GiftTable({
        {.nid = 0, .coin = 500, .spirit = 20, .usemoney = "0.99"},  // two items, real money
        {.nid = 1, .spirit = 10, .usecoin = 100},
        {.nid = 2, .coin = 300, .usecrown = 5},
        {.nid = 3, .revive = 1, .seead = 1},
        {.nid = 4, .crown = 2, .usespirit = 3},
        {.nid = 5, .skin = 1},                // skin 0: no picture
        {.nid = 6, .skin = 2, .usecoin = 9},  // skin 1: the first picture
        {.nid = 7, .coin = 1},                // free, no price at all
    }));
    list->Add(0);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 8u);
    struct Case {
        const char* money;
        const char* icon;  // sprite name on "moneyIcon", "" for none
        const char* count;
        int itemIcons;
    };
    // Entry i describes rows[i], so the two lists must stay in the same order. Row 0 holds two
    // items and so shows no count, yet still one icon, that of its first item. Row 6 has a picture
    // but no count, because a skin's value picks a skin and is not an amount.
    const Case cases[] = {
        {"$0.99", "", "", 1},     {"100", "coin", "x10", 1}, {"5", "crown", "x300", 1}, {"", "ad", "x1", 1},
        {"3", "spirit", "x2", 1}, {"", "", "", 0},           {"9", "coin", "", 1},      {"", "", "x1", 1},
    };
    // The ad row shows a translated word in place of a price, so the table leaves its money text
    // blank and the loop puts this value in for row 3.
    const std::string free = Localized("FORFREE");
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        engine::GameObject* row = rows[i]->gameObject();
        const std::string money = i == 3 ? free : cases[i].money;
        EXPECT_EQ(TextOf(row, "money"), money);
        auto* icon = row->FindChild("moneyIcon")->GetComponent<engine::Image>();
        if (*cases[i].icon) {
            ASSERT_NE(icon, nullptr);
            ASSERT_TRUE(icon->sprite);
            EXPECT_EQ(icon->sprite->name, cases[i].icon);
        } else {
            // Either form of having no icon is accepted: no Image component at all, or one that is
            // switched off.
            EXPECT_TRUE(!icon || !icon->enabled());
        }
        EXPECT_EQ(TextOf(row, "count"), cases[i].count);
        EXPECT_EQ(int(row->FindChild("itemIcon")->childCount()), cases[i].itemIcons);
    }
    // The skin row's picture is the first skin picture.
    auto* skinIcon = rows[6]
                         ->gameObject()
                         ->FindChild("itemIcon")
                         ->GetChild(0)
                         ->GetComponentInChildren<engine::Image>(true);
    ASSERT_TRUE(skinIcon && skinIcon->sprite);
    // The row's skin value is 2, which means skin 1, hence skin_1.
    EXPECT_EQ(skinIcon->sprite->name, "skin_1");
    // An ad offer hides its price once it starts.
    Frame();
    // The loop above saw the price text of this row before any frame had run. The frame must
    // therefore stay after that loop, since it hides both objects.
    EXPECT_FALSE(rows[3]->gameObject()->FindChild("money")->activeSelf());
    EXPECT_FALSE(rows[3]->gameObject()->FindChild("moneyIcon")->activeSelf());
}

// A bundle lists its items with their counts in the words of the player's language, each count kept
// on the line of its item.
TEST_F(ShopTest, ABundleCountsItsItemsInThePlayersLanguage) {
    // The counts are chosen for the Russian plural forms: 1 takes the singular, 3 the form for a
    // few and 500 the form for many, while 21 goes back to the singular although English and
    // German use the plural. The no-ads item is named without a count.
    const std::string table = GiftTable({{.nid = 0, .coin = 500, .spirit = 1, .revive = 3, .usecoin = 1},
                                         {.nid = 1, .noad = 1, .crown = 21, .usecoin = 1}});
    struct Case {
        const char* lang;
        const char* first;
        const char* second;
    } cases[] = {
        {"en", "500 coins · 1 stamina · 3 revive coins", "No ads · 21 crowns"},
        {"de", "500 Münzen · 1 Ausdauer · 3 Extraleben", "Keine Werbung · 21 Kronen"},
        {"ru", "500 монет · 1 энергия · 3 монеты жизни", "Без рекламы · 21 корона"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        // The language is set and loaded before the panel is built, because the rows take their
        // words when they are made. The panel is built anew for each language.
        LanguageLocalizationManager::SetLanguageOverride(c.lang);
        LanguageLocalizationManager::GetInstance()->LoadLocalization();
        BuildPanel(table);
        list->Add(0);
        const auto rows = Rows();
        ASSERT_EQ(rows.size(), 2u);
        auto plain = [](std::string text) {  // no-break spaces read as spaces
            // A no-break space is two bytes in UTF-8, which is why two bytes are replaced by one.
            // Each pass removes one of them, so the search ends.
            for (size_t at = text.find("\u00A0"); at != std::string::npos; at = text.find("\u00A0"))
                text.replace(at, 2, " ");
            return text;
        };
        EXPECT_EQ(plain(TextOf(rows[0]->gameObject(), "contents")), c.first);
        EXPECT_EQ(plain(TextOf(rows[1]->gameObject(), "contents")), c.second);
        // Looks at the raw text, since plain() has removed the very difference this check is
        // about.
        EXPECT_NE(TextOf(rows[0]->gameObject(), "contents").find("500\u00A0"), std::string::npos)
            << "the count stays with its item";
    }
    // The loop ends with Russian loaded. Clearing the override and loading again keeps those texts
    // from staying in use after this test.
    LanguageLocalizationManager::SetLanguageOverride("");
    LanguageLocalizationManager::GetInstance()->LoadLocalization();
}

TEST_F(ShopTest, PressingARowPaysItsPriceAndGrantsItsItems) {
    engine::Store::SetAvailable(true);  // a real-money row is listed, and still never handed out
    BuildPanel(GiftTable({
        {.nid = 1, .spirit = 10, .usecoin = 100},
        {.nid = 2, .coin = 300, .usecrown = 5},
        {.nid = 3, .coin = 1000, .limit = 1, .usemoney = "1.99", .usecoin = 50},  // money and coins
        {.nid = 4, .coin = 7},                                                    // free
        {.nid = 5, .revive = 1, .seead = 1},                                      // ad, no video
        {.nid = 6, .crown = 1, .usespirit = 4},
    }));
    list->Add(0);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 6u);
    struct Case {
        const char* what;
        size_t row;
        int coins, crowns, stamina;  // before
        int wantCoins, wantCrowns, wantStamina, wantRevive;
    };
    // The row column is a position in the list, not an id: row 2 is id 3. The first case pays 100
    // of 150 coins and adds 10 stamina to 3, leaving 50 and 13; the second is one coin short. The
    // real-money case starts with 500 coins, so its 50-coin price could be paid and the refusal is
    // not for lack of coins.
    const Case cases[] = {
        {"coins buy stamina", 0, 150, 0, 3, 50, 0, 13, 3},
        {"short of coins: nothing changes", 0, 99, 0, 3, 99, 0, 3, 3},
        {"crowns buy coins", 1, 10, 5, 3, 310, 0, 3, 3},
        {"short of crowns", 1, 10, 4, 3, 10, 4, 3, 3},
        {"a real-money row is never granted, nor are its coins taken", 2, 500, 0, 3, 500, 0, 3, 3},
        {"a row without a price is granted on every press", 3, 0, 0, 3, 7, 0, 3, 3},
        {"an ad offer without a video grants nothing", 4, 0, 0, 3, 0, 0, 3, 3},
        {"stamina pays too", 5, 0, 0, 4, 0, 1, 0, 3},
        {"short of stamina", 5, 0, 0, 3, 0, 0, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows are built once and pressed in several cases, so the whole purse is set again
        // before each press. Revive coins start at 3 and must end at 3 throughout, which shows
        // that the ad row did not hand out its revive.
        BaseProfile::ResetFields();
        Base::currentCoin = c.coins;
        Base::currentCrown = c.crowns;
        Base::currentSpirit = c.stamina;
        Base::currentReverseMoney = 3;
        rows[c.row]->Buy();
        EXPECT_EQ(Base::currentCoin, c.wantCoins);
        EXPECT_EQ(Base::currentCrown, c.wantCrowns);
        EXPECT_EQ(Base::currentSpirit, c.wantStamina);
        EXPECT_EQ(Base::currentReverseMoney, c.wantRevive);
        // The counters are indexed by row id, so index 3 belongs to the row at position 2. The
        // reset above precedes each press, so an increment could only come from that press.
        EXPECT_EQ(Base::shopDatas[3], 0) << "the counter of the real-money row stays";
    }
    // The free row again: a second press grants again.
    BaseProfile::ResetFields();
    rows[3]->Buy();
    rows[3]->Buy();
    EXPECT_EQ(Base::currentCoin, 14);
    // The stored purse follows.
    EXPECT_EQ(engine::Settings::GetInt("currentCoin", -1), 14);
}

TEST_F(ShopTest, ButtonsFollowThePurseAndTheStore) {
    engine::Store::SetAvailable(true);  // the real-money row is listed; no purchase flow takes it yet
    BuildPanel(GiftTable({{.nid = 1, .spirit = 10, .usecoin = 100},
                          {.nid = 2, .coin = 10, .usemoney = "0.99"},
                          {.nid = 3, .revive = 1, .seead = 1}}));
    list->Add(0);
    Base::currentCoin = 40;
    // The purse changed after the rows were made, and the price colour and button states are
    // brought up to date during a frame.
    Frame();
    const auto rows = Rows();
    auto* priceText = rows[0]->gameObject()->FindChild("money")->GetComponent<engine::Text>();
    EXPECT_EQ(priceText->color, rows[0]->shortColor);
    EXPECT_TRUE(rows[0]->GetComponent<engine::Button>()->interactable)
        << "pressing when short does nothing visible";
    EXPECT_FALSE(rows[1]->GetComponent<engine::Button>()->interactable) << "no purchase flow";
    EXPECT_FALSE(rows[2]->GetComponent<engine::Button>()->interactable) << "no rewarded video loaded";
    // Exactly the price counts as enough. The text pointer taken earlier is still used after this
    // frame, so the row must be recoloured in place and not rebuilt.
    Base::currentCoin = 100;
    Frame();
    EXPECT_EQ(priceText->color, rows[0]->priceColor);
}

TEST_F(ShopTest, EachItemKindGrantsWhatItSays) {
    struct Case {
        GiftItemType type;
        int count;
        std::function<bool()> granted;
    };
    // Amounts are added to the starting purse of 20 coins, 1 crown, 20 stamina and 3 revive coins
    // set in the loop. For the no-ads and infinite kinds the count has no effect on the result,
    // which is a flag. Skin value 1 sets character 0 of strSkin and value 4 sets character 3. The
    // invalid kind must leave coins and no-ads as they were.
    const Case cases[] = {
        {GiftItemType::Removead, 5,
         [] { return Base::isNoAds && engine::Settings::GetInt("NoAds", 0) == 1; }},
        {GiftItemType::Coin, 30, [] { return Base::currentCoin == 30 + 20; }},
        {GiftItemType::Crown, 2, [] { return Base::currentCrown == 2 + 1; }},
        {GiftItemType::Spirit, 50, [] { return Base::currentSpirit == 20 + 50; }},  // past the cap
        {GiftItemType::Revive, 4, [] { return Base::currentReverseMoney == 3 + 4; }},
        {GiftItemType::InfiniteSpirit, 9, [] { return Base::isInifiteSpirite; }},
        {GiftItemType::InfiniteRevive, 9, [] { return Base::isInifiteRevive; }},
        {GiftItemType::Skin, 1, [] { return Base::strSkin[0] == '1'; }},
        {GiftItemType::Skin, 4,
         [] { return Base::strSkin[3] == '1' && engine::Settings::GetString("strSkin", "")[3] == '1'; }},
        {GiftItemType::invalide, 9, [] { return Base::currentCoin == 20 && !Base::isNoAds; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        BaseProfile::ResetFields();
        Base::currentCoin = 20;
        Base::currentCrown = 1;
        Base::currentSpirit = 20;
        Base::currentReverseMoney = 3;
        initGiftItem1::BuyOne(c.type, c.count);
        EXPECT_TRUE(c.granted());
    }
    // A full purse keeps the most it can hold; the purchase is not thrown away.
    for (GiftItemType type : {GiftItemType::Coin, GiftItemType::Crown, GiftItemType::Spirit, GiftItemType::Revive}) {
        SCOPED_TRACE(int(type));
        // All four start 10 below the maximum, so adding 500 would overflow a 32-bit integer. The
        // largest of them reaches INT32_MAX only if the bought one is clamped; a sum that wrapped
        // around, or a purchase that was dropped, would leave the largest at INT32_MAX - 10.
        Base::currentCoin = Base::currentCrown = Base::currentSpirit = Base::currentReverseMoney = INT32_MAX - 10;
        initGiftItem1::BuyOne(type, 500);
        EXPECT_EQ(std::max({Base::currentCoin, Base::currentCrown, Base::currentSpirit, Base::currentReverseMoney}),
                  INT32_MAX);
    }
    // A bundle grants in table order.
    BaseProfile::ResetFields();
    GiftItem bundle;
    bundle._typecounts = {{GiftItemType::Coin, 500}, {GiftItemType::Spirit, 20}, {GiftItemType::Revive, 5}};
    initGiftItem1::getItems(bundle);
    // The totals equal the bundle's counts because the reset leaves these fields at zero.
    EXPECT_EQ(Base::currentCoin, 500);
    EXPECT_EQ(Base::currentSpirit, 20);
    EXPECT_EQ(Base::currentReverseMoney, 5);
}

// 0.99f is not exactly 0.99, so printing all its digits would show a long tail. The label uses the
// fewest digits that still identify the float, and a whole price loses its decimal point.
TEST_F(ShopTest, PriceLabelsUseTheShortestDecimal) {
    EXPECT_EQ(initGiftItem1::MoneyText(0.99f), "$0.99");
    EXPECT_EQ(initGiftItem1::MoneyText(4.99f), "$4.99");
    EXPECT_EQ(initGiftItem1::MoneyText(2.0f), "$2");
}

}  // namespace
