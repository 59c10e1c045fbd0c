// The window backend behind the main loop: a desktop window with a GL ES 3 context (GLFW), the
// browser canvas, or nothing at all (headless, with scripted pointer input).
#pragma once

#include <memory>
#include <string>

#include "platform/input/input.h"

namespace engine {

class Window {
public:
    virtual ~Window() = default;
    // Fills the input state of the coming frame; false once the player closed the window.
    virtual bool Poll(Input::FrameState& state) = 0;
    virtual void Present() = 0;
    virtual int width() const = 0;   // framebuffer pixels
    virtual int height() const = 0;
    virtual bool hasGraphics() const = 0;
    virtual double Now() const = 0;  // seconds, monotonic
};

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Ringfall";
    bool visible = true;
    bool vsync = true;
    int samples = 4;  // multisampling; 0 for none (the software renderer pays for every sample)
};

// A GLFW window with a GL ES 3.0 context; null (and a log line) when none can be made.
std::unique_ptr<Window> CreateGlfwWindow(const WindowOptions& options);

}  // namespace engine
