// Device services: the low-performance model table, the facade's initialisation and vibrations on a
// phone-like device and on one without a motor, the tower's start-up call, and the readers the
// desktop and browser backends answer with.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "infra/Debug.h"
#include "infra/InternalUtil.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/device_backend.h"
#include "platform/storage/settings.h"
#include "screens/UI.h"
#include "tower/Base.h"

using namespace game;
using engine::Network::Reach;
using OS = engine::Device::OperatingSystem;

namespace {

// The defaulted comparison lets a test check a whole list of calls at once, including their order.
struct MotorCall {
    int milliseconds, delay, repeat;
    bool operator==(const MotorCall&) const = default;
};

// Stands in for the hardware and keeps each request. A call is recorded even when the answer is
// set to false, so a test can tell a refused request from one that never arrived.
class FakeMotor : public engine::Device::Vibrator {
public:
    bool Start(int milliseconds, int delay, int repeat) override {
        starts.push_back({milliseconds, delay, repeat});
        return answer;
    }
    void Stop() override { ++stops; }
    std::vector<MotorCall> starts;
    int stops = 0;
    bool answer = true;
};

// A device described by the test; with a motor it stands for a phone's browser.
class FakeDevice : public engine::DeviceBackend {
public:
    engine::Device::PlatformKind platform() const override { return engine::Device::PlatformKind::Web; }
    OS os() const override { return OS::Android; }
    std::string model() const override { return model_; }
    std::string manufacturer() const override { return maker_; }
    Reach reachability() const override { return Reach::CarrierData; }
    // Returns null when the test installed no motor; that is how a device says it cannot vibrate.
    std::shared_ptr<engine::Device::Vibrator> vibrator() override { return motor_; }

    std::string model_, maker_;
    std::shared_ptr<FakeMotor> motor_;
};

class Devices : public ::testing::Test {
protected:
    // Release comes before the clearing because it logs a line when an instance was left over, and
    // that line must not count in this test. The sink goes in last, so the captured console starts
    // empty too.
    void SetUp() override {
        InternalUtil::Release();
        Debug::Clear();
        engine::Log::SetSink([this](engine::LogLevel, std::string_view text) { console_.emplace_back(text); });
    }
    // Release may log, so it runs while the sink is still in place. The sink captures this fixture
    // and must be gone before the fixture is destroyed; the backend goes back to the default for
    // tests that install none.
    void TearDown() override {
        InternalUtil::Release();
        engine::Device::SetBackend(nullptr);
        engine::Log::SetSink({});
        engine::World::Get().Reset();
    }
    // Installs a device and returns it (owned by the device services).
    FakeDevice* UseDevice(std::string maker, std::string model, bool withMotor) {
        auto device = std::make_unique<FakeDevice>();
        device->maker_ = std::move(maker);
        device->model_ = std::move(model);
        if (withMotor) device->motor_ = std::make_shared<FakeMotor>();
        FakeDevice* raw = device.get();
        engine::Device::SetBackend(std::move(device));
        return raw;
    }
    // Asking for the instance creates it when there is none, so this can give a fresh,
    // uninitialised object. The result is null if the instance is not the phone implementation.
    static AndroidUtil* Util() { return dynamic_cast<AndroidUtil*>(InternalUtil::Instance()); }
    // Counts lines equal to the whole text, not lines containing it.
    int ConsoleCount(const std::string& line) const {
        return int(std::count(console_.begin(), console_.end(), line));
    }

    std::vector<std::string> console_;
};

// Neither text is trimmed: a space after the model or before the maker is enough to miss. Only the
// letter case of the maker is forgiven.
TEST(LowPerformanceModels, MakersMatchInAnyCaseAndModelsExactly) {
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"meizu", "M463C", true},
        {"Meizu", "M463C", true},
        {"MEIZU", "M463C", true},
        {"meizu", "m463c", false},        // models match exactly
        {"meizu", "M463C ", false},
        {"meizu", "魅族 M5 Note", true},  // the maker's own name for the model, in UTF-8
        {"lge", "Nexus 5X", true},
        {"LGE", "Nexus 5X", true},
        {"lge", "nexus 5x", false},
        {"google", "Nexus 5X", false},  // a listed model under a maker that is not listed
        {"xiaomi", "", false},          // makers listed with no models never match by model
        {"Xiaomi", "M463C", false},
        {"smartisan", "Nexus 5X", false},
        {"", "M463C", false},
        {" meizu", "M463C", false},
    };
    for (const auto& [maker, model, low] : cases)
        EXPECT_EQ(AndroidDevice::checkLowPerformanceDevice(maker, model), low) << maker << " / " << model;
}

