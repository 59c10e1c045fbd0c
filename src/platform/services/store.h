// The device's in-app store: whether this target has one that real-money offers can be bought
// through. Neither the desktop nor the web build has one, so the game leaves those offers out there
// instead of showing a price it cannot take. Tests stand in for a target that has one.
#pragma once

namespace engine::Store {

bool Available();
void SetAvailable(bool available);

}  // namespace engine::Store
