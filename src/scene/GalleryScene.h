// The gallery: one screen that shows every piece of the engine at once (lit and transparent meshes,
// particles, text in all nine languages, a button, fill bars, a scroll list, the overlays), for
// checking a new platform or a renderer change at a glance.
#pragma once

namespace game {

void BuildGalleryScene();

}  // namespace game
