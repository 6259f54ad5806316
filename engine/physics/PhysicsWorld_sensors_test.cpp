// Sensors (sphere triggers riding kinematic bodies) met by the physics world itself must
// give what Bullet's broadphase gave them: every scenario runs twice, sensors apart and among
// Bullet's objects, and the two callback logs must be the same.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

constexpr float kStep = 0.02f;  ///< s
constexpr int kSensorLayer = 2;
constexpr float kSightRadius = 3;  ///< m

/// Notes every trigger callback as "<step> <self> <kind> <other>".
class TriggerLog : public Behaviour<TriggerLog> {
public:
    std::vector<std::string>* out = nullptr;
    const int* step = nullptr;
    void onTriggerEnter(Collider& c) override { note("enter", c); }
    void onTriggerStay(Collider& c) override { note("stay", c); }
    void onTriggerExit(Collider& c) override { note("exit", c); }

private:
    void note(const char* kind, const Collider& other) {
        out->push_back(std::to_string(*step) + " " + gameObject().name() + " " + kind + " " +
                       other.gameObject().name());
    }
};

/// One run of a scenario: an engine with a physics world, a "Soldier" moved by code carrying
/// a "Sight" sphere trigger on a kinematic body, and the log of every trigger callback.
struct SightRun {
    Engine engine;
    PhysicsWorld& world;
    std::vector<std::string> events;
    int stepIndex = 0;
    Ref<GameObject> soldier, sight;

    explicit SightRun(bool apart) : world(engine.addSystem<PhysicsWorld>(engine)) {
        engine.log().setEcho(false);
        world.setSensorsApart(apart);
        soldier = &object("Soldier", {-8, 1, 0});
        sight = &engine.createObject("Sight", soldier.get());
        sight->setLayer(kSensorLayer);
        auto& s = sight->addComponent<SphereCollider>();
        s.setRadius(kSightRadius);
        s.setIsTrigger(true);
        sight->addComponent<Rigidbody>().setIsKinematic(true);
        listen(*sight);
    }
    GameObject& object(const char* name, const Vec3& pos, GameObject* parent = nullptr) {
        GameObject& g = engine.createObject(name, parent);
        g.transform().setPosition(pos);
        return g;
    }
    void listen(GameObject& g) {
        auto& l = g.addComponent<TriggerLog>();
        l.out = &events;
        l.step = &stepIndex;
    }
    template <class C>
    C& shape(const char* name, const Vec3& pos, int layer = 0) {
        GameObject& g = object(name, pos);
        g.setLayer(layer);
        listen(g);
        return g.addComponent<C>();
    }
    void step() {
        engine.frame(kStep);
        ++stepIndex;
    }
};

/// A scenario: what it builds, then what it does before each step (the soldier walks along
/// X at `speed` m a step unless it says otherwise).
struct Scenario {
    const char* name;
    std::function<void(SightRun&)> build;
    std::function<void(SightRun&, int)> act = [](SightRun&, int) {};
    float speed = 0.2f;
    int steps = 80;
};

void PrintTo(const Scenario& sc, std::ostream* os) {
    *os << sc.name;
}

std::vector<std::string> play(const Scenario& sc, bool apart) {
    SightRun r(apart);
    sc.build(r);
    for (int i = 0; i < sc.steps; ++i) {
        if (GameObject* s = r.soldier.get())
            s->transform().setPosition(s->transform().position() + Vec3{sc.speed, 0, 0});
        sc.act(r, i);
        r.step();
    }
    // The path under test is taken.
    EXPECT_EQ(r.world.sensorCount() > 0, apart && r.sight && r.sight->activeInHierarchy());
    return r.events;
}

int count(const std::vector<std::string>& events, const std::string& kind) {
    int n = 0;
    for (const std::string& e : events)
        n += e.find(" " + kind + " ") != std::string::npos;
    return n;
}

Rigidbody& dynamicBox(SightRun& r, const char* name, const Vec3& pos) {
    auto& box = r.shape<BoxCollider>(name, pos);
    return box.gameObject().addComponent<Rigidbody>();
}