TEST_F(Devices, TheFacadeIsAnAndroidUtilThatInitialisesFromTheDevice) {
    UseDevice("Meizu", "M463C", true);
    InternalUtil* util = InternalUtil::Instance();
    ASSERT_NE(Util(), nullptr) << "the instance is always the phone implementation";
    // Repeated calls give the same object, so the pointer taken above can be used on both sides of
    // Initialize.
    EXPECT_EQ(InternalUtil::Instance(), util);
    EXPECT_FALSE(Util()->hasLowPerformanceDevice()) << "nothing is classified before initialisation";
    EXPECT_TRUE(util->packageName().empty());

    InternalUtil::Initialize();
    EXPECT_EQ(Debug::lines().back(), "[InternalUtil] Initialize ...");
    EXPECT_EQ(util->BUILD_MODEL(), "M463C");
    EXPECT_EQ(util->packageName(), engine::Device::ApplicationIdentifier());
    EXPECT_EQ(util->packageVersion(), engine::Device::ApplicationVersion());
    EXPECT_FALSE(util->packageName().empty());
    EXPECT_FALSE(util->packageVersion().empty());
    // Name and version come from the device services, but the bundle code stays 0 even after
    // initialisation.
    EXPECT_EQ(util->packageBundleCode(), 0);
    EXPECT_EQ(Util()->MANUFACTURER(), "Meizu");
    // FakeDevice supplies no such level, so this is the default, not something read from the
    // device.
    EXPECT_EQ(Util()->SDK_LEVEL(), 19);
    EXPECT_TRUE(Util()->hasLowPerformanceDevice());
}

TEST_F(Devices, WithTheDefaultApiLevelEveryDeviceIsLowPerformance) {
    // None of these pairs is in the model table; "m463c" misses by its case alone. The flag can
    // therefore only come from the API level.
    for (auto [maker, model] : {std::pair{"", ""}, {"Google", "Pixel 8"}, {"meizu", "m463c"}}) {
        // The flag is never cleared on a live instance, so without a release the first round's
        // result would make the later rounds pass on their own.
        InternalUtil::Release();
        UseDevice(maker, model, false);
        InternalUtil::Initialize();
        EXPECT_TRUE(Util()->hasLowPerformanceDevice()) << maker << " / " << model;
        // Initialising again never clears the flag.
        InternalUtil::Initialize();
        EXPECT_TRUE(Util()->hasLowPerformanceDevice());
    }
}

TEST_F(Devices, VibrationsReachTheMotorOnlyAfterInitialisation) {
    FakeDevice* device = UseDevice("", "Pixel 5", true);
    // Owned by the device, so it stays valid as long as no other backend is set.
    FakeMotor& motor = *device->motor_;
    // The device has a motor here, but the facade takes hold of it only in Initialize; until then
    // a request is refused and does not reach it.
    EXPECT_FALSE(InternalUtil::Instance()->vibrate_start(20, 0, -1)) << "no vibration object yet";
    EXPECT_TRUE(motor.starts.empty());

    InternalUtil::Initialize();
    EXPECT_TRUE(InternalUtil::Instance()->vibrate_start(20, 0, -1));
    EXPECT_TRUE(InternalUtil::Instance()->vibrate_start(300, 50, 1));
    // Duration, delay and repeat arrive unchanged and in the same order.
    EXPECT_EQ(motor.starts, (std::vector<MotorCall>{{20, 0, -1}, {300, 50, 1}}));
    // The motor's own refusal (a page not yet touched) is not reported back.
    motor.answer = false;
    // True means that the request was handed over, not that the phone buzzed.
    EXPECT_TRUE(InternalUtil::Instance()->vibrate_start(20, 0, -1));

    InternalUtil::Instance()->vibrate_stop();
    EXPECT_EQ(motor.stops, 1);
}

