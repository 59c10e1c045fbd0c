// The backend interface behind engine::Device and engine::Network: one per platform (the desktop's
// in device_desktop.cpp, the browser's in web_device.cpp), replaceable by tests and other hosts.
// Also the pure helpers the backends read their platform's answers with, kept here so they are tested
// on every build.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/device.h"
#include "platform/services/network.h"

namespace engine {

class DeviceBackend {
public:
    virtual ~DeviceBackend() = default;
    virtual Device::PlatformKind platform() const = 0;
    virtual Device::OperatingSystem os() const = 0;
    virtual std::string model() const = 0;
    virtual std::string manufacturer() const = 0;
    virtual Network::Reach reachability() const = 0;
    // The motor, or null where there is none; asked again at every GetVibrator call.
    virtual std::shared_ptr<Device::Vibrator> vibrator() = 0;
};

// The running platform's backend (defined by exactly one of the platform files).
std::unique_ptr<DeviceBackend> CreatePlatformDeviceBackend();

namespace Device {
// Replaces the backend; null restores the platform's own. The "not available" notes are said again
// for the new backend.
void SetBackend(std::unique_ptr<DeviceBackend> backend);
// Logs "<feature>: not available on this platform" the first time a feature is missing.
void NotAvailableOnce(std::string_view feature);
}  // namespace Device

namespace DeviceParse {

// Which kind of link the default routes of /proc/net/route and /proc/net/ipv6_route use: any usable
// default route over an interface that is not cellular gives LocalArea, else one over a cellular
// interface CarrierData, else NotReachable. The loopback and rejecting routes do not count.
Network::Reach ReachFromRoutes(std::string_view ipv4Table, std::string_view ipv6Table,
                               const std::function<bool(std::string_view iface)>& isCellular);

// The browser's own answer: navigator.onLine and navigator.connection.type ("" when absent).
Network::Reach ReachFromBrowser(bool online, std::string_view connectionType);

struct BrowserDevice {
    Device::OperatingSystem os = Device::OperatingSystem::Unknown;
    std::string model;
    std::string manufacturer;
};
// Reads the device out of navigator.userAgent, navigator.platform and navigator.maxTouchPoints.
// Android browsers name the model ("Linux; Android 10; Pixel 5"; recent Chrome says only "K");
// iPhones and iPads name only the kind; desktops report their platform text.
BrowserDevice BrowserDeviceFromUserAgent(std::string_view userAgent, std::string_view platform,
                                         int maxTouchPoints);

// The browser's vibration pattern for a buzz of milliseconds after delay: [ms] or [0, delay, ms]
// (a pattern starts with a buzz, so a delay needs an empty one first). Milliseconds are clamped to
// 0..1000 and the delay to 0..10000, so no call can leave a phone buzzing.
std::vector<int> VibrationPattern(int milliseconds, int delay);

// Text with surrounding spaces and line ends removed (sysfs values end in a line feed).
std::string Trim(std::string_view text);

}  // namespace DeviceParse
}  // namespace engine
