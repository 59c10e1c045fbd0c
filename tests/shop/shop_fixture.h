// The shop's pieces in an empty world: a memory settings store, the source data folder, and a small
// shop panel (list container, row template with its named parts, gift table from a test's own text)
// built the way the scene builds it, so a test can list pages and press rows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/store.h"
#include "config/Config.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/storage/resources.h"
#include "platform/storage/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "run/mc.h"
#include "shop/GiftShopConfig.h"
#include "shop/ShopPanels.h"
#include "shop/initGiftItem1.h"
#include "tower/Base.h"

namespace shop_test {

// GiftTable writes its values in exactly this order, so a column added or moved here must be added
// or moved there too.
inline const char* kGiftHeader =
    "name,nid,type,noad,coin,crown,spirit,revive,infiniteSpirit,infiniteRevive,skin,time,limit,daycount,"
    "usemoney,seead,usecoin,usecrown,usespirit,img,version\n";

// One row of a gift table; prices and items default to nothing.
struct GiftRow {
    // Tests name these fields in designated initializers, which C++ accepts only in the order of
    // declaration, so moving a field breaks their rows.
    int nid = 0, type = 0;
    int noad = 0, coin = 0, crown = 0, spirit = 0, revive = 0, infSpirit = 0, infRevive = 0, skin = 0;
    int limit = 0;
    // Kept as text so that a price such as "0.99" reaches the table exactly as written.
    std::string usemoney = "0";
    // The default version lies above the 121 that the list accepts, so a row is shown unless a
    // test lowers it.
    int seead = 0, usecoin = 0, usecrown = 0, usespirit = 0, img = 0, version = 130;
};

// Nothing is quoted, so usemoney must not contain a comma. A row with nid 1, spirit 10 and usecoin
// 100 becomes "row,1,0,0,0,0,10,0,0,0,0,0,0,0,0,0,100,0,0,0,130".
inline std::string GiftTable(const std::vector<GiftRow>& rows) {
    std::string text = kGiftHeader;
    for (const GiftRow& r : rows) {
        text += "row," + std::to_string(r.nid) + "," + std::to_string(r.type);
        for (int v : {r.noad, r.coin, r.crown, r.spirit, r.revive, r.infSpirit, r.infRevive, r.skin})
            text += "," + std::to_string(v);
        // The two fixed zeros are time and daycount, which GiftRow has no fields for.
        text += ",0," + std::to_string(r.limit) + ",0," + r.usemoney;
        for (int v : {r.seead, r.usecoin, r.usecrown, r.usespirit, r.img, r.version})
            text += "," + std::to_string(v);
        text += "\n";
    }
    return text;
}

// The profile, settings, clock and world are global, so each test starts by resetting them and
// does not depend on the tests run before it.
class ShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Reset();
        engine::Time::Reset();
        engine::Input::Reset();
        // A fresh store in memory keeps one test's saved purse from reaching the next, and leaves
        // the settings on disk alone.
        engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
        engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
        game::Config::Reset();
        game::BaseProfile::ResetFields();
        game::mc::stat = game::WAITTING;
        engine::Random::InitState(3);
        game::RegisterInfraTemplates();
    }
    void TearDown() override {
        engine::World::Get().Reset();
        // SetUp does not switch the store off, so this has to, or a later test would find
        // real-money rows listed.
        engine::Store::SetAvailable(false);
    }

    static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
        engine::GameObject* g = engine::GameObject::Create(name, parent);
        // The result is dropped: the call is made to ensure that the object has a RectTransform.
        engine::RectTransform::Of(g);
        return g;
    }

    // The panel with a row template and the table text given.
    void BuildPanel(const std::string& table) {
        engine::GameObject* shop = engine::GameObject::Create("shop");
        list = shop->AddComponent<game::addGiftItem>();
        // Nothing here hands the layout to the list, so these names and their nesting must be
        // kept.
        layout = Child(Child(Child(shop, "bg-2"), "background"), "layout");

        engine::GameObject* templates = engine::GameObject::Create("templates");
        templates->SetActive(false);
        engine::GameObject* row = Child(templates, "row");
        auto* widget = row->AddComponent<game::initGiftItem1>();
        row->AddComponent<engine::Image>();
        row->AddComponent<engine::Button>();
        for (const char* name : {"money", "count", "title", "contents"})
            Child(row, name)->AddComponent<engine::Text>();
        // These two get no Image here, so a price or item icon seen on a row was put there while
        // it was dressed.
        Child(row, "moneyIcon");
        Child(row, "itemIcon");
        widget->_Coin = MakeSprite("coin");
        widget->_Crown = MakeSprite("crown");
        widget->_spirit = MakeSprite("spirit");
        widget->_AD = MakeSprite("ad");
        // Each item kind gets an icon object of its own, under the inactive templates.
        for (auto* slot : {&widget->_NoAds, &widget->Coin, &widget->Crown, &widget->Spirit, &widget->Revive,
                           &widget->_spiritInifite, &widget->_reviveInifite, &widget->Skin}) {
            engine::GameObject* icon = Child(templates, "icon");
            icon->AddComponent<engine::Image>();
            *slot = icon;
        }
        for (int i = 1; i <= 12; ++i) widget->skinSprites.push_back(MakeSprite("skin_" + std::to_string(i)));

        engine::GameObject* holder = engine::GameObject::Create("GiftShopConfig");
        config = holder->AddComponent<game::GiftShopConfig>();
        // The test's own text takes the place of a table file. Both this and the row template must
        // be set before Add is called.
        config->text = table;
        config->_T1_Item = row;
    }

    static std::shared_ptr<engine::Sprite> MakeSprite(const std::string& name) {
        auto s = std::make_shared<engine::Sprite>();
        s->name = name;
        return s;
    }

    // The row widgets the list holds now, in order.
    std::vector<game::initGiftItem1*> Rows() const {
        std::vector<game::initGiftItem1*> rows;
        // Children without the widget, such as a kept header, are skipped, so an index here can
        // differ from the child's index.
        for (const auto& child : layout->children())
            if (auto* w = child->GetComponent<game::initGiftItem1>()) rows.push_back(w);
        return rows;
    }
    std::vector<int> Listed(int type) {
        // This rebuilds the list, so row pointers taken earlier must not be used afterwards.
        list->Add(type);
        std::vector<int> ids;
        for (auto* w : Rows()) ids.push_back(w->_config.nID);
        return ids;
    }

    static std::string TextOf(engine::GameObject* row, const char* child) {
        engine::GameObject* g = row->FindChild(child);
        auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }

    void Frame(float dt = 1.0f / 60.0f) {
        now_ += dt;
        // The clock moves before the world runs, so scripts in this frame already read the new
        // time.
        engine::Time::BeginFrame(dt, now_);
        engine::World::Get().Frame();
    }

    // These stay null until BuildPanel runs, and every call points them to the newest panel.
    game::addGiftItem* list = nullptr;
    engine::GameObject* layout = nullptr;
    game::GiftShopConfig* config = nullptr;
    double now_ = 0.0;
};

}  // namespace shop_test