TEST_F(Devices, WithoutAMotorVibrationsAreRefusedAndLoggedOnce) {
    UseDevice("", "", false);
    InternalUtil::Initialize();
    // Each round tries every route that could log: start and stop through the facade, the direct
    // call, and another initialisation. Three rounds must still leave a single line.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(InternalUtil::Instance()->vibrate_start(20, 0, -1));
        InternalUtil::Instance()->vibrate_stop();
        engine::Device::Vibrate(20);
        InternalUtil::Initialize();  // every scene load initialises again
    }
    EXPECT_FALSE(engine::Device::CanVibrate());
    EXPECT_EQ(ConsoleCount("Vibration: not available on this platform"), 1);
    EXPECT_EQ(ConsoleCount("[InternalUtil] vibrate ..."), 0) << "the phone implementation does not log vibrations";
}

TEST_F(Devices, ThePlainFacadeLogsAndSaysYes) {
    // Built directly instead of through Instance, which would give the phone implementation. The
    // base class answers true without consulting a device.
    InternalUtil plain;
    EXPECT_TRUE(plain.vibrate_start(20, 0, -1));
    EXPECT_EQ(Debug::lines().back(), "[InternalUtil] vibrate ...");
    plain.vibrate_stop();
    // Only the start wrote a line; the stop is silent.
    EXPECT_EQ(Debug::lines().size(), 1u);
}

TEST_F(Devices, ReleaseDropsTheInstanceAndTheNextUseStartsAfresh) {
    UseDevice("", "", true);
    InternalUtil::Initialize();
    ASSERT_TRUE(Util()->hasLowPerformanceDevice());
    InternalUtil::Release();
    EXPECT_EQ(Debug::lines().back(), "[InternalUtil] Release ...");
    InternalUtil::Release();  // nothing left to release: no second line
    EXPECT_EQ(ConsoleCount("[InternalUtil] Release ..."), 1);

    // This call already creates the new instance. It carries nothing over: the flag is off again
    // and vibrations are refused until the next Initialize, although the device still has its
    // motor.
    ASSERT_NE(Util(), nullptr);
    EXPECT_FALSE(Util()->hasLowPerformanceDevice());
    EXPECT_FALSE(InternalUtil::Instance()->vibrate_start(20, 0, -1));
}

TEST_F(Devices, TheTowerInitialisesTheDeviceServicesWhenItIsCreated) {
    FakeDevice* device = UseDevice("LGE", "Nexus 5X", true);
    // Settings kept in memory start out empty, so the switch read below has its default value and
    // nothing stored on the machine is read or changed.
    engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
    engine::World::Get().Reset();
    engine::SceneManager::Register("devices", [] { engine::GameObject::Create("Base")->AddComponent<Base>(); });
    // The scene is built before this returns, so the tower exists and has made its one call to
    // Initialize without any frame being run.
    engine::SceneManager::LoadSceneNow("devices");
    ASSERT_NE(Base::Instance(), nullptr);
    EXPECT_EQ(InternalUtil::Instance()->BUILD_MODEL(), "Nexus 5X");
    EXPECT_TRUE(Util()->hasLowPerformanceDevice());
    EXPECT_EQ(ConsoleCount("[InternalUtil] Initialize ..."), 1);

    // The contact epilogue's call, as the ball controller makes it when vibration is switched on.
    EXPECT_EQ(BaseProfile::vibrateOn, 1);
    EXPECT_TRUE(InternalUtil::Instance()->vibrate_start(20, 0, -1));
    EXPECT_EQ(device->motor_->starts, (std::vector<MotorCall>{{20, 0, -1}}));
}

TEST_F(Devices, TheVibrationSwitchBuzzesThroughTheFacadeWhenTurnedOn) {
    FakeDevice* device = UseDevice("", "", true);
    engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
    engine::World::Get().Reset();
    // No tower is created in this test, so the facade has to be initialised by hand; otherwise the
    // buzz would be refused.
    InternalUtil::Initialize();
    UI* ui = engine::GameObject::Create("UI")->AddComponent<UI>();
    ui->VibrateClicked();  // no stored switch yet: it reads as on and is turned off
    // The fallback of -1 tells a stored 0 apart from a switch that was never written.
    EXPECT_EQ(engine::Settings::GetInt("vibrateOn", -1), 0);
    EXPECT_TRUE(device->motor_->starts.empty());
    // Only the change from off to on buzzes, with one 20 ms pulse, so the motor has a single call
    // in all.
    ui->VibrateClicked();
    EXPECT_EQ(BaseProfile::vibrateOn, 1);
    EXPECT_EQ(device->motor_->starts, (std::vector<MotorCall>{{20, 0, -1}}));
}

