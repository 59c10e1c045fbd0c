// The main-thread call queue with real worker threads: priority order, one entry per two pumps, the
// immediate run on the main thread, waiting, and the per-frame driver.
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "infra/SyncHandler.h"
#include "infra_fixture.h"

using namespace game;
using infra_test::InfraTest;

namespace {

// A queued call that records its label (on the thread that runs it) into a shared list.
struct Recorder {
    // Guards both lists, since a callback and the reader may be on different threads. Ran()
    // therefore returns a copy made under the lock.
    std::mutex mutex;
    std::vector<std::string> ran;
    std::vector<int> threads;
    // The label serves as the handler's name, as the event data and as the text recorded. The
    // callback keeps a pointer to this Recorder, so the Recorder must still exist when a pump runs
    // the entry.
    std::shared_ptr<SyncHandler> Entry(const std::string& label, int32_t priority) {
        SyncEventHandler<SyncEventArgs> h(label, [this, label](void*, const SyncEventArgs&) {
            std::lock_guard<std::mutex> guard(mutex);
            ran.push_back(label);
            threads.push_back(CurrentThreadId());
        });
        return std::make_shared<SyncHandler>(std::move(h), SyncEventArgs(std::nullopt, label), priority);
    }
    std::vector<std::string> Ran() {
        std::lock_guard<std::mutex> guard(mutex);
        return ran;
    }
};

// Queues the entries from a worker thread and waits for it.
void QueueFromWorker(SyncHandlerManager& manager, const std::vector<std::shared_ptr<SyncHandler>>& entries) {
    // An entry queued on the manager's main thread can run inside the call, so a worker does the
    // queueing to leave the entries waiting. The worker adds them one after another, which fixes
    // their arrival order, and join() means that the whole list is queued on return.
    std::thread worker([&] {
        for (const auto& e : entries) EXPECT_TRUE(manager.SyncCallHandler(e));
    });
    worker.join();
}

class Sync : public InfraTest {};

}  // namespace

TEST_F(Sync, EventArgsCarryEitherDataOrAnError) {
    SyncEventArgs ok(std::nullopt, 42);
    EXPECT_FALSE(ok.ErrorFlag);
    EXPECT_EQ(std::any_cast<int>(ok.Data), 42);

    SyncEventArgs failed(std::string("no network"), 42);
    EXPECT_TRUE(failed.ErrorFlag);
    EXPECT_EQ(failed.ErrorMessage, "no network");
    EXPECT_FALSE(failed.Data.has_value()) << "an error carries no data";
}

TEST_F(Sync, EntriesRunByPriorityAndInArrivalOrderAmongEquals) {
    SyncHandlerManager manager;
    Recorder rec;
    QueueFromWorker(manager, {rec.Entry("five", 5), rec.Entry("one", 1), rec.Entry("three", 3),
                              rec.Entry("twoA", 2), rec.Entry("twoB", 2)});
    EXPECT_TRUE(rec.Ran().empty()) << "a worker's entries wait for the main thread";
    // Five entries at two pumps each take ten pumps, after which the queue is empty. Lower numbers
    // run first: 5, 1, 3, 2, 2 becomes 1, 2, 2, 3, 5.
    for (int i = 0; i < 10; ++i) manager.onUpdate();
    EXPECT_EQ(rec.Ran(), (std::vector<std::string>{"one", "twoA", "twoB", "three", "five"}));
    for (int t : rec.threads) EXPECT_EQ(t, CurrentThreadId()) << "callbacks run on the pumping thread";
    EXPECT_EQ(manager.handlerCount(), 0);
}

TEST_F(Sync, EachEntryTakesTwoPumpsOneToRunOneToLeave) {
    SyncHandlerManager manager;
    Recorder rec;
    QueueFromWorker(manager, {rec.Entry("a", 0), rec.Entry("b", 0), rec.Entry("c", 0)});
    ASSERT_EQ(manager.handlerCount(), 3);
    std::vector<size_t> ranAfterPump;
    std::vector<int> countAfterPump;
    for (int pump = 1; pump <= 5; ++pump) {
        manager.onUpdate();
        ranAfterPump.push_back(rec.Ran().size());
        countAfterPump.push_back(manager.handlerCount());
    }
    // Runs on pumps 1, 3 and 5; pumps 2 and 4 remove the finished entry.
    EXPECT_EQ(ranAfterPump, (std::vector<size_t>{1, 1, 2, 2, 3}));
    EXPECT_EQ(countAfterPump, (std::vector<int>{3, 2, 2, 1, 1}));
    // Pump 5 has run c but not taken it out, so the one entry left is a completed one; a sixth
    // pump would remove it.
    EXPECT_TRUE(manager.Snapshot().front()->completed());
}

