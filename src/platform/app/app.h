// The main loop and the command line: parses the options, opens the window (or runs headless), feeds
// input and time to the world and runs frames until the window closes or the frame count is reached.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/window.h"
#include "platform/input/input.h"

namespace engine {

struct AppOptions {
    bool headless = false;
    int frames = -1;          // -1: until the window closes
    int drawLast = -1;        // with frames: only the last N are drawn (-1: all), for quick screenshots
    std::string screenshot;   // PNG written after the last frame
    std::string profileDir;   // settings store folder
    std::string dataDir;      // data folder
    std::optional<uint64_t> seed;
    std::string lang;         // language code, otherwise from the environment
    std::string scene = "game";
    // The ad network: none, house or sim:SETTINGS (empty: house ads in a window, none headless).
    std::string ads;
    std::string clock;        // the wall clock starts here ("2027-01-03T09:00"); empty: the real one
    int width = 540, height = 960;
    bool vsync = true;        // benchmarks switch it off
    int samples = -1;         // multisampling of the window; -1: 4, or none on a software renderer
    bool help = false;
    std::vector<std::string> extra;  // options the game handles itself
};

// Parses argv; false with a message on a bad option.
bool ParseCommandLine(int argc, const char* const* argv, AppOptions& options, std::string& error);
std::string Usage();

// A window with no screen: pointer input comes from a script, frames have a fixed length.
class HeadlessWindow : public Window {
public:
    HeadlessWindow(int width, int height) : width_(width), height_(height) {}
    bool Poll(Input::FrameState& state) override;
    void Present() override {}
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool hasGraphics() const override { return false; }
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

    // Scripted pointer: from the next frame on, the pointer is held at pos (or released).
    void SetPointer(bool down, glm::vec2 pos) {
        pointer_.pointerDown = down;
        pointer_.pointer = pos;
    }
    void SetKey(Key key, bool down) { pointer_.keys[int(key)] = down; }
    // The player goes back once, in the next frame.
    void Back() { pointer_.back = true; }

private:
    int width_, height_;
    double now_ = 0.0;
    Input::FrameState pointer_;
};

class App {
public:
    static App& Get();

    // Opens the window for the options (a headless one when asked or when no display works); false
    // in a browser without WebGL 2, where the page says so and no game runs. `meanwhile` is start-up
    // work that needs no window (settings, data, the first scene): on the desktop it runs on a thread
    // of its own while the window and its GL context are made, so it must touch neither; headless
    // and in a browser it runs once the window is there. Open returns when both are done.
    bool Open(const AppOptions& options, const std::function<void()>& meanwhile = {});
    // Runs one frame of the given length (seconds); headless runs use a fixed length.
    bool Step(float frameSeconds);
    // Runs until the window closes or options.frames have passed; returns the exit code.
    int Run();
    void Close();
    // Ends Run after the current frame (the screenshot, if asked for, is still written).
    void RequestQuit() { quit_ = true; }

    // False for the frames a run with --draw-last steps without drawing.
    bool drawsThisFrame() const { return draws_; }
    Window* window() { return window_.get(); }
    HeadlessWindow* headless() { return dynamic_cast<HeadlessWindow*>(window_.get()); }
    const AppOptions& options() const { return options_; }
    // Called after every frame (the bot, tests).
    std::function<void()> afterFrame;
    // Sees and may change the input of each frame before the game does (the bot plays through it).
    std::function<void(Input::FrameState&)> inputFilter;
    // Called before the window closes; the screenshot writer hooks in here. False when no picture
    // could be written, which makes the run end with a failure.
    std::function<bool(const std::string& path)> screenshot;

private:
    AppOptions options_;
    std::unique_ptr<Window> window_;
    double lastNow_ = 0.0;
    bool quit_ = false;
    bool draws_ = true;
    bool stepped_ = false;     // a frame has run (and, with a window, been shown)
    bool shown_ = false;       // a frame has been presented on a screen (logged once, for launch times)
    bool soundWaits_ = false;  // the sound device opens in a later frame
};

}  // namespace engine
