// The desktop window: GLFW with an OpenGL ES 3.0 context, portrait by default, resizable, F11 for full
// screen, vsync. On X11 the context is made through EGL by hand, so that the driver loads and starts
// on a thread of its own while GLFW connects and makes the window; where that fails, GLFW makes the
// context itself, through EGL and then the native API (GLX). RINGFALL_GL_API=egl or native picks one.
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/window.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"

// Last: Xlib's macros (None, Bool, Status...) must not meet the engine's names.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

namespace engine {
namespace {

int g_glfwUsers = 0;  // windows alive; GLFW is shut down with the last one
// The window's multisampling when the game may choose: 4 on a graphics card, none on a software
// renderer, which pays for every sample of every pixel (on llvmpipe a multisampled window took a
// tenth of a second longer to make, 20 MB more, and every frame two and a half times as long).
constexpr int kCardSamples = 4;

// Mesa's llvmpipe and softpipe, Google's SwiftShader and the like: the CPU draws every pixel.
bool IsSoftwareRenderer(const char* renderer) {
    if (!renderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "swrast"})
        if (std::strstr(renderer, name)) return true;
    return false;
}

// A driver may hand out an older context than asked for; the shaders need ES 3.0.
bool IsGlEs3(const char* version) {
    int major = 0, minor = 0;
    return version && std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) == 2 && major >= 3;
}

// A GL ES 3 context through EGL on a connection to the X server of its own. Start, on any thread,
// loads and starts the driver and makes the context without a surface (the renderer's name tells
// whether multisampling pays); Attach, on the main thread, gives it the window's surface.
class EglContext {
public:
    ~EglContext() {
        if (display_ != EGL_NO_DISPLAY) {
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
            if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
            eglTerminate(display_);
            eglReleaseThread();
        }
        if (x_) XCloseDisplay(x_);
    }

    bool Start(std::string& why) {
        x_ = XOpenDisplay(nullptr);
        if (!x_) return why = "no X display", false;
        display_ = eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, x_, nullptr);
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr))
            return why = "no EGL display", display_ = EGL_NO_DISPLAY, false;
        // The context is made before the window's surface, so it may not be tied to one config.
        const char* ext = eglQueryString(display_, EGL_EXTENSIONS);
        if (!ext || !std::strstr(ext, "EGL_KHR_no_config_context") || !std::strstr(ext, "EGL_KHR_surfaceless_context"))
            return why = "this EGL cannot make a context before its surface", false;
        if (!eglBindAPI(EGL_OPENGL_ES_API)) return why = "no GL ES in this EGL", false;
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (context_ == EGL_NO_CONTEXT) return why = "no GL ES 3.0 context", false;
        if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_))
            return why = "the context cannot be used without a surface", false;
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        version_ = version ? version : "unknown";
        renderer_ = renderer ? renderer : "";
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (!IsGlEs3(version)) return why = "the context is " + version_ + ", not GL ES 3.0 or later", false;
        return true;
    }

    bool Attach(::Window window, int samples, bool vsync, std::string& why) {
        EGLConfig config = Config(window, samples);
        if (!config && samples > 0) config = Config(window, 0);
        if (!config) return why = "no EGL config for the window", false;
        surface_ = eglCreateWindowSurface(display_, config, window, nullptr);
        if (surface_ == EGL_NO_SURFACE) return why = "no EGL surface for the window", false;
        eglBindAPI(EGL_OPENGL_ES_API);  // the API is chosen per thread
        if (!eglMakeCurrent(display_, surface_, surface_, context_)) return why = "the context cannot draw in the window", false;
        eglSwapInterval(display_, vsync ? 1 : 0);
        return true;
    }

    void Swap() { eglSwapBuffers(display_, surface_); }
    const std::string& version() const { return version_; }
    const std::string& renderer() const { return renderer_; }

private:
    // RGB888 with a 24-bit depth buffer and the samples asked for, in the window's own visual.
    EGLConfig Config(::Window window, int samples) {
        const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_DEPTH_SIZE, 24,
                                 EGL_SAMPLE_BUFFERS, samples > 0 ? 1 : 0, EGL_SAMPLES, samples, EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(display_, wanted, nullptr, 0, &count) || count <= 0) return nullptr;
        std::vector<EGLConfig> configs(size_t(count), nullptr);
        eglChooseConfig(display_, wanted, configs.data(), count, &count);
        XWindowAttributes attributes{};
        const VisualID visual = XGetWindowAttributes(x_, window, &attributes) ? XVisualIDFromVisual(attributes.visual) : 0;
        for (EGLConfig c : configs) {
            EGLint id = 0;
            if (eglGetConfigAttrib(display_, c, EGL_NATIVE_VISUAL_ID, &id) && VisualID(id) == visual) return c;
        }
        return nullptr;
    }

    Display* x_ = nullptr;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    std::string version_, renderer_;
};

