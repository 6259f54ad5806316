#include "engine/physics/ShapeBox.h"

#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

/// Every lane of both corners, as the bits stand.
void expectSameBits(const btVector3& a, const btVector3& b, const std::string& what) {
    EXPECT_EQ(std::memcmp(a.m_floats, b.m_floats, sizeof a.m_floats), 0)
        << what << ": (" << a.x() << ", " << a.y() << ", " << a.z() << ", " << a.w() << ") vs ("
        << b.x() << ", " << b.y() << ", " << b.z() << ", " << b.w() << ")";
}

/// Poses as the world makes them, and the awkward ones: exact axis turns (zeros of both
/// signs in the basis), far from the origin, and an origin whose fourth lane is not zero.
btTransform pose(std::mt19937& rng, int kind) {
    std::uniform_real_distribution<float> unit(-1, 1);
    const btVector3 origin(unit(rng) * 300, unit(rng) * 50, unit(rng) * 300);
    btQuaternion q;
    switch (kind % 4) {
        case 0:
            q = btQuaternion(unit(rng), unit(rng), unit(rng), unit(rng)).normalized();
            break;
        case 1:  // a quarter or half turn about one axis
            q = btQuaternion(btVector3(kind % 3 == 0, kind % 3 == 1, kind % 3 == 2),
                             float(kind % 5 + 1) * 1.5707964f);
            break;
        case 2:
            q = btQuaternion(-0.0f, 0.0f, -0.0f, 1.0f);
            break;
        default:
            q = btQuaternion(unit(rng) * 1e-4f, unit(rng), unit(rng) * 1e-4f, unit(rng))
                    .normalized();
    }
    btTransform t(q, origin);
    if (kind % 7 == 3) t.getOrigin().m_floats[3] = unit(rng);
    if (kind % 11 == 5) t.getOrigin().setX(-0.0f);
    return t;
}

TEST(ShapeBoxTest, MatchesTheShapesOwnBoxBitForBit) {
    std::mt19937 rng(20261228);
    std::uniform_real_distribution<float> size(0.001f, 3.0f);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    for (int i = 0; i < 12; ++i) {
        auto box = std::make_unique<btBoxShape>(btVector3(size(rng), size(rng), size(rng)));
        // The colliders' own margins: a share of the smallest side, up to a cap; and none.
        box->setMargin(i % 3 == 0 ? 0.0f : std::min(0.04f, size(rng) * 0.1f));
        shapes.push_back(std::move(box));
        shapes.push_back(std::make_unique<btCapsuleShape>(size(rng), size(rng)));
        shapes.push_back(std::make_unique<btCapsuleShapeX>(size(rng), size(rng)));
        shapes.push_back(std::make_unique<btCapsuleShapeZ>(size(rng), size(rng)));
        shapes.push_back(std::make_unique<btSphereShape>(size(rng)));
    }
    // Not one of the primitives: Bullet's own call.
    shapes.push_back(std::make_unique<btCylinderShape>(btVector3(0.5f, 1, 0.5f)));
    int compared = 0;
    for (size_t s = 0; s < shapes.size(); ++s)
        for (int k = 0; k < 200; ++k) {
            const btTransform t = pose(rng, k);
            btVector3 lo, hi, wantLo, wantHi;
            // Different garbage in the outputs, so that no lane passes by being left alone.
            lo.m_floats[3] = 7;
            hi.m_floats[3] = -7;
            wantLo.m_floats[3] = -3;
            wantHi.m_floats[3] = 3;
            shapeBox(*shapes[s], t, lo, hi);
            shapes[s]->getAabb(t, wantLo, wantHi);
            const std::string what = std::string(shapes[s]->getName()) + " #" + std::to_string(s) +
                                     " pose " + std::to_string(k);
            expectSameBits(lo, wantLo, what + " low");
            expectSameBits(hi, wantHi, what + " high");
            ++compared;
        }
    EXPECT_EQ(compared, int(shapes.size()) * 200);
}

}  // namespace
}  // namespace engine
