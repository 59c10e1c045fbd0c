// Sections: tuning and helpers; skin catalogue; skin show pop-up; hell stage cells; seven-day
// rewards; revive-money prompt; skin trial offer; entry points (build, wiring); the debug screen
// option.
#include "scene/MetaScene.h"

#include <algorithm>
#include <vector>

#include "ads/seeAdGetRevive.h"
#include "art/SkinLooks.h"
#include "config/Config.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/app/app.h"
#include "platform/core/world.h"
#include "platform/storage/resources.h"
#include "platform/storage/settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "run/SkinTrial.h"
#include "run/mc.h"
#include "run/mcSkins.h"
#include "scene/Icons.h"
#include "scene/UiBuild.h"
#include "screens/CSCell.h"
#include "screens/HellStage.h"
#include "screens/LocalizedText.h"
#include "screens/RevivePrompts.h"
#include "screens/SevenDayRewards.h"
#include "screens/SkinChanceOffer.h"
#include "screens/SkinSetting.h"
#include "screens/UI.h"
#include "shop/ShopPanels.h"
#include "tower/Base.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using glm::vec2;
using namespace ui;

// ---- tuning and helpers -------------------------------------------------------------------------

const Color kCard{0.92f, 0.94f, 1.0f, 1.0f};        // a skin cell
const Color kHellCard{0.66f, 0.13f, 0.16f, 1.0f};   // a hell stage cell
const Color kHellInk{1.0f, 0.80f, 0.74f, 0.9f};     // a hell stage's description
const Color kDayCard{0.95f, 0.95f, 1.0f, 1.0f};     // a day of the seven-day panel
const Color kBigDayCard{1.0f, 0.93f, 0.74f, 1.0f};  // its seventh day
const Color kMask{0.10f, 0.12f, 0.26f, 0.34f};      // a day that is not today

// A skin cell, a hell stage cell, and the room the lists keep between them.
constexpr float kSkinCellHeight = 190.0f;
constexpr float kStageCellHeight = 160.0f;
constexpr float kListSpacing = 18.0f;

// A modal box: a shade over the screen and a panel with a title; hidden until opened.
GameObject* ModalBox(const std::string& name, GameObject* parent, vec2 size, const std::string& titleKey,
                     GameObject** panelOut) {
    GameObject* box = ui::Object(name, parent, Place::Fill());
    Shade(box);
    GameObject* panel = Panel("panel", box, AtCentre(0.0f, 0.0f, size))->gameObject();
    if (!titleKey.empty())
        Words("title", panel, AtTop(0.0f, 90.0f, {size.x - 300.0f, 100.0f}), titleKey, 66, kInk);
    *panelOut = panel;
    box->SetActive(false);
    return box;
}

// A progress bar: the trough and its horizontal fill "process".
engine::Image* Bar(const std::string& name, GameObject* parent, const Place& place, engine::Image** fillOut,
                   const std::string& fillName = "process") {
    engine::Image* trough = ui::Picture(name, parent, place, Icon("progress_bg"));
    engine::Image* fill =
        ui::Picture(fillName, trough->gameObject(), Place::Fill({5.0f, 5.0f}), Icon("progress_fill"));
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->SetFillAmount(0.0f);
    *fillOut = fill;
    return trough;
}

// The objects the build hands to the wiring and to the debug view.
struct Built {
    engine::Ref<GameObject> root;
    engine::Ref<SkinSetting> catalogue;
    engine::Ref<GameObject> skinShow, showText, showRate, showBar, showBarFill;
    engine::Ref<GameObject> skinChance;
    std::vector<engine::Ref<GameObject>> showPreviews;  // by skin id
    engine::Ref<GameObject> stageCell;
    engine::Ref<GameObject> prompts;
    engine::Ref<Activity7dayPanel> daily;
};
Built g_built;

// The skin table's rows as the catalogue shows them: preview picture by skin id.
struct SkinRow {
    int skinid;
    std::string icon;
};
std::vector<SkinRow> SkinRows() {
    std::vector<SkinRow> rows;
    const CSV& table = Config::Instance().skindata();
    for (int row = 1; row <= table.length(); ++row) {
        const int skinid = table.getInt(row, "skinid");
        rows.push_back({skinid, SkinPicture(skinid)});
    }
    return rows;
}

