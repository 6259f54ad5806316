/*
 * Drives coroutines through reusable record slots. start puts a routine in a slot and resumes it
 * at once; when it suspends, file reads the wait held in its promise and queues its handle, and
 * the frame calls feed those queues back into resume. finish frees the slot and wakes the routines
 * waiting on it. Queues hold slot and generation pairs instead of pointers, so an entry for a
 * stopped routine is skipped when its turn comes. beginFrame has to run before resumeFrame, or
 * next-frame waits and conditions do not become due.
 */
#include "engine/core/RoutineRunner.h"

#include <algorithm>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Coroutine frames are destroyed directly, not through finish, so no waiter is resumed and no
// owner is touched during teardown.
RoutineRunner::~RoutineRunner() {
    for (Record& r : records_)
        if (r.handle) r.handle.destroy();
}

RoutineRunner::Record* RoutineRunner::find(RoutineHandle h) {
    if (!h || h.slot >= records_.size()) return nullptr;
    Record& r = records_[h.slot];
    return r.generation == h.generation ? &r : nullptr;
}

const RoutineRunner::Record* RoutineRunner::find(RoutineHandle h) const {
    return const_cast<RoutineRunner*>(this)->find(h);
}

bool RoutineRunner::isRunning(RoutineHandle h) const {
    const Record* r = find(h);
    return r && !r->stopRequested;
}

