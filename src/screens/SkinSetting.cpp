#include "screens/SkinSetting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "config/Config.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/storage/settings.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/services/store.h"
#include "run/SkinTrial.h"
#include "run/mc.h"
#include "run/mcSkins.h"
#include "screens/CSCell.h"
#include "screens/UI.h"
#include "tower/Base.h"

namespace game {

namespace {

using engine::GameObject;

struct ConditionKeys {
    const char* cell;
    const char* popup;
};
// Indexed by SkinCondition.
constexpr ConditionKeys kConditionKeys[] = {
    {"GETBYLEVELS", "GETBYLEVEL"}, {"GETBYDEEPTHS", "GETBYDEEPTH"},     {"GETBYDAYSS", "GETBYDAYS"},
    {"GETBYCASHS", "GETBYCASH"},   {"GETBYMATERIALS", "GETBYMATERIAL"},
};

void Show(const engine::Ref<GameObject>& object, bool shown) {
    if (GameObject* g = object.get()) g->SetActive(shown);
}

void SetText(const engine::Ref<GameObject>& object, const std::string& text) {
    if (GameObject* g = object.get())
        if (auto* t = g->GetComponent<engine::Text>()) t->text = text;
}

std::string TextOf(const engine::Ref<GameObject>& object) {
    if (GameObject* g = object.get())
        if (auto* t = g->GetComponent<engine::Text>()) return t->text;
    return {};
}

// The object a catalogue lives on: cells hand their presses to "backgroundSkin", the profile's skin
// writer refreshes "SkinSetting"; the game has one catalogue, found under either name.
SkinSetting* FindCatalogue(const char* first, const char* second) {
    for (const char* name : {first, second})
        if (GameObject* g = engine::Find(name))
            if (auto* s = g->GetComponent<SkinSetting>()) return s;
    return nullptr;
}

}  // namespace

// ---- texts ---------------------------------------------------------------------------------------

std::string SkinSetting::CellText(int type, const std::string& target) {
    if (type < 0 || type > SKIN_BY_MATERIAL) return {};
    return LanguageLocalizationManager::Text(kConditionKeys[type].cell, target);
}

std::string SkinSetting::PopupText(int type, const std::string& target) {
    if (type < 0 || type > SKIN_BY_MATERIAL) return {};
    return LanguageLocalizationManager::Text(kConditionKeys[type].popup, target);
}

std::string SkinSetting::ShortDecimal(float value) {
    // The fewest significant digits that read back as the same float: a price of 4.99 is stored as
    // 4.98999977 and must still be shown as 4.99.
    char buffer[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, double(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}

// ---- hooks ---------------------------------------------------------------------------------------

void SkinSetting::Start() {
    UpdateCells(true);
}

void SkinSetting::Update() {
    mUpdate(false);
}

// ---- the catalogue -------------------------------------------------------------------------------

void SkinSetting::UpdateCells(bool notify) {
    GameObject* list = itemList.get();
    if (!list) return;
    // At once, not at the end of the frame: the new cells take the old ones' places in the layout
    // this very frame, and copyLast must never name a cell that is about to go.
    while (list->childCount() > 0) engine::DestroyImmediate(list->GetChild(list->childCount() - 1));
    GameObject* templ = itemCell.get();
    if (!templ) return;

    const CSV& table = Config::Instance().skindata();
    for (int row = 1; row <= table.length(); ++row) {
        if (OnlyTheStoreSells(row)) continue;
        GameObject* copy = engine::Instantiate(*templ, list);
        copy->name = "cell" + std::to_string(row);
        copy->SetActive(true);
        copyLast = copy;
        isChange = notify;
        if (CSCell* cell = copy->GetComponent<CSCell>()) Dress(*cell, row);
    }
}

bool SkinSetting::OnlyTheStoreSells(int row) {
    if (engine::Store::Available()) return false;
    const CSV& table = Config::Instance().skindata();
    const int skinid = table.getInt(row, "skinid");
    if (skinid < 0 || Base::hasGotSkin(skinid)) return false;
    for (const char* earned : {"level", "dig", "days", "material"})
        if (table.getInt(row, earned) >= 1) return false;
    return table.getFloat(row, "cash") > 0.0f;
}

void SkinSetting::Dress(CSCell& cell, int row) {
    const CSV& table = Config::Instance().skindata();
    const int skinid = table.getInt(row, "skinid");
    const int open = table.getInt(row, "open");
    const int level = table.getIntIn(row, "level", 0, Config::kMaxSkinLevel);
    const int dig = table.getIntIn(row, "dig", 0, Config::kMaxSkinDepth);
    const int days = table.getIntIn(row, "days", 0, Config::kMaxSkinDays);
    const int material = table.getIntIn(row, "material", 0, Config::kMaxSkinMaterial);
    const float cash = table.getFloat(row, "cash");
    const std::string name(table.getString(row, "name"));
    const std::string desc(table.getString(row, "desc"));

    Show(cell.choose, false);
    Show(cell.selected, false);
    cell.open = open >= 1;
    cell.id = skinid;

    // Preview: the locked picture for placeholders and skins not open yet, the model's picture for
    // the others.
    engine::Image* iconImage = cell.icon ? cell.icon->GetComponent<engine::Image>() : nullptr;
    if (skinid < 0 || !cell.open) {
        UI* ui = UI::Instance();
        if (iconImage && ui && !ui->icons.empty()) iconImage->sprite = ui->icons.front();
        if (skinid == -1) {
            if (iconImage) iconImage->set_enabled(true);
            for (auto& decoration : cell.notGetList) Show(decoration, false);
            return;
        }
    } else {
        if (iconImage) iconImage->set_enabled(false);
        if (size_t(row - 1) < cell.iconList.size())
            if (GameObject* preview = cell.iconList[size_t(row - 1)].get()) {
                GameObject* copy = engine::Instantiate(*preview, cell.icon.get());
                copy->SetActive(true);
            }
    }

    cell.active = Base::hasGotSkin(skinid);
    SetText(cell.iname, LanguageLocalizationManager::Text(name));
    SetText(cell.desc, LanguageLocalizationManager::Text(desc));

    if (cell.active) {
        SetText(cell.desc, "");
        for (auto& decoration : cell.notGetList) Show(decoration, false);
    } else {
        auto apply = [&](int type, int need, int now, const std::string& target) {
            SetText(cell.desc, CellText(type, target));
            SetText(cell.descbak, PopupText(type, target));
            cell.type = type;
            cell.need = need;
            cell.now = now;
            if (type == SKIN_BY_CASH) {
                cell.need = 0;
                cell.now = 0;
                Show(cell.pbar, false);
                Show(cell.desc, true);
                return;
            }
            // A condition just begun still shows a sliver of its bar.
            float fill = float(now) / float(need);
            if (fill < 0.1f) fill = 0.1f;
            if (engine::Image* bar = cell.process.get()) bar->SetFillAmount(fill);
            // The bar says what it counts: "Level 3/10", "3/9 pieces".
            if (engine::Text* label = cell.processText.get())
                label->text = CellText(type, std::to_string(now) + "/" + std::to_string(need));
            Show(cell.pbar, true);
            Show(cell.desc, false);
        };
        if (level >= 1) apply(SKIN_BY_LEVEL, level, Base::currentLevel, std::to_string(level));
        if (dig >= 1) apply(SKIN_BY_DEPTH, dig, int(std::min<int64_t>(Base::currentDepth, dig)), std::to_string(dig));
        if (days >= 1) apply(SKIN_BY_DAYS, days, Base::loginDays, std::to_string(days));
        if (cash > 0.0f) apply(SKIN_BY_CASH, 0, 0, ShortDecimal(cash));
        if (material >= 1) {
            const int pieces = skinid >= 0 && size_t(skinid) < Base::skinMaterial.size()
                                   ? Base::skinMaterial[size_t(skinid)]
                                   : 0;
            apply(SKIN_BY_MATERIAL, material, pieces, std::to_string(material));
        }
    }

    if (!cell.open) {
        SetText(cell.iname, LanguageLocalizationManager::Text("NOTOPEN"));
        SetText(cell.desc, "");
    } else if (cell.id == Base::currentSkin) {
        Show(cell.choose, true);
    }
    if (engine::Text* state = cell.stateText.get()) {
        const bool owned = cell.active && cell.open;
        state->gameObject()->SetActive(owned);
        if (owned)
            state->text = LanguageLocalizationManager::Text(
                cell.id == Base::currentSkin ? "SKIN_IN_USE" : "SKIN_TAP_TO_WEAR");
    }
}

void SkinSetting::mUpdate(bool Force) {
    if (!Force && !isChange) return;
    GameObject* last = copyLast.get();
    if (!last) return;
    GameObject* layout = gameObject()->FindChild("layout");
    engine::RectTransform* content = layout ? layout->GetComponent<engine::RectTransform>() : nullptr;
    engine::RectTransform* lastRect = last->GetComponent<engine::RectTransform>();
    if (!content || !lastRect) return;
    const float y = lastRect->anchoredPosition.y;
    // The layout places new cells at the end of the frame; until then they all sit at 0.
    if (y == 0.0f) return;

    const float cellHeight = lastRect->rect().height;
    const float h = std::max(cellHeight - y, 800.0f);
    content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, h);
    // Scrolls so that a worn skin beyond the fifth row is in view.
    const int s = Base::currentSkin - 5;
    const float offset = s >= 1 ? cellHeight * float(s) - 10.0f : 0.0f;
    content->anchoredPosition = {0.0f, offset - content->rect().height};
    if (auto* scroll = GetComponent<engine::ScrollRect>()) scroll->StopMovement();
    isChange = false;
}

void SkinSetting::onClickCell(CSCell* thiscell) {
    if (!thiscell || !thiscell->open) return;
    if (thiscell->active) {
        // The rebuild destroys the pressed cell: nothing of it is read afterwards.
        const int id = thiscell->id;
        SetSkin(id);
        UpdateCells(false);
        if (mc* ball = mc::Instance())
            if (engine::AudioSource* sound = ball->diamond.get()) sound->Play();
        return;
    }
    if (UI* ui = UI::Instance())
        ui->showSkin(thiscell->id, thiscell->now, thiscell->need, TextOf(thiscell->descbak));
}

bool SkinSetting::WearModel(int id, bool keepMarker) {
    GameObject* list = engine::Find("SkinsList");
    SkinsListInfo* info = list ? list->GetComponent<SkinsListInfo>() : nullptr;
    NowSkinIndex* marker = NowSkinIndex::FindOrCreate(keepMarker);
    if (!info || id < 0 || size_t(id) >= info->Skins.size()) return false;
    const int now = marker->NowIndex;
    if (now >= 0 && size_t(now) < info->Skins.size())
        if (GameObject* shown = info->Skins[size_t(now)].get()) shown->SetActive(false);
    if (GameObject* model = info->Skins[size_t(id)].get()) {
        model->SetActive(true);
        if (auto* effects = model->GetComponent<ActiveSkinEffect>()) effects->ActiveSkin();
    }
    marker->NowIndex = id;
    return true;
}

void SkinSetting::SetSkin(int id) {
    if (!WearModel(id, true)) return;
    Base::currentSkin = id;
    engine::Settings::SetInt("currentSkin", id);
    // A skin chosen gives a lent one back.
    if (Base::testedSkinStat == SkinTrial::kWorn) SkinTrial::Decline();
}

int SkinSetting::GetSkin() {
    return NowSkinIndex::FindOrCreate(true)->NowIndex;
}

void SkinSetting::CheckSkin() {
    const CSV& table = Config::Instance().skindata();
    for (int row = 1; row <= table.length(); ++row) {
        const int skinid = table.getInt(row, "skinid");
        // Only level skins: a row without a level is unlocked some other way (depth, pieces, the
        // shop) and must not be handed out here.
        const int level = table.getIntIn(row, "level", 0, Config::kMaxSkinLevel);
        if (skinid < 0 || level < 1 || Base::currentLevel < level) continue;
        if (size_t(skinid) >= Base::strSkin.size() || Base::strSkin[size_t(skinid)] != '0') continue;
        // Saved at once: a skin granted here must not wait for some later write to reach the store.
        Base::strSkin[size_t(skinid)] = '1';
        engine::Settings::SetString("strSkin", Base::strSkin);
        // While the message is open further requests are dropped, so several grants show one message.
        if (UI* ui = UI::Instance())
            ui->MessageBox(LanguageLocalizationManager::Text("GETSKIN"), "", [] {
                if (UI* u = UI::Instance()) u->OpenSkinBox();
            });
    }
    UpdateCells(false);
}

// ---- skin buttons --------------------------------------------------------------------------------

void SkinChooseOnClick::OnClick(int i) {
    if (!SkinSetting::WearModel(i, true)) return;
    engine::Settings::SetInt("currentSkin", i);
}

void SkinChooseOnClick::OnClickSkin(GameObject* gobj) {
    CSCell* cell = gobj ? gobj->GetComponent<CSCell>() : nullptr;
    if (!cell) return;
    if (SkinSetting* catalogue = FindCatalogue("backgroundSkin", "SkinSetting")) catalogue->onClickCell(cell);
}

void HideSkinUI::OnClick() {
    GameObject* parent = gameObject()->parent();
    if (GameObject* box = parent ? parent->parent() : nullptr) box->SetActive(false);
}

}  // namespace game
