// The browser backend: the page's canvas with a WebGL 2 context, touch (and the mouse on a desktop
// browser) as the primary pointer, the few keys the game reads, and the frame loop driven by the
// browser's animation frames. Web build only.
//
// Emscripten's own GLFW is not used here: in this emscripten it reads touch events through a field
// only its SDL port fills in, so taps never reach it. The html5 API gives touch points directly.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/app/web_probe.h"
#include "platform/app/window.h"
#include "platform/core/log.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";
// The drawing buffer's longest side. A phone at three device pixels per CSS pixel would otherwise ask
// for a 1170x2532 buffer, which costs fill rate for detail nobody sees on a small screen.
constexpr double kMaxBufferSide = 1920.0;

// The page decides where the canvas sits (letterboxed 9:16); here it learns what happened.
EM_JS(void, ringfall_page_event, (const char* name, const char* detail), {
    if (typeof Module.onRingfallEvent === "function") Module.onRingfallEvent(UTF8ToString(name), UTF8ToString(detail));
});

// navigator.language in the form the localization reads ("de-DE" -> "de_DE.UTF-8"); empty when the
// browser gives none.
EM_JS(char*, ringfall_browser_language, (), {
    var lang = (typeof navigator === "object" && (navigator.language || (navigator.languages || [])[0])) || "";
    lang = String(lang).replace(/[^A-Za-z0-9_-]/g, "").replace(/-/g, "_");
    if (!lang) return 0;
    lang += ".UTF-8";
    var size = lengthBytesUTF8(lang) + 1;
    var out = _malloc(size);
    stringToUTF8(lang, out, size);
    return out;
});

// A phone's browser stops the animation frames of a page in the background but not its sound; the
// game's audio contexts (emscripten's OpenAL keeps them in AL.contexts) pause with the page.
EM_JS(void, ringfall_audio_pause, (int paused), {
    if (typeof AL === "undefined" || !AL.contexts) return;
    for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (!c || !c.audioCtx) continue;
        try {
            if (paused) c.audioCtx.suspend();
            else c.audioCtx.resume();
        } catch (e) {
        }
    }
});

// Where the canvas's top-left corner is in the page's viewport (CSS pixels).
EM_JS(void, ringfall_canvas_origin, (double* x, double* y), {
    var c = document.querySelector("#canvas");
    var r = c ? c.getBoundingClientRect() : {left : 0, top : 0};
    HEAPF64[x >> 3] = r.left;
    HEAPF64[y >> 3] = r.top;
});

class WebWindow : public Window {
public:
    ~WebWindow() override {
        emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
        if (context_) emscripten_webgl_destroy_context(context_);
    }

