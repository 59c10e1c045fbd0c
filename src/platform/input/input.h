// Pointer, keyboard and screen as the game reads them. The primary pointer is mouse button 0, which
// is also the first touch. Positions are in pixels with the origin at the bottom-left of the screen.
// Window backends (GLFW, the browser, the headless backend) feed it once a frame.
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/rect.h"

namespace engine {

enum class Key { Escape, Space, Enter, Backspace, Left, Right, Up, Down, F1, F11, R, S, D, P, C, V, B, N, F8, F9, Count };

namespace Input {
bool GetMouseButtonDown(int button);  // pressed this frame
bool GetMouseButton(int button);      // held
bool GetMouseButtonUp(int button);    // released this frame
glm::vec2 mousePosition();
bool GetKeyDown(Key key);
// The player asked to go back this frame: a phone's back gesture, Escape or a mouse's back button.
bool GetBack();
// Whoever acts on this frame's back marks it used; a backend with its own use for a back that nothing
// in the game took (the browser's note that a second one leaves) reads it after the frame.
void UseBack();
bool BackUsed();

// Backend side: the state seen by this frame.
struct FrameState {
    bool pointerDown = false;  // held now
    glm::vec2 pointer{0.0f};
    bool keys[int(Key::Count)] = {};
    bool back = false;  // an event of this frame, not a held state
};
void BeginFrame(const FrameState& state);
void Reset();
}  // namespace Input

namespace Screen {
int width();
int height();
void SetSize(int width, int height);
// The part of the screen clear of notches, rounded corners and the home bar, in pixels from the
// bottom-left: the whole screen unless the backend says otherwise. Root UI canvases lay out in it;
// the 3D scene still fills the screen.
Rect safeArea();
// An empty area means the whole screen.
void SetSafeArea(const Rect& area);
}  // namespace Screen

}  // namespace engine