TEST_F(Sync, AnEntryQueuedOnTheMainThreadRunsInsideTheCall) {
    SyncHandlerManager manager;
    Recorder rec;
    auto entry = rec.Entry("now", 0);
    EXPECT_TRUE(manager.SyncCallHandler(entry));
    EXPECT_EQ(rec.Ran(), std::vector<std::string>{"now"});
    EXPECT_TRUE(entry->completed());
    EXPECT_EQ(manager.handlerCount(), 1) << "it leaves the queue at the next pump";
    // The entry is already completed, so this pump removes it without calling it.
    manager.onUpdate();
    EXPECT_EQ(manager.handlerCount(), 0);
    EXPECT_EQ(rec.Ran().size(), 1u) << "and it never runs twice";

    EXPECT_FALSE(manager.SyncCallHandler(nullptr));
}

TEST_F(Sync, LogLinesNameThreadsEntriesAndTheQueue) {
    SyncHandlerManager manager;  // created here: this thread is its main thread
    Recorder rec;
    int workerId = 0;
    std::thread worker([&] {
        workerId = CurrentThreadId();
        // OnLoaded goes in first but has priority 3, so OnFirst with 1 is put ahead of it; this
        // gives the indexes (0) and (1) checked below.
        manager.SyncCallHandler(rec.Entry("OnLoaded", 3));
        manager.SyncCallHandler(rec.Entry("OnFirst", 1));
    });
    worker.join();
    manager.onUpdate();
    const std::string main = std::to_string(CurrentThreadId());
    EXPECT_TRUE(
        console_.Has("[Thread Sync Call] : main thread " + main + ", current " + std::to_string(workerId)));
    EXPECT_TRUE(console_.Has("[Thread Sync Call] : add handler : OnLoaded"));
    // After the second add the whole queue is listed, front first.
    EXPECT_TRUE(console_.Has("[Thread Sync Queue] :(0) call: OnFirst, priority : 1"));
    EXPECT_TRUE(console_.Has("[Thread Sync Queue] :(1) call: OnLoaded, priority : 3"));
    EXPECT_TRUE(console_.Has("[Thread Sync Call] :(0) call: OnFirst, priority : 1"));
    EXPECT_TRUE(game::Debug::lines().empty()) << "the queue writes to the console only";
}

TEST_F(Sync, AWorkerWaitsUntilTheMainThreadHasRunItsEntry) {
    SyncHandlerManager manager;
    Recorder rec;
    auto entry = rec.Entry("load", 0);
    std::atomic<bool> waited{false}, result{false};
    std::thread worker([&] {
        manager.SyncCallHandler(entry);
        result = manager.SyncCallWait(entry, 10000);
        waited = true;
    });
    while (manager.handlerCount() == 0) std::this_thread::yield();
    // The worker should still be waiting: the entry completes in a pump, this thread has not
    // pumped, and the limit of 10000 ms is far off. The check has to come before onUpdate, which
    // lets the wait end.
    EXPECT_FALSE(waited);
    manager.onUpdate();
    worker.join();
    EXPECT_TRUE(result);
    EXPECT_EQ(rec.Ran(), std::vector<std::string>{"load"});
}

TEST_F(Sync, AWaitForAnEntryThatNeverRunsEndsAtItsTimeLimit) {
    SyncHandlerManager manager;
    Recorder rec;
    auto entry = rec.Entry("never", 0);
    // A clock of our own: the wait ends after the sleep that crosses 200 ms, not one sleep later.
    int64_t now = 1000;
    int sleeps = 0;
    // The first function tells the time, the second sleeps. Here a sleep just moves now forward:
    // 1000, 1050, 1100, 1150, 1200, so after four sleeps the 200 ms are used up. now and sleeps
    // are changed on the worker and read after join().
    manager.SetWaitClock({[&] { return now; },
                          [&](int ms) {
                              EXPECT_EQ(ms, 50);
                              now += ms;
                              ++sleeps;
                          }});
    bool result = true;
    std::thread worker([&] {
        manager.SyncCallHandler(entry);
        result = manager.SyncCallWait(entry, 200);
    });
    worker.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(now - 1000, 200);
    EXPECT_EQ(sleeps, 4);

    // And with the real clock the wait ends too (how long it took is the fake clock's business
    // above: a wall-clock measure here would depend on the machine's load).
    SyncHandlerManager real;
    std::thread worker2([&] {
        real.SyncCallHandler(entry);
        result = real.SyncCallWait(entry, 120);
    });
    worker2.join();
    EXPECT_FALSE(result);
}

TEST_F(Sync, WaitingOnTheMainThreadForAnUnrunEntryDoesNotFreezeTheFrame) {
    SyncHandlerManager manager;
    Recorder rec;
    auto first = rec.Entry("first", 0), second = rec.Entry("second", 0);
    manager.SyncCallHandler(first);   // runs at once
    manager.SyncCallHandler(second);  // behind the finished one: waits for later pumps
    EXPECT_TRUE(manager.SyncCallWait(first, 1000));
    int64_t fakeNow = 0;
    manager.SetWaitClock({[&] { return fakeNow; }, [&](int ms) { fakeNow += ms; }});
    // Sleeping here would block the very thread that has to pump, so the entry could not complete
    // in that time. The wait gives up at once with false, and fakeNow still at 0 shows it.
    EXPECT_FALSE(manager.SyncCallWait(second, 1000));
    EXPECT_EQ(fakeNow, 0) << "no sleeping on the main thread";
}

