// Device services as the game sees them: device facts (model, application id and version) and short
// vibrations behind a small facade. The instance is always the phone implementation AndroidUtil, which
// also classifies the device as low-performance; AndroidDevice holds the models that count as such.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/device.h"

namespace game {

class InternalUtil {
public:
    InternalUtil() = default;
    virtual ~InternalUtil() = default;
    InternalUtil(const InternalUtil&) = delete;
    InternalUtil& operator=(const InternalUtil&) = delete;

    // The class-wide instance, made on first use, always an AndroidUtil. After Release the next use
    // makes a fresh one, so a caller never meets an absent facade.
    static InternalUtil* Instance();
    // Runs OnInitialize on the instance. The tower calls it when it is created.
    static void Initialize();
    // Runs OnRelease on the instance, if there is one, and drops it.
    static void Release();

    const std::string& BUILD_MODEL() const { return _BUILD_MODEL; }
    const std::string& packageName() const { return _packageName; }
    const std::string& packageVersion() const { return _packageVersion; }
    int packageBundleCode() const { return _packageBundleCode; }

    virtual void OnRelease();
    virtual void OnInitialize();
    // Buzz for milliseconds after delay; repeat -1 plays once. True when the buzz was handed on (the
    // plain facade only logs and says true).
    virtual bool vibrate_start(int milliseconds, int delay, int repeat);
    virtual void vibrate_stop();

protected:
    std::string _BUILD_MODEL;
    std::string _packageName;
    std::string _packageVersion;
    int _packageBundleCode = 0;

private:
    static std::unique_ptr<InternalUtil> _instance;
};

class AndroidUtil : public InternalUtil {
public:
    const std::string& MANUFACTURER() const { return _MANUFACTURER; }
    int SDK_LEVEL() const { return _SDK_LEVEL; }
    bool hasLowPerformanceDevice() const { return _hasLowPerformanceDevice; }

    void OnInitialize() override;
    bool vibrate_start(int milliseconds, int delay, int repeat) override;
    void vibrate_stop() override;

private:
    // The operating system's application-side objects. Neither a desktop nor a browser has a running
    // activity or a system-utility object to hand, so those two stay empty; the vibration object is
    // the device's motor where it has one (a phone's browser), taken at initialisation.
    std::shared_ptr<void> _activityMain;
    std::shared_ptr<void> _systemUtil;
    std::shared_ptr<engine::Device::Vibrator> _vibrateUtil;
    std::string _MANUFACTURER;
    // No platform we run on has a phone API level, so it keeps the default of 19, which classes
    // every device as low-performance. Nothing in the game reads the flag.
    int _SDK_LEVEL = 19;
    bool _hasLowPerformanceDevice = false;
};

class AndroidDevice {
public:
    // True when the maker (in any letter case) is listed and the model is one of its models, spelled
    // exactly as listed.
    static bool checkLowPerformanceDevice(const std::string& manufacturer, const std::string& model);
    // Lower-case maker name -> models that count as low-performance.
    static const std::map<std::string, std::vector<std::string>>& lowPerformanceDeviceModelList();
};

}  // namespace game