class GlfwWindow : public Window {
public:
    ~GlfwWindow() override {
        if (window_) {
            // The player sees the window go at once; the driver's own shutdown behind it takes a while.
            glfwHideWindow(window_);
            // GPU objects die with the context; the renderer must not free them afterwards.
            Renderer::OnContextLost();
            egl_.reset();
            glfwDestroyWindow(window_);
        }
        if (initialized_ && --g_glfwUsers == 0) glfwTerminate();
    }

    bool Open(const WindowOptions& o) {
        windowedW_ = o.width;
        windowedH_ = o.height;
        // The driver starts on its own connection to the X server while GLFW makes its own: Xlib
        // must know of threads before anything calls it.
        std::unique_ptr<EglContext> egl;
        std::thread driver;
        bool driverReady = false;
        std::string why;
        if (XInitThreads()) {
            egl = std::make_unique<EglContext>();
            driver = std::thread([&] { driverReady = egl->Start(why); });
        }
        glfwSetErrorCallback([](int, const char* text) { Log::Warning(std::string("GLFW: ") + text); });
        const bool glfwUp = glfwInit();
        if (glfwUp) {
            initialized_ = true;
            ++g_glfwUsers;
        }
        if (egl) {
            if (glfwUp) {
                glfwDefaultWindowHints();
                glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
                glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
                glfwWindowHint(GLFW_VISIBLE, o.visible ? GLFW_TRUE : GLFW_FALSE);
                window_ = glfwCreateWindow(o.width, o.height, o.title.c_str(), nullptr, nullptr);
            }
            driver.join();
            if (window_ && driverReady) {
                const bool software = IsSoftwareRenderer(egl->renderer().c_str());
                const int samples = o.samples >= 0 ? o.samples : software ? 0 : kCardSamples;
                if (o.samples < 0 && software) Log::Info("window: no multisampling on the software renderer " + egl->renderer());
                driverReady = egl->Attach(glfwGetX11Window(window_), samples, o.vsync, why);
            }
            if (window_ && driverReady) {
                Log::Info("window: " + egl->version() + " through EGL");
                egl_ = std::move(egl);
            } else {
                Log::Warning("window: no GL ES 3.0 context of our own through EGL (" + why + "); GLFW makes one");
                egl.reset();
                if (window_) glfwDestroyWindow(window_);
                window_ = nullptr;
            }
        }
        if (!glfwUp) return false;
        if (!window_ && !OpenThroughGlfw(o)) return false;
        glfwGetFramebufferSize(window_, &fbW_, &fbH_);
        return true;
    }

    bool Poll(Input::FrameState& s) override {
        glfwPollEvents();
        if (glfwWindowShouldClose(window_)) return false;
        glfwGetFramebufferSize(window_, &fbW_, &fbH_);
        int ww, wh;
        glfwGetWindowSize(window_, &ww, &wh);
        double x, y;
        glfwGetCursorPos(window_, &x, &y);
        // Cursor positions are in window units; the game reads framebuffer pixels from the bottom.
        float sx = ww > 0 ? float(fbW_) / float(ww) : 1.0f;
        float sy = wh > 0 ? float(fbH_) / float(wh) : 1.0f;
        s.pointer = {float(x) * sx, float(fbH_) - float(y) * sy};
        s.pointerDown = glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
        static const int keys[int(Key::Count)] = {GLFW_KEY_ESCAPE, GLFW_KEY_SPACE, GLFW_KEY_ENTER, GLFW_KEY_BACKSPACE,
                                                  GLFW_KEY_LEFT,   GLFW_KEY_RIGHT, GLFW_KEY_UP,    GLFW_KEY_DOWN,
                                                  GLFW_KEY_F1,     GLFW_KEY_F11,   GLFW_KEY_R,     GLFW_KEY_S,
                                                  GLFW_KEY_D,      GLFW_KEY_P,     GLFW_KEY_C,     GLFW_KEY_V,
                                                  GLFW_KEY_B,      GLFW_KEY_N,     GLFW_KEY_F8,    GLFW_KEY_F9};
        for (int i = 0; i < int(Key::Count); ++i) s.keys[i] = glfwGetKey(window_, keys[i]) == GLFW_PRESS;
        bool f11 = s.keys[int(Key::F11)];
        if (f11 && !f11Before_) ToggleFullScreen();
        f11Before_ = f11;
        // Escape and a mouse's back button are the desktop's back. Nothing quits on them: a box that
        // the player could close closes, and otherwise nothing happens.
        const bool back = s.keys[int(Key::Escape)] || glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_4) == GLFW_PRESS;
        s.back = back && !backBefore_;
        backBefore_ = back;
        return true;
    }

    void Present() override {
        if (egl_) egl_->Swap();
        else glfwSwapBuffers(window_);
    }
    // The size read at the last Poll, so that one frame sees one size throughout.
    int width() const override { return fbW_; }
    int height() const override { return fbH_; }
    bool hasGraphics() const override { return true; }
    double Now() const override { return glfwGetTime(); }

