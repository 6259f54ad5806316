// The one thread the stand-ins' callbacks run on. It runs in step with the frame: the game
// thread hands it a pass (deliver) and waits while it runs, in order, every task that fell
// due on the unscaled clock; tasks scheduled during a pass wait for the next one. So no task
// runs inside the call that scheduled it, none runs while the game thread does, and a run
// repeats exactly.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::services {

class ServiceWorker {
public:
    using Task = std::function<void()>;
    using Clock = std::function<double()>;     ///< s of unscaled time, read on the game thread
    static constexpr double kDueSlack = 1e-9;  ///< s; a task due at the frame's time runs in it

    explicit ServiceWorker(Clock clock);
    ~ServiceWorker();
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    /// Runs `task` on the worker at the first pass `delay` s or more from now.
    void schedule(double delay, Task task);
    /// The time tasks are scheduled from: the clock, or the running pass's time.
    double now() const;
    /// Game thread: runs every task due by the clock's time and returns when they are done.
    void deliver();
    std::thread::id id() const { return thread_.get_id(); }
    bool onWorker() const { return std::this_thread::get_id() == thread_.get_id(); }
    size_t pending() const;

private:
    struct Item {
        double due;
        uint64_t seq;
        Task task;
    };
    static bool ready(const Item& i, double time, uint64_t cutoff);
    void loop();

    Clock clock_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<Item> queue_;
    uint64_t nextSeq_ = 0;
    double passTime_ = 0;
    uint64_t passCutoff_ = 0;  ///< tasks from this sequence number on wait for the next pass
    bool passRequested_ = false;
    bool inPass_ = false;
    bool stop_ = false;
    std::thread thread_;  ///< last: starts once everything above exists
};

}  // namespace engine::services