const Scenario kScenarios[] = {
    {"StaticBox",
     [](SightRun& r) {
         r.shape<BoxCollider>("Wall", {0, 1, 0}).setSize({1, 2, 4});
     }},
    {"TurnedStaticBox",
     [](SightRun& r) {
         auto& b = r.shape<BoxCollider>("Wall", {0, 1, 1});
         b.setSize({2, 2, 0.5f});
         b.transform().setEulerAngles({0, 37, 20});
     }},
    // The gap is kept inside and just outside the contact slop as the soldier passes.
    {"BoxJustWithinAndBeyondTheSlop",
     [](SightRun& r) {
         r.shape<BoxCollider>("Near", {0, 1 + kSightRadius + 0.5f + 0.003f, 0});
         r.shape<BoxCollider>("Far", {0, 1 - kSightRadius - 0.5f - 0.008f, 0});
     }},
    // Bullet meets a body's compound child only once its box meets the sphere's, so within
    // the contact slop a compound child does not touch where a collider of its own does.
    {"SlopWindowOfAColliderAndACompoundChild",
     [](SightRun& r) {
         r.shape<BoxCollider>("Loose", {-8 + kSightRadius + 0.5f + 0.012f, 1, 0});
         auto& child = r.shape<BoxCollider>("Child", {-8 - kSightRadius - 0.5f - 0.012f, 1, 0});
         child.gameObject().addComponent<Rigidbody>().setIsKinematic(true);
     },
     [](SightRun& r, int i) {
         // 1 mm a step: from 12 mm apart to 12 mm deep and back.
         const float gap = 0.012f - 0.001f * float(i < 24 ? i : 48 - i);
         r.engine.find("Loose")->transform().setPosition({-8 + kSightRadius + 0.5f + gap, 1, 0});
         r.engine.find("Child")->getComponent<Rigidbody>()->movePosition(
             {-8 - kSightRadius - 0.5f - gap, 1, 0});
     },
     0, 48},
    {"StaticCapsuleMovedByCode",
     [](SightRun& r) {
         auto& c = r.shape<CapsuleCollider>("Walker", {4, 1, 2});
         c.setHeight(1.8f);
         c.setRadius(0.3f);
     },
     [](SightRun& r, int i) {
         Transform& t = r.engine.find("Walker")->transform();
         t.setPosition(t.position() + Vec3{-0.15f, 0, i % 20 < 10 ? -0.1f : 0.1f});
     }},
    {"StaticSphereAndCylinder",
     [](SightRun& r) {
         r.shape<SphereCollider>("Ball", {0, 1, 3.5f}).setRadius(0.6f);
         auto& c = r.shape<CylinderCollider>("Drum", {1, 1, -3.4f});
         c.setRadius(0.5f);
     }},
    {"OtherTriggers",
     [](SightRun& r) {
         r.shape<BoxCollider>("Zone", {0, 0, 0}).setIsTrigger(true);
         auto& far = r.shape<SphereCollider>("Far sight", {2, 1, 4}, kSensorLayer);
         far.setIsTrigger(true);
         far.setRadius(2);
         far.gameObject().addComponent<Rigidbody>().setIsKinematic(true);
     }},
    {"FallingBodies",
     [](SightRun& r) {
         r.shape<BoxCollider>("Floor", {0, -0.5f, 0}).setSize({40, 1, 40});
         dynamicBox(r, "Crate", {0, 6, 0.5f});
         // Two boxes in one compound, the second one farther out.
         auto& pair = dynamicBox(r, "Pair", {-2, 5, -2.5f});
         GameObject& second = r.object("Pair end", {-2, 5, -3.7f}, &pair.gameObject());
         second.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 1});
         r.listen(second);
     },
     [](SightRun&, int) {}, 0.15f, 120},
    // Bodies that fell asleep before the soldier comes near.
    {"SleepingBody",
     [](SightRun& r) {
         r.shape<BoxCollider>("Floor", {0, -0.5f, 0}).setSize({40, 1, 40});
         dynamicBox(r, "Crate", {2, 0.5f, -2});
     },
     [](SightRun&, int) {}, 0.1f, 200},
    {"KinematicCapsule",
     [](SightRun& r) {
         auto& c = r.shape<CapsuleCollider>("Rider", {3, 1, -1});
         c.gameObject().addComponent<Rigidbody>().setIsKinematic(true);
     },
     [](SightRun& r, int i) {
         auto* rb = r.engine.find("Rider")->getComponent<Rigidbody>();
         rb->movePosition({3 - 0.1f * float(i), 1, -1 + 0.05f * float(i % 30)});
     }},
};

class SensorMatch : public ::testing::TestWithParam<Scenario> {};

