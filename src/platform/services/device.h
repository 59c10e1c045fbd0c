// Device facts and vibration: what kind of platform the game runs on, the device's maker and model,
// the application's identifier and version, and a short buzz where the device has a motor the page or
// program may use (navigator.vibrate in a phone's browser). Backends are in device_backend.h.
#pragma once

#include <memory>
#include <string>

namespace engine::Device {

enum class PlatformKind { Desktop, Web };
// The operating system under the game; for the web build, the one the browser reports.
enum class OperatingSystem { Unknown, Linux, Windows, MacOS, Android, IOS };

PlatformKind Platform();
OperatingSystem OS();
const char* PlatformName(PlatformKind kind);     // "desktop", "web"

// The device model and maker as the platform reports them; empty when it does not say.
std::string Model();
std::string Manufacturer();

// The application's identifier (reverse-domain form) and version text, fixed by the build.
std::string ApplicationIdentifier();
std::string ApplicationVersion();

// A vibration motor. Start mirrors the phone API the game was written against: buzz for
// milliseconds after delay milliseconds; repeat -1 plays once, 0 or more asks for the pattern to
// repeat from that step until Stop, which a backend may not offer (it then plays once and says so
// once in the log). False when the motor refused.
class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual bool Start(int milliseconds, int delay, int repeat) = 0;
    virtual void Stop() = 0;
};

// The device's vibration motor, shared by everyone who holds it; null where there is none (which is
// logged once as "not available on this platform").
std::shared_ptr<Vibrator> GetVibrator();

// True when Vibrate can reach a vibration motor (the web build in a browser that has the API).
bool CanVibrate();
// Buzzes once for milliseconds (clamped to 0..1000); does nothing where CanVibrate() is false.
void Vibrate(int milliseconds);

}  // namespace engine::Device