    bool Open(const WindowOptions& o) {
        EmscriptenWebGLContextAttributes attrs;
        emscripten_webgl_init_context_attributes(&attrs);
        attrs.majorVersion = 2;
        attrs.minorVersion = 0;
        attrs.alpha = EM_FALSE;
        attrs.depth = EM_TRUE;
        attrs.stencil = EM_TRUE;
        attrs.antialias = o.samples > 0 ? EM_TRUE : EM_FALSE;
        attrs.premultipliedAlpha = EM_FALSE;
        attrs.preserveDrawingBuffer = EM_FALSE;
        attrs.failIfMajorPerformanceCaveat = EM_FALSE;
        context_ = emscripten_webgl_create_context(kCanvas, &attrs);
        if (context_ <= 0) {
            // Some phones refuse an antialiased context before they refuse WebGL 2 itself.
            attrs.antialias = EM_FALSE;
            context_ = emscripten_webgl_create_context(kCanvas, &attrs);
        }
        if (context_ <= 0) {
            Log::Error("WebGL 2 is not available in this browser");
            ringfall_page_event("no-webgl2", "");
            context_ = 0;
            return false;
        }
        emscripten_webgl_make_context_current(context_);
        emscripten_set_webglcontextlost_callback(kCanvas, this, EM_TRUE, &WebWindow::OnContextLost);

        emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &WebWindow::OnTouch);
        emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &WebWindow::OnTouch);
        emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &WebWindow::OnTouch);
        emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &WebWindow::OnTouch);
        // The press belongs to the canvas; moves and the release are followed on the whole window so
        // that a drag leaving the canvas still ends.
        emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &WebWindow::OnMouse);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebWindow::OnMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebWindow::OnMouse);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebWindow::OnKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebWindow::OnKey);
        emscripten_set_visibilitychange_callback(this, EM_FALSE, &WebWindow::OnVisibility);
        FitCanvas();
        ringfall_page_event("window", "");
        return true;
    }

    bool Poll(Input::FrameState& s) override {
        FitCanvas();
        s = state_;
        // A tap can start and end between two frames; the game must still see the press, so it is
        // held for this frame and released on the next.
        if (pressedSincePoll_) s.pointerDown = true;
        if (pressedSincePoll_ && !state_.pointerDown) s.pointer = pressPos_;
        pressedSincePoll_ = false;
        for (int i = 0; i < int(Key::Count); ++i) {
            if (keyPressedSincePoll_[i]) s.keys[i] = true;
            keyPressedSincePoll_[i] = false;
        }
        return true;
    }

    void Present() override {}  // the browser shows the buffer when the animation frame returns
    int width() const override { return bufferW_; }
    int height() const override { return bufferH_; }
    bool hasGraphics() const override { return context_ > 0; }
    double Now() const override { return emscripten_get_now() / 1000.0; }