// ---- skin catalogue -----------------------------------------------------------------------------

GameObject* BuildSkinCell(GameObject* parent, const std::vector<engine::Ref<GameObject>>& previews) {
    engine::Image* card =
        Panel("itemCell", parent, Place{{0, 1}, {1, 1}, {0, 0}, {0, kSkinCellHeight}, {0.5f, 1.0f}}, "panel",
              kCard);
    GameObject* c = card->gameObject();
    auto* button = c->AddComponent<engine::Button>();
    button->targetGraphic = card;
    auto* cell = c->AddComponent<CSCell>();
    cell->bgimg = c;
    cell->iconList = previews;

    // Below everything else on the card: the worn skin's glow and check, the locked skin's tint.
    GameObject* choose = ui::Object("choose", c, Place::Fill());
    ui::Picture("glow", choose, Place::Fill(), Icon("panel"), Color(1.0f, 0.86f, 0.35f, 0.55f));
    ui::Picture("check", choose, Place::At({1.0f, 0.5f}, {-85.0f, 0.0f}, {100.0f, 100.0f}), Icon("check"));
    cell->choose = choose;
    engine::Image* selected =
        ui::Picture("selected", c, Place::Fill(), Icon("panel"), Color(0.6f, 0.8f, 1.0f, 0.5f));
    cell->selected = selected->gameObject();
    engine::Image* tint =
        ui::Picture("lockedTint", c, Place::Fill(), Icon("panel"), Color(0.50f, 0.56f, 0.74f, 0.30f));
    cell->notGetList.push_back(tint->gameObject());

    // The preview: the locked picture stays on this image; a skin's own picture is a copy under it.
    ui::Picture("shadow", c, Place::At({0.0f, 0.5f}, {118.0f, -66.0f}, {150.0f, 36.0f}), Icon("shadow"),
                Color(1.0f, 1.0f, 1.0f, 0.6f));
    engine::Image* icon =
        ui::Picture("icon", c, Place::At({0.0f, 0.5f}, {118.0f, 4.0f}, {164.0f, 164.0f}), Icon("question"));
    icon->preserveAspect = true;
    cell->icon = icon->gameObject();
    engine::Image* lock =
        ui::Picture("lock", c, Place::At({0.0f, 0.5f}, {176.0f, -46.0f}, {74.0f, 74.0f}), Icon("lock"));
    cell->notGetList.push_back(lock->gameObject());

    engine::Text* name =
        Words("iname", c, Across(232.0f, 170.0f, 36.0f, 72.0f), "", 54, kInk, TextAnchor::MiddleLeft);
    cell->iname = name->gameObject();
    engine::Text* desc = Words("desc", c, Across(232.0f, 170.0f, -38.0f, 62.0f), "", 40, kSoftInk,
                               TextAnchor::MiddleLeft, false);
    cell->desc = desc->gameObject();
    engine::Text* state = Words("stateText", c, Across(232.0f, 170.0f, -38.0f, 62.0f), "", 40,
                                Color(0.2f, 0.62f, 0.32f, 1.0f), TextAnchor::MiddleLeft);
    state->gameObject()->SetActive(false);
    cell->stateText = state;
    engine::Text* descbak = ui::Label("descbak", c, Place::Fill(), "", 10);
    descbak->gameObject()->SetActive(false);
    cell->descbak = descbak->gameObject();

    engine::Image* fill = nullptr;
    engine::Image* bar = Bar("pbar", c, Across(232.0f, 170.0f, -40.0f, 52.0f), &fill);
    bar->gameObject()->SetActive(false);  // shown for the conditions that have a progress
    cell->pbar = bar->gameObject();
    cell->process = fill;
    engine::Text* progress =
        Shadowed(ui::Label("processText", bar->gameObject(), Place::Fill({0.0f, 2.0f}), "", 30, kWhite));
    progress->fontStyle = engine::FontStyle::Bold;
    cell->processText = progress;

    auto* chooser = c->AddComponent<SkinChooseOnClick>();
    button->onClick.AddListener<SkinChooseOnClick>(
        chooser, [](SkinChooseOnClick& s) { s.OnClickSkin(s.gameObject()); });
    c->SetActive(false);
    return c;
}

