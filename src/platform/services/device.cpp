#include "platform/services/device.h"

#include <algorithm>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine::Device {

#if defined(__EMSCRIPTEN__)
EM_JS(int, ringfall_can_vibrate, (), {
    return (typeof navigator === "object" && typeof navigator.vibrate === "function") ? 1 : 0;
});
// A page that has not been touched yet may be refused the motor; vibrate() then returns false or
// throws, and neither is worth more than silence.
EM_JS(void, ringfall_vibrate, (int ms), {
    try {
        navigator.vibrate(ms);
    } catch (e) {
    }
});

bool CanVibrate() { return ringfall_can_vibrate() != 0; }
void Vibrate(int milliseconds) {
    if (CanVibrate()) ringfall_vibrate(std::clamp(milliseconds, 0, 1000));
}
#else
// A desktop has no motor to drive.
bool CanVibrate() { return false; }
void Vibrate(int) {}
#endif

}  // namespace engine::Device
