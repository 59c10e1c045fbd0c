// The skin catalogue: one cell per row of the skin table with its preview, name and, for a skin not
// owned yet, the unlock condition and its progress; pressing an owned skin wears it, pressing another
// opens the skin show pop-up. Also the skin buttons (SkinChooseOnClick), the close button of a skin
// box (HideSkinUI) and the grant of every level skin the player has reached (CheckSkin).
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

class CSCell;

// On the catalogue panel, the object named "SkinSetting". The panel carries the scroll view, and its
// child "layout" is the scrolled content.
class SkinSetting : public engine::Component {
    ENGINE_COMPONENT(SkinSetting)
    engine::Ref<engine::GameObject> itemList;  // parent of the cells
    engine::Ref<engine::GameObject> itemCell;  // cell template, carrying a CSCell
    bool isChange = false;                     // the list must be fitted to its cells
    engine::Ref<engine::GameObject> copyLast;  // the last cell made

    void Start() override;
    void Update() override;

    // Builds the cells afresh from the skin table; notify asks for the list to be fitted.
    void UpdateCells(bool notify);
    // Fits the scroll content to the cells and brings the worn skin into view, when forced or
    // after a rebuild that asked for it.
    void mUpdate(bool Force);
    void onClickCell(CSCell* thiscell);
    // Wears skin id and saves it as the player's choice; ids outside the model list change nothing.
    void SetSkin(int id);
    // The id of the model on show.
    int GetSkin();
    // Grants every level skin the player has reached.
    void CheckSkin();

    // The condition texts of a cell, with "XXX" replaced by the target: the cell's short form and
    // the pop-up's sentence.
    static std::string CellText(int type, const std::string& target);
    static std::string PopupText(int type, const std::string& target);
    // A price in its shortest decimal form: 6 for 6.0, 4.99 for 4.99.
    static std::string ShortDecimal(float value);
    // Shows the model of skin id and hides the one on show. keepMarker: a marker made here survives
    // scene loads. False (and nothing changed) without "SkinsList" or for an id outside its models.
    static bool WearModel(int id, bool keepMarker);

private:
    void Dress(CSCell& cell, int row);
    // Whether a row's skin is to be had only for real money, in a game with no store (and not owned):
    // such a skin is left out of the catalogue, which offers nothing a player cannot get.
    static bool OnlyTheStoreSells(int row);
};

// On the skin buttons and on every catalogue cell.
class SkinChooseOnClick : public engine::Component {
    ENGINE_COMPONENT(SkinChooseOnClick)
    // Wears skin i and stores it as "currentSkin"; Base::currentSkin follows at the next profile load.
    void OnClick(int i);
    // A cell pressed: hands it to the catalogue on "backgroundSkin" (or "SkinSetting").
    void OnClickSkin(engine::GameObject* gobj);
};

// On the close button of a skin box: hides the box two levels above the button.
class HideSkinUI : public engine::Component {
    ENGINE_COMPONENT(HideSkinUI)
    void OnClick();
};

}  // namespace game