void BuildSkinCatalogue(GameObject* root) {
    // The scrolled list: the panel named "SkinSetting" is the viewport, its child "layout" the content.
    // It is the shop's skin page once the scene is wired, and fills it.
    engine::Image* view = ui::Picture("SkinSetting", root, AtCentre(0.0f, 0.0f, {940.0f, 1300.0f}), nullptr,
                                      Color(1.0f, 1.0f, 1.0f, 0.0f));
    view->raycastTarget = true;  // drags between the cells scroll too
    GameObject* v = view->gameObject();
    v->AddComponent<engine::RectMask2D>();
    GameObject* layout =
        ui::Object("layout", v, Place{{0, 1}, {1, 1}, {0.0f, -800.0f}, {0.0f, 800.0f}, {0.5f, 0.0f}});
    auto* group = layout->AddComponent<engine::VerticalLayoutGroup>();
    group->padding = {22.0f, 22.0f, 22.0f, 30.0f};
    group->spacing = kListSpacing;
    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    auto* scroll = v->AddComponent<engine::ScrollRect>();
    scroll->content = engine::RectTransform::Of(layout);

    // Preview templates, one per table row, kept apart from the cells.
    GameObject* previews = ui::Object("previews", v, Place::Fill());
    std::vector<engine::Ref<GameObject>> iconList;
    for (const SkinRow& row : SkinRows()) {
        if (row.skinid < 0) {
            iconList.emplace_back();
            continue;
        }
        engine::Image* picture = ui::Picture(row.icon, previews, Place::Fill(), Icon(row.icon));
        picture->preserveAspect = true;
        iconList.emplace_back(picture->gameObject());
    }
    previews->SetActive(false);

    auto* catalogue = v->AddComponent<SkinSetting>();
    catalogue->itemList = layout;
    catalogue->itemCell = BuildSkinCell(v, iconList);
    g_built.catalogue = catalogue;
}

// ---- skin show pop-up ---------------------------------------------------------------------------

void BuildSkinShow(GameObject* root) {
    GameObject* p = nullptr;
    GameObject* box = ModalBox("skinShow", root, {900.0f, 1100.0f}, "HOW_TO_UNLOCK", &p);
    g_built.skinShow = box;
    ui::Picture("glow", p, AtTop(0.0f, 400.0f, {560.0f, 560.0f}), Icon("glow"),
                Color(1.0f, 0.85f, 0.45f, 0.85f));
    ui::Picture("shadow", p, AtTop(0.0f, 560.0f, {300.0f, 70.0f}), Icon("shadow"),
                Color(1.0f, 1.0f, 1.0f, 0.6f));
    g_built.showPreviews.clear();
    for (const SkinRow& row : SkinRows()) {
        if (row.skinid < 0) continue;
        if (size_t(row.skinid) >= g_built.showPreviews.size())
            g_built.showPreviews.resize(size_t(row.skinid) + 1);
        engine::Image* picture = ui::Picture("skin" + std::to_string(row.skinid), p,
                                             AtTop(0.0f, 390.0f, {340.0f, 340.0f}), Icon(row.icon));
        picture->preserveAspect = true;
        picture->gameObject()->SetActive(false);
        g_built.showPreviews[size_t(row.skinid)] = picture->gameObject();
    }
    ui::Picture("lock", p, AtTop(130.0f, 510.0f, {110.0f, 110.0f}), Icon("lock"));
    engine::Text* text = Words("SKINSSHOWTEXT", p, AtCentre(0.0f, -150.0f, {780.0f, 150.0f}), "", 50, kInk);
    g_built.showText = text->gameObject();
    engine::Image* fill = nullptr;
    engine::Image* bar =
        Bar("SKINSSHOWTBAR", p, AtCentre(0.0f, -290.0f, {640.0f, 70.0f}), &fill, "SKINSSHOWTBARIMG");
    g_built.showBar = bar->gameObject();
    g_built.showBarFill = fill->gameObject();
    engine::Text* rate = Shadowed(
        ui::Label("SKINSSHOWTRATEEXT", bar->gameObject(), Place::Fill({0.0f, 2.0f}), "", 40, kWhite));
    rate->fontStyle = engine::FontStyle::Bold;
    g_built.showRate = rate->gameObject();
    engine::Button* ok =
        CaptionButton("ok", p, AtBottom(0.0f, 90.0f, {460.0f, 140.0f}), "button_green", "OK", 60);
    ok->onClick.AddListener([] {
        if (UI* u = UI::Instance()) u->closeSkinShow();
    });
}

