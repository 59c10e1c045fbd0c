// The main-thread call queue: any thread hands a callback to the main thread, which runs one entry per
// frame in priority order (lower first, first come first served among equals). SyncDriver is the
// scene component that pumps its manager once a frame. Diagnostics go to the engine console.
#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "infra/MulticastCallback.h"
#include "platform/core/component.h"

namespace game {

// A small, stable number for the calling thread (1 for the first thread that asks, usually main);
// the queue's log lines name threads by it.
int CurrentThreadId();

// What a queued call receives: either data, or an error text and no data.
struct SyncEventArgs {
    std::any Data;
    bool ErrorFlag = false;
    std::string ErrorMessage;

    SyncEventArgs() = default;
    SyncEventArgs(std::optional<std::string> error, std::any data);
};

// A multicast callback taking (sender, args); the sender is the manager that runs the call.
template <class T>
using SyncEventHandler = MulticastCallback<void*, const T&>;

class SyncBaseHandler {
public:
    virtual ~SyncBaseHandler() = default;
    virtual const SyncEventArgs& args() const = 0;
    virtual SyncEventHandler<SyncEventArgs>& handler() = 0;
};

// One queued call. Shared between the thread that queued it (which may wait on it) and the manager.
class SyncHandler : public SyncBaseHandler {
public:
    // A handler with no targets is a caller's mistake; it is kept (and logged) but runs nothing.
    SyncHandler(SyncEventHandler<SyncEventArgs> handler, SyncEventArgs args, int32_t priority = 0);

    const SyncEventArgs& args() const override { return _args; }
    SyncEventHandler<SyncEventArgs>& handler() override { return _handler; }

    // Calls every target of the handler in order with (sender, args).
    void exe(void* sender);

    const std::string& name() const { return _name; }
    int32_t priority() const { return _priority; }
    // Written by the thread that runs the entry, polled by waiting threads.
    bool completed() const { return _completed.load(std::memory_order_acquire); }
    void set_completed(bool done) { _completed.store(done, std::memory_order_release); }

private:
    SyncEventHandler<SyncEventArgs> _handler;
    std::string _name;
    std::atomic<bool> _completed{false};
    SyncEventArgs _args;
    int32_t _priority;
};

class SyncHandlerManager {
public:
    SyncHandlerManager();
    SyncHandlerManager(const SyncHandlerManager&) = delete;
    SyncHandlerManager& operator=(const SyncHandlerManager&) = delete;

    // Queues an entry from any thread; on the main thread it also pumps once at once. False only for
    // a missing entry.
    bool SyncCallHandler(std::shared_ptr<SyncHandler> handler);
    // Blocks the calling (worker) thread until the entry has run or ms milliseconds have passed,
    // checking every 50 ms. True when the entry has run. On the main thread an entry that has not
    // run yet could never run while it waits, so it returns false at once with a warning.
    bool SyncCallWait(const std::shared_ptr<SyncHandler>& handler, int ms);

    void onStart();   // the calling thread becomes the main thread
    void onUpdate();  // one pump

    int threadId() const { return _threadId.load(); }
    int handlerCount() const;
    // The queued entries front first (a copy taken under the lock).
    std::vector<std::shared_ptr<SyncHandler>> Snapshot() const;

    // Tests drive the wait with their own clock: now() in milliseconds and a sleep that moves it on.
    struct WaitClock {
        std::function<int64_t()> nowMs;
        std::function<void(int ms)> sleepMs;
    };
    void SetWaitClock(WaitClock clock) { _waitClock = std::move(clock); }

private:
    void AddCallHandler(std::shared_ptr<SyncHandler> handler);
    void CallHandlerList();

    std::atomic<int> _threadId;
    int _handlerCount = 0;
    std::vector<std::shared_ptr<SyncHandler>> _handlerList;
    mutable std::mutex _lock;  // guards _handlerList and _handlerCount
    WaitClock _waitClock;
};

// Owns a queue and pumps it once a frame on the main thread. Worker threads keep the manager through
// manager(), so a manager outlives a driver that goes away; its entries then never run.
class SyncDriver : public engine::Component {
    ENGINE_COMPONENT(SyncDriver)
    SyncDriver();
    SyncDriver(const SyncDriver& other);  // a copy gets a queue of its own

    const std::shared_ptr<SyncHandlerManager>& manager() const { return _syncHandlerManager; }

    void Start() override;
    void Update() override;

private:
    std::shared_ptr<SyncHandlerManager> _syncHandlerManager;
};

}  // namespace game
