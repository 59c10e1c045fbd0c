// The skin catalogue on the real scene: how each kind of table row is dressed, pressing owned,
// locked and unopened cells, the list scrolled to the worn skin, the profile's skin writer refreshing
// an open catalogue, the grant of reached level skins and the skin buttons.
#include <cmath>

#include "meta_fixture.h"
#include "platform/services/store.h"
#include "platform/ui/scroll_rect.h"
#include "run/mcSkins.h"
#include "screens/CSCell.h"
#include "screens/SkinSetting.h"

namespace meta_test {
namespace {

using game::Base;
using game::CSCell;
using game::SkinSetting;

class SkinCatalogueTest : public MetaTest {
protected:
    // The catalogue as a game with a store shows it; the test of a game without one says so.
    void SetUp() override {
        MetaTest::SetUp();
        engine::Store::SetAvailable(true);
    }
    void TearDown() override {
        engine::Store::SetAvailable(false);
        MetaTest::TearDown();
    }
    // Opens the catalogue from the menu and lets it build and fit its list.
    void OpenCatalogue() {
        Ui().OpenSkinBox();
        Frames(3);
    }
    static SkinSetting* Catalogue() {
        GameObject* g = Widget("SkinSetting");
        return g ? g->GetComponent<SkinSetting>() : nullptr;
    }
    // The cell of table row r (1-based), as built now.
    static CSCell* Cell(int row) {
        SkinSetting* s = Catalogue();
        GameObject* list = s ? s->itemList.get() : nullptr;
        GameObject* g = list ? list->GetChild(size_t(row - 1)) : nullptr;
        return g ? g->GetComponent<CSCell>() : nullptr;
    }
    static bool LockShown(const CSCell& c) {
        for (const auto& g : c.notGetList)
            if (Shown(g)) return true;
        return false;
    }
    static std::vector<GameObject*> Models() {
        std::vector<GameObject*> out;
        if (GameObject* list = engine::Find("SkinsList"))
            if (auto* info = list->GetComponent<game::SkinsListInfo>())
                for (auto& m : info->Skins) out.push_back(m.get());
        return out;
    }
};

constexpr const char* kSkinHeader = "id,skinid,open,level,dig,days,material,cash,name,desc\n";

// ---- dressing -------------------------------------------------------------------------------------

TEST_F(SkinCatalogueTest, EachKindOfRowShowsItsCondition) {
    WriteData("skin.csv", std::string(kSkinHeader) +
                              "classic,0,1,0,0,0,0,0,SKIN_NAME_0,SKIN_DESC_0\n"
                              "candy,1,1,10,0,0,0,0,SKIN_NAME_1,SKIN_DESC_1\n"
                              "planet,2,1,10,0,0,5,0,SKIN_NAME_2,SKIN_DESC_2\n"
                              "miner,3,1,0,60,0,0,0,SKIN_NAME_3,SKIN_DESC_3\n"
                              "neon,4,1,0,0,5,0,0,SKIN_NAME_4,SKIN_DESC_4\n"
                              "gold,5,1,0,0,0,0,4.99,SKIN_NAME_5,SKIN_DESC_5\n"
                              "frank,6,0,0,0,0,0,0,SKIN_NAME_6,SKIN_DESC_6\n"
                              "soon,-1,0,0,0,0,0,0,NOTOPEN,NOTOPEN\n"
                              "dragonfruit,8,1,40,0,0,0,0,SKIN_NAME_8,SKIN_DESC_8\n"
                              "diamond,9,1,0,0,0,0,6.0,SKIN_NAME_9,SKIN_DESC_9\n");
    LoadGame();
    Base::strSkin = "10000010000000000000";  // the first skin and the unopened one are owned
    Base::currentSkin = 0;
    Base::currentLevel = 3;
    Base::currentDepth = 20;
    Base::loginDays = 2;
    Base::skinMaterial[2] = 2;
    OpenCatalogue();

    struct Case {
        int row;
        int type, now, need;
        float fill;        // negative: no bar
        std::string desc;  // the cell's visible condition text, when no bar is drawn
        std::string popup;
        std::string name;
        bool locked, worn;
    };
    const Case cases[] = {
        {1, 0, 1, 100, -1.0f, "", "", L("SKIN_NAME_0"), false, true},
        {2, 0, 3, 10, 0.3f, "", L("GETBYLEVEL", "10"), L("SKIN_NAME_1"), true, false},
        // Level and pieces: the pieces are applied last and win.
        {3, 4, 2, 5, 0.4f, "", L("GETBYMATERIAL", "5"), L("SKIN_NAME_2"), true, false},
        {4, 1, 20, 60, 20.0f / 60.0f, "", L("GETBYDEEPTH", "60"), L("SKIN_NAME_3"), true, false},
        {5, 2, 2, 5, 0.4f, "", L("GETBYDAYS", "5"), L("SKIN_NAME_4"), true, false},
        {6, 3, 0, 0, -1.0f, L("GETBYCASHS", "4.99"), L("GETBYCASH", "4.99"), L("SKIN_NAME_5"), true, false},
        // Not open: "coming soon" even though owned, and never worn.
        {7, 0, 1, 100, -1.0f, "", "", L("NOTOPEN"), false, false},
        // A level barely begun still shows a tenth of its bar.
        {9, 0, 3, 40, 0.1f, "", L("GETBYLEVEL", "40"), L("SKIN_NAME_8"), true, false},
        {10, 3, 0, 0, -1.0f, L("GETBYCASHS", "6"), L("GETBYCASH", "6"), L("SKIN_NAME_9"), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        CSCell* cell = Cell(c.row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(TextOf(cell->iname), c.name);
        EXPECT_EQ(cell->type, c.type);
        EXPECT_EQ(cell->now, c.now);
        EXPECT_EQ(cell->need, c.need);
        EXPECT_EQ(TextOf(cell->descbak), c.popup);
        EXPECT_EQ(LockShown(*cell), c.locked);
        EXPECT_EQ(Shown(cell->choose), c.worn);
        EXPECT_FALSE(Shown(cell->selected));
        if (c.fill >= 0.0f) {
            EXPECT_TRUE(Shown(cell->pbar));
            EXPECT_FALSE(Shown(cell->desc));
            EXPECT_NEAR(cell->process->fillAmount(), c.fill, 1e-5f);
            EXPECT_EQ(cell->processText->text,
                      SkinSetting::CellText(c.type, std::to_string(c.now) + "/" + std::to_string(c.need)));
        } else {
            EXPECT_FALSE(Shown(cell->pbar));
            EXPECT_EQ(TextOf(cell->desc), c.desc);
        }
    }
    // Owned skins show no description; the placeholder shows only the locked picture.
    EXPECT_EQ(TextOf(Cell(1)->desc), "");
    CSCell* soon = Cell(8);
    EXPECT_EQ(soon->id, -1);
    EXPECT_FALSE(LockShown(*soon));
    EXPECT_EQ(TextOf(soon->iname), "");
    auto* icon = soon->icon->GetComponent<engine::Image>();
    EXPECT_TRUE(icon->enabled());
    EXPECT_EQ(icon->sprite, Ui().icons.front());
    // An open skin's picture is a copy of its preview under the disabled icon.
    EXPECT_FALSE(Cell(2)->icon->GetComponent<engine::Image>()->enabled());
    EXPECT_EQ(Cell(2)->icon->childCount(), 1u);
}

TEST_F(SkinCatalogueTest, ShortestDecimalPrices) {
    for (auto [value, text] : {std::pair{6.0f, "6"}, std::pair{4.99f, "4.99"}, std::pair{1.99f, "1.99"},
                               std::pair{0.5f, "0.5"}, std::pair{12.25f, "12.25"}})
        EXPECT_EQ(SkinSetting::ShortDecimal(value), text) << value;
}

// ---- pressing cells -------------------------------------------------------------------------------

TEST_F(SkinCatalogueTest, AnOwnedSkinIsWornThroughThePointer) {
    LoadGame();
    Base::strSkin = "10010000000000000000";
    Base::currentSkin = 0;
    // The menu's skin button opens the catalogue.
    Tap(Widget("skinButton"));
    Frames(3);
    ASSERT_NE(Catalogue(), nullptr);
    ASSERT_TRUE(Shown(Catalogue()->gameObject()));
    ASSERT_TRUE(Shown(Cell(1)->choose));

    Tap(Cell(4)->gameObject());  // skin 3, owned
    EXPECT_EQ(Base::currentSkin, 3);
    EXPECT_EQ(engine::Settings::GetInt("currentSkin", -1), 3);
    // The list was rebuilt with the mark on the new skin.
    EXPECT_FALSE(Shown(Cell(1)->choose));
    EXPECT_TRUE(Shown(Cell(4)->choose));
    std::vector<GameObject*> models = Models();
    ASSERT_GT(models.size(), 3u);
    EXPECT_FALSE(models[0]->activeSelf());
    EXPECT_TRUE(models[3]->activeSelf());
    EXPECT_EQ(game::NowSkinIndex::FindOrCreate(true)->NowIndex, 3);
    EXPECT_EQ(game::mc::stat, game::WAITTING);
}

// Without a store a skin sold only for real money is not on offer: its cell is left out, unless the
// player owns it already or can also earn it.
TEST_F(SkinCatalogueTest, WithoutAStoreSkinsOnlyTheStoreSellsAreLeftOut) {
    engine::Store::SetAvailable(false);
    WriteData("skin.csv", std::string(kSkinHeader) +
                              "classic,0,1,0,0,0,0,0,SKIN_NAME_0,SKIN_DESC_0\n"
                              "gold,5,1,0,0,0,0,1.99,SKIN_NAME_5,SKIN_DESC_5\n"
                              "diamond,9,1,0,0,0,0,4.99,SKIN_NAME_9,SKIN_DESC_9\n"
                              "candy,1,1,10,0,0,0,0.99,SKIN_NAME_1,SKIN_DESC_1\n");
    LoadGame();
    Base::strSkin = "10000000010000000000";  // the diamond is owned
    OpenCatalogue();
    std::vector<int> ids;
    for (size_t i = 0; i < Catalogue()->itemList->childCount(); ++i)
        ids.push_back(Catalogue()->itemList->GetChild(i)->GetComponent<CSCell>()->id);
    EXPECT_EQ(ids, (std::vector<int>{0, 9, 1}));
}

TEST_F(SkinCatalogueTest, ALockedSkinOpensThePopupWithItsProgress) {
    WriteData("skin.csv", std::string(kSkinHeader) +
                              "classic,0,1,0,0,0,0,0,SKIN_NAME_0,SKIN_DESC_0\n"
                              "candy,1,1,10,0,0,0,0,SKIN_NAME_1,SKIN_DESC_1\n"
                              "gold,2,1,0,0,0,0,4.99,SKIN_NAME_5,SKIN_DESC_5\n"
                              "frank,3,0,0,0,0,0,0,SKIN_NAME_6,SKIN_DESC_6\n");
    LoadGame();
    Base::currentLevel = 5;
    OpenCatalogue();

    Tap(Cell(2)->gameObject());
    EXPECT_EQ(game::mc::stat, game::ADING);
    EXPECT_EQ(TextOf(Ui().SKINSSHOWTEXT), L("GETBYLEVEL", "10"));
    EXPECT_EQ(TextOf(Ui().SKINSSHOWTRATEEXT), "5/10");
    EXPECT_TRUE(Shown(Ui().SKINSSHOWTBAR));
    for (size_t i = 0; i < Ui().SKINSLIST.size(); ++i)
        EXPECT_EQ(Shown(Ui().SKINSLIST[i]), i == 1) << "preview " << i;
    Ui().closeSkinShow();
    EXPECT_EQ(game::mc::stat, game::WAITTING);
    EXPECT_EQ(Base::currentSkin, 0);

    // A shop skin has no progress to show.
    Tap(Cell(3)->gameObject());
    EXPECT_EQ(TextOf(Ui().SKINSSHOWTEXT), L("GETBYCASH", "4.99"));
    EXPECT_EQ(TextOf(Ui().SKINSSHOWTRATEEXT), "0/0");
    EXPECT_FALSE(Shown(Ui().SKINSSHOWTBAR));
    Ui().closeSkinShow();

    // A skin that is not open answers nothing.
    Tap(Cell(4)->gameObject());
    EXPECT_EQ(game::mc::stat, game::WAITTING);
    EXPECT_FALSE(Shown(Ui().SKINSHOWLIST.front()));
}

// ---- the list -------------------------------------------------------------------------------------

TEST_F(SkinCatalogueTest, TheListIsScrolledToAWornSkinBeyondTheFifthRow) {
    LoadGame();
    for (auto [worn, rowsDown] : {std::pair{8, 3}, std::pair{2, 0}, std::pair{6, 1}}) {
        SCOPED_TRACE("worn skin " + std::to_string(worn));
        Base::currentSkin = worn;
        OpenCatalogue();
        SkinSetting* s = Catalogue();
        ASSERT_NE(s, nullptr);
        s->mUpdate(true);
        auto* content = s->itemList->GetComponent<engine::RectTransform>();
        auto* last = s->copyLast->GetComponent<engine::RectTransform>();
        const float h = last->rect().height;
        EXPECT_FLOAT_EQ(content->rect().height, std::max(h - last->anchoredPosition.y, 800.0f));
        const float offset = rowsDown >= 1 ? h * float(rowsDown) - 10.0f : 0.0f;
        EXPECT_FLOAT_EQ(content->anchoredPosition.y, offset - content->rect().height);
        EXPECT_FALSE(s->isChange);
        Ui().CloseSkinBox();
    }
}

TEST_F(SkinCatalogueTest, GrantingASkinRefreshesTheOpenCatalogue) {
    LoadGame();
    OpenCatalogue();
    ASSERT_TRUE(LockShown(*Cell(2)));
    Base::SetSkinData(1, true);
    EXPECT_EQ(engine::Settings::GetString("strSkin"), "11000000000000000000");
    EXPECT_FALSE(LockShown(*Cell(2)));
    EXPECT_EQ(TextOf(Cell(2)->desc), "");
}

TEST_F(SkinCatalogueTest, CheckSkinGrantsTheLevelSkinsReachedAndSavesThem) {
    LoadGame();
    Base::currentLevel = 30;  // past candy (10) and planet (25), short of neon (50)
    OpenCatalogue();
    Catalogue()->CheckSkin();
    EXPECT_EQ(Base::strSkin.substr(0, 11), "11100000000");
    EXPECT_EQ(engine::Settings::GetString("strSkin"), Base::strSkin);
    // One message for both, which opens the catalogue.
    EXPECT_TRUE(Shown(Ui().messagebox));
    EXPECT_EQ(TextOf(Ui().messageText), L("GETSKIN"));
    EXPECT_FALSE(LockShown(*Cell(3)));
    EXPECT_TRUE(LockShown(*Cell(5)));
    // Skins that are unlocked another way are never handed out here, even with no level of their own.
    EXPECT_FALSE(Base::hasGotSkin(3));  // depth
    EXPECT_FALSE(Base::hasGotSkin(5));  // the shop
}

// ---- skin buttons ---------------------------------------------------------------------------------

TEST_F(SkinCatalogueTest, ASkinButtonWearsWithoutChangingTheProfileField) {
    LoadGame();
    Base::currentSkin = 0;
    auto& button = *GameObject::Create("skinButton")->AddComponent<game::SkinChooseOnClick>();
    button.OnClick(2);
    EXPECT_EQ(engine::Settings::GetInt("currentSkin", -1), 2);
    EXPECT_EQ(Base::currentSkin, 0);
    EXPECT_TRUE(Models()[2]->activeSelf());
    EXPECT_FALSE(Models()[0]->activeSelf());
    // Ids outside the models change nothing.
    button.OnClick(99);
    button.OnClick(-1);
    EXPECT_EQ(engine::Settings::GetInt("currentSkin", -1), 2);
    EXPECT_EQ(game::NowSkinIndex::FindOrCreate(true)->NowIndex, 2);
}

}  // namespace
}  // namespace meta_test