TEST_F(Sync, ACallbackThatThrowsRunsAgainAtTheNextPump) {
    SyncHandlerManager manager;
    int calls = 0;
    auto entry =
        std::make_shared<SyncHandler>(SyncEventHandler<SyncEventArgs>("flaky",
                                                                      [&](void*, const SyncEventArgs&) {
                                                                          if (++calls == 1)
                                                                              throw std::runtime_error("x");
                                                                      }),
                                      SyncEventArgs{}, 0);
    QueueFromWorker(manager, {entry});
    // The exception leaves onUpdate with the entry still queued and not completed, so the next
    // pump calls it again. A callback that may throw must therefore bear being run more than once.
    EXPECT_THROW(manager.onUpdate(), std::runtime_error);
    EXPECT_FALSE(entry->completed());
    manager.onUpdate();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(entry->completed());
}

TEST_F(Sync, EveryTargetOfAnEntryRunsWithTheManagerAsSender) {
    SyncHandlerManager manager;
    std::vector<std::string> order;
    void* sender = nullptr;
    SyncEventHandler<SyncEventArgs> h;
    h.Add("first", [&](void* s, const SyncEventArgs& a) {
        sender = s;
        // any_cast needs the exact stored type. That is why the data below is built as
        // std::string("data"): a bare literal would be stored as const char* and this cast would
        // throw.
        order.push_back("first:" + std::any_cast<std::string>(a.Data));
    });
    auto removed = h.Add("gone", [&](void*, const SyncEventArgs&) { order.push_back("gone"); });
    h.Add("second", [&](void*, const SyncEventArgs&) { order.push_back("second"); });
    h.Remove(removed);
    auto entry = std::make_shared<SyncHandler>(h, SyncEventArgs(std::nullopt, std::string("data")), 0);
    EXPECT_EQ(entry->name(), "first");
    manager.SyncCallHandler(entry);
    EXPECT_EQ(order, (std::vector<std::string>{"first:data", "second"}));
    EXPECT_EQ(sender, &manager);
}

TEST_F(Sync, ManyWorkersAtOnceLoseNothingAndRunNothingTwice) {
    SyncHandlerManager manager;
    constexpr int kWorkers = 6, kEach = 40;
    std::vector<std::atomic<int>> runs(kWorkers * kEach);
    std::atomic<int> queued{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            for (int i = 0; i < kEach; ++i) {
                // Each worker has its own range of 40 slots: worker 2 with i = 5 gives 85. The
                // callback captures slot by value, since the variable is gone once its loop pass
                // ends.
                int slot = w * kEach + i;
                SyncEventHandler<SyncEventArgs> h(
                    "slot", [&runs, slot](void*, const SyncEventArgs&) { ++runs[slot]; });
                // Priorities run 0, 2, 4, 1, 3 for slots 0 to 4 and then repeat, so new entries
                // can land in front of, between or behind waiting ones.
                manager.SyncCallHandler(std::make_shared<SyncHandler>(h, SyncEventArgs{}, (slot * 7) % 5));
                // Counted after the add, so a total of 240 means that no add is still to come. The
                // pump loop below needs both tests: the queue can be empty before the workers
                // start or between adds, and the total can be reached with entries still waiting.
                ++queued;
            }
        });
    // The main thread pumps while the workers are still adding.
    while (queued < kWorkers * kEach || manager.handlerCount() > 0) manager.onUpdate();
    for (auto& t : workers) t.join();
    for (int slot = 0; slot < kWorkers * kEach; ++slot) EXPECT_EQ(runs[slot].load(), 1) << "entry " << slot;
}

TEST_F(Sync, TheDriverPumpsOncePerFrameAndItsQueueOutlivesIt) {
    engine::GameObject* g = engine::GameObject::Create("sync");
    auto* driver = g->AddComponent<SyncDriver>();
    // The shared pointer is what keeps the queue alive after the driver is destroyed below.
    std::shared_ptr<SyncHandlerManager> manager = driver->manager();
    Recorder rec;
    QueueFromWorker(*manager, {rec.Entry("a", 0), rec.Entry("b", 0)});
    std::vector<size_t> ranAfterFrame;
    for (int i = 0; i < 4; ++i) {
        Frame();
        ranAfterFrame.push_back(rec.Ran().size());
    }
    // Frame 1 runs a, frame 2 removes it, frame 3 runs b and frame 4 removes b, leaving the queue
    // empty. So the count of 1 at the end is late alone.
    EXPECT_EQ(ranAfterFrame, (std::vector<size_t>{1, 1, 2, 2}));
    EXPECT_EQ(manager->threadId(), CurrentThreadId());

    // A copy of the driver has a queue of its own.
    auto* copy = engine::Instantiate(*driver);
    EXPECT_NE(copy->manager(), manager);

    // Once the driver is gone, a worker can still queue; the entry just never runs.
    engine::DestroyImmediate(g);
    auto late = rec.Entry("late", 0);
    QueueFromWorker(*manager, {late});
    // The copy is still in the scene, but it pumps its own queue, so this frame leaves late
    // waiting.
    Frame();
    EXPECT_FALSE(late->completed());
    EXPECT_EQ(manager->handlerCount(), 1);
}
