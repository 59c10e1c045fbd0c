// The desktop's device backend. Linux tells the maker and model through the firmware tables in sysfs
// and the way out through the kernel's routing tables; a desktop has no vibration motor.
#if !defined(__EMSCRIPTEN__)

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/services/device_backend.h"

namespace engine {
namespace {

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DesktopDevice : public DeviceBackend {
public:
    DesktopDevice() {
#if defined(__linux__)
        // Virtual machines and containers often hide these; the facts then stay empty.
        model_ = DeviceParse::Trim(ReadFile("/sys/class/dmi/id/product_name").value_or(""));
        manufacturer_ = DeviceParse::Trim(ReadFile("/sys/class/dmi/id/sys_vendor").value_or(""));
#endif
    }

    Device::PlatformKind platform() const override { return Device::PlatformKind::Desktop; }

    Device::OperatingSystem os() const override {
#if defined(__linux__)
        return Device::OperatingSystem::Linux;
#elif defined(_WIN32)
        return Device::OperatingSystem::Windows;
#elif defined(__APPLE__)
        return Device::OperatingSystem::MacOS;
#else
        return Device::OperatingSystem::Unknown;
#endif
    }

    std::string model() const override { return model_; }
    std::string manufacturer() const override { return manufacturer_; }

    Network::Reach reachability() const override {
#if defined(__linux__)
        std::optional<std::string> v4 = ReadFile("/proc/net/route");
        std::optional<std::string> v6 = ReadFile("/proc/net/ipv6_route");
        if (!v4 && !v6) {
            Device::NotAvailableOnce("Network reachability");
            return Network::Reach::NotReachable;
        }
        return DeviceParse::ReachFromRoutes(v4.value_or(""), v6.value_or(""), IsCellular);
#else
        Device::NotAvailableOnce("Network reachability");
        return Network::Reach::NotReachable;
#endif
    }

    std::shared_ptr<Device::Vibrator> vibrator() override { return nullptr; }

private:
    // Mobile broadband modems: systemd names them ww*, and the kernel marks them as wwan devices.
    static bool IsCellular(std::string_view iface) {
        if (iface.substr(0, 2) == "ww") return true;
        std::optional<std::string> uevent = ReadFile("/sys/class/net/" + std::string(iface) + "/uevent");
        return uevent && uevent->find("DEVTYPE=wwan") != std::string::npos;
    }

    std::string model_, manufacturer_;
};

}  // namespace

std::unique_ptr<DeviceBackend> CreatePlatformDeviceBackend() {
    return std::make_unique<DesktopDevice>();
}

}  // namespace engine

#endif
