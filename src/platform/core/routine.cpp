#include "platform/core/routine.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/time.h"

namespace engine {
namespace detail {

struct RoutineEntry {
    RoutineId id = 0;
    Ref<Component> owner;
    Routine::Handle root;
    Routine::Handle leaf;
    WaitState wait;
    long frame = 0;  // frame of the last suspension
    bool running = false;
    bool stopped = false;
    bool finished = false;
    bool transfer = false;  // leaf changed to a routine that runs at once (a child began or ended)
    ~RoutineEntry() {
        if (root) root.destroy();
    }
};

namespace {
std::vector<std::unique_ptr<RoutineEntry>> g_entries;
RoutineId g_nextId = 1;
bool g_resuming = false;  // no sweeping while ResumeAll walks the list

RoutineEntry* EntryOf(Routine::Handle h) { return h.promise().entry; }

void Suspend(Routine::Handle h, WaitState::Kind kind, double until = 0.0) {
    RoutineEntry* e = EntryOf(h);
    if (!e) return;
    e->wait.kind = kind;
    e->wait.until = until;
    e->frame = Time::frameCount();
}

bool Due(const RoutineEntry& e) {
    switch (e.wait.kind) {
        case WaitState::None: return true;
        case WaitState::Frame: return Time::frameCount() > e.frame;
        case WaitState::Scaled: return Time::time() >= e.wait.until;
        case WaitState::Realtime: return Time::realtimeSinceStartup() >= e.wait.until;
    }
    return true;
}

void Run(RoutineEntry& e) {
    e.running = true;
    // A routine that starts or finishes an awaited child hands over to it here, one after the
    // other, until the innermost one waits or the whole routine ends.
    do {
        e.transfer = false;
        e.wait.kind = WaitState::None;
        e.leaf.resume();
    } while (e.transfer);
    e.running = false;
    if (e.root.done()) e.finished = true;
}

void Sweep() {
    if (g_resuming) return;
    std::erase_if(g_entries, [](const std::unique_ptr<RoutineEntry>& e) {
        return !e->running && (e->stopped || e->finished);
    });
}
}  // namespace

RoutineId Start(Component* owner, Routine routine) {
    if (!routine.valid()) return 0;
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = g_nextId++;
    entry->owner = owner;
    entry->root = entry->leaf = routine.release();
    entry->root.promise().entry = entry.get();
    RoutineEntry* e = entry.get();
    g_entries.push_back(std::move(entry));
    RoutineId id = e->id;
    Run(*e);
    if (e->finished) Sweep();
    return id;
}

void Stop(RoutineId id) {
    for (auto& e : g_entries)
        if (e->id == id) e->stopped = true;
    Sweep();
}

void StopAll(const Component* owner) {
    for (auto& e : g_entries)
        if (e->owner.get() == owner || !e->owner) e->stopped = true;
    Sweep();
}

void ResumeAll() {
    // Routines started while resuming wait for the next frame.
    size_t n = g_entries.size();
    g_resuming = true;
    for (size_t i = 0; i < n && i < g_entries.size(); ++i) {
        RoutineEntry* e = g_entries[i].get();
        if (e->stopped || e->finished || e->running) continue;
        Component* owner = e->owner.get();
        if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
            e->stopped = true;
            continue;
        }
        if (Due(*e)) Run(*e);
    }
    g_resuming = false;
    Sweep();
}

void StopEverything() {
    for (auto& e : g_entries) e->stopped = true;
    Sweep();
}

size_t Count() { return g_entries.size(); }

}  // namespace detail

void Routine::promise_type::FinalAwaiter::await_suspend(co::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.parent && p.entry) {
        p.entry->leaf = p.parent;
        p.entry->transfer = true;
    }
}

void Routine::promise_type::unhandled_exception() {
    Log::Error("a routine ended with an exception");
    std::abort();
}

bool Routine::await_suspend(Handle awaiting) noexcept {
    promise_type& child = handle_.promise();
    child.parent = awaiting;
    child.entry = awaiting.promise().entry;
    if (child.entry) {
        child.entry->leaf = handle_;
        child.entry->transfer = true;
        return true;
    }
    // Outside the scheduler nothing would resume either of them later: the child runs here, and the
    // awaiting routine goes on at once when it has ended.
    handle_.resume();
    return !handle_.done();
}

void NextFrame::await_suspend(Routine::Handle h) noexcept { detail::Suspend(h, detail::WaitState::Frame); }
void WaitForSeconds::await_suspend(Routine::Handle h) noexcept {
    detail::Suspend(h, detail::WaitState::Scaled, Time::time() + seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) noexcept {
    detail::Suspend(h, detail::WaitState::Realtime, Time::realtimeSinceStartup() + seconds);
}

}  // namespace engine