RoutineHandle RoutineRunner::start(Routine routine, Component* owner, std::string_view name) {
    Routine::Handle handle = routine.release();
    if (!handle) return {};
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = uint32_t(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[slot];
    r.handle = handle;
    r.owner = owner;
    r.name.assign(name);
    r.generation += 1;  // odd: in use
    r.running = false;
    r.stopRequested = false;
    r.waiters.clear();
    ++live_;
    if (owner) ++owner->routineCount_;
    RoutineHandle h{slot, r.generation};
    // r must not be used past this point: the routine may start others and grow records_.
    resume(h);
    return isRunning(h) ? h : RoutineHandle{};
}

void RoutineRunner::stop(RoutineHandle h) {
    Record* r = find(h);
    if (!r) return;
    if (r->running) {
        r->stopRequested = true;  // ends when it next suspends
        return;
    }
    finish(h);
}

void RoutineRunner::stopAll(const Component& owner, std::string_view name) {
    if (owner.routineCount_ == 0) return;
    // Goes by index instead of iterator, because stopping a routine resumes its waiters, and those
    // may start routines that grow records_.
    for (uint32_t i = 0; i < records_.size(); ++i) {
        Record& r = records_[i];
        if ((r.generation & 1u) && r.owner == &owner && (name.empty() || r.name == name))
            stop({i, r.generation});
    }
}

void RoutineRunner::resume(RoutineHandle h) {
    Record* r = find(h);
    if (!r || r->stopRequested) {
        if (r) finish(h);
        return;
    }
    Routine::Handle handle = r->handle;
    // While this is set, stop and finish only leave a request, so the coroutine is not destroyed
    // while it executes and the find below still matches.
    r->running = true;
    handle.resume();
    r = find(h);  // the record array may have grown while the routine ran
    r->running = false;
    if (handle.promise().failure) {
        try {
            std::rethrow_exception(handle.promise().failure);
        } catch (const std::exception& e) {
            log_.error("routine '{0}' failed: {1}", r->name, e.what());
        } catch (...) {
            log_.error("routine '{0}' failed", r->name);
        }
        finish(h);
        return;
    }
    if (handle.done() || r->stopRequested) {
        finish(h);
        return;
    }
    file(h);
}

void RoutineRunner::file(RoutineHandle h) {
    Record* r = find(h);
    auto& p = r->handle.promise();
    switch (p.kind) {
        case WaitKind::NextFrame:
            nextFrame_.push_back(h);
            break;
        case WaitKind::EndOfFrame:
            endOfFrame_.push_back(h);
            break;
        case WaitKind::FixedStep:
            fixedStep_.push_back(h);
            break;
        case WaitKind::Until:
            until_.push_back(h);
            break;
        case WaitKind::Seconds:
            // order_ breaks ties between equal wake times: two waits due at 1.0 s with orders 4
            // and 5 resume in that order.
            timed_.push_back({time_.timeAsDouble() + p.seconds, order_++, h});
            std::push_heap(timed_.begin(), timed_.end(), std::greater<>());
            break;
        case WaitKind::RealSeconds:
            realTimed_.push_back({time_.unscaledTimeAsDouble() + p.seconds, order_++, h});
            std::push_heap(realTimed_.begin(), realTimed_.end(), std::greater<>());
            break;
        case WaitKind::Routine:
            if (Record* other = find(p.awaited); other && !other->stopRequested) {
                other->waiters.push_back(h);
            } else {
                resume(h);  // already over: go straight on
            }
            break;
    }
}

void RoutineRunner::finish(RoutineHandle h) {
    Record* r = find(h);
    if (!r) return;
    if (r->running) {
        r->stopRequested = true;
        return;
    }
    Routine::Handle handle = std::exchange(r->handle, {});
    if (r->owner) --r->owner->routineCount_;
    r->owner = nullptr;
    r->generation += 1;  // even: free; stale queue entries no longer match
    // Taken out before the slot is freed, since a resumed waiter may start a routine that reuses
    // this slot and clears its list.
    std::vector<RoutineHandle> waiters = std::move(r->waiters);
    free_.push_back(h.slot);
    --live_;
    handle.destroy();
    for (RoutineHandle w : waiters)
        resume(w);
}

void RoutineRunner::resumeList(std::vector<RoutineHandle>& list) {
    scratch_.clear();
    scratch_.swap(list);  // routines filed again while resuming wait for the next round
    for (RoutineHandle h : scratch_)
        resume(h);
    scratch_.clear();
}

void RoutineRunner::beginFrame() {
    // Appended, not assigned, so entries that resumeFrame has not yet taken stay due.
    dueFrame_.insert(dueFrame_.end(), nextFrame_.begin(), nextFrame_.end());
    nextFrame_.clear();
    dueUntil_.insert(dueUntil_.end(), until_.begin(), until_.end());
    until_.clear();
}

void RoutineRunner::resumeFixedStep() {
    resumeList(fixedStep_);
}

void RoutineRunner::resumeEndOfFrame() {
    resumeList(endOfFrame_);
}

void RoutineRunner::resumeFrame() {
    resumeList(dueFrame_);

    const double now = time_.timeAsDouble() + Time::kClockSlack;
    // Waits filed during this pass get an order of at least passOrder and are left for a later
    // one, however short they are. With passOrder 7, a routine that wakes and waits again is filed
    // as 7 or higher, which ends the loop if it reaches the front.
    const uint64_t passOrder = order_;
    while (!timed_.empty() && timed_.front().wake <= now && timed_.front().order < passOrder) {
        std::pop_heap(timed_.begin(), timed_.end(), std::greater<>());
        RoutineHandle h = timed_.back().h;
        timed_.pop_back();
        resume(h);
    }
    const double realNow = time_.unscaledTimeAsDouble() + Time::kClockSlack;
    while (!realTimed_.empty() && realTimed_.front().wake <= realNow &&
           realTimed_.front().order < passOrder) {
        std::pop_heap(realTimed_.begin(), realTimed_.end(), std::greater<>());
        RoutineHandle h = realTimed_.back().h;
        realTimed_.pop_back();
        resume(h);
    }

    // A member list, so that the lists keep their room from frame to frame.
    untilScratch_.clear();
    untilScratch_.swap(dueUntil_);
    for (RoutineHandle h : untilScratch_) {
        Record* r = find(h);
        if (!r) continue;
        // This lives in the coroutine frame, not in the record, so it stays valid if the condition
        // starts a routine and records_ grows.
        auto& condition = r->handle.promise().until;
        if (r->stopRequested || !condition || condition()) {
            resume(h);
        } else {
            until_.push_back(h);
        }
    }
    untilScratch_.clear();
}

}  // namespace engine
