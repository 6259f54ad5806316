// FNV-1a, 64 bits: the navigation module's keys and checksums. Internal to engine/nav.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Vec.h"

namespace engine {

struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    template <class T>
    void add(const T& v) {
        bytes(&v, sizeof v);
    }
    void add(const Vec3& v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
};

}  // namespace engine
