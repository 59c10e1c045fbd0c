#include "platform/core/parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace engine {
namespace {
// Start-up work shares the machine with the driver starting up on the main thread: a few helpers
// finish the work in time without crowding it.
constexpr size_t kMostThreads = 4;
}  // namespace

void RunInParallel(const std::vector<std::function<void()>>& jobs) {
#ifdef __EMSCRIPTEN__
    for (const auto& job : jobs) job();
#else
    // Each thread takes the next job not yet taken, so a few long jobs do not hold up the short ones.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) jobs[i]();
    };
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min({jobs.size(), cores, kMostThreads}) - (jobs.empty() ? 0 : 1);
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
#endif
}

}  // namespace engine
