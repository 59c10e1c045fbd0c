// The resource shop: three trades of one resource, their titles and counts, what a trade charges and
// grants, and the list fitted to its cells once the layout has placed them.
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_group.h"
#include "shop/TiliAddChild.h"
#include "shop_fixture.h"

using namespace game;
using namespace shop_test;
using BuyType = initBuyCellItem::BuyType;

namespace {

// Adds the trade panel, its config and a cell template to the clean world that ShopTest sets up.
// The gift panel of BuildPanel is not made here.
class ResourceShop : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        root = engine::GameObject::Create("TiliAddChild");
        root->AddComponent<engine::Canvas>()->referenceResolution = {1080, 1920};
        panel = root->AddComponent<TiliAddChild>();
        config = root->AddComponent<BuyConfig>();
        Child(root, "title")->AddComponent<engine::Text>();
        engine::GameObject* scroll = Child(root, "scroll");
        engine::RectTransform::Of(scroll)->sizeDelta = {860, 800};
        content = Child(scroll, "content");
        auto* rt = engine::RectTransform::Of(content);
        // Both anchors lie on the parent's top edge and the pivot on the content's own bottom
        // edge. So sizeDelta.y is the plain height, and anchoredPosition.y tells how far the
        // bottom lies from that top, negative downwards.
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 0.0f};
        content->AddComponent<engine::VerticalLayoutGroup>()->spacing = 20;

        engine::GameObject* templates = engine::GameObject::Create("templates");
        // The template hangs under an inactive parent, so it is never active in the world itself
        // and only its copies appear in the list.
        templates->SetActive(false);
        engine::GameObject* cell = Child(templates, "cell");
        auto* cellRect = engine::RectTransform::Of(cell);
        cellRect->sizeDelta = {820, 300};
        // With the pivot on the top edge, a cell's position is that of its top, which is what the
        // height of the list is worked out from.
        cellRect->pivot = {0.5f, 1.0f};
        // The object that a successful trade closes, so cells copied from this template need it
        // set beforehand.
        cell->AddComponent<initBuyCellItem>()->shop = root;
        engine::GameObject* text = Child(cell, "text");
        text->AddComponent<engine::Text>();
        text->AddComponent<engine::Button>();
        Child(cell, "count")->AddComponent<engine::Text>();
        Child(cell, "icon")->AddComponent<engine::Image>();
        Child(cell, "price")->AddComponent<engine::Text>();
        Child(cell, "priceIcon")->AddComponent<engine::Image>();
        panel->ItemCell = cell;

        // Counts and prices are parallel lists: offer 0 of kind 0 gives 5 stamina for 50. Kinds 0
        // and 2 are paid in coins, kind 1 in crowns. The fourth stamina offer is there to show
        // that the list stops at three.
        config->TCounts_0 = {5, 15, 40, 99};
        config->TCounts_1 = {100, 500, 1500};
        config->TCounts_2 = {1, 5, 12};
        config->TPrices_0 = {50, 135, 320, 1};
        config->TPrices_1 = {2, 8, 20};
        config->TPrices_2 = {50, 225, 480};
        config->TTexts = {"BUY", "BUY", "BUY"};
        config->TSprites = {MakeSprite("stamina"), MakeSprite("coin"), MakeSprite("revive")};
    }
    std::vector<initBuyCellItem*> Cells() const {
        std::vector<initBuyCellItem*> cells;
        // Takes every child of the content in order, so the index of a cell is also the index of
        // its offer.
        for (const auto& child : content->children()) cells.push_back(child->GetComponent<initBuyCellItem>());
        return cells;
    }

    engine::GameObject* root = nullptr;
    engine::GameObject* content = nullptr;
    TiliAddChild* panel = nullptr;
    BuyConfig* config = nullptr;
};