// ---- hell stage cells ---------------------------------------------------------------------------

void BuildStageCell(GameObject* root) {
    engine::Image* card =
        Panel("stageCell", root, Place{{0, 1}, {1, 1}, {0, 0}, {0, kStageCellHeight}, {0.5f, 1.0f}}, "panel",
              kHellCard);
    GameObject* c = card->gameObject();
    auto* button = c->AddComponent<engine::Button>();
    button->targetGraphic = card;
    auto* cell = c->AddComponent<StageCell>();

    ui::Picture("flame", c, Place::At({0.0f, 0.5f}, {86.0f, 8.0f}, {120.0f, 120.0f}), Icon("flame"),
                Color(1.0f, 1.0f, 1.0f, 0.9f));
    engine::Text* number = Shadowed(
        ui::Label("number", c, Place::At({0.0f, 0.5f}, {86.0f, -22.0f}, {100.0f, 60.0f}), "", 44, kWhite));
    number->fontStyle = engine::FontStyle::Bold;
    cell->number = number;
    cell->name =
        Words("name", c, Across(168.0f, 250.0f, 40.0f, 58.0f), "", 46, kWhite, TextAnchor::MiddleLeft);
    cell->desc = Words("desc", c, Across(168.0f, 250.0f, -30.0f, 80.0f), "", 32, kHellInk,
                       TextAnchor::MiddleLeft, false);
    engine::Text* rate =
        ui::Label("rate", c, Place::At({1.0f, 0.5f}, {-128.0f, 24.0f}, {210.0f, 70.0f}), "0%", 54, kGold);
    rate->fontStyle = engine::FontStyle::Bold;
    cell->rate = Shadowed(rate);
    engine::Image* fill = nullptr;
    Bar("rateBar", c, Place::At({1.0f, 0.5f}, {-128.0f, -34.0f}, {200.0f, 34.0f}), &fill);
    cell->rateBar = fill;

    auto* check = c->AddComponent<SkinStageCheck>();
    button->onClick.AddListener(check, &SkinStageCheck::onClickStageCess, cell);
    c->SetActive(false);
    g_built.stageCell = c;
}

// ---- seven-day rewards --------------------------------------------------------------------------

// One day: the object named after the day and its cell.
void BuildDay(GameObject* panel, int day, const Place& place) {
    const bool big = day == 7;
    GameObject* holder = ui::Object(std::to_string(day), panel, place);
    GameObject* c = ui::Object("cell", holder, Place::Fill());
    // Today's gold edge, behind the card.
    engine::Image* nice = ui::Picture("nice", c, Place::Fill({-12.0f, -12.0f}), Icon("panel"), kGold);
    nice->gameObject()->SetActive(false);
    Panel("bg", c, Place::Fill(), "panel", big ? kBigDayCard : kDayCard);
    Words("Text_has_get", c, AtTop(big ? 110.0f : 0.0f, 48.0f, {big ? 560.0f : 250.0f, 62.0f}), "", 42, kInk);
    GameObject* notGot = ui::Object("HasNotGet", c, AtTop(0.0f, 48.0f, {250.0f, 62.0f}));
    Words("Text_has_not_get", notGot, Place::Fill(), "", 42, kInk);
    // One title is enough on this card; the not-claimed title stays in the scene for the game's code.
    notGot->SetActive(false);

    if (big) {
        ui::Picture("gift", c, Place::At({0.0f, 0.5f}, {150.0f, -22.0f}, {190.0f, 190.0f}), Icon("gift"));
        ui::Picture("reviveIcon", c, AtCentre(-40.0f, -30.0f, {120.0f, 120.0f}), Icon("revive_money"));
        ui::Label("count", c, AtCentre(80.0f, -30.0f, {120.0f, 80.0f}), "x0", 52, kInk,
                  TextAnchor::MiddleLeft)
            ->fontStyle = engine::FontStyle::Bold;
        ui::Picture("spiritIcon", c, AtCentre(220.0f, -30.0f, {110.0f, 110.0f}), Icon("stamina"));
        ui::Label("countSpirit", c, AtCentre(340.0f, -30.0f, {120.0f, 80.0f}), "x0", 52, kInk,
                  TextAnchor::MiddleLeft)
            ->fontStyle = engine::FontStyle::Bold;
    } else {
        ui::Picture("reviveIcon", c, AtCentre(-50.0f, 6.0f, {112.0f, 112.0f}), Icon("revive_money"));
        ui::Label("count", c, AtCentre(62.0f, 6.0f, {110.0f, 70.0f}), "x0", 46, kInk, TextAnchor::MiddleLeft)
            ->fontStyle = engine::FontStyle::Bold;
        ui::Picture("spiritIcon", c, AtCentre(-50.0f, -100.0f, {84.0f, 84.0f}), Icon("stamina"));
        ui::Label("countSpirit", c, AtCentre(62.0f, -100.0f, {110.0f, 60.0f}), "x0", 40, kSoftInk,
                  TextAnchor::MiddleLeft)
            ->fontStyle = engine::FontStyle::Bold;
    }
    ui::Picture("mengban", c, Place::Fill(), Icon("panel"), kMask)->gameObject()->SetActive(false);
    engine::Image* stamp =
        ui::Picture("picHasGot", c, AtCentre(0.0f, -10.0f, {big ? 220.0f : 200.0f, big ? 220.0f : 200.0f}),
                    Icon("stamp_claimed"));
    stamp->gameObject()->SetActive(false);
    c->AddComponent<Acitivity7DayInit>();
}

