// Network reachability: whether the device has a way to the internet, and over which kind of link
// (the carrier's data network or a local one), as the platform's device backend sees it.
#pragma once

namespace engine::Network {

enum class Reach { NotReachable, CarrierData, LocalArea };

// A desktop looks for a default route: over a mobile broadband interface it counts as carrier data,
// over any other as a local network. The web build asks the browser (offline, cellular or other).
// This says a route exists, not that a server answers.
Reach Reachability();

}  // namespace engine::Network
