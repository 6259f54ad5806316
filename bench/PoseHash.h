// A hash of every object's world pose, to check that a change leaves a bench's run the same
// to the bit: two binaries that give the same hash after the same frames moved everything
// alike.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace bench {

inline uint64_t poseHash(const engine::Engine& engine) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the pose's bits, in the walk's order
    auto mix = [&](float f) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    engine.forEachObject([&](engine::GameObject& g) {
        const engine::Vec3 p = g.transform().position();
        const engine::Quat q = g.transform().rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
            mix(f);
    });
    return h;
}

/// The hash as a benchmark counter: its low 48 bits, which a double holds exactly.
inline double poseHashCounter(const engine::Engine& engine) {
    return double(poseHash(engine) & ((uint64_t(1) << 48) - 1));
}

}  // namespace bench