void BuildSevenDay(GameObject* holder, Activity7dayPanel& daily) {
    GameObject* box = ui::Object("7day", holder, Place::Fill());
    Shade(box);
    GameObject* p = Panel("panel", box, AtCentre(0.0f, 0.0f, {980.0f, 1560.0f}))->gameObject();
    ui::Picture("calendar", p, AtTop(-300.0f, 96.0f, {120.0f, 120.0f}), Icon("calendar"));
    Words("title", p, AtTop(50.0f, 96.0f, {560.0f, 100.0f}), "DAILY_REWARDS", 64, kInk);
    Words("subtitle", p, AtTop(0.0f, 190.0f, {820.0f, 60.0f}), "DAILY_REWARDS_HINT", 38, kSoftInk,
          TextAnchor::MiddleCenter, false);
    engine::Button* close =
        IconButton("close", p, Place::At({1.0f, 1.0f}, {-76.0f, -76.0f}, {110.0f, 110.0f}), "close");
    close->onClick.AddListener<Activity7dayPanel>(&daily, [](Activity7dayPanel& d) { d.Close(); });

    const vec2 cellSize{270.0f, 330.0f};
    for (int day = 1; day <= 6; ++day) {
        const int col = (day - 1) % 3, row = (day - 1) / 3;
        BuildDay(p, day, AtCentre(-295.0f + 295.0f * float(col), 375.0f - 365.0f * float(row), cellSize));
    }
    BuildDay(p, 7, AtCentre(0.0f, -355.0f, {860.0f, 270.0f}));

    // The claim button sits on the panel's lower edge; the game's code finds it as "7day/C/button".
    GameObject* claimArea = ui::Object("C", box, AtCentre(0.0f, -780.0f + 110.0f + 75.0f, {580.0f, 150.0f}));
    engine::Button* claim = CaptionButton("button", claimArea, Place::Fill(), "button_green", "", 56);
    claim->onClick.AddListener<Activity7dayPanel>(&daily, [](Activity7dayPanel& d) { d.Claim(); });
    daily.claimButton = claim;
    daily.claimCaption = claim->gameObject()->FindChild("Text")->GetComponent<engine::Text>();
    daily.panel = box;
    box->SetActive(false);
}

// ---- revive-money prompt ------------------------------------------------------------------------

