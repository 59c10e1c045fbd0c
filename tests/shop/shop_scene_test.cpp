// The shop in the real game scene, driven through the pointer: the menu's entry opens the shop, a page
// chip changes the page, a row's price button buys it; the stamina counter opens the trades; a level
// started without stamina opens the stamina page.
#include <gtest/gtest.h>

#include "config/Config.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/app/app.h"
#include "platform/core/clock.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/services/store.h"
#include "platform/storage/resources.h"
#include "platform/storage/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "run/mc.h"
#include "scene/GameSetup.h"
#include "screens/UI.h"
#include "shop/ShopPanels.h"
#include "shop/TiliAddChild.h"
#include "shop/TimeCountDownShowGift.h"
#include "shop/initGiftItem1.h"
#include "tower/Base.h"

using namespace game;

namespace {

class ShopScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Reset();
        engine::Time::Reset();
        engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
        engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
        Config::Reset();
        BaseProfile::ResetFields();
        mc::stat = WAITTING;
        mc::go2Next = false;
        engine::AppOptions options;
        options.headless = true;
        options.width = 540;
        options.height = 960;
        ASSERT_TRUE(app().Open(options));
    }
    void TearDown() override {
        app().Close();
        engine::World::Get().Reset();
        engine::Store::SetAvailable(false);
    }
    static engine::App& app() { return engine::App::Get(); }

    void Load() {
        RegisterScenes();
        engine::SceneManager::LoadSceneNow("game");
        Steps(3);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) app().Step(1.0f / 60.0f);
    }
    // Taps the middle of an object's rectangle as the screen shows it.
    void Tap(engine::GameObject* target) {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->activeInHierarchy()) << target->name;
        const engine::Rect r = target->GetComponent<engine::RectTransform>()->screenRect();
        const glm::vec2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        app().headless()->SetPointer(true, at);
        Steps(1);
        app().headless()->SetPointer(false, at);
        Steps(2);
    }
    static engine::GameObject* Deep(const char* name) {
        UI* ui = UI::Instance();
        return ui ? ui->gameObject()->FindDeep(name) : nullptr;
    }
    static engine::GameObject* Row(int nID) {
        for (auto* row : engine::FindObjectsOfType<initGiftItem1>())
            if (row->_config.nID == nID) return row->gameObject();
        return nullptr;
    }
};

TEST_F(ShopScene, MenuEntryOpensTheShopAndARowIsBoughtWithThePointer) {
    engine::Settings::SetInt("currentCoin", 150);
    Load();
    UI* ui = UI::Instance();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->shopShowControll);

    Tap(Deep("shopEntry"));
    engine::GameObject* shop = Deep("shop");
    ASSERT_TRUE(shop->activeInHierarchy());
    EXPECT_FALSE(ui->mainScence->activeSelf());
    EXPECT_EQ(ui->_giftShop->shopType, 0);

    Tap(shop->FindDeep("page_1"));
    EXPECT_EQ(ui->_giftShop->shopType, 1);
    EXPECT_TRUE(ui->shopShowControll->pageMarks[1]->activeSelf());
    ASSERT_NE(Row(1), nullptr) << "the coin-priced stamina offer";
    EXPECT_EQ(Row(4), nullptr) << "revive offers are on their own page";

    // The day's login bonus may have come on top of the stored stamina.
    const int stamina = Base::currentSpirit;
    Tap(Row(1)->FindChild("pricePill"));
    EXPECT_EQ(Base::currentCoin, 50);
    EXPECT_EQ(Base::currentSpirit, stamina + 10);
    EXPECT_EQ(engine::Settings::GetInt("currentCoin", -1), 50);

    // Short of coins now: a second press changes nothing and says why.
    Tap(Row(1)->FindChild("pricePill"));
    EXPECT_EQ(Base::currentCoin, 50);
    EXPECT_EQ(Base::currentSpirit, stamina + 10);
    ASSERT_TRUE(ui->messagebox->activeSelf());
    EXPECT_EQ(ui->messageText->GetComponent<engine::Text>()->text, LanguageLocalizationManager::Text("NOT_ENOUGH_COINS"));
    ui->CloseMessageBox(0);

    // No store on this target: no real-money offer is shown, and the no-ads page, which sells only
    // for real money, has no tab; the other three tabs stand centred.
    EXPECT_EQ(Row(2), nullptr);
    EXPECT_FALSE(shop->FindDeep("page_3")->activeSelf());
    for (auto [page, x] : {std::pair{"page_0", -1.0f}, std::pair{"page_1", 0.0f}, std::pair{"page_2", 1.0f}}) {
        engine::GameObject* chip = shop->FindDeep(page);
        EXPECT_TRUE(chip->activeSelf()) << page;
        EXPECT_FLOAT_EQ(chip->GetComponent<engine::RectTransform>()->anchoredPosition.x,
                        x * ui->shopShowControll->chipStep) << page;
    }
    // A page opened with nothing on it says so, and marks no tab: its own is hidden.
    engine::GameObject* empty = shop->FindDeep("empty");
    EXPECT_FALSE(empty->activeSelf());
    ui->shopShowControll->ShowShop(3);
    Steps(1);
    EXPECT_EQ(ui->_giftShop->copyLast.get(), nullptr);
    EXPECT_TRUE(empty->activeSelf());
    for (const auto& mark : ui->shopShowControll->pageMarks) EXPECT_FALSE(mark->activeSelf());
    Tap(shop->FindDeep("page_1"));
    EXPECT_FALSE(empty->activeSelf());

    // The skins tab and back; then the close button returns to the menu.
    Tap(shop->FindDeep("giftBt"));
    EXPECT_FALSE(ui->shopShowControll->shopObj->activeSelf());
    EXPECT_TRUE(ui->shopShowControll->skin_setting->activeSelf());
    Tap(shop->FindDeep("shopBt"));
    EXPECT_TRUE(ui->shopShowControll->shopObj->activeSelf());
    Tap(shop->FindDeep("header")->FindChild("close"));
    EXPECT_FALSE(shop->activeSelf());
    EXPECT_TRUE(ui->mainScence->activeSelf());
}

