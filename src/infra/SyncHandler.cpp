#include "infra/SyncHandler.h"

#include <chrono>
#include <thread>

#include "platform/core/log.h"

namespace game {

int CurrentThreadId() {
    static std::atomic<int> next{1};
    thread_local int id = next.fetch_add(1);
    return id;
}

SyncEventArgs::SyncEventArgs(std::optional<std::string> error, std::any data) {
    if (error) {
        ErrorFlag = true;
        ErrorMessage = std::move(*error);
    } else {
        Data = std::move(data);
    }
}

SyncHandler::SyncHandler(SyncEventHandler<SyncEventArgs> handler, SyncEventArgs args, int32_t priority)
    : _handler(std::move(handler)),
      _name(_handler.targetName()),
      _args(std::move(args)),
      _priority(priority) {
    if (_handler.empty()) engine::Log::Error("[Thread Sync Call] : an entry was built without a callback");
}

void SyncHandler::exe(void* sender) {
    _handler.Invoke(sender, _args);
}

SyncHandlerManager::SyncHandlerManager() : _threadId(CurrentThreadId()) {}

void SyncHandlerManager::onStart() {
    _threadId = CurrentThreadId();
}
void SyncHandlerManager::onUpdate() {
    CallHandlerList();
}

int SyncHandlerManager::handlerCount() const {
    std::lock_guard<std::mutex> guard(_lock);
    return _handlerCount;
}

std::vector<std::shared_ptr<SyncHandler>> SyncHandlerManager::Snapshot() const {
    std::lock_guard<std::mutex> guard(_lock);
    return _handlerList;
}

void SyncHandlerManager::AddCallHandler(std::shared_ptr<SyncHandler> handler) {
    engine::Log::Info("[Thread Sync Call] : add handler : " + handler->name());
    std::lock_guard<std::mutex> guard(_lock);
    // Behind every entry of equal priority: first in, first out among equals.
    auto at = _handlerList.end();
    for (auto it = _handlerList.begin(); it != _handlerList.end(); ++it)
        if (*it && (*it)->priority() > handler->priority()) {
            at = it;
            break;
        }
    _handlerList.insert(at, std::move(handler));
    for (size_t i = 0; i < _handlerList.size(); ++i) {
        const auto& h = _handlerList[i];
        if (!h) continue;
        engine::Log::Info("[Thread Sync Queue] :(" + std::to_string(i) + ") call: " + h->name() +
                          ", priority : " + std::to_string(h->priority()));
    }
    ++_handlerCount;
}

bool SyncHandlerManager::SyncCallHandler(std::shared_ptr<SyncHandler> handler) {
    if (!handler) return false;
    int current = CurrentThreadId();
    engine::Log::Info("[Thread Sync Call] : main thread " + std::to_string(_threadId.load()) + ", current " +
                      std::to_string(current));
    AddCallHandler(std::move(handler));
    if (current == _threadId.load()) CallHandlerList();
    return true;
}

void SyncHandlerManager::CallHandlerList() {
    // The front entry is taken under the lock but run outside it, so a callback may queue more calls.
    std::shared_ptr<SyncHandler> front;
    {
        std::lock_guard<std::mutex> guard(_lock);
        if (_handlerList.empty()) return;
        front = _handlerList.front();
    }
    if (front && !front->completed()) {
        engine::Log::Info("[Thread Sync Call] :(0) call: " + front->name() +
                          ", priority : " + std::to_string(front->priority()));
        front->exe(this);  // a callback that throws leaves the entry unfinished; the next pump retries
        front->set_completed(true);
        return;
    }
    // A finished entry leaves on the pump after its run. Another thread may have put an entry in front
    // of it meanwhile, so the finished one is removed by identity, never whatever is at the front.
    std::lock_guard<std::mutex> guard(_lock);
    for (auto it = _handlerList.begin(); it != _handlerList.end(); ++it)
        if (*it == front) {
            _handlerList.erase(it);
            --_handlerCount;
            break;
        }
}

bool SyncHandlerManager::SyncCallWait(const std::shared_ptr<SyncHandler>& handler, int ms) {
    if (!handler) {
        engine::Log::Error("[Thread Sync Call] : wait on a missing entry");
        return false;
    }
    if (handler->completed()) return true;
    if (CurrentThreadId() == _threadId.load()) {
        engine::Log::Warning("[Thread Sync Call] : wait for " + handler->name() +
                             " on the main thread, which is the one that has to run it; not waiting");
        return false;
    }
    auto now = [this]() -> int64_t {
        if (_waitClock.nowMs) return _waitClock.nowMs();
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    };
    int64_t start = now();
    while (!handler->completed()) {
        if (now() - start >= ms) return false;
        if (_waitClock.sleepMs)
            _waitClock.sleepMs(50);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

SyncDriver::SyncDriver() : _syncHandlerManager(std::make_shared<SyncHandlerManager>()) {}
SyncDriver::SyncDriver(const SyncDriver& other)
    : engine::Component(other), _syncHandlerManager(std::make_shared<SyncHandlerManager>()) {}

void SyncDriver::Start() {
    _syncHandlerManager->onStart();
}
void SyncDriver::Update() {
    _syncHandlerManager->onUpdate();
}

}  // namespace game
