// The meta screens' part of the game scene: the skin catalogue with its cells and the skin show
// pop-up, the cells of the hell-mode stage list, the seven-day rewards panel with its day cells and
// the menu entry that opens it, and the revive-money prompt. They are laid out under the root
// "MetaScreens" and moved into the screen controller's canvas when the scene is wired.
#pragma once

namespace game {

void BuildMeta();
// Moves the screens into the canvas (the catalogue and the pop-up among the second-level boxes, the
// rewards and the prompt on the menu), dresses the hell-mode box's stage list and binds the menu's
// skin button to the catalogue.
void WireMeta();

}  // namespace game
