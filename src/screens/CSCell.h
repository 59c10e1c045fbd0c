// One row of the skin catalogue: the widgets a cell is dressed through (preview, name, condition,
// progress bar, marks) and what the catalogue worked out for it (skin id, owned, the unlock condition
// shown and its progress). The catalogue (SkinSetting) fills it; the cell has no behaviour of its own.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// The unlock condition a cell shows. The catalogue applies them in this order and the last one
// present wins.
enum SkinCondition : int {
    SKIN_BY_LEVEL = 0,     // Base::currentLevel against "level"
    SKIN_BY_DEPTH = 1,     // Base::currentDepth against "dig"
    SKIN_BY_DAYS = 2,      // Base::loginDays against "days"
    SKIN_BY_CASH = 3,      // sold in the gift shop for "cash"; no progress
    SKIN_BY_MATERIAL = 4,  // Base::skinMaterial[skinid] against "material"
};

class CSCell : public engine::Component {
    ENGINE_COMPONENT(CSCell)
    using ObjectRef = engine::Ref<engine::GameObject>;

    int id = -1;                         // skin id of the row
    bool open = false;                   // the skin is available at all
    bool active = false;                 // the player owns it
    ObjectRef icon;                      // preview area (with an image)
    ObjectRef iname;                     // name (text)
    ObjectRef desc;                      // condition text shown in the cell
    ObjectRef descbak;                   // condition text for the pop-up, never shown in the cell
    ObjectRef choose;                    // mark of the skin being worn
    ObjectRef selected;                  // highlight, hidden when the cell is built
    ObjectRef bgimg;                     // background
    ObjectRef pbar;                      // progress bar
    engine::Ref<engine::Image> process;  // its fill
    std::vector<ObjectRef> notGetList;   // what a not-owned cell wears (lock, dimming)
    std::vector<ObjectRef> iconList;     // preview templates, entry r - 1 for table row r
    int type = SKIN_BY_LEVEL;            // the condition shown
    int now = 1;                         // progress value
    int need = 100;                      // target value
    // The progress written on the bar ("Level 3/10"), so a bar says what it counts; optional.
    engine::Ref<engine::Text> processText;
    // What an owned skin's cell says in place of a condition ("In use", "Tap to wear"); optional.
    engine::Ref<engine::Text> stateText;
};

}  // namespace game
