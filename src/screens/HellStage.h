// Hell-mode stage selection: the list inside the hell-mode box with one cell per hell stage (its
// name, description and the best completion the player reached in it); pressing a cell starts that
// stage through the menu's start control, which spends the hell ticket.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// On each stage cell.
class StageCell : public engine::Component {
    ENGINE_COMPONENT(StageCell)
    int id = 0;                      // stage number (row of the hell table)
    engine::Ref<engine::Text> rate;  // best completion, "57%"
    engine::Ref<engine::Text> name;  // stage name
    engine::Ref<engine::Text> desc;  // stage description
    // The best completion drawn as a bar, and the stage number on the cell's badge; both optional.
    engine::Ref<engine::Image> rateBar;
    engine::Ref<engine::Text> number;
};

// On the list panel, the object named "HellStage".
class HellStage : public engine::Component {
    ENGINE_COMPONENT(HellStage)
    engine::Ref<engine::GameObject> itemList;  // parent of the cells
    engine::Ref<engine::GameObject> itemCell;  // cell template, carrying a StageCell

    void Start() override;

    // Builds one cell per stage afresh.
    void UpdateCells();
    // Starts the stage of the cell on the menu's start control ("mainstart").
    void onClickCell(StageCell* thiscell);
};

// On each cell's button: hands the pressed cell to the list on "HellStage".
class SkinStageCheck : public engine::Component {
    ENGINE_COMPONENT(SkinStageCheck)
    void onClickStageCess(StageCell* thiscell);
};

}  // namespace game
