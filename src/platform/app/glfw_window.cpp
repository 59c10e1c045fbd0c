// The desktop window: GLFW with an OpenGL ES 3.0 context, portrait by default, resizable, F11 for full
// screen, vsync. The context is made through EGL (Mesa); where EGL gives none (some X servers), the
// native API (GLX) is asked for the same GL ES context. RINGFALL_GL_API=egl or native picks one.
#include <GLFW/glfw3.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/app/window.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"

namespace engine {
namespace {

int g_glfwUsers = 0;  // windows alive; GLFW is shut down with the last one
constexpr int kCardSamples = 4;

// Mesa's llvmpipe and softpipe, Google's SwiftShader and the like: the CPU draws every pixel.
bool IsSoftwareRenderer(const char* renderer) {
    if (!renderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "swrast"})
        if (std::strstr(renderer, name)) return true;
    return false;
}

class GlfwWindow : public Window {
public:
    ~GlfwWindow() override {
        if (window_) {
            // The player sees the window go at once; the driver's own shutdown behind it takes a while.
            glfwHideWindow(window_);
            // GPU objects die with the context; the renderer must not free them afterwards.
            Renderer::OnContextLost();
            glfwDestroyWindow(window_);
        }
        if (initialized_ && --g_glfwUsers == 0) glfwTerminate();
    }

    bool Open(const WindowOptions& o) {
        glfwSetErrorCallback([](int, const char* text) { Log::Warning(std::string("GLFW: ") + text); });
        if (!glfwInit()) return false;
        initialized_ = true;
        ++g_glfwUsers;

        const char* api = std::getenv("RINGFALL_GL_API");
        bool nativeOnly = api && std::strcmp(api, "native") == 0;
        bool eglOnly = api && std::strcmp(api, "egl") == 0;
        // Left to choose, the window is first made single-sampled and hidden: on a software renderer
        // (Mesa's llvmpipe) a multisampled window takes a tenth of a second longer to make, 20 MB more
        // and every frame costs two and a half times as much, so it stays that way there. A graphics
        // card gets a multisampled window in its place before anything is shown.
        const bool choose = o.samples < 0;
        WindowOptions first = o;
        if (choose) {
            first.samples = 0;
            first.visible = false;
        }
        int creationApi = GLFW_EGL_CONTEXT_API;
        const char* apiName = "EGL";
        if (!nativeOnly) window_ = TryCreate(first, creationApi, apiName);
        if (!window_ && !eglOnly) {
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
        windowedW_ = o.width;
        windowedH_ = o.height;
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
        return true;
    }

    void Present() override { glfwSwapBuffers(window_); }
    // The size read at the last Poll, so that one frame sees one size throughout.
    int width() const override { return fbW_; }
    int height() const override { return fbH_; }
    bool hasGraphics() const override { return true; }
    double Now() const override { return glfwGetTime(); }

private:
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
        // A driver may hand out an older context than asked for; the shaders need ES 3.0.
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        int major = 0, minor = 0;
        if (!version || std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) != 2 || major < 3) {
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
    bool initialized_ = false;
    int fbW_ = 0, fbH_ = 0;
    int windowedW_ = 540, windowedH_ = 960;
    bool f11Before_ = false;
};

}  // namespace

std::unique_ptr<Window> CreateGlfwWindow(const WindowOptions& options) {
    auto w = std::make_unique<GlfwWindow>();
    if (!w->Open(options)) return nullptr;
    return w;
}

}  // namespace engine
