/*
 * Fills a list with one cell per table row and passes a press on a cell to the object that starts
 * the stage. The row number ties it together: it is stored as the cell's id when the list is built
 * and handed to StartAnimation when the cell is pressed. The target objects are looked up by name
 * at each press, and a press does nothing if one is absent.
 */
#include "screens/HellStage.h"

#include <string>

#include "config/Config.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "run/startGameWithAnimation.h"
#include "tower/Base.h"

namespace game {

namespace {

// The table names its texts by localization key, so that every language gets its own; a text that
// is no key is shown as written.
std::string StageText(std::string_view cell) {
    std::string text = LanguageLocalizationManager::Text(cell);
    return text == LanguageLocalizationManager::kNotFound ? std::string(cell) : text;
}

}  // namespace

void HellStage::Start() {
    UpdateCells();
}

void HellStage::UpdateCells() {
    engine::GameObject* list = itemList.get();
    engine::GameObject* templ = itemCell.get();
    // Checked before the old cells go, so an unset reference leaves the list as it was. The
    // template must not be a child of the list, since the loop below destroys every child before
    // the template is copied.
    if (!list || !templ) return;
    // At once, so that the new cells are the only ones the layout sees this frame.
    while (list->childCount() > 0) engine::DestroyImmediate(list->GetChild(list->childCount() - 1));

    const CSV& table = Config::Instance().helldata();
    for (int row = 1; row <= table.length(); ++row) {
        const int best = Base::getHellData(row);
        engine::GameObject* copy = engine::Instantiate(*templ, list);
        copy->name = "stage" + std::to_string(row);
        // Switched on explicitly, so the template itself may stay hidden.
        copy->SetActive(true);
        StageCell* cell = copy->GetComponent<StageCell>();
        if (!cell) continue;
        cell->id = row;
        if (engine::Text* t = cell->rate.get()) t->text = std::to_string(best) + "%";
        if (engine::Text* t = cell->name.get()) t->text = StageText(table.getString(row, "name"));
        if (engine::Text* t = cell->desc.get()) t->text = StageText(table.getString(row, "desc"));
        // The fill is a fraction: a best of 57 gives 0.57.
        if (engine::Image* bar = cell->rateBar.get()) bar->SetFillAmount(float(best) / 100.0f);
        if (engine::Text* t = cell->number.get()) t->text = std::to_string(row);
    }
}

void HellStage::onClickCell(StageCell* thiscell) {
    // An id below 1 means the cell was never filled from a row, as ids start at 0 and rows at 1.
    if (!thiscell || thiscell->id < 1) return;
    engine::GameObject* start = engine::Find("mainstart");
    if (auto* starter = start ? start->GetComponent<startGameWithAnimation>() : nullptr)
        starter->StartAnimation(thiscell->id);
}

void SkinStageCheck::onClickStageCess(StageCell* thiscell) {
    if (!thiscell) return;
    engine::GameObject* panel = engine::Find("HellStage");
    if (auto* stages = panel ? panel->GetComponent<HellStage>() : nullptr) stages->onClickCell(thiscell);
}

}  // namespace game