TEST_P(SensorMatch, SensorsApartGiveTheBroadphasesCallbacks) {
    const std::vector<std::string> apart = play(GetParam(), true);
    const std::vector<std::string> among = play(GetParam(), false);
    EXPECT_EQ(apart, among);
    // Every scenario crosses a boundary both ways.
    EXPECT_GT(count(apart, "enter"), 0);
    EXPECT_GT(count(apart, "exit"), 0);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, SensorMatch, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

/// Scenarios that end contacts by other means than walking apart, where an exit may be
/// missing; the logs must still be the same.
class SensorLifetime : public ::testing::TestWithParam<Scenario> {};

TEST_P(SensorLifetime, SensorsApartGiveTheBroadphasesCallbacks) {
    const std::vector<std::string> apart = play(GetParam(), true);
    EXPECT_EQ(apart, play(GetParam(), false));
    EXPECT_GT(count(apart, "enter"), 0);
}

/// A wall in the soldier's way from step 0 to the end.
void wall(SightRun& r) {
    r.shape<BoxCollider>("Wall", {0, 1, 0}).setSize({1, 2, 4});
}

const Scenario kLifetimes[] = {
    // Disabled inside the wall: no exit; enabled again: a new enter.
    {"SensorDisabledAndEnabled", wall,
     [](SightRun& r, int i) {
         if (i == 35) r.sight->getComponent<SphereCollider>()->setEnabled(false);
         if (i == 40) r.sight->getComponent<SphereCollider>()->setEnabled(true);
     }},
    {"SensorObjectDeactivated", wall,
     [](SightRun& r, int i) {
         if (i == 35) r.sight->setActive(false);
         if (i == 40) r.sight->setActive(true);
     }},
    {"TargetDisabledAndEnabled", wall,
     [](SightRun& r, int i) {
         auto* c = r.engine.find("Wall")->getComponent<BoxCollider>();
         if (i == 35) c->setEnabled(false);
         if (i == 40) c->setEnabled(true);
     }},
    {"TargetDestroyedMidOverlap", wall,
     [](SightRun& r, int i) {
         if (i == 35) r.engine.destroy(*r.engine.find("Wall"));
     }},
    {"SoldierDestroyedMidOverlap", wall,
     [](SightRun& r, int i) {
         if (i == 35) r.engine.destroy(*r.soldier.get());
     }},
    // Turned dynamic, the sight is among Bullet's objects; kinematic again, apart.
    {"BodyTurnsDynamicAndBack", wall,
     [](SightRun& r, int i) {
         auto* rb = r.sight->getComponent<Rigidbody>();
         if (i == 0) rb->setUseGravity(false);
         if (i == 30) rb->setIsKinematic(false);
         if (i == 36) rb->setIsKinematic(true);
     }},
    // The layers stop meeting mid-overlap: the exit comes at the next step; meeting again,
    // a new enter.
    {"LayersStopMeeting", wall,
     [](SightRun& r, int i) {
         if (i == 35) r.world.ignoreLayerCollision(kSensorLayer, 0);
         if (i == 40) r.world.ignoreLayerCollision(kSensorLayer, 0, false);
     }},
    {"PairIgnored", wall,
     [](SightRun& r, int i) {
         auto* s = r.sight->getComponent<SphereCollider>();
         auto* w = r.engine.find("Wall")->getComponent<BoxCollider>();
         if (i == 35) r.world.ignoreCollision(*s, *w);
         if (i == 40) r.world.ignoreCollision(*s, *w, false);
     }},
    {"TargetChangesLayer", wall,
     [](SightRun& r, int i) {
         r.world.ignoreLayerCollision(kSensorLayer, 16);
         if (i == 35) r.engine.find("Wall")->setLayer(16);
         if (i == 40) r.engine.find("Wall")->setLayer(0);
     }},
};

INSTANTIATE_TEST_SUITE_P(Lifetimes, SensorLifetime, ::testing::ValuesIn(kLifetimes),
                         [](const auto& info) { return std::string(info.param.name); });

/// Scenarios where the sight hears nothing: the stays reach the other side's components
/// alone, or a component that takes them comes mid-overlap.
class SensorStays : public ::testing::TestWithParam<Scenario> {};

TEST_P(SensorStays, SensorsApartGiveTheBroadphasesCallbacks) {
    const std::vector<std::string> apart = play(GetParam(), true);
    EXPECT_EQ(apart, play(GetParam(), false));
    EXPECT_GT(count(apart, "stay"), 0);
}

void deafSight(SightRun& r) {
    r.engine.destroy(*r.sight->getComponent<TriggerLog>());
}

const Scenario kStays[] = {
    {"HeardByTheTargetAlone",
     [](SightRun& r) {
         deafSight(r);
         wall(r);
     }},
    // A kinematic body of two boxes, heard on the body's object only.
    {"HeardByACompoundChildsBody",
     [](SightRun& r) {
         deafSight(r);
         GameObject& rig = r.object("Rig", {0, 1, 0});
         rig.addComponent<BoxCollider>();
         r.object("Rig end", {0, 1, 1.5f}, &rig).addComponent<BoxCollider>();
         rig.addComponent<Rigidbody>().setIsKinematic(true);
         r.listen(rig);
     }},
    {"ListenerAddedMidOverlap",
     [](SightRun& r) {
         deafSight(r);
         r.object("Quiet wall", {0, 1, 0}).addComponent<BoxCollider>().setSize({1, 2, 4});
     },
     [](SightRun& r, int i) {
         if (i == 35) r.listen(*r.engine.find("Quiet wall"));
     }},
};

INSTANTIATE_TEST_SUITE_P(Stays, SensorStays, ::testing::ValuesIn(kStays),
                         [](const auto& info) { return std::string(info.param.name); });

/// A crowd: sights riding several soldiers and targets of each kind wandering through one
/// another, seeded. Most steps find the touches the last one did, in the same order; the
/// changes the seed puts between them (a target switched off and on again within one step
/// or a few, a listener for stays, a layer that stops meeting) must still give what
/// Bullet's broadphase gives.
Scenario crowd(uint32_t seed) {
    struct Crowd {
        std::vector<Ref<GameObject>> soldiers, walkers, crates;
    };
    auto crowd = std::make_shared<Crowd>();
    Scenario sc{"Crowd", [crowd](SightRun& r) {
                    *crowd = {};
                    for (int i = 0; i < 4; ++i) {
                        GameObject& soldier = r.object("Soldier", {-6.f + 4.f * float(i), 1, 1});
                        const std::string name = "Sight " + std::to_string(i);
                        GameObject& sight = r.engine.createObject(name, &soldier);
                        sight.setLayer(kSensorLayer);
                        auto& s = sight.addComponent<SphereCollider>();
                        s.setRadius(kSightRadius - 0.5f * float(i));
                        s.setIsTrigger(true);
                        sight.addComponent<Rigidbody>().setIsKinematic(true);
                        if (i % 2) r.listen(sight);
                        crowd->soldiers.emplace_back(&soldier);
                    }
                    for (int i = 0; i < 6; ++i) {
                        const Vec3 at{-8.f + 3.f * float(i), 1, float(i % 3) - 1};
                        const std::string walker = "Walker " + std::to_string(i);
                        auto& c = r.shape<CapsuleCollider>(walker.c_str(), at);
                        if (i % 3 == 2)
                            c.gameObject().addComponent<Rigidbody>().setIsKinematic(true);
                        crowd->walkers.emplace_back(&c.gameObject());
                        const std::string crate = "Crate " + std::to_string(i);
                        auto& b = r.shape<BoxCollider>(crate.c_str(), at + Vec3{0, 0, 2});
                        b.setSize({0.6f, 0.6f, 0.6f});
                        crowd->crates.emplace_back(&b.gameObject());
                    }
                    r.shape<SphereCollider>("Ball", {0, 1, -2}).setRadius(0.4f);
                    // A kinematic body of three boxes, which several sights see at once.
                    GameObject& rig = r.object("Rig", {-4, 1, -1});
                    rig.addComponent<BoxCollider>();
                    for (int i = 1; i < 3; ++i) {
                        const std::string part = "Rig part " + std::to_string(i);
                        GameObject& g = r.object(part.c_str(), {-4, 1, -1 + 1.5f * float(i)}, &rig);
                        g.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 1});
                        r.listen(g);
                    }
                    rig.addComponent<Rigidbody>().setIsKinematic(true);
                    r.listen(rig);
                }};
    sc.act = [crowd, seed](SightRun& r, int i) {
        uint32_t x = seed * 2654435761u + uint32_t(i) * 40503u + 1;
        auto next = [&x] {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            return x;
        };
        // The soldiers and the walkers drift; now and then one stands still a while.
        for (size_t n = 0; n < crowd->soldiers.size(); ++n) {
            Transform& t = crowd->soldiers[n]->transform();
            const bool still = (size_t(i / 20) + n) % 3 != 0;
            const float dz = still ? 0.f : 0.06f * (float(next() % 5) - 2.f);
            t.setPosition(t.position() + Vec3{still ? 0.f : 0.1f, 0, dz});
        }
        for (size_t w = 0; w < crowd->walkers.size(); ++w) {
            if ((size_t(i / 10) + w) % 4 == 0) continue;
            GameObject& g = *crowd->walkers[w];
            const Vec3 to =
                g.transform().position() + Vec3{-0.08f, 0, 0.04f * (float(next() % 3) - 1.f)};
            if (auto* rb = g.getComponent<Rigidbody>())
                rb->movePosition(to);
            else
                g.transform().setPosition(to);
        }
        if (auto* rig = r.engine.find("Rig"))
            rig->getComponent<Rigidbody>()->movePosition(
                {-4 + 0.07f * float(i % 100), 1, -1 + 0.03f * float(i % 40)});
        GameObject& crate = *crowd->crates[next() % crowd->crates.size()];
        auto* box = crate.getComponent<BoxCollider>();
        switch (next() % 12) {
            case 0:  // off and on again before the next step
                box->setEnabled(false);
                box->setEnabled(true);
                break;
            case 1:
                box->setEnabled(false);
                break;
            case 2:
                box->setEnabled(true);
                break;
            case 3:  // stays start or stop reaching someone
            case 5:
                if (auto* log = crate.getComponent<TriggerLog>())
                    r.engine.destroy(*log);
                else
                    r.listen(crate);
                break;
            case 4:
                r.world.ignoreLayerCollision(kSensorLayer, 0, next() % 2 == 0);
                break;
            default:
                break;
        }
    };
    sc.speed = 0;
    sc.steps = 160;
    return sc;
}

