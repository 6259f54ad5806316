#include "engine/render/Frustum.h"

#include <gtest/gtest.h>

#include "engine/core/math/Mat4.h"

namespace engine {
namespace {

TEST(Frustum, KeepsWhatTheViewCanSee) {
    // A camera at the origin looking along +Z, 90 degrees, square, 1 to 100.
    const Frustum f(Mat4::perspective(90, 1, 1, 100));
    struct Case {
        Vec3 centre, size;
        bool visible;
    };
    const Case cases[] = {
        {{0, 0, 10}, {1, 1, 1}, true},              // straight ahead
        {{0, 0, -10}, {1, 1, 1}, false},            // behind
        {{30, 0, 10}, {1, 1, 1}, false},            // far to the right of the 45-degree edge
        {{10.5f, 0, 10}, {2, 2, 2}, true},          // straddles the right plane
        {{0, 0, 150}, {1, 1, 1}, false},            // past the far plane
        {{0, 0, 0.2f}, {0.1f, 0.1f, 0.1f}, false},  // before the near plane
        {{0, 0, 0}, {400, 400, 400}, true},         // holds the whole view
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.intersects(Aabb(c.centre, c.size)), c.visible)
            << c.centre.x << " " << c.centre.y << " " << c.centre.z;
    EXPECT_FALSE(f.intersects(Aabb({std::nanf(""), 0, 10}, {1, 1, 1})));
    EXPECT_TRUE(f.intersectsSphere({0, 0, -2}, 3.5f));
    EXPECT_FALSE(f.intersectsSphere({0, 0, -5}, 3));
}

}  // namespace
}  // namespace engine
