// The browser backend: the page's canvas with a WebGL 2 context (restored when the browser takes it
// away), touch anywhere on the page (and the mouse on a desktop browser) as the primary pointer, the
// few keys the game reads, the back gesture that the page catches, the safe area of notched screens,
// a drawing resolution that follows the frame rate, the frame loop driven by the browser's animation
// frames, the paintings the page keeps from one visit to the next, and the game stepping aside for a
// newer tab of itself. Web build only.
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
#include <vector>

#include "platform/app/resolution_governor.h"
#include "platform/app/web_probe.h"
#include "platform/app/window.h"
#include "platform/core/log.h"
#include "platform/render/kept_paintings.h"
#include "platform/render/renderer.h"
#include "platform/ui/font.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";
const char* const kPage = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
// The drawing buffer's longest side. A phone at three device pixels per CSS pixel would otherwise ask
// for a 1170x2532 buffer, which costs fill rate for detail nobody sees on a small screen.
constexpr double kMaxBufferSide = 1920.0;

// The page decides where the canvas sits (letterboxed 9:16); here it learns what happened.
EM_JS(void, ringfall_page_event, (const char* name, const char* detail), {
    if (typeof Module.onRingfallEvent === "function") Module.onRingfallEvent(UTF8ToString(name), UTF8ToString(detail));
});