void BuildRevivePrompt(GameObject* holder) {
    GameObject* p = nullptr;
    GameObject* box = ModalBox("AnChanceToGetRevive", holder, {880.0f, 1000.0f}, "FREE_REVIVES", &p);
    ui::Picture("glow", p, AtTop(0.0f, 330.0f, {460.0f, 460.0f}), Icon("glow"),
                Color(0.55f, 0.85f, 1.0f, 0.8f));
    ui::Picture("icon", p, AtTop(0.0f, 330.0f, {250.0f, 250.0f}), Icon("revive_money"));
    // The amount a video gives, written beside the coin so that the sentence needs no plural.
    const int amount = std::max(1, Config::Instance().value(Config::ADForRevive));
    Shadowed(ui::Label("amount", p, AtTop(150.0f, 420.0f, {200.0f, 100.0f}), "x" + std::to_string(amount), 76,
                       kGold, TextAnchor::MiddleLeft))
        ->fontStyle = engine::FontStyle::Bold;
    Words("text", p, AtCentre(0.0f, -90.0f, {760.0f, 150.0f}), "WATCH_FOR_REVIVES", 48, kInk);

    engine::Button* watch = CaptionButton("watch", p, AtBottom(0.0f, 250.0f, {620.0f, 150.0f}),
                                          "button_green", "WATCH_VIDEO", 54, "ad");
    watch->gameObject()->AddComponent<AdRewardButton>();
    auto* offer = watch->gameObject()->AddComponent<seeAdGetRevive>();
    watch->onClick.AddListener<seeAdGetRevive>(offer, [](seeAdGetRevive& s) {
        s.onClick(true);
        if (UI* u = UI::Instance()) u->OpenADBox();
    });
    engine::Ref<GameObject> boxRef(box);
    engine::Button* later = ui::Btn("noThanks", p, AtBottom(0.0f, 110.0f, {420.0f, 100.0f}), nullptr);
    later->GetComponent<engine::Image>()->color = Color(1.0f, 1.0f, 1.0f, 0.0f);
    Words("Text", later->gameObject(), Place::Fill(), "NO_THANKS", 44, kSoftInk);
    later->onClick.AddListener([boxRef] {
        if (GameObject* b = boxRef.get()) b->SetActive(false);
    });
    engine::Button* close =
        IconButton("close", p, Place::At({1.0f, 1.0f}, {-76.0f, -76.0f}, {110.0f, 110.0f}), "close");
    close->onClick.AddListener([boxRef] {
        if (GameObject* b = boxRef.get()) b->SetActive(false);
    });
}

// ---- skin trial offer ---------------------------------------------------------------------------

GameObject* BuildSkinChance(GameObject* holder, SkinChanceOffer& offer) {
    GameObject* p = nullptr;
    GameObject* box = ModalBox("skinChanceBox", holder, {880.0f, 1100.0f}, "SKIN_TRIAL_TITLE", &p);
    ui::Picture("glow", p, AtTop(0.0f, 330.0f, {480.0f, 480.0f}), Icon("glow"),
                Color(0.75f, 0.55f, 1.0f, 0.8f));
    ui::Picture("shadow", p, AtTop(0.0f, 475.0f, {260.0f, 60.0f}), Icon("shadow"),
                Color(1.0f, 1.0f, 1.0f, 0.6f));
    ui::Picture("skin", p, AtTop(0.0f, 320.0f, {280.0f, 280.0f}),
                Icon("skin_" + std::to_string(SkinTrial::kSkin)))
        ->preserveAspect = true;
    Words("text", p, AtCentre(0.0f, -90.0f, {780.0f, 170.0f}), "SKIN_TRIAL_TEXT", 44, kInk);

    engine::Button* take =
        CaptionButton("tryIt", p, AtBottom(0.0f, 250.0f, {620.0f, 150.0f}), "button_green", "TRY_IT", 56);
    take->onClick.AddListener<SkinChanceOffer>(&offer, [](SkinChanceOffer& o) { o.Take(); });
    engine::Button* later = ui::Btn("noThanks", p, AtBottom(0.0f, 110.0f, {420.0f, 100.0f}), nullptr);
    later->GetComponent<engine::Image>()->color = Color(1.0f, 1.0f, 1.0f, 0.0f);
    Words("Text", later->gameObject(), Place::Fill(), "NO_THANKS", 44, kSoftInk);
    later->onClick.AddListener<SkinChanceOffer>(&offer, [](SkinChanceOffer& o) { o.TurnDown(); });
    engine::Button* close =
        IconButton("close", p, Place::At({1.0f, 1.0f}, {-76.0f, -76.0f}, {110.0f, 110.0f}), "close");
    close->onClick.AddListener<SkinChanceOffer>(&offer, [](SkinChanceOffer& o) { o.TurnDown(); });
    return box;
}

