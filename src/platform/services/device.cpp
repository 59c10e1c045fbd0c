// The platform-neutral half of the device services: which backend answers, the notes about missing
// features, the build's application facts, and the readers for what the platforms report.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/core/log.h"
#include "platform/services/device_backend.h"

// The build fixes the application's identity, as a phone's package manifest would.
#ifndef RINGFALL_APP_ID
#define RINGFALL_APP_ID "org.ringfall.game"
#endif
#ifndef RINGFALL_APP_VERSION
#define RINGFALL_APP_VERSION "1.0.0"
#endif

namespace engine {
namespace {

// An empty slot means no backend is in use yet, and Backend fills it on demand. The function-local
// static is built at the first call, so nothing depends on the initialisation order of other
// files.
std::unique_ptr<DeviceBackend>& BackendSlot() {
    static std::unique_ptr<DeviceBackend> backend;
    return backend;
}

DeviceBackend& Backend() {
    auto& slot = BackendSlot();
    // Created at the first question, and again at the first one after SetBackend(nullptr). Both
    // platform backends read their model and maker in the constructor, so those facts date from
    // this moment.
    if (!slot) slot = CreatePlatformDeviceBackend();
    return *slot;
}

// The transparent std::less<> lets count look up a string_view without building a std::string
// first.
std::set<std::string, std::less<>>& NotedFeatures() {
    static std::set<std::string, std::less<>> noted;
    return noted;
}

}  // namespace

namespace Device {

void SetBackend(std::unique_ptr<DeviceBackend> backend) {
    BackendSlot() = std::move(backend);
    NotedFeatures().clear();
}

void NotAvailableOnce(std::string_view feature) {
    auto& noted = NotedFeatures();
    if (noted.count(feature)) return;
    noted.emplace(feature);
    Log::Info(std::string(feature) + ": not available on this platform");
}

PlatformKind Platform() { return Backend().platform(); }
OperatingSystem OS() { return Backend().os(); }
std::string Model() { return Backend().model(); }
std::string Manufacturer() { return Backend().manufacturer(); }

const char* PlatformName(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::Desktop: return "desktop";
        case PlatformKind::Web: return "web";
    }
    return "unknown";
}

std::string ApplicationIdentifier() { return RINGFALL_APP_ID; }
std::string ApplicationVersion() { return RINGFALL_APP_VERSION; }

std::shared_ptr<Vibrator> GetVibrator() {
    std::shared_ptr<Vibrator> motor = Backend().vibrator();
    if (!motor) NotAvailableOnce("Vibration");
    return motor;
}

// Asks the backend directly rather than through GetVibrator, so merely checking for a motor logs
// no note.
bool CanVibrate() { return Backend().vibrator() != nullptr; }

void Vibrate(int milliseconds) {
    // 5000 becomes 1000 and -20 becomes 0 here; then no delay, and -1 to play once. Without a
    // motor GetVibrator has already made the note.
    if (auto motor = GetVibrator()) motor->Start(std::clamp(milliseconds, 0, 1000), 0, -1);
}

}  // namespace Device

namespace Network {
// Not cached: every call goes to the backend, so a link that comes or goes shows in the next
// answer.
Reach Reachability() { return Backend().reachability(); }
}  // namespace Network

// ---- readers of platform answers ---------------------------------------------------------------

namespace DeviceParse {
namespace {

// The parts are views into text, which must outlive them. Empty parts are kept: "a;;b" gives "a",
// "" and "b".
std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The <= lets a trailing separator yield a last empty part, and empty text one empty part.
    // Once end is text.size(), start passes it and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find_first_of(separators, start);
        if (end == std::string_view::npos) end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::string_view part : Split(line, " \t"))
        if (!part.empty()) fields.push_back(part);
    return fields;
}

// strtoul needs a terminated string, which a view does not promise, hence the copy. Text that is
// not hex gives 0, which the caller sees as a route that is not up.
unsigned long Hex(std::string_view text) {
    return std::strtoul(std::string(text).c_str(), nullptr, 16);
}

bool AllZeros(std::string_view text) {
    return !text.empty() && text.find_first_not_of('0') == std::string_view::npos;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Route flags of the kernel's tables: the route is up, or it exists only to refuse.
constexpr unsigned long kRouteUp = 0x0001, kRouteReject = 0x0200;

}  // namespace

