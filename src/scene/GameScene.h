// The game scene, built in code as a game editor would lay it out: tower, ball, camera, screens and
// managers. Each subsystem lays out its own objects; the scene builder calls them in order and then
// lets each one wire its references to the others' objects.
#pragma once

namespace game {

void BuildGameScene();

}  // namespace game
