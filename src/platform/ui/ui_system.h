// The UI's frame: pointer events and the player's back before the components update (hit testing
// against what the canvas showed), layout groups at the end of the frame, and the canvases' triangles
// for the renderer. All of it runs headless except the drawing, so tests click, scroll and read layouts
// without a GPU.
#pragma once

#include <functional>
#include <glm/vec2.hpp>

#include "platform/render/draw2d.h"
#include "platform/ui/events.h"
#include "platform/ui/graphic.h"

namespace engine {

namespace UISystem {
// Hooks the UI into the frame (idempotent; the first canvas does it).
void Install();

// The pointer step: press, drag, release and click from engine::Input.
void ProcessPointer();
// The back step: the player's back taps the close button of the topmost box, as a tap on it would.
// That is the last-drawn interactable button marked closesBox whose centre a tap would reach; a box
// with none (a question that needs an answer) stays open, and so does every box under it. Marks the
// back used when it tapped one.
void ProcessBack();
// Arranges every layout group's children (once a frame; again only when forced).
void UpdateLayout(bool force = false);
// Every canvas's triangles, in drawing order.
void Paint(DrawList& list);

// The topmost graphic under a screen point that the pointer can hit, or null.
Graphic* Raycast(glm::vec2 pixels);
// Forgets the press in progress (tests, scene loads).
void ResetPointer();

// Walks the visible widgets of every canvas in drawing order.
struct Visit {
    Graphic* graphic = nullptr;
    GraphicContext ctx;
    bool clipped = false;
    Rect clip;  // pixels, when clipped
    bool blocksRaycasts = true;
    bool interactable = true;
};
void ForEachVisible(const std::function<void(const Visit&)>& f);
}  // namespace UISystem

// Whether the canvas groups above an object let it be used (a disabled panel greys out its buttons).
bool GroupsAllowInteraction(const GameObject* object);

}  // namespace engine