private:
    // Sizes the drawing buffer to the canvas's CSS box times the device pixel ratio (capped), so the
    // game draws at the phone's real resolution while the page handles the letterbox.
    void FitCanvas() {
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        if (cssW < 1 || cssH < 1) return;
        double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
        double w = cssW * ratio, h = cssH * ratio;
        double longest = std::max(w, h);
        if (longest > kMaxBufferSide) {
            w *= kMaxBufferSide / longest;
            h *= kMaxBufferSide / longest;
        }
        int bw = std::max(1, int(std::lround(w))), bh = std::max(1, int(std::lround(h)));
        cssW_ = cssW;
        cssH_ = cssH;
        ringfall_canvas_origin(&cssX_, &cssY_);
        if (bw == bufferW_ && bh == bufferH_) return;
        bufferW_ = bw;
        bufferH_ = bh;
        emscripten_set_canvas_element_size(kCanvas, bw, bh);
    }

    // CSS pixels from the canvas's top-left -> buffer pixels from its bottom-left, as Input wants.
    glm::vec2 ToBuffer(double x, double y) const {
        double sx = cssW_ > 0 ? bufferW_ / cssW_ : 1.0, sy = cssH_ > 0 ? bufferH_ / cssH_ : 1.0;
        return {float(x * sx), float(bufferH_ - y * sy)};
    }

    void Press(glm::vec2 at) {
        if (!state_.pointerDown) {
            pressedSincePoll_ = true;
            pressPos_ = at;
        }
        state_.pointerDown = true;
        state_.pointer = at;
    }

    // The first finger down is the primary pointer until it lifts; other fingers are ignored, so a
    // second thumb resting on the screen does not make the tower jump.
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
        auto* self = static_cast<WebWindow*>(user);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            glm::vec2 at = self->ToBuffer(double(t.targetX), double(t.targetY));
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                if (self->touchId_ < 0) {
                    self->touchId_ = t.identifier;
                    self->Press(at);
                }
            } else if (t.identifier == self->touchId_) {
                self->state_.pointer = at;
                if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                    self->state_.pointerDown = false;
                    self->touchId_ = -1;
                }
            }
        }
        // Handled: no scrolling, no pinch zoom, no mouse events made up from the touch.
        return EM_TRUE;
    }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
        auto* self = static_cast<WebWindow*>(user);
        if (self->touchId_ >= 0) return EM_FALSE;  // a finger is the pointer right now
        // Moves and releases come from anywhere in the window: positions are taken from the
        // viewport and the canvas's place in it (as of the last frame).
        glm::vec2 at = self->ToBuffer(double(e->clientX) - self->cssX_, double(e->clientY) - self->cssY_);
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
            if (e->button != 0) return EM_FALSE;
            self->Press(at);
            return EM_TRUE;
        }
        if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
            if (e->button != 0 || !self->state_.pointerDown) return EM_FALSE;
            self->state_.pointer = at;
            self->state_.pointerDown = false;
            return EM_FALSE;
        }
        self->state_.pointer = at;
        return EM_FALSE;
    }

    static int KeyFor(const EmscriptenKeyboardEvent* e) {
        static const char* const codes[int(Key::Count)] = {
            "Escape",    "Space",      "Enter", "Backspace", "ArrowLeft", "ArrowRight", "ArrowUp",
            "ArrowDown", "F1",         "F11",   "KeyR",      "KeyS",      "KeyD",       "KeyP",
            "KeyC",      "KeyV",       "KeyB",  "KeyN",      "F8",        "F9"};
        for (int i = 0; i < int(Key::Count); ++i)
            if (std::strcmp(e->code, codes[i]) == 0) return i;
        return -1;
    }

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
        auto* self = static_cast<WebWindow*>(user);
        int k = KeyFor(e);
        if (k < 0 || e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;  // browser shortcuts stay
        bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
        if (down && !self->state_.keys[k]) self->keyPressedSincePoll_[k] = true;
        self->state_.keys[k] = down;
        // F11 is the browser's own full screen; the others would scroll the page.
        return k == int(Key::F11) ? EM_FALSE : EM_TRUE;
    }

    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
        auto* self = static_cast<WebWindow*>(user);
        ringfall_audio_pause(e->hidden ? 1 : 0);
        // A finger on the screen when the page went away never lifts as far as the page knows.
        if (e->hidden) {
            self->state_.pointerDown = false;
            self->touchId_ = -1;
            for (bool& k : self->state_.keys) k = false;
        }
        return EM_FALSE;
    }

    static EM_BOOL OnContextLost(int, const void*, void* user) {
        Log::Error("the WebGL context was lost; reload the page to play on");
        ringfall_page_event("context-lost", "");
        return EM_TRUE;
    }

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    int bufferW_ = 0, bufferH_ = 0;
    double cssW_ = 0, cssH_ = 0, cssX_ = 0, cssY_ = 0;
    Input::FrameState state_;
    bool pressedSincePoll_ = false;
    glm::vec2 pressPos_{0.0f};
    bool keyPressedSincePoll_[int(Key::Count)] = {};
    long touchId_ = -1;
};

std::function<BrowserFrame()>& FrameFunction() {
    static std::function<BrowserFrame()> frame;
    return frame;
}

void OnAnimationFrame() {
    BrowserFrame result = FrameFunction()();
    if (result == BrowserFrame::Ran) NoteProbeFrame();
    if (result == BrowserFrame::Stop) {
        emscripten_cancel_main_loop();
        ringfall_page_event("stopped", "");
    }
}

}  // namespace

std::unique_ptr<Window> CreateWebWindow(const WindowOptions& options) {
    auto w = std::make_unique<WebWindow>();
    if (!w->Open(options)) return nullptr;
    return w;
}

void RunBrowserFrames(std::function<BrowserFrame()> frame) {
    FrameFunction() = std::move(frame);
    // Zero frames per second: the browser's animation frames pace the loop (vsync, paused while the
    // tab is hidden). Simulating an infinite loop unwinds the caller's stack without returning, so
    // nothing after the loop tears the game down while the page still shows it.
    emscripten_set_main_loop(&OnAnimationFrame, 0, EM_TRUE);
}

void AdoptBrowserLanguage() {
    // The localization reads the system language from the environment, as on the desktop; the
    // browser's choice goes there before the game starts.
    if (char* lang = ringfall_browser_language()) {
        setenv("LANG", lang, 1);
        std::free(lang);
    }
}

}  // namespace engine