TEST(DeviceFacts, TheDesktopBackendDescribesADesktopWithoutAMotor) {
    // Clearing the backend brings the built-in one back, whatever an earlier test had installed.
    engine::Device::SetBackend(nullptr);
    EXPECT_EQ(engine::Device::Platform(), engine::Device::PlatformKind::Desktop);
    EXPECT_STREQ(engine::Device::PlatformName(engine::Device::Platform()), "desktop");
#if defined(__linux__)
    EXPECT_EQ(engine::Device::OS(), OS::Linux);
#endif
    EXPECT_EQ(engine::Device::GetVibrator(), nullptr);
    EXPECT_EQ(engine::Device::ApplicationIdentifier(), "org.ringfall.game");
    EXPECT_FALSE(engine::Device::ApplicationVersion().empty());
}

// ---- what the platforms report -------------------------------------------------------------------

const char* kRouteHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// One line in the layout of the Linux IPv4 route table, with tab-separated fields in the order of
// the header above. Addresses and masks are hexadecimal with the lowest byte first, so 00FFFFFF is
// a 24-bit mask.
std::string Route(const char* iface, const char* destination, const char* flags, const char* mask) {
    return std::string(iface) + "\t" + destination + "\t010200C0\t" + flags + "\t0\t0\t0\t" + mask + "\t0\t0\t0\n";
}

// One line of the Linux IPv6 table, which has no header, is separated by spaces and puts the
// interface last. The prefix length is hexadecimal too: "40" means 64 bits.
std::string Route6(const char* iface, const char* destination, const char* length, const char* flags) {
    return std::string(destination) + " " + length + " 00000000000000000000000000000000 00 " +
           "fe800000000000000000000000000001 00000400 00000001 00000000 " + flags + " " + iface + "\n";
}

// A default route has an all-zero destination and an empty mask or prefix. In the flags, 1 means
// up, 2 via a gateway and 200 rejecting, all in hexadecimal. So 0003 is usable, 0002 is down and
// 0201 is up but refuses traffic.
TEST(DeviceParse, ReachabilityFollowsTheDefaultRoutes) {
    const std::string zeros = "00000000000000000000000000000000";
    const std::string lan = Route("eth0", "000200C0", "0001", "00FFFFFF");
    // Looks like a default route by its destination and length, but carries the reject bit, so it
    // must not count as a way out.
    const std::string loReject6 = Route6("lo", zeros.c_str(), "00", "00200200");
    struct Case {
        const char* name;
        std::string v4, v6;
        Reach reach;
    };
    const std::vector<Case> cases = {
        {"default route over ethernet", kRouteHeader + Route("eth0", "00000000", "0003", "00000000") + lan, "",
         Reach::LocalArea},
        {"only a subnet route", kRouteHeader + lan, loReject6, Reach::NotReachable},
        {"nothing at all", "", "", Reach::NotReachable},
        {"header only", kRouteHeader, "", Reach::NotReachable},
        {"default route that is down", kRouteHeader + Route("eth0", "00000000", "0002", "00000000"), "",
         Reach::NotReachable},
        {"rejecting default route", kRouteHeader + Route("eth0", "00000000", "0201", "00000000"), "",
         Reach::NotReachable},
        {"modem", kRouteHeader + Route("wwan0", "00000000", "0003", "00000000"), "", Reach::CarrierData},
        {"modem and wifi: the local network wins",
         kRouteHeader + Route("wwan0", "00000000", "0003", "00000000") + Route("wlan0", "00000000", "0003", "00000000"),
         "", Reach::LocalArea},
        {"IPv6 only", kRouteHeader, loReject6 + Route6("wlp2s0", zeros.c_str(), "00", "00450003"), Reach::LocalArea},
        {"IPv6 prefix route is not a way out", "", Route6("eth0", "20010db8000000000000000000000000", "40", "00000001"),
         Reach::NotReachable},
        {"IPv6 default over a modem", "", Route6("wwp0s20u4", zeros.c_str(), "00", "00000003"), Reach::CarrierData},
    };
    // The parser leaves it to its caller to say which interfaces are modems. Here "ww" matches
    // wwan0 and wwp0s20u4, but neither wlan0 nor wlp2s0.
    auto cellular = [](std::string_view iface) { return iface.substr(0, 2) == "ww"; };
    for (const Case& c : cases) EXPECT_EQ(engine::DeviceParse::ReachFromRoutes(c.v4, c.v6, cellular), c.reach) << c.name;
}

