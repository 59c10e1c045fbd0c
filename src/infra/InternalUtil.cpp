/*
 * Keeps one device helper that reads the device's identity, flags slow devices and drives
 * vibration. Instance creates it on first use, but its device fields are filled when Initialize
 * runs. Release destroys it, so pointers taken from Instance earlier dangle afterwards, and the
 * next Instance call builds a fresh helper that needs Initialize again.
 */
#include "infra/InternalUtil.h"

#include <algorithm>

#include "infra/Debug.h"

namespace game {

std::unique_ptr<InternalUtil> InternalUtil::_instance;

InternalUtil* InternalUtil::Instance() {
    if (!_instance) _instance = std::make_unique<AndroidUtil>();
    return _instance.get();
}

void InternalUtil::Initialize() {
    Instance()->OnInitialize();
}

void InternalUtil::Release() {
    if (!_instance) return;
    _instance->OnRelease();
    _instance.reset();
}

void InternalUtil::OnInitialize() {
    Debug::Log("[InternalUtil] Initialize ...");
    _BUILD_MODEL = engine::Device::Model();
    _packageName = engine::Device::ApplicationIdentifier();
    _packageVersion = engine::Device::ApplicationVersion();
    _packageBundleCode = 0;
}

void InternalUtil::OnRelease() {
    Debug::Log("[InternalUtil] Release ...");
}

bool InternalUtil::vibrate_start(int, int, int) {
    Debug::Log("[InternalUtil] vibrate ...");
    return true;
}

void InternalUtil::vibrate_stop() {}

void AndroidUtil::OnInitialize() {
    // The base step comes first because it fills _BUILD_MODEL, which the model check below reads.
    InternalUtil::OnInitialize();
    // Asked again at every initialisation: a browser may grant the motor only after the first touch.
    _vibrateUtil = engine::Device::GetVibrator();
    _MANUFACTURER = engine::Device::Manufacturer();
    // An SDK level of 20 or less is enough by itself; the model list is then not consulted.
    if (_SDK_LEVEL <= 20 || AndroidDevice::checkLowPerformanceDevice(_MANUFACTURER, _BUILD_MODEL))
        _hasLowPerformanceDevice = true;
}

bool AndroidUtil::vibrate_start(int milliseconds, int delay, int repeat) {
    if (!_vibrateUtil) return false;
    // The motor's own answer is not ours to report: the buzz was asked for.
    _vibrateUtil->Start(milliseconds, delay, repeat);
    return true;
}

void AndroidUtil::vibrate_stop() {
    if (_vibrateUtil) _vibrateUtil->Stop();
}

const std::map<std::string, std::vector<std::string>>& AndroidDevice::lowPerformanceDeviceModelList() {
    static const std::map<std::string, std::vector<std::string>> list = {
        {"smartisan", {}},
        {"meizu", {"魅族 M5 Note", "M463C"}},
        {"xiaomi", {}},
        {"lge", {"Nexus 5X"}},
    };
    return list;
}

// The maker is matched without regard to ASCII case, the model exactly: "LGE" with "Nexus 5X"
// gives true, with "nexus 5x" false.
bool AndroidDevice::checkLowPerformanceDevice(const std::string& manufacturer, const std::string& model) {
    // Only ASCII letters are folded: UTF-8 bytes of other scripts pass through unchanged.
    std::string maker = manufacturer;
    std::transform(maker.begin(), maker.end(), maker.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
    const auto& list = lowPerformanceDeviceModelList();
    auto it = list.find(maker);
    if (it == list.end()) return false;
    // A maker listed with no models, such as "xiaomi", gives false whatever the model is.
    return std::find(it->second.begin(), it->second.end(), model) != it->second.end();
}

}  // namespace game
