// A simulated ad network that behaves like a real one: it answers on later frames after a latency,
// fills or not, times out, fails to start or to show, and its viewer may close a video early. House
// ads are this network filling every request after a short load with the game's own cards, watched
// by the player instead of a simulated viewer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/services/ads.h"

namespace engine::Ads {

struct SimSettings {
    float fill = 1.0f;         // share of loads that get an ad
    float latency = 1.0f;      // seconds a load takes, on average (each one takes 0.5x to 1.5x)
    float skip = 0.0f;         // share of rewarded videos the simulated viewer closes early
    float timeout = 0.0f;      // share of loads that never answer and report a timeout
    float showFail = 0.0f;     // share of shows that fail in the player
    float click = 0.0f;        // share of shows that get a tap
    bool initFail = false;     // initialisation fails
    float bannerFill = -1.0f;  // share of banner loads that get one (below 0: as fill)
    float video = 6.0f;        // seconds of a rewarded video
    float interstitial = 3.0f; // seconds of an interstitial
    uint64_t seed = 1;
    // The player watches (and closes) the ads: nothing ends by itself, nothing is skipped for them.
    bool house = false;
};

// Seconds after which a load that will never answer reports its timeout.
constexpr float kLoadTimeoutSeconds = 8.0f;

// What the desktop and the web use where no ad network exists.
SimSettings HouseSettings();
// Reads "fill=0.7,latency=1.5,skip=0.2,seed=3" (any subset, any order) over the defaults; false with
// a message on an unknown name or a value out of range.
bool ParseSimSettings(const std::string& text, SimSettings& settings, std::string& error);
std::unique_ptr<Service> MakeSimulatedService(const SimSettings& settings);

}  // namespace engine::Ads
