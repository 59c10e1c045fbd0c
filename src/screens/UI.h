// The screen-flow controller: switches between the main menu and the play screen, opens and closes
// the overlay boxes and the message box, and keeps the on-screen counters current.
#pragma once

#include "infra/Singletons.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

class mc;

class UI : public SingletonManager<UI> {
    ENGINE_COMPONENT(UI)

    // Scene references.
    engine::Ref<engine::GameObject> mainScence;     // main-menu screen
    engine::Ref<engine::GameObject> gameScence;     // play-screen layer
    engine::Ref<engine::GameObject> MM;             // main-menu button group
    engine::Ref<engine::GameObject> secondFuncBox;  // parent of the second-level boxes (shops, skins)
    engine::Ref<engine::GameObject> InfoBox;        // in-run information of a normal run
    engine::Ref<engine::GameObject> HelInfoBox;     // in-run information of a hell run
    engine::Ref<engine::GameObject> stageText;      // level caption at the start of a level
    engine::Ref<engine::GameObject> messagebox;     // the single modal message
    engine::Ref<mc> _mc;

    // Starts a run: the play screen replaces the menu and the tower builds the level.
    void GamePlay();
    void CloseSecondBoxChild();
    void CloseSecondBox();
};

}  // namespace game
