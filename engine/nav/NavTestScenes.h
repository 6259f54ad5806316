// Small navigation fixtures shared by the module's tests and benchmarks: scenes built from
// explicit triangles (NavMeshSource), named by what they test.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/Scene.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/OffMeshLink.h"

namespace engine::navtest {

/// A floor of `size` x `size` m centred on the origin at y = 0.
inline GameObject& floor(Scene& s, float size, const Vec3& center = {}) {
    GameObject& g = s.create("Floor");
    g.transform().setPosition(center);
    g.addComponent<NavMeshSource>().addQuad({}, size, size);
    return g;
}

/// A box standing on y = 0 with its footprint centred at (x, z).
inline GameObject& box(Scene& s, float x, float z, const Vec3& size,
                       NavArea area = NavArea::Walkable) {
    GameObject& g = s.create("Box");
    g.transform().setPosition({x, size.y * 0.5f, z});
    auto& src = g.addComponent<NavMeshSource>();
    src.addBox({}, size);
    src.area = area;
    return g;
}

/// 40 x 40 m floor with a wall 1 m thick and 30 m long along Z through the origin: from
/// x = -10 to x = 10 a path goes round one of its ends (|z| > 15).
inline void walled(Scene& s) {
    floor(s, 40);
    box(s, 0, 0, {1, 2, 30});
}

/// The walled floor plus a 6 x 6 m block 3 m high at (12, 12): its top is mesh, out of reach.
inline void island(Scene& s) {
    walled(s);
    box(s, 12, 12, {6, 3, 6});
}

/// Two 10 x 10 m floors 2 m apart along X (x in [-11, -1] and [1, 11]) joined only by an
/// off-mesh link from (-1.5, 0, 0) to (1.5, 0, 0).
inline OffMeshLink& gap(Scene& s, bool bidirectional = true) {
    floor(s, 10, {-6, 0, 0});
    floor(s, 10, {6, 0, 0});
    GameObject& a = s.create("LinkStart");
    a.transform().setPosition({-1.5f, 0, 0});
    GameObject& b = s.create("LinkEnd");
    b.transform().setPosition({1.5f, 0, 0});
    GameObject& l = s.create("Link");
    auto& link = l.addComponent<OffMeshLink>();
    link.start = &a;
    link.end = &b;
    link.bidirectional = bidirectional;
    return link;
}

/// A `size` x `size` m floor with `count` boxes of 2 x 2 x 2 m on a jittered grid, leaving
/// lanes between them; the same every time.
inline void field(Scene& s, float size, int count) {
    floor(s, size);
    const int side = int(std::ceil(std::sqrt(float(count))));
    const float pitch = size / float(side + 1);
    uint32_t seed = 12345;
    auto next = [&]() {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < count; ++i) {
        const float x = -size * 0.5f + pitch * float(i % side + 1) + (next() - 0.5f) * pitch * 0.3f;
        const float z = -size * 0.5f + pitch * float(i / side + 1) + (next() - 0.5f) * pitch * 0.3f;
        box(s, x, z, {2, 2, 2});
    }
}

}  // namespace engine::navtest