std::string Trim(std::string_view text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

Network::Reach ReachFromRoutes(std::string_view ipv4Table, std::string_view ipv6Table,
                               const std::function<bool(std::string_view iface)>& isCellular) {
    bool local = false, carrier = false;
    // Flags 0003 count, since the up bit is set; 0201 is up but rejecting and is dropped. Without
    // an isCellular function every interface counts as local.
    auto note = [&](std::string_view iface, unsigned long flags) {
        if (iface == "lo" || !(flags & kRouteUp) || (flags & kRouteReject)) return;
        (isCellular && isCellular(iface) ? carrier : local) = true;
    };
    // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT
    for (std::string_view line : Split(ipv4Table, "\n")) {
        auto f = Fields(line);
        // The mask is field 7, so shorter lines, such as the empty one after the last line feed,
        // are skipped before any indexing.
        if (f.size() < 8 || f[0] == "Iface") continue;
        // A default route has both destination and mask zero. Destination 00000000 with mask
        // 00000080 covers only half the addresses and is not one.
        if (AllZeros(f[1]) && AllZeros(f[7])) note(f[0], Hex(f[3]));
    }
    // destination, its prefix length, source, its prefix length, next hop, metric, refs, use, flags,
    // interface
    for (std::string_view line : Split(ipv6Table, "\n")) {
        auto f = Fields(line);
        if (f.size() < 10) continue;
        if (AllZeros(f[0]) && f[0].size() == 32 && AllZeros(f[1])) note(f[9], Hex(f[8]));
    }
    // Local wins over carrier whatever the order of the routes, so both tables are read to the end
    // first.
    if (local) return Network::Reach::LocalArea;
    if (carrier) return Network::Reach::CarrierData;
    return Network::Reach::NotReachable;
}

Network::Reach ReachFromBrowser(bool online, std::string_view connectionType) {
    if (!online) return Network::Reach::NotReachable;
    return connectionType == "cellular" ? Network::Reach::CarrierData : Network::Reach::LocalArea;
}

BrowserDevice BrowserDeviceFromUserAgent(std::string_view userAgent, std::string_view platform,
                                         int maxTouchPoints) {
    using OS = Device::OperatingSystem;
    BrowserDevice device;
    // Stays the model for desktops; the phone and tablet branches below replace it.
    device.model = Trim(platform);

    std::vector<std::string> segments;
    size_t open = userAgent.find('(');
    size_t close = open == std::string_view::npos ? open : userAgent.find(')', open);
    if (close != std::string_view::npos)
        for (std::string_view part : Split(userAgent.substr(open + 1, close - open - 1), ";"))
            segments.push_back(Trim(part));
    if (segments.empty()) return device;

    // Looked for before the first segment is judged, because "Linux; Android 10; Pixel 5" would
    // otherwise pass for desktop Linux.
    auto android = std::find_if(segments.begin(), segments.end(),
                                [](const std::string& s) { return StartsWith(s, "Android"); });
    if (android != segments.end()) {
        device.os = OS::Android;
        // The platform text names no phone model, so the model stays empty when only markers
        // follow, as in "Android 13; Mobile; rv:109.0".
        device.model.clear();
        // The model is the last segment after the version that is not a marker of the browser.
        for (auto it = android + 1; it != segments.end(); ++it) {
            std::string_view s = *it;
            if (s.empty() || s == "wv" || s == "U" || s == "Mobile" || s == "Tablet" || StartsWith(s, "rv:"))
                continue;
            if (size_t build = s.find("Build/"); build != std::string_view::npos) s = s.substr(0, build);
            // Later segments overwrite earlier ones, which makes the last one win. "Pixel 5
            // Build/X" has been cut to "Pixel 5 " and is trimmed here; a segment that is only a
            // build tag leaves the model alone.
            if (std::string model = Trim(s); !model.empty()) device.model = model;
        }
        return device;
    }
    const std::string& first = segments.front();
    if (first == "iPhone" || first == "iPad" || StartsWith(first, "iPod")) {
        device.os = OS::IOS;
        device.model = first;
        device.manufacturer = "Apple";
    } else if (first == "Macintosh") {
        // iPads ask for desktop pages in a Mac's words; only the touch screen gives them away.
        if (maxTouchPoints > 1) {
            device.os = OS::IOS;
            device.model = "iPad";
        } else {
            device.os = OS::MacOS;
        }
        device.manufacturer = "Apple";
    } else if (StartsWith(first, "Windows")) {
        device.os = OS::Windows;
    } else if (first == "X11" || StartsWith(first, "Linux")) {
        device.os = OS::Linux;
    }
    return device;
}

std::vector<int> VibrationPattern(int milliseconds, int delay) {
    int ms = std::clamp(milliseconds, 0, 1000);
    int wait = std::clamp(delay, 0, 10000);
    // A negative delay was clamped to 0 and also takes this path. (200, 0) gives [200], and (1500,
    // 300) gives [0, 300, 1000].
    if (wait == 0) return {ms};
    return {0, wait, ms};
}

}  // namespace DeviceParse
}  // namespace engine