void BuildLoginPrompts(GameObject* root) {
    GameObject* holder = ui::Object("loginPrompts", root, Place::Fill());
    auto* config = holder->AddComponent<Activity7dayConfig>();
    config->text = engine::Resources::LoadText("7day.csv").value_or("");
    // The panel decides first whether today's reward waits; the prompt keeps away from an open panel.
    auto* daily = holder->AddComponent<Activity7dayPanel>();
    holder->AddComponent<M_ChanceToGetReviveShowCheck>();
    g_built.daily = daily;
    g_built.prompts = holder;

    // The menu entry, in the column at the left of the menu right below the shop (the timed offer,
    // which only a game with a store has, comes below it).
    engine::Button* entry =
        IconButton("dailyButton", holder, Place::At({0.0f, 0.5f}, {110.0f, 150.0f}, {150.0f, 150.0f}),
                   "calendar", "button_blue");
    entry->onClick.AddListener<Activity7dayPanel>(daily, [](Activity7dayPanel& d) { d.Open(); });
    engine::Image* badge =
        ui::Picture("badge", entry->gameObject(), Place::At({1.0f, 1.0f}, {-18.0f, -18.0f}, {46.0f, 46.0f}),
                    Icon("spot"), Color(1.0f, 0.22f, 0.2f, 1.0f));
    daily->menuBadge = badge->gameObject();

    BuildSevenDay(holder, *daily);
    BuildRevivePrompt(holder);
    g_built.skinChance = BuildSkinChance(holder, *holder->AddComponent<SkinChanceOffer>());
}

// ---- the debug screen option --------------------------------------------------------------------

// Opens the screen named on the command line ("screen=skins", "skinshow", "hellstages", "daily",
// "revive", "skinchance") a few frames in, with sample values kept in memory only.
class MetaDebugScreen : public engine::Component {
    ENGINE_COMPONENT(MetaDebugScreen)
    std::string screen;
    int frames = 0;
    void Update() override;
};

void MetaDebugScreen::Update() {
    if (++frames != 3) return;
    UI* ui = UI::Instance();
    if (!ui) return;
    auto openSkins = [&] {
        Base::strSkin = "11010001000000000000";
        Base::currentLevel = 17;
        Base::currentDepth = 34;
        Base::skinMaterial[6] = 4;
        Base::currentSkin = 3;
        ui->OpenSkinBox();
    };
    if (screen == "skins") {
        openSkins();
    } else if (screen == "skinshow") {
        openSkins();
        ui->showSkin(2, 17, 25, LanguageLocalizationManager::Text("GETBYLEVEL", "25"));
    } else if (screen == "hellstages") {
        Base::currentLevel = std::max(Base::currentLevel, 19);
        for (int i = 1; i <= 12; ++i)
            Base::hellDatas[size_t(i)] = i <= 4 ? 100 - 23 * (i - 1) : (i == 6 ? 12 : 0);
        ui->showHellModeBox();
    } else if (screen == "daily") {
        Base::rewardsTimes = 3;
        engine::Settings::SetInt(Activity7dayPanel::kClaimDayKey, 0);
        if (Activity7dayPanel* d = g_built.daily.get()) d->Open();
    } else if (screen == "skinchance") {
        ui->showSkinChance();
    } else if (screen == "revive") {
        if (GameObject* holder = g_built.prompts.get())
            if (GameObject* prompt = holder->FindChild("AnChanceToGetRevive")) prompt->SetActive(true);
    }
}

}  // namespace

// ---- entry points -------------------------------------------------------------------------------

void BuildMeta() {
    g_built = Built{};
    GameObject* root = GameObject::Create("MetaScreens");
    engine::RectTransform::Of(root);
    g_built.root = root;
    BuildSkinCatalogue(root);
    BuildSkinShow(root);
    BuildStageCell(root);
    BuildLoginPrompts(root);
    for (const std::string& arg : engine::App::Get().options().extra)
        if (arg.rfind("screen=", 0) == 0) root->AddComponent<MetaDebugScreen>()->screen = arg.substr(7);
}