TEST(DeviceParse, TheBrowsersAnswerGivesTheReach) {
    using engine::DeviceParse::ReachFromBrowser;
    // Being offline overrides whatever connection type is still reported.
    EXPECT_EQ(ReachFromBrowser(false, "cellular"), Reach::NotReachable);
    EXPECT_EQ(ReachFromBrowser(false, ""), Reach::NotReachable);
    EXPECT_EQ(ReachFromBrowser(true, "cellular"), Reach::CarrierData);
    EXPECT_EQ(ReachFromBrowser(true, "wifi"), Reach::LocalArea);
    EXPECT_EQ(ReachFromBrowser(true, ""), Reach::LocalArea) << "browsers without the connection API";
}

// On Android the model is the last entry in the brackets, without its "Build/" part and without
// markers such as "wv"; an agent that names none gives an empty model. Desktop systems use the
// trimmed platform text as the model. The maker is filled in only for Apple devices.
TEST(DeviceParse, TheUserAgentNamesTheDevice) {
    struct Case {
        const char* userAgent;
        const char* platform;
        // Tells a tablet from a desktop when both send the same text: the two Macintosh rows
        // differ only here, where 5 gives an iPad and 0 a Mac.
        int touchPoints;
        OS os;
        const char* model;
        const char* maker;
    };
    const std::vector<Case> cases = {
        {"Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36",
         "Linux armv81", 5, OS::Android, "K", ""},
        {"Mozilla/5.0 (Linux; Android 8.1.0; Nexus 5X Build/OPM7.181205.001) AppleWebKit/537.36", "Linux aarch64", 5,
         OS::Android, "Nexus 5X", ""},
        {"Mozilla/5.0 (Linux; U; Android 4.4.2; zh-cn; M463C Build/KOT49H) AppleWebKit/534.30", "Linux armv7l", 5,
         OS::Android, "M463C", ""},
        {"Mozilla/5.0 (Linux; Android 13; SM-S908B; wv) AppleWebKit/537.36", "", 5, OS::Android, "SM-S908B", ""},
        {"Mozilla/5.0 (Android 14; Mobile; rv:121.0) Gecko/121.0 Firefox/121.0", "Linux armv81", 5, OS::Android, "", ""},
        {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_1 like Mac OS X) AppleWebKit/605.1.15", "iPhone", 5, OS::IOS, "iPhone",
         "Apple"},
        {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 Version/17.1 Safari/605.1.15",
         "MacIntel", 5, OS::IOS, "iPad", "Apple"},
        {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 Version/17.1 Safari/605.1.15",
         "MacIntel", 0, OS::MacOS, "MacIntel", "Apple"},
        {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36", "Win32", 0, OS::Windows, "Win32", ""},
        {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 HeadlessChrome/120.0", "Linux x86_64", 0, OS::Linux,
         "Linux x86_64", ""},
        {"", "", 0, OS::Unknown, "", ""},
        {"Mozilla/5.0 (Linux; Android 12", " Linux ", 0, OS::Unknown, "Linux", ""},  // cut short: no closing bracket
    };
    for (const Case& c : cases) {
        auto device = engine::DeviceParse::BrowserDeviceFromUserAgent(c.userAgent, c.platform, c.touchPoints);
        EXPECT_EQ(device.os, c.os) << c.userAgent;
        EXPECT_EQ(device.model, c.model) << c.userAgent;
        EXPECT_EQ(device.manufacturer, c.maker) << c.userAgent;
    }
}

TEST(DeviceParse, VibrationPatternsAreBounded) {
    using engine::DeviceParse::VibrationPattern;
    // Without a delay the pattern is the buzz alone.
    EXPECT_EQ(VibrationPattern(20, 0), (std::vector<int>{20}));
    // Browsers read a pattern as buzz, pause, buzz, so a delay needs an empty buzz of 0 ms in
    // front of it.
    EXPECT_EQ(VibrationPattern(20, 150), (std::vector<int>{0, 150, 20}));
    // Negative values are raised to 0, and a delay of 0 adds no entries.
    EXPECT_EQ(VibrationPattern(-5, -5), (std::vector<int>{0}));
    // The upper limits are 1000 ms for the buzz and 10000 ms for the delay, so 60000 and 99999 are
    // both cut down.
    EXPECT_EQ(VibrationPattern(60000, 99999), (std::vector<int>{0, 10000, 1000}));
}

}  // namespace
