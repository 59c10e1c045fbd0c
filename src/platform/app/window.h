// The window backend behind the main loop: a desktop window with a GL ES 3 context (GLFW), the
// browser canvas, or nothing at all (headless, with scripted pointer input).
#pragma once

#include <functional>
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
    // The part of the framebuffer clear of notches and rounded corners; empty for all of it.
    virtual Rect safeArea() const { return {}; }
};

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Ringfall";
    bool visible = true;
    bool vsync = true;
    // Multisampling; 0 for none, -1 for the backend's choice (none on a software renderer, which pays
    // for every sample).
    int samples = -1;
};

// A GLFW window with a GL ES 3.0 context; null (and a log line) when none can be made.
std::unique_ptr<Window> CreateGlfwWindow(const WindowOptions& options);

#ifdef __EMSCRIPTEN__
// The page's canvas with a WebGL 2 context and touch input; null (and a log line, and a note to the
// page) when the browser has no WebGL 2.
std::unique_ptr<Window> CreateWebWindow(const WindowOptions& options);
// Hands the frame loop to the browser: frame() runs once per animation frame and says whether it ran
// a game frame, let this callback pass, or the game is over. Never returns to the caller: the stack
// unwinds and the game lives on in the browser's loop.
enum class BrowserFrame { Ran, Skipped, Stop };
void RunBrowserFrames(std::function<BrowserFrame()> frame);
// Puts the browser's language (navigator.language) where the game reads the system language.
void AdoptBrowserLanguage();
#endif

}  // namespace engine
