// The screens' part of the game scene: the main camera with its opening clip and the light, the ad
// manager with its units, and the canvas "Canvas" (portrait, laid out at 1080x1920, carrying the screen
// controller UI) with the menu, the play screen, the death and level-complete screens and the overlay
// boxes, named as the game's code names them. Every widget sits somewhere under "Canvas"; look them
// up with FindDeep. The flying reward icons aim at the objects tagged "spriteTargetPos",
// "reveiveTargetPos" and "ticketTargerpos".
#pragma once

namespace game {

inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;

// Creates "Main Camera", "Directional Light", "UnAdsManager", "Canvas" with everything under them, and
// "AdCanvas" (the full-screen ad card and the banner, drawn above every other canvas).
void BuildScreens();
// Points the screens at the ball controller and binds the controls that call into it.
void WireScreens();

// For looking at one screen, the command line may name it as screen=NAME: "play", "death",
// "complete", "message", "settings", "hell" or "ads" (the menu is what a start shows anyway). It is
// opened a few frames after the start, with sample values where a run would fill them in.

}  // namespace game
