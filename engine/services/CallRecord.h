// The calls the facades made of the stand-ins, in order, for tests ("ads.initialize",
// "banner.load UNIT 320x50 TopLeft" ...).
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine::services {

class CallRecord {
public:
    static constexpr size_t kMaxCalls = 100000;  ///< older calls are dropped beyond this

    void add(std::string call) {
        std::lock_guard lock(mutex_);
        if (calls_.size() >= kMaxCalls) calls_.erase(calls_.begin(), calls_.begin() + 1000);
        calls_.push_back(std::move(call));
    }
    std::vector<std::string> all() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

}  // namespace engine::services