void WireMeta() {
    UI* ui = UI::Instance();
    GameObject* root = g_built.root.get();
    if (!ui || !root) return;

    // The catalogue is the shop's skin page; the pop-up it opens is a second-level box.
    if (auto* shop = engine::FindObjectOfType<ShopShowControll>(true); shop && g_built.catalogue)
        if (GameObject* page = shop->skin_setting.get()) {
            GameObject* catalogue = g_built.catalogue->gameObject();
            if (!catalogue->IsChildOf(page)) {
                catalogue->SetParent(page);
                engine::RectTransform::Of(catalogue)->Stretch();
            }
            if (GameObject* soon = page->FindChild("comingSoon")) soon->SetActive(false);
        }
    if (GameObject* second = ui->secondFuncBox.get())
        if (GameObject* show = g_built.skinShow.get()) show->SetParent(second);
    // The pop-up the catalogue opens, unless the screens brought one of their own.
    if (!ui->SKINSSHOWTEXT && g_built.skinShow) {
        ui->SKINSSHOWTEXT = g_built.showText;
        ui->SKINSSHOWTRATEEXT = g_built.showRate;
        ui->SKINSSHOWTBAR = g_built.showBar;
        ui->SKINSSHOWTBARIMG = g_built.showBarFill;
        ui->SKINSLIST = g_built.showPreviews;
        ui->SKINSHOWLIST = {g_built.skinShow};
        ui->SKINHIDELIST.clear();
    }
    if (!ui->skinChanceBox) ui->skinChanceBox = g_built.skinChance;
    // The menu's skin button opens the catalogue.
    if (GameObject* menu = ui->mainScence.get()) {
        if (GameObject* skins = menu->FindDeep("skinButton"))
            if (auto* b = skins->GetComponent<engine::Button>()) {
                b->onClick.RemoveAllListeners();
                b->onClick.AddListener<UI>(ui, [](UI& u) { u.OpenSkinBox(); });
            }
        if (GameObject* prompts = g_built.prompts.get()) prompts->SetParent(menu);
    }

    // The hell-mode box's list: a scrolled column of stage cells.
    GameObject* stages = ui->hellModeBox ? ui->hellModeBox->FindDeep("HellStage") : nullptr;
    GameObject* list = stages ? stages->FindChild("itemList") : nullptr;
    if (stages && list && !stages->GetComponent<HellStage>()) {
        engine::Image* view = stages->GetComponent<engine::Image>();
        if (!view) view = stages->AddComponent<engine::Image>();
        view->color = Color(1.0f, 1.0f, 1.0f, 0.0f);
        view->raycastTarget = true;
        stages->AddComponent<engine::RectMask2D>();
        // The list fills the box between the ticket count and the ticket button.
        if (auto* rt = stages->GetComponent<engine::RectTransform>()) {
            rt->sizeDelta = {-80.0f, -510.0f};
            rt->anchoredPosition = {0.0f, -25.0f};
        }
        auto* scroll = stages->AddComponent<engine::ScrollRect>();
        scroll->content = engine::RectTransform::Of(list);
        if (auto* group = list->GetComponent<engine::VerticalLayoutGroup>()) {
            group->spacing = kListSpacing;
            group->padding = {4.0f, 4.0f, 6.0f, 16.0f};
        }
        const int rows = Config::Instance().helldata().length();
        engine::RectTransform::Of(list)->SetSizeWithCurrentAnchors(
            engine::RectTransform::Axis::Vertical, 22.0f + float(rows) * (kStageCellHeight + kListSpacing));
        auto* panel = stages->AddComponent<HellStage>();
        panel->itemList = list;
        if (GameObject* cell = g_built.stageCell.get()) {
            cell->SetParent(stages);
            panel->itemCell = cell;
        }
    }
    // Asking for tickets is a video: unavailable while none is loaded.
    if (GameObject* tickets = ui->hellModeBox ? ui->hellModeBox->FindDeep("getTickets") : nullptr)
        if (!tickets->GetComponent<AdRewardButton>()) tickets->AddComponent<AdRewardButton>();

    // The steering hint of the first play goes at the first touch.
    if (Base* tower = Base::Instance())
        if (GameObject* hint = tower->m_Beginer_RightLeft.get())
            if (!hint->GetComponent<RightLeftBeginerDone>()) hint->AddComponent<RightLeftBeginerDone>();
}

}  // namespace game
