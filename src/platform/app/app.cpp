#include "platform/app/app.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/services/ads.h"
#include "platform/services/open_url.h"
#include "platform/storage/settings.h"

namespace engine {
namespace {
// As near the start of the process as the program can see (static initialization, before main).
const std::chrono::steady_clock::time_point g_started = std::chrono::steady_clock::now();

bool ParseInt(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

std::string Usage() {
    return "Usage: ringfall [options]\n"
           "  --headless            run without a window, sound or GPU\n"
           "  --frames N            run N frames, then exit (headless frames last 1/60 s)\n"
           "  --screenshot FILE     after the last frame, write the screen to a PNG file\n"
           "  --draw-last N         with --frames: draw only the last N frames (quicker screenshots)\n"
           "  --size WxH            window size in pixels (default 540x960)\n"
           "  --samples N           multisampling of the window (default 4; none on a software renderer)\n"
           "  --scene NAME          scene to start (game, gallery)\n"
           "  --profile-dir DIR     folder of the saved profile\n"
           "  --data DIR            folder of the game's data\n"
           "  --seed N              seed of the random draws\n"
           "  --lang CODE           language: en de it es pt ja zh-CN fr ru (others show English)\n"
           "  --ads NETWORK         ad network: house (the game's own ads, the default in a window),\n"
           "                        none, or sim:fill=0.7,latency=1.5,skip=0.2,seed=3 (also timeout,\n"
           "                        showfail, click, bannerfill, video, inter, initfail)\n"
           "  --clock DATE          start the wall clock at DATE, e.g. 2027-01-03T09:00\n"
           "  --help                show this text\n";
}

bool ParseCommandLine(int argc, const char* const* argv, AppOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!ParseInt(v, n) || n < 0) return error = "--frames needs a count, not " + v, false;
            o.frames = int(n);
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!ParseInt(v, n) || n < 0) return error = "--seed needs a non-negative number, not " + v, false;
            o.seed = uint64_t(n);
        } else if (a == "--size") {
            if (!value(v)) return false;
            size_t x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 16 ||
                h < 16 || w > 8192 || h > 8192)
                return error = "--size needs WIDTHxHEIGHT, not " + v, false;
            o.width = int(w);
            o.height = int(h);
        } else if (a == "--samples") {
            if (!value(v)) return false;
            if (!ParseInt(v, n) || n < 0 || n > 16) return error = "--samples needs a count from 0 to 16, not " + v, false;
            o.samples = int(n);
        } else if (a == "--draw-last") {
            if (!value(v)) return false;
            if (!ParseInt(v, n) || n < 1) return error = "--draw-last needs a count, not " + v, false;
            o.drawLast = int(n);
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--profile-dir") {
            if (!value(o.profileDir)) return false;
        } else if (a == "--data") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--lang") {
            if (!value(o.lang)) return false;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--ads") {
            if (!value(o.ads)) return false;
            std::string why;
            if (!Ads::MakeNetwork(o.ads, why)) return error = "--ads: " + why, false;
        } else if (a == "--clock") {
            if (!value(o.clock)) return false;
            if (!Clock::ParseOption(o.clock))
                return error = "--clock needs a date and time such as 2027-01-03T09:00, not " + o.clock, false;
        } else if (a.rfind("--", 0) == 0) {
            error = "unknown option " + a;
            return false;
        } else {
            o.extra.push_back(a);
        }
    }
    if (!o.screenshot.empty() && o.frames < 0) o.frames = 60;
    return true;
}

bool HeadlessWindow::Poll(Input::FrameState& state) {
    state = pointer_;
    pointer_.back = false;
    return true;
}

App& App::Get() {
    static App app;
    return app;
}

bool App::Open(const AppOptions& options, const std::function<void()>& meanwhile) {
    options_ = options;
    quit_ = false;
    stepped_ = false;
    // Headless runs have no sound device by design: the silent output keeps sound timing all the same.
    // A window's device opens once the game is on the screen (see Step); until then the game plays
    // silently, and the music carries over.
    Audio::Open(Audio::Output::Null);
    // The size asked for until the window says what it got (the first scene may be built meanwhile).
    Screen::SetSize(options.width, options.height);
    // The world outside: a window shows the game's own ads where no network exists; headless runs
    // (tests, the bot) get ads only when they ask for a network.
    const std::string network = !options.ads.empty() ? options.ads : options.headless ? "none" : "house";
    std::string why;
    if (auto service = Ads::MakeNetwork(network, why)) Ads::Set(std::move(service));
    else Log::Warning("ads: " + why);
    if (auto start = Clock::ParseOption(options.clock)) Clock::StartAt(*start);
    bool ranMeanwhile = false;
    if (!options.headless) {
        WindowOptions wo;
        wo.width = options.width;
        wo.height = options.height;
        wo.vsync = options.vsync;
        wo.samples = options.samples;
#ifdef __EMSCRIPTEN__
        // The page has made the context already, and without samples where the browser draws in
        // software (web/index.html); asking for them here hands that same context over.
        if (wo.samples < 0) wo.samples = 4;
        AdoptBrowserLanguage();
        window_ = CreateWebWindow(wo);
        // The page says why; a game running unseen behind that message would only use the battery.
        if (!window_) return false;
#else
#if defined(__GLIBC__)
        // The C library gives every thread that allocates a heap of its own, and what a thread frees
        // stays with its heap: the start-up threads (the first scene's, the icon painters', the
        // driver's dozen) left some 4 MB resident that way. Two heaps are enough for the two threads
        // that allocate most at start-up not to wait on each other.
        mallopt(M_ARENA_MAX, 2);
#endif
        // Making the window and its GL context is most of a desktop start (the driver loads and
        // starts up); what needs neither is done at the same time on a thread of its own.
        std::thread worker;
        if (meanwhile) worker = std::thread(meanwhile);
        window_ = CreateGlfwWindow(wo);
        if (worker.joinable()) {
            worker.join();
            ranMeanwhile = true;
        }
#if defined(__GLIBC__)
        // What the start-up threads freed (the icon painters' canvases, the driver's own start) goes
        // back to the system before the first frame puts the driver's buffers on top of it.
        malloc_trim(0);
#endif
#endif
        if (!window_) Log::Warning("no window could be opened; running headless");
    }
    if (!window_) window_ = std::make_unique<HeadlessWindow>(options.width, options.height);
    soundWaits_ = !headless();
    Screen::SetSize(window_->width(), window_->height());
    lastNow_ = window_->Now();
    if (meanwhile && !ranMeanwhile) meanwhile();
    return true;
}

