// The desktop window: GLFW with an OpenGL ES 3.0 context made through EGL (Mesa), portrait by
// default, resizable, F11 for full screen, vsync.
#include <GLFW/glfw3.h>

#include "platform/app/window.h"
#include "platform/core/log.h"

namespace engine {
namespace {

class GlfwWindow : public Window {
public:
    ~GlfwWindow() override {
        if (window_) glfwDestroyWindow(window_);
        glfwTerminate();
    }

    bool Open(const WindowOptions& o) {
        glfwSetErrorCallback([](int code, const char* text) { Log::Warning(std::string("GLFW: ") + text); });
        if (!glfwInit()) return false;
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
        glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
        glfwWindowHint(GLFW_VISIBLE, o.visible ? GLFW_TRUE : GLFW_FALSE);
        glfwWindowHint(GLFW_DEPTH_BITS, 24);
        glfwWindowHint(GLFW_SAMPLES, 4);
        window_ = glfwCreateWindow(o.width, o.height, o.title.c_str(), nullptr, nullptr);
        if (!window_) {
            glfwWindowHint(GLFW_SAMPLES, 0);
            window_ = glfwCreateWindow(o.width, o.height, o.title.c_str(), nullptr, nullptr);
        }
        if (!window_) return false;
        glfwMakeContextCurrent(window_);
        glfwSwapInterval(o.vsync ? 1 : 0);
        windowedW_ = o.width;
        windowedH_ = o.height;
        return true;
    }

    bool Poll(Input::FrameState& s) override {
        glfwPollEvents();
        if (glfwWindowShouldClose(window_)) return false;
        int ww, wh;
        glfwGetWindowSize(window_, &ww, &wh);
        double x, y;
        glfwGetCursorPos(window_, &x, &y);
        // Cursor positions are in window units; the game reads framebuffer pixels from the bottom.
        float sx = ww > 0 ? float(width()) / float(ww) : 1.0f;
        float sy = wh > 0 ? float(height()) / float(wh) : 1.0f;
        s.pointer = {float(x) * sx, float(height()) - float(y) * sy};
        s.pointerDown = glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
        static const int keys[int(Key::Count)] = {GLFW_KEY_ESCAPE, GLFW_KEY_SPACE, GLFW_KEY_ENTER, GLFW_KEY_BACKSPACE,
                                                  GLFW_KEY_LEFT,   GLFW_KEY_RIGHT, GLFW_KEY_UP,    GLFW_KEY_DOWN,
                                                  GLFW_KEY_F1,     GLFW_KEY_F11,   GLFW_KEY_R,     GLFW_KEY_S,
                                                  GLFW_KEY_D,      GLFW_KEY_P};
        for (int i = 0; i < int(Key::Count); ++i) s.keys[i] = glfwGetKey(window_, keys[i]) == GLFW_PRESS;
        bool f11 = s.keys[int(Key::F11)];
        if (f11 && !f11Before_) ToggleFullScreen();
        f11Before_ = f11;
        return true;
    }

    void Present() override { glfwSwapBuffers(window_); }
    int width() const override {
        int w, h;
        glfwGetFramebufferSize(window_, &w, &h);
        return w;
    }
    int height() const override {
        int w, h;
        glfwGetFramebufferSize(window_, &w, &h);
        return h;
    }
    bool hasGraphics() const override { return true; }
    double Now() const override { return glfwGetTime(); }

private:
    void ToggleFullScreen() {
        if (glfwGetWindowMonitor(window_)) {
            glfwSetWindowMonitor(window_, nullptr, 80, 80, windowedW_, windowedH_, GLFW_DONT_CARE);
            return;
        }
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        if (!monitor) {
            Log::Warning("full screen is not available on this platform");
            return;
        }
        glfwGetWindowSize(window_, &windowedW_, &windowedH_);
        const GLFWvidmode* mode = glfwGetVideoMode(monitor);
        glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    }

    GLFWwindow* window_ = nullptr;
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