TEST_F(ResourceShop, EachKindShowsItsTitleAndFirstThreeOffers) {
    struct Case {
        int type;
        const char* title;
        std::vector<std::string> counts;
        const char* sprite;
    };
    const Case cases[] = {
        {0, "STAMINA", {"X5", "X15", "X40"}, "stamina"},  // a fourth offer is never shown
        {1, "COINS", {"X100", "X500", "X1500"}, "coin"},
        {2, "REVIVE_COINS", {"X1", "X5", "X12"}, "revive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        panel->ShowType(c.type);
        panel->ShowType(c.type);  // cells are made afresh each time
        EXPECT_EQ(TextOf(root, "title"), LanguageLocalizationManager::Text(c.title));
        const auto cells = Cells();
        // Two calls without a frame between them must leave three cells, not six, so the old ones
        // have to go at once.
        ASSERT_EQ(cells.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            engine::GameObject* cell = cells[i]->gameObject();
            EXPECT_EQ(TextOf(cell, "count"), c.counts[i]);
            EXPECT_EQ(TextOf(cell, "text"), LanguageLocalizationManager::Text("BUY"));
            EXPECT_EQ(cell->FindChild("icon")->GetComponent<engine::Image>()->sprite->name, c.sprite);
            EXPECT_EQ(int(cells[i]->_bt), c.type);
        }
        // After the second call copyLast must name the last of the new cells and not one that was
        // just dropped.
        EXPECT_EQ(panel->copyLast.get(), cells.back()->gameObject());
        EXPECT_TRUE(root->activeSelf());
    }
    // In Chinese the titles are the designers' own words.
    LanguageLocalizationManager::SetLanguageOverride("zh_CN");
    LanguageLocalizationManager::GetInstance()->LoadLocalization();
    // ShowType fetches the title on each call, so calling it again after the reload is enough to
    // change the language.
    for (int type = 0; type < 3; ++type) {
        panel->ShowType(type);
        EXPECT_EQ(TextOf(root, "title"), TiliAddChild::Titiles[size_t(type)]);
    }
    // Puts the language back, since the fixture does not do so and later tests compare texts as
    // well.
    LanguageLocalizationManager::SetLanguageOverride("");
    LanguageLocalizationManager::GetInstance()->LoadLocalization();
    // Only kinds 0 to 2 have offers. A kind beyond them gets an empty config, not a failure.
    EXPECT_TRUE(config->GetConfig(BuyType(3)).counts.empty());
}

TEST_F(ResourceShop, TradesChargeTheirPriceAndGrantTheirAmount) {
    struct Case {
        const char* what;
        int type;
        size_t offer;
        int coins, crowns, stamina;
        int wantCoins, wantCrowns, wantStamina, wantRevive;
        bool closed;
    };
    // In the first case 60 coins less 50 leave 10, and 20 stamina plus 5 make 25. In the third,
    // 300 less 225 leave 75. The refusals sit one below the price: 134 coins against 135, and 1
    // crown against 2.
    const Case cases[] = {
        {"bought stamina passes the cap", 0, 0, 60, 0, 20, 10, 0, 25, 0, true},
        {"coins for crowns", 1, 2, 0, 20, 0, 1500, 0, 0, 0, true},
        {"revive coins for coins", 2, 1, 300, 0, 0, 75, 0, 0, 5, true},
        {"short of coins: nothing, the shop stays", 0, 1, 134, 0, 3, 134, 0, 3, 0, false},
        {"short of crowns", 1, 0, 0, 1, 0, 0, 1, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BaseProfile::ResetFields();
        Base::currentCoin = c.coins;
        Base::currentCrown = c.crowns;
        Base::currentSpirit = c.stamina;
        // A trade in the case before may have closed the shop, so ShowType must open it again as
        // well as make new cells. The refused cases rely on that when they expect it to be open.
        panel->ShowType(c.type);
        Cells()[c.offer]->buy();
        EXPECT_EQ(Base::currentCoin, c.wantCoins);
        EXPECT_EQ(Base::currentCrown, c.wantCrowns);
        EXPECT_EQ(Base::currentSpirit, c.wantStamina);
        EXPECT_EQ(Base::currentReverseMoney, c.wantRevive);
        EXPECT_EQ(root->activeSelf(), !c.closed);
    }
}

TEST_F(ResourceShop, BuyButtonOfACellBuys) {
    Base::currentCoin = 50;
    panel->ShowType(0);
    // Goes through the button's click event instead of calling buy, so it proves that the cell is
    // already wired to its button when ShowType returns, before any frame has run.
    Cells()[0]->gameObject()->FindChild("text")->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(Base::currentSpirit, 5);
    EXPECT_EQ(Base::currentCoin, 0);
}

TEST_F(ResourceShop, ListFitsItsCellsOnceTheyArePlaced) {
    panel->ShowType(0);
    auto* rt = content->GetComponent<engine::RectTransform>();
    const glm::vec2 before = rt->sizeDelta;
    // Update is called by hand, outside a frame, so no layout has run yet. Fitting now would use
    // positions that mean nothing, so isChange must stay up for a later try.
    panel->Update();  // the layout has not placed the cells: the list waits
    EXPECT_TRUE(panel->isChange);
    EXPECT_EQ(rt->sizeDelta, before);
    Frame();  // layout at the end of the frame
    // The first frame places the cells only at its end, so it takes the update of a second frame
    // to read their positions and fit the list.
    Frame();
    EXPECT_FALSE(panel->isChange);
    // Three cells of 300 with 20 between: the last one's top is 640 down, so 940 in all.
    EXPECT_FLOAT_EQ(rt->sizeDelta.y, 940.0f);
    // The pivot is at the bottom and the anchor at the parent's top, so a list of height 940 must
    // be moved down by its whole height to begin at the top.
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, -940.0f);
    // Short lists still fill 800.
    config->TCounts_0 = {1, 2, 3};
    // The template is changed, not the cells on show, so ShowType has to run again to copy it.
    // Three cells of 100 with two gaps of 20 come to 340, well under the minimum.
    engine::RectTransform::Of(panel->ItemCell.get())->sizeDelta.y = 100;
    panel->ShowType(0);
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(rt->sizeDelta.y, 800.0f);
}

}  // namespace
