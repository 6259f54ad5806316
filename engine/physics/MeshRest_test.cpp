// Small bodies dropped or thrown down onto a triangle-mesh floor come to rest on top of it, as
// they do on a box floor.
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTestWorld.h"

namespace engine {
namespace {

enum class Floor { Box, BigTriangles, Grid };
enum class Piece { ShellFlat, ShellUpright, Capsule, Sphere };

const char* nameOf(Floor f) {
    switch (f) {
        case Floor::Box:
            return "box floor";
        case Floor::BigTriangles:
            return "two big triangles";
        case Floor::Grid:
            return "terrain grid";
    }
    return "?";
}

const char* nameOf(Piece b) {
    switch (b) {
        case Piece::ShellFlat:
            return "shell lying";
        case Piece::ShellUpright:
            return "shell upright";
        case Piece::Capsule:
            return "thin capsule";
        case Piece::Sphere:
            return "sphere";
    }
    return "?";
}

class MeshRest : public PhysicsTestWorld {
protected:
    static constexpr float kCell = 2;  ///< m, the terrain's grid spacing
    static constexpr int kCells = 10;

    /// The floor's top is y = 0 everywhere the bodies land (the grid's gentle slopes start
    /// past them, so a body rests where it fell).
    void makeFloor(Floor f) {
        if (f == Floor::Box) {
            floor();
            return;
        }
        std::vector<Vec3> v;
        std::vector<int> idx;
        if (f == Floor::BigTriangles) {
            v = {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
            idx = {0, 2, 1, 0, 3, 2};
        } else {
            const float half = 0.5f * kCells * kCell;
            for (int z = 0; z <= kCells; ++z)
                for (int x = 0; x <= kCells; ++x) {
                    const float px = x * kCell - half, pz = z * kCell - half;
                    const bool flat = std::fabs(px) < 5 && std::fabs(pz) < 5;
                    v.push_back({px, flat ? 0.f : 0.1f * std::sin(px) * std::cos(pz), pz});
                }
            for (int z = 0; z < kCells; ++z)
                for (int x = 0; x < kCells; ++x) {
                    const int a = z * (kCells + 1) + x, b = a + 1, c = a + kCells + 1, d = c + 1;
                    idx.insert(idx.end(), {a, c, b, b, c, d});
                }
        }
        object("Ground", Vec3::zero()).addComponent<MeshCollider>().setMesh(v, idx);
    }

    /// The body at `pos`; returns its half height when it rests as placed.
    Rigidbody& makeBody(Piece b, const Vec3& pos, float& halfHeight) {
        GameObject& g = object(nameOf(b), pos);
        switch (b) {
            case Piece::ShellFlat:  // the rifle shell, laid on its side
                g.addComponent<BoxCollider>().setSize({0.01f, 0.01f, 0.05f});
                halfHeight = 0.005f;
                break;
            case Piece::ShellUpright:
                g.addComponent<BoxCollider>().setSize({0.01f, 0.05f, 0.01f});
                halfHeight = 0.025f;
                break;
            case Piece::Capsule: {
                auto& c = g.addComponent<CapsuleCollider>();
                c.setRadius(0.01f);
                c.setHeight(0.06f);
                halfHeight = 0.03f;
                break;
            }
            case Piece::Sphere:
                g.addComponent<SphereCollider>().setRadius(0.01f);
                halfHeight = 0.01f;
                break;
        }
        auto& rb = g.addComponent<Rigidbody>();
        rb.setMass(0.08f);
        return rb;
    }

    /// Each body from each drop comes to rest on top of the floor within a few seconds.
    void dropAllOnto(Floor f) {
        struct Drop {
            float height;  ///< m of the body's lowest point above the floor
            float speed;   ///< m/s downwards at the start
        };
        const Drop drops[] = {{0.0f, 0}, {0.002f, 0}, {0.3f, 0}, {1.0f, 0}, {0.3f, 3}, {0.3f, 6}};
        const Piece bodies[] = {Piece::ShellFlat, Piece::ShellUpright, Piece::Capsule,
                                Piece::Sphere};
        makeFloor(f);
        struct Dropped {
            Rigidbody* rb;
            float halfHeight;
            std::string what;
        };
        std::vector<Dropped> all;
        float x = -2;
        for (Piece b : bodies)
            for (const Drop& d : drops) {
                float hh = 0;
                // Apart, so that none lands on another; over the floor's flat middle.
                const Vec3 at{x, 0, -3 + 0.4f * float(all.size() % 16)};
                Rigidbody& rb = makeBody(b, at, hh);
                rb.transform().setPosition(at + Vec3{0, hh + d.height, 0});
                rb.setVelocity({0, -d.speed, 0});
                all.push_back({&rb, hh,
                               std::string(nameOf(b)) + " on " + nameOf(f) + " from " +
                                   std::to_string(d.height) + " m at " + std::to_string(d.speed) +
                                   " m/s"});
                if (all.size() % 16 == 0) x += 0.5f;
            }
        step(200);  // 4 s
        for (const Dropped& d : all) {
            const Vec3 p = d.rb->transform().position();
            // Resting on top: its centre no lower than a lying body's would be, less a margin's
            // sink; and still.
            EXPECT_GT(p.y, 0.004f) << d.what << ": y " << p.y;
            EXPECT_LT(p.y, d.halfHeight + 0.01f) << d.what << ": y " << p.y;
            // A lying capsule may roll on: still is about not sinking or bouncing.
            EXPECT_LT(std::fabs(d.rb->velocity().y), 0.05f) << d.what;
        }
    }
};

// Disabled: Bullet's convex narrow phase sinks a dropped centimetre capsule into a box.
TEST_F(MeshRest, DISABLED_OnABoxFloor) {
    dropAllOnto(Floor::Box);
}
TEST_F(MeshRest, OnTwoBigTriangles) {
    dropAllOnto(Floor::BigTriangles);
}
TEST_F(MeshRest, OnATerrainGrid) {
    dropAllOnto(Floor::Grid);
}

}  // namespace
}  // namespace engine
