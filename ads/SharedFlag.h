// A bool that one thread may raise while another reads it: an atomic that copies, so that it
// can be a class-wide field (engine::ClassWide puts it back by assignment).
#pragma once

#include <atomic>

namespace game {

class SharedFlag {
public:
    SharedFlag(bool on = false) : on_(on) {}  // NOLINT: stands where a bool is written
    SharedFlag(const SharedFlag& o) : on_(o.on_.load()) {}
    SharedFlag& operator=(const SharedFlag& o) {
        on_.store(o.on_.load());
        return *this;
    }
    SharedFlag& operator=(bool on) {
        on_.store(on);
        return *this;
    }
    operator bool() const { return on_.load(); }  // NOLINT: reads as a bool

private:
    std::atomic<bool> on_;
};

}  // namespace game
