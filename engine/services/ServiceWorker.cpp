/*
 * Passes tasks from a queue to a single thread, one pass at a time. deliver() fixes the pass's
 * time and cutoff, wakes loop() and blocks until it has run the due tasks and cleared
 * passRequested_. The queue and the pass flags are shared under mutex_.
 */
#include "engine/services/ServiceWorker.h"

#include <algorithm>
#include <utility>

namespace engine::services {

ServiceWorker::ServiceWorker(Clock clock) : clock_(std::move(clock)), thread_([this] { loop(); }) {}

// Tasks still queued are dropped without running.
ServiceWorker::~ServiceWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

double ServiceWorker::now() const {
    {
        std::lock_guard lock(mutex_);
        if (inPass_) return passTime_;
    }
    return clock_();
}

void ServiceWorker::schedule(double delay, Task task) {
    // Must come before the lock: now() takes the same mutex, which is not recursive. A negative
    // delay counts as 0.
    const double due = now() + std::max(0.0, delay);
    std::lock_guard lock(mutex_);
    queue_.push_back({due, nextSeq_++, std::move(task)});
}

size_t ServiceWorker::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

bool ServiceWorker::ready(const Item& i, double time, uint64_t cutoff) {
    return i.due <= time + kDueSlack && i.seq < cutoff;
}

void ServiceWorker::deliver() {
    const double t = clock_();
    std::unique_lock lock(mutex_);
    // An idle frame costs one lock and a look at what waits.
    if (std::none_of(queue_.begin(), queue_.end(),
                     [&](const Item& i) { return ready(i, t, nextSeq_); }))
        return;
    passTime_ = t;
    // A task scheduled during the pass gets this number or a higher one, so ready() leaves it for
    // later.
    passCutoff_ = nextSeq_;
    passRequested_ = true;
    wake_.notify_one();
    done_.wait(lock, [this] { return !passRequested_; });
}

void ServiceWorker::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || passRequested_; });
        if (stop_) return;
        inPass_ = true;
        // Due tasks in due-time order, ties in the order they were scheduled.
        std::vector<Item> due, later;
        for (Item& i : queue_)
            (ready(i, passTime_, passCutoff_) ? due : later).push_back(std::move(i));
        queue_.swap(later);
        std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        // Released so that tasks can call schedule() and now() without deadlock.
        lock.unlock();
        for (Item& i : due)
            i.task();
        due.clear();  // the tasks' captures go here, on the worker, before the game resumes
        lock.lock();
        inPass_ = false;
        passRequested_ = false;
        done_.notify_one();
    }
}

}  // namespace engine::services