TEST(SensorCrowd, SensorsApartGiveTheBroadphasesCallbacks) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        const Scenario sc = crowd(seed);
        const std::vector<std::string> apart = play(sc, true);
        EXPECT_EQ(apart, play(sc, false)) << "seed " << seed;
        EXPECT_GT(count(apart, "enter"), 10) << "seed " << seed;
        EXPECT_GT(count(apart, "exit"), 5) << "seed " << seed;
        EXPECT_GT(count(apart, "stay"), 100) << "seed " << seed;
    }
}

TEST(SensorLayers, NoCallbacksBetweenLayersThatNeverMeet) {
    for (bool apart : {true, false}) {
        SightRun r(apart);
        r.world.ignoreLayerCollision(kSensorLayer, 16);
        r.shape<BoxCollider>("Body part", {-8, 1, 0}, 16);
        r.shape<BoxCollider>("Wall", {-8, 1, 2});
        r.step();
        EXPECT_EQ(r.events, (std::vector<std::string>{"0 Sight enter Wall", "0 Wall enter Sight"}))
            << "apart " << apart;
    }
}

// Queries find a sensor exactly when they found it among Bullet's objects: rays and overlaps
// that take triggers and its layer.
TEST(SensorQueries, QueriesSeeSensorsAsBefore) {
    for (bool apart : {true, false}) {
        SightRun r(apart);
        r.shape<BoxCollider>("Wall", {0, 1, 10});
        r.step();
        const Vec3 from{-20, 1, 0};
        const auto all = PhysicsWorld::kAllLayers;
        const auto hit = r.world.raycast(from, Vec3::right(), 30, all);
        ASSERT_TRUE(hit) << "apart " << apart;
        EXPECT_EQ(hit->gameObject->name(), "Sight");
        EXPECT_NEAR(hit->distance, 12 - kSightRadius, 1e-3f);
        EXPECT_FALSE(r.world.raycast(from, Vec3::right(), 30));  // its layer skips rays
        EXPECT_FALSE(r.world.raycast(from, Vec3::right(), 30, all, QueryTriggers::Ignore));
        EXPECT_EQ(r.world.raycastAll(from, Vec3::right(), 30, all).size(), 1u);
        EXPECT_TRUE(r.world.sphereCast(from, 0.5f, Vec3::right(), 30, all));
        const auto near = r.world.overlapSphere({-5, 1, 0}, 1);
        ASSERT_EQ(near.size(), 1u);
        EXPECT_EQ(&near[0]->gameObject(), r.sight.get());
        EXPECT_TRUE(r.world.checkSphere({-5, 1, 0}, 1, all));
        EXPECT_FALSE(r.world.checkSphere({-5, 1, 0}, 1));
        EXPECT_TRUE(r.world.overlapSphere({-5, 1, 0}, 1, all, QueryTriggers::Ignore).empty());
        // Where the body took it after a move and a sync.
        r.soldier->transform().setPosition({0, 1, 30});
        r.world.syncTransforms();
        EXPECT_TRUE(r.world.overlapSphere({-5, 1, 0}, 1).empty());
        EXPECT_EQ(r.world.overlapSphere({0, 1, 31}, 0.5f).size(), 1u);
    }
}

}  // namespace
}  // namespace engine
