// A member that a copy does not take: run-time state (a finger holding a control, a stick's
// reading) that a cloned component must start without, while its designer values copy.
#pragma once

namespace engine {

template <class T>
struct Transient {
    T value{};

    Transient() = default;
    Transient(const Transient&) {}
    Transient& operator=(const Transient&) { return *this; }
};

}  // namespace engine
