// Independent pieces of work spread over the machine's cores, for start-up work that would otherwise
// keep the first frame waiting. Where there are no threads (the web build) they run one by one.
#pragma once

#include <functional>
#include <vector>

namespace engine {

// Runs every job once and returns when all are done. Jobs run at the same time, so no two may touch
// the same thing, and none may touch the world, GL or the window.
void RunInParallel(const std::vector<std::function<void()>>& jobs);

}  // namespace engine
