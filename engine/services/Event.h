// A list of handlers an SDK object raises one event through: handlers are added, never
// removed, and run in the order they were added.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine::services {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    void add(Handler h) {
        if (h) handlers_.push_back(std::move(h));
    }
    Event& operator+=(Handler h) {
        add(std::move(h));
        return *this;
    }
    /// Runs every handler added so far; one added meanwhile waits for the next raise.
    void raise(Args... args) const {
        const size_t n = handlers_.size();
        for (size_t i = 0; i < n; ++i)
            handlers_[i](args...);
    }
    size_t size() const { return handlers_.size(); }

private:
    std::vector<Handler> handlers_;
};

}  // namespace engine::services