TEST_F(ShopScene, StaminaCounterOpensTheTradesAndATradeIsMade) {
    engine::Settings::SetInt("currentCoin", 60);
    Load();
    UI* ui = UI::Instance();
    const int stamina = Base::currentSpirit;
    Tap(ui->spiritCount->parent());
    engine::GameObject* trades = Deep("TiliAddChild");
    ASSERT_TRUE(trades->activeInHierarchy());
    auto* panel = trades->GetComponent<TiliAddChild>();
    engine::GameObject* first = panel->Content()->GetChild(0);
    Tap(first->FindChild("text"));
    EXPECT_EQ(Base::currentSpirit, stamina + 5);
    EXPECT_EQ(Base::currentCoin, 60 - 50);
    EXPECT_FALSE(trades->activeSelf()) << "a trade closes the shop";
    EXPECT_TRUE(ui->mainScence->activeSelf());
}

TEST_F(ShopScene, LevelWithoutStaminaOpensTheStaminaPage) {
    engine::Settings::SetInt("currentSpirit", 0);
    Load();
    Base::currentSpirit = 0;
    Base::Instance()->CreateLevel();
    Steps(1);
    UI* ui = UI::Instance();
    EXPECT_TRUE(Deep("shop")->activeInHierarchy());
    EXPECT_EQ(ui->_giftShop->shopType, 1);
}

// The offer sells two real-money bundles: without a store it never comes up, and its menu entry
// stays hidden.
TEST_F(ShopScene, TimedOfferStaysAwayWithoutAStore) {
    engine::Settings::SetInt(GiftOfferKeys::kUnlocked, 1);
    Load();
    Steps(40);
    EXPECT_FALSE(Deep("giftOffer")->activeInHierarchy());
    EXPECT_FALSE(Deep("giftOfferEntry")->activeInHierarchy());
}

TEST_F(ShopScene, TimedOfferComesUpOnTheMenuOnceUnlocked) {
    engine::Store::SetAvailable(true);
    engine::Clock::Set(engine::DateTime::FromCivil(2026, 5, 1, 12, 0, 0));
    engine::Settings::SetInt(GiftOfferKeys::kUnlocked, 1);
    Load();
    engine::GameObject* offer = Deep("giftOffer");
    ASSERT_TRUE(offer->activeInHierarchy()) << "never shown before: it comes up by itself";
    EXPECT_TRUE(Deep("giftOfferEntry")->activeInHierarchy());
    auto* countdown = offer->GetComponent<TimeCountDownShowGift>();
    EXPECT_EQ(countdown->timeLeft->text.substr(0, 5), "00:14");
    // Its two bundles, both real-money ones, are listed and closed.
    std::vector<int> listed;
    for (auto* row : engine::FindObjectsOfType<initGiftItem1>())
        if (row->gameObject()->IsChildOf(offer)) listed.push_back(row->_config.nID);
    EXPECT_EQ(listed, (std::vector<int>{12, 18}));
    // It can be closed at once.
    Tap(countdown->_close.get());
    EXPECT_FALSE(offer->activeSelf());
    const float shown = engine::Settings::GetFloat(GiftOfferKeys::kTimePass, 0.0f);
    EXPECT_GT(shown, 0.0f);

    // Closed, it goes on counting down on the menu's entry.
    engine::Text* entryTime = Deep("giftOfferEntry")->GetComponentInChildren<engine::Text>(true);
    const std::string before = entryTime->text;
    Steps(150);
    EXPECT_NE(entryTime->text, before);
    EXPECT_NEAR(engine::Settings::GetFloat(GiftOfferKeys::kTimePass, 0.0f), shown + 2.5f, 0.6f);

    // A reminder mark raised the flag: it does not come up again the same day, but does the next.
    engine::Settings::SetInt(GiftOfferKeys::kShowFlag, 1);
    Load();
    Steps(40);
    EXPECT_FALSE(Deep("giftOffer")->activeInHierarchy()) << "once a day by itself";
    engine::Clock::Advance(24 * 3600);
    Load();
    Steps(40);
    EXPECT_TRUE(Deep("giftOffer")->activeInHierarchy()) << "the next day";
    engine::Clock::UseSystem();
}

}  // namespace
