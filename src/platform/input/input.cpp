#include "platform/input/input.h"

namespace engine {
namespace {
struct State {
    Input::FrameState now, before;
    bool backUsed = false;
    int width = 540, height = 960;
    Rect safe;
};
State g;
}  // namespace

namespace Input {
bool GetMouseButtonDown(int button) { return button == 0 && g.now.pointerDown && !g.before.pointerDown; }
bool GetMouseButton(int button) { return button == 0 && g.now.pointerDown; }
bool GetMouseButtonUp(int button) { return button == 0 && !g.now.pointerDown && g.before.pointerDown; }
glm::vec2 mousePosition() { return g.now.pointer; }
bool GetKeyDown(Key key) { return g.now.keys[int(key)] && !g.before.keys[int(key)]; }
bool GetBack() { return g.now.back; }
void UseBack() { g.backUsed = g.now.back; }
bool BackUsed() { return g.backUsed; }
void BeginFrame(const FrameState& state) {
    g.before = g.now;
    g.now = state;
    g.backUsed = false;
}
void Reset() {
    g.now = {};
    g.before = {};
    g.backUsed = false;
}
}  // namespace Input

namespace Screen {
int width() { return g.width; }
int height() { return g.height; }
void SetSize(int width, int height) {
    g.width = width;
    g.height = height;
}
Rect safeArea() {
    Rect screen(0, 0, float(g.width), float(g.height));
    Rect inside = g.safe.Intersect(screen);
    return inside.empty() ? screen : inside;
}
void SetSafeArea(const Rect& area) { g.safe = area; }
}  // namespace Screen
}  // namespace engine