// The browser's language as the page chose it from the player's list (web/index.html), in the form
// the localization reads ("de-DE" -> "de_DE.UTF-8"); empty when the browser gives none.
EM_JS(char*, ringfall_browser_language, (), {
    var lang = Module.browserLanguage || (typeof navigator === "object" && navigator.language) || "";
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

// Where the canvas's top-left corner is in the page's viewport, and the safe area's insets from the
// viewport's edges (left, top, right, bottom), in CSS pixels.
EM_JS(void, ringfall_canvas_place, (double* at, double* safe), {
    var c = document.querySelector("#canvas");
    var r = c ? c.getBoundingClientRect() : {left : 0, top : 0};
    HEAPF64[at >> 3] = r.left;
    HEAPF64[(at >> 3) + 1] = r.top;
    var insets = window.ringfall && window.ringfall.safeArea ? window.ringfall.safeArea() : [ 0, 0, 0, 0 ];
    for (var i = 0; i < 4; ++i) HEAPF64[(safe >> 3) + i] = insets[i];
});

EM_JS(int, ringfall_fixed_resolution, (), { return Module.fixedResolution ? 1 : 0; });

// 1 once a newer tab of the game has claimed the profile (web/index.html): this one must not write
// its older copy over that tab's saves.
EM_JS(int, ringfall_other_tab_plays, (), {
    if (!Module.tab) return 0;
    try {
        var owner = window.localStorage.getItem("ringfall-tab");
        return owner !== null && owner !== Module.tab ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

class WebWindow;
WebWindow* g_window = nullptr;  // the one window, for the frame loop

class WebWindow : public Window {
public:
    ~WebWindow() override {
        if (g_window == this) g_window = nullptr;
        emscripten_set_touchstart_callback(kPage, nullptr, EM_TRUE, nullptr);
        emscripten_set_touchmove_callback(kPage, nullptr, EM_TRUE, nullptr);
        emscripten_set_touchend_callback(kPage, nullptr, EM_TRUE, nullptr);
        emscripten_set_touchcancel_callback(kPage, nullptr, EM_TRUE, nullptr);
        emscripten_set_mousedown_callback(kPage, nullptr, EM_TRUE, nullptr);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
        emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        if (context_) emscripten_webgl_destroy_context(context_);
    }

    bool Open(const WindowOptions& o) {
        // The drawing buffer gets its size before the context exists: resizing it afterwards makes
        // the browser allocate the whole multisampled buffer a second time. The page has usually
        // made the context already, at this size, while the game downloaded; asking for it again
        // hands that one over.
        FitCanvas();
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
        // The renderer needs nothing beyond WebGL 2 itself; turning every extension on costs two
        // waits for the GPU process apiece, some 60 of them.
        attrs.enableExtensionsByDefault = EM_FALSE;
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
        emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_TRUE, &WebWindow::OnContextRestored);

        // The whole page is the touch area: the sides of a landscape screen turn the tower too, and
        // a drag that leaves the canvas goes on and ends.
        emscripten_set_touchstart_callback(kPage, this, EM_TRUE, &WebWindow::OnTouch);
        emscripten_set_touchmove_callback(kPage, this, EM_TRUE, &WebWindow::OnTouch);
        emscripten_set_touchend_callback(kPage, this, EM_TRUE, &WebWindow::OnTouch);
        emscripten_set_touchcancel_callback(kPage, this, EM_TRUE, &WebWindow::OnTouch);
        emscripten_set_mousedown_callback(kPage, this, EM_TRUE, &WebWindow::OnMouse);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebWindow::OnMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebWindow::OnMouse);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebWindow::OnKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebWindow::OnKey);
        emscripten_set_visibilitychange_callback(this, EM_FALSE, &WebWindow::OnVisibility);
        ringfall_page_event("window", "");
        return true;
    }

    bool Poll(Input::FrameState& s) override {
        // Another tab plays on: this one closes as a window would, before its frame saves anything.
        if (!stopped_ && ringfall_other_tab_plays()) {
            stopped_ = true;
            Log::Info("the game was opened in another tab, which plays on; this one stops");
            ringfall_audio_pause(1);
            ringfall_page_event("taken-over", "");
        }
        if (stopped_) return false;
        // The page's back that nothing in the last frame took: the page says what a second one does.
        if (pageBackAsked_ && !Input::BackUsed()) ringfall_page_event("back-unused", "");
        pageBackAsked_ = pageBackSincePoll_;
        pageBackSincePoll_ = false;
        FitCanvas();
        s = state_;
        s.back = pageBackAsked_ || keyPressedSincePoll_[int(Key::Escape)];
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
    bool hasGraphics() const override { return context_ > 0 && !lost_; }
    double Now() const override { return emscripten_get_now() / 1000.0; }
    Rect safeArea() const override { return safe_; }
    void PageBack() { pageBackSincePoll_ = true; }

    // The time since the last drawn frame, for the drawing resolution. The first second is left out:
    // its frames paint icons and build the scene.
    void FrameDrawn(double now) {
        if (firstFrame_ == 0) firstFrame_ = now;
        if (now - firstFrame_ > 1000.0 && lastFrame_ > 0 && !lost_ && !fixedResolution_ &&
            governor_.Frame((now - lastFrame_) / 1000.0))
            Log::Info("drawing at " + std::to_string(int(std::lround(governor_.scale() * 100))) +
                      " % of the screen's resolution");
        lastFrame_ = now;
    }

private:
    // Sizes the drawing buffer to the canvas's CSS box times the device pixel ratio (capped, and
    // lowered while frames are slow), so the game draws as sharp as the phone can keep up with.
    void FitCanvas() {
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        if (cssW < 1 || cssH < 1) return;
        double device = std::max(1.0, emscripten_get_device_pixel_ratio());
        // A slow phone with one device pixel per CSS pixel may still go down to three buffer
        // pixels for four; below that the picture is only blurred.
        double ratio = std::max(std::min(device, 0.75), device * governor_.scale());
        double w = cssW * ratio, h = cssH * ratio;
        double longest = std::max(w, h);
        if (longest > kMaxBufferSide) {
            w *= kMaxBufferSide / longest;
            h *= kMaxBufferSide / longest;
        }
        int bw = std::max(1, int(std::lround(w))), bh = std::max(1, int(std::lround(h)));
        cssW_ = cssW;
        cssH_ = cssH;
        double at[2] = {0, 0}, insets[4] = {0, 0, 0, 0};
        ringfall_canvas_place(at, insets);
        cssX_ = at[0];
        cssY_ = at[1];
        if (bw != bufferW_ || bh != bufferH_) {
            bufferW_ = bw;
            bufferH_ = bh;
            emscripten_set_canvas_element_size(kCanvas, bw, bh);
        }
        // The safe area is given from the viewport's edges; the canvas may sit inside the viewport.
        double vw = EM_ASM_DOUBLE({ return window.innerWidth; }), vh = EM_ASM_DOUBLE({ return window.innerHeight; });
        glm::vec2 a = ToBuffer(insets[0] - cssX_, insets[1] - cssY_);
        glm::vec2 b = ToBuffer(vw - insets[2] - cssX_, vh - insets[3] - cssY_);
        Rect wanted = Rect::MinMax(std::max(0.0f, a.x), std::max(0.0f, b.y), std::min(float(bufferW_), b.x),
                                   std::min(float(bufferH_), a.y));
        safe_ = wanted.width >= bufferW_ - 0.5f && wanted.height >= bufferH_ - 0.5f ? Rect() : wanted;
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
            glm::vec2 at = self->ToBuffer(double(t.clientX) - self->cssX_, double(t.clientY) - self->cssY_);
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
        // Handled: no scrolling, no pinch zoom, no mouse events made up from the touch. The end of a
        // touch cannot always be cancelled, and need not be.
        return type == EMSCRIPTEN_EVENT_TOUCHSTART || type == EMSCRIPTEN_EVENT_TOUCHMOVE ? EM_TRUE : EM_FALSE;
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
        if (self->stopped_) return EM_FALSE;  // a stopped game stays silent
        ringfall_audio_pause(e->hidden ? 1 : 0);
        // A finger on the screen when the page went away never lifts as far as the page knows.
        if (e->hidden) {
            self->state_.pointerDown = false;
            self->touchId_ = -1;
            for (bool& k : self->state_.keys) k = false;
        }
        return EM_FALSE;
    }

    // A phone takes the GPU away from a page in the background, or after a driver reset. The game
    // goes on (its frames draw into nothing meanwhile); everything on the GPU is made again when
    // the browser gives the context back. Handling the loss is what asks the browser for that.
    static EM_BOOL OnContextLost(int, const void*, void* user) {
        auto* self = static_cast<WebWindow*>(user);
        Log::Warning("the WebGL context was lost; waiting for the browser to give it back");
        self->lost_ = true;
        Renderer::OnContextLost();
        ringfall_page_event("context-lost", "");
        return EM_TRUE;
    }

    static EM_BOOL OnContextRestored(int, const void*, void* user) {
        auto* self = static_cast<WebWindow*>(user);
        emscripten_webgl_make_context_current(self->context_);
        // Whatever was made in the lost context is gone: the renderer makes it all again.
        Renderer::OnContextLost();
        self->lost_ = false;
        self->lastFrame_ = 0;
        Log::Info("the WebGL context is back");
        ringfall_page_event("context-restored", "");
        return EM_TRUE;
    }

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    int bufferW_ = 0, bufferH_ = 0;
    double cssW_ = 0, cssH_ = 0, cssX_ = 0, cssY_ = 0;
    Input::FrameState state_;
    bool pressedSincePoll_ = false;
    glm::vec2 pressPos_{0.0f};
    bool keyPressedSincePoll_[int(Key::Count)] = {};
    // The page's back gesture (its history guard, web/index.html), until the next frame sees it;
    // then whether that frame had it.
    bool pageBackSincePoll_ = false;
    bool pageBackAsked_ = false;
    long touchId_ = -1;
    Rect safe_;
    bool lost_ = false;
    bool stopped_ = false;  // another tab took the game over
    double lastFrame_ = 0;  // ms
    double firstFrame_ = 0;  // ms
    // The page's ?resolution=fixed (tests, measurements) keeps the device's full resolution.
    bool fixedResolution_ = ringfall_fixed_resolution() != 0;
    ResolutionGovernor governor_;
};


std::function<BrowserFrame()>& FrameFunction() {
    static std::function<BrowserFrame()> frame;
    return frame;
}

void OnAnimationFrame() {
    BrowserFrame result = FrameFunction()();
    if (result == BrowserFrame::Ran) {
        NoteProbeFrame();
        if (g_window) g_window->FrameDrawn(emscripten_get_now());
    }
    if (result == BrowserFrame::Stop) {
        emscripten_cancel_main_loop();
        ringfall_page_event("stopped", "");
    }
}

}  // namespace

std::unique_ptr<Window> CreateWebWindow(const WindowOptions& options) {
    auto w = std::make_unique<WebWindow>();
    if (!w->Open(options)) return nullptr;
    g_window = w.get();
    return w;
}

void RunBrowserFrames(std::function<BrowserFrame()> frame) {
    FrameFunction() = std::move(frame);
    // Zero frames per second: the browser's animation frames pace the loop (vsync, paused while the
    // tab is hidden). Simulating an infinite loop unwinds the caller's stack without returning, so
    // nothing after the loop tears the game down while the page still shows it.
    emscripten_set_main_loop(&OnAnimationFrame, 0, EM_TRUE);
}

extern "C" {
// The player went back (the page's history guard caught the gesture): the next frame takes it, and
// the page hears "back-unused" when nothing in the game did.
EMSCRIPTEN_KEEPALIVE void ringfall_back() {
    if (g_window) g_window->PageBack();
}

// The page has put a font file into the data folder's fonts/ (see index.html).
EMSCRIPTEN_KEEPALIVE void ringfall_fonts_added() {
    Fonts::Rescan();
}

// Before main() runs, the page hands over the paintings it kept from an earlier visit of this build
// (none on a first visit); what the game paints from then on is kept too.
EMSCRIPTEN_KEEPALIVE void ringfall_paintings_kept(const uint8_t* bytes, int size) {
    KeptPaintings::Start(bytes, size > 0 ? size_t(size) : 0);
}

// Once the first frame shows, the page takes the paintings to keep for the next visit: a block of
// their size (4 bytes) and the bytes, which the page frees; null when the visit painted nothing new.
EMSCRIPTEN_KEEPALIVE uint8_t* ringfall_paintings_to_keep() {
    std::vector<uint8_t> kept = KeptPaintings::Take();
    if (kept.empty()) return nullptr;
    auto* block = static_cast<uint8_t*>(std::malloc(4 + kept.size()));
    if (!block) return nullptr;
    const uint32_t size = uint32_t(kept.size());
    std::memcpy(block, &size, 4);
    std::memcpy(block + 4, kept.data(), kept.size());
    return block;
}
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
