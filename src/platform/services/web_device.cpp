// The browser's device backend: the device as navigator describes it, reachability from
// navigator.onLine and the Network Information API, and navigator.vibrate for the motor.
#if defined(__EMSCRIPTEN__)

#include <emscripten.h>

#include "platform/services/device_backend.h"

namespace engine {
namespace {

EM_JS(int, ringfall_can_vibrate, (), {
    return (typeof navigator === "object" && typeof navigator.vibrate === "function") ? 1 : 0;
});
// A page that has not been touched yet is refused the motor (and the browser complains on the
// console), so it does not ask; vibrate() may still return false or throw, worth no more than false.
EM_JS(int, ringfall_vibrate, (const int* pattern, int count), {
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return 0;
    try {
        var steps = [];
        for (var i = 0; i < count; ++i) steps.push(HEAP32[(pattern >> 2) + i]);
        return navigator.vibrate(steps) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
EM_JS(void, ringfall_vibrate_stop, (), {
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    try {
        navigator.vibrate(0);
    } catch (e) {
    }
});
EM_JS(int, ringfall_online, (), {
    return (typeof navigator !== "object" || navigator.onLine !== false) ? 1 : 0;
});
// which: 0 the user agent, 1 the platform, 2 the connection type.
EM_JS(void, ringfall_navigator_text, (int which, char* buffer, int size), {
    var text = "";
    if (typeof navigator === "object") {
        if (which == 0) text = navigator.userAgent || "";
        if (which == 1) text = navigator.platform || "";
        if (which == 2) text = (navigator.connection && navigator.connection.type) || "";
    }
    stringToUTF8(String(text), buffer, size);
});
EM_JS(int, ringfall_touch_points, (), {
    return (typeof navigator === "object" && navigator.maxTouchPoints) ? navigator.maxTouchPoints : 0;
});

std::string NavigatorText(int which) {
    char buffer[512] = {};
    ringfall_navigator_text(which, buffer, int(sizeof buffer));
    return buffer;
}

class WebVibrator : public Device::Vibrator {
public:
    bool Start(int milliseconds, int delay, int repeat) override {
        // The browser has no repeating pattern; a repeat would need a timer nobody stops.
        if (repeat >= 0) Device::NotAvailableOnce("Repeating vibration");
        std::vector<int> pattern = DeviceParse::VibrationPattern(milliseconds, delay);
        return ringfall_vibrate(pattern.data(), int(pattern.size())) != 0;
    }
    void Stop() override { ringfall_vibrate_stop(); }
};

class WebDevice : public DeviceBackend {
public:
    WebDevice()
        : device_(DeviceParse::BrowserDeviceFromUserAgent(NavigatorText(0), NavigatorText(1),
                                                          ringfall_touch_points())) {}

    Device::PlatformKind platform() const override { return Device::PlatformKind::Web; }
    Device::OperatingSystem os() const override { return device_.os; }
    std::string model() const override { return device_.model; }
    std::string manufacturer() const override { return device_.manufacturer; }

    Network::Reach reachability() const override {
        return DeviceParse::ReachFromBrowser(ringfall_online() != 0, NavigatorText(2));
    }

    std::shared_ptr<Device::Vibrator> vibrator() override {
        if (!ringfall_can_vibrate()) return nullptr;
        if (!motor_) motor_ = std::make_shared<WebVibrator>();
        return motor_;
    }

private:
    DeviceParse::BrowserDevice device_;
    std::shared_ptr<Device::Vibrator> motor_;
};

}  // namespace

std::unique_ptr<DeviceBackend> CreatePlatformDeviceBackend() {
    return std::make_unique<WebDevice>();
}

}  // namespace engine

#endif