bool App::Step(float frameSeconds) {
    // Work put off until the game is on the screen: one clip a frame is synthesized before it.
    if (stepped_) AudioClip::MakeNextWaiting();
    Input::FrameState state;
    if (auto* h = headless()) h->Advance(frameSeconds);
    if (!window_->Poll(state)) return false;
    // A browser lets a page sound only after a touch or a key, and opening its sound costs a tenth of
    // a second: it waits for the first one. The desktop opens its device after the first frame.
#ifdef __EMSCRIPTEN__
    const bool anyKey = std::find(std::begin(state.keys), std::end(state.keys), true) != std::end(state.keys);
    const bool soundMayOpen = state.pointerDown || anyKey;
#else
    const bool soundMayOpen = stepped_;
#endif
    if (soundWaits_ && soundMayOpen) {
        soundWaits_ = false;
        Audio::Open(Audio::Output::OpenAL);
    }
    Screen::SetSize(window_->width(), window_->height());
    Screen::SetSafeArea(window_->safeArea());
    if (inputFilter) inputFilter(state);
    Input::BeginFrame(state);
    // Developer keys for the wall clock: F8 moves it an hour on, F9 a day (stamina, login days and
    // offers can be tried without waiting).
    if (Input::GetKeyDown(Key::F8) || Input::GetKeyDown(Key::F9)) {
        Clock::Advance(Input::GetKeyDown(Key::F9) ? 86400 : 3600);
        Log::Info("clock moved on to " + Clock::Now().ToStoredText());
    }
    double now = window_->Now();
    Time::BeginFrame(frameSeconds, now);
    World::Get().Frame();
    // The frame's saves are committed before anyone can see the frame.
    Settings::FlushWrites();
    PollUrlOpeners();
    if (World::Get().drewFrame()) {
        window_->Present();
        if (!shown_ && window_->hasGraphics()) {
            shown_ = true;
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_started).count();
            Log::Info("launch: the first frame is on the screen " + std::to_string(int(ms + 0.5)) + " ms after start");
        }
    }
    if (afterFrame) afterFrame();
    stepped_ = true;
    return true;
}

int App::Run() {
    const float fixed = 1.0f / 60.0f;
    Settings::HoldWrites(true);
#ifdef __EMSCRIPTEN__
    // A browser page must not block: each animation frame runs one Step and hands control back.
    // The frame length comes from the page's clock, as on the desktop.
    RunBrowserFrames([this, fixed, frame = 0]() mutable {
        if (options_.frames >= 0 && frame >= options_.frames) return BrowserFrame::Stop;
        double now = window_->Now();
        // Phones with 90 or 120 Hz screens call back more often than the game's frame rate asks
        // for; a callback well before the next frame is due passes, so a 120 Hz screen runs every
        // other one and a 90 Hz screen still runs them all.
        int target = Time::targetFrameRate();
        if (!headless() && frame > 0 && target > 0 && now - lastNow_ < 0.6 / target) return BrowserFrame::Skipped;
        float dt = (headless() || frame == 0) ? fixed : float(now - lastNow_);
        lastNow_ = now;
        ++frame;
        return Step(dt) && !quit_ ? BrowserFrame::Ran : BrowserFrame::Stop;
    });
    return 0;
#endif
    int frame = 0;
    while (options_.frames < 0 || frame < options_.frames) {
        float dt = fixed;
        // A run that ends in a screenshot steps fixed frames like a headless one, so that the picture
        // shows the same moment however slowly the machine draws.
        if (!headless() && options_.screenshot.empty()) {
            double now = window_->Now();
            dt = float(now - lastNow_);
            if (frame == 0) dt = fixed;
            lastNow_ = now;
        }
        draws_ = options_.drawLast < 0 || options_.frames < 0 || frame >= options_.frames - options_.drawLast;
        if (!Step(dt)) break;
        ++frame;
        if (quit_) break;
        if (!headless() && !options_.screenshot.empty()) continue;
        // Without vsync keep to the target frame rate.
        int target = Time::targetFrameRate();
        if (!headless() && target > 0) {
            double spent = window_->Now() - lastNow_;
            double wait = 1.0 / target - spent;
            if (wait > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(wait - 0.001));
        }
    }
    if (!options_.screenshot.empty()) {
        // A screenshot that was asked for and not written is a failed run, not a quiet success.
        if (!screenshot || !window_->hasGraphics()) {
            Log::Error("--screenshot needs a window with graphics");
            return 1;
        }
        if (!screenshot(options_.screenshot)) return 1;
    }
    return 0;
}

void App::Close() {
    World::Get().Reset();
    // Whatever the scene's teardown saved goes to the disk now.
    Settings::HoldWrites(false);
    Audio::Close();
    window_.reset();
}

}  // namespace engine