private:
    // GLFW's own context, through EGL and then the native API. Left to choose, the window is first
    // made single-sampled and hidden (the renderer is known only once a context exists), and a
    // graphics card gets a multisampled one in its place before anything is shown.
    bool OpenThroughGlfw(const WindowOptions& o) {
        const bool choose = o.samples < 0;
        WindowOptions first = o;
        if (choose) {
            first.samples = 0;
            first.visible = false;
        }
        int creationApi = GLFW_EGL_CONTEXT_API;
        const char* apiName = "EGL";
        window_ = TryCreate(first, creationApi, apiName);
        if (!window_) {
            creationApi = GLFW_NATIVE_CONTEXT_API;
            apiName = "the native API";
            window_ = TryCreate(first, creationApi, apiName);
        }
        if (!window_) return false;
        if (choose) {
            const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            if (IsSoftwareRenderer(renderer)) {
                Log::Info(std::string("window: no multisampling on the software renderer ") + renderer);
            } else {
                WindowOptions card = o;
                card.samples = kCardSamples;
                if (GLFWwindow* w = TryCreate(card, creationApi, apiName)) {
                    glfwDestroyWindow(window_);
                    window_ = w;
                }
            }
            if (o.visible && !glfwGetWindowAttrib(window_, GLFW_VISIBLE)) glfwShowWindow(window_);
        }
        glfwSwapInterval(o.vsync ? 1 : 0);
        return true;
    }

    GLFWwindow* TryCreate(const WindowOptions& o, int creationApi, const char* apiName) {
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, creationApi);
        glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
        glfwWindowHint(GLFW_VISIBLE, o.visible ? GLFW_TRUE : GLFW_FALSE);
        glfwWindowHint(GLFW_DEPTH_BITS, 24);
        glfwWindowHint(GLFW_SAMPLES, o.samples);
        GLFWwindow* w = glfwCreateWindow(o.width, o.height, o.title.c_str(), nullptr, nullptr);
        if (!w && o.samples > 0) {
            glfwWindowHint(GLFW_SAMPLES, 0);
            w = glfwCreateWindow(o.width, o.height, o.title.c_str(), nullptr, nullptr);
        }
        if (!w) {
            Log::Warning(std::string("window: no GL ES 3.0 context through ") + apiName);
            return nullptr;
        }
        glfwMakeContextCurrent(w);
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        if (!IsGlEs3(version)) {
            Log::Warning(std::string("window: the context through ") + apiName + " is " +
                         (version ? version : "unknown") + ", not GL ES 3.0 or later");
            glfwMakeContextCurrent(nullptr);
            glfwDestroyWindow(w);
            return nullptr;
        }
        Log::Info(std::string("window: ") + version + " through " + apiName);
        return w;
    }

    void ToggleFullScreen() {
        if (glfwGetWindowMonitor(window_)) {
            glfwSetWindowMonitor(window_, nullptr, 80, 80, windowedW_, windowedH_, GLFW_DONT_CARE);
            return;
        }
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        if (!mode) {
            Log::Warning("full screen is not available on this platform");
            return;
        }
        glfwGetWindowSize(window_, &windowedW_, &windowedH_);
        glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    }

    GLFWwindow* window_ = nullptr;
    std::unique_ptr<EglContext> egl_;  // null when GLFW made the context
    bool initialized_ = false;
    int fbW_ = 0, fbH_ = 0;
    int windowedW_ = 540, windowedH_ = 960;
    bool f11Before_ = false;
    bool backBefore_ = false;  // Escape or the back button held at the last poll
};

}  // namespace

std::unique_ptr<Window> CreateGlfwWindow(const WindowOptions& options) {
    auto w = std::make_unique<GlfwWindow>();
    if (!w->Open(options)) return nullptr;
    return w;
}

}  // namespace engine
