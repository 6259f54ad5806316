/*
 * Builds small scenes in a real Engine, takes a Dump and compares the JSON. One test covers world
 * poses under a turned parent, the other which component fields appear and under which class name.
 */
#include "engine/core/Dump.h"

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

class Gauge : public Behaviour<Gauge> {
public:
    float level = 0.5f;
    static void reflect(Reflector<Gauge>& r) { r.field("level", &Gauge::level); }
};

// Naming Gauge as the base links the two classes' field lists, which is how level gets into
// Meter's entry.
class Meter : public Behaviour<Meter, Gauge> {
public:
    int count = 3;
    bool on = true;
    std::string label = "m";
    Vec3 at{1, 2, 3};
    static void reflect(Reflector<Meter>& r) {
        r.field("count", &Meter::count)
            .field("on", &Meter::on)
            .field("label", &Meter::label)
            .field("at", &Meter::at);
    }
};

// Registers nothing, so it must leave no trace in the fields section.
class Quiet : public Behaviour<Quiet> {};

TEST(Dump, ObjectsCarryWorldPositionAndRotation) {
    Engine e;
    e.log().setEcho(false);
    GameObject& parent = e.createObject("Parent");
    parent.transform().setPosition({1, 2, 3});
    parent.transform().setEulerAngles({0, 90, 0});
    GameObject& child = e.createObject("Child");
    child.setParent(&parent, false);
    // Set after the parenting, so both local values are relative to the turned parent.
    child.transform().setLocalEulerAngles({0, 300, 0});
    child.transform().setLocalPosition({0, 0, 2});

    Dump d(e);
    const auto& objects = d.json()["objects"];
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1]["path"], "Parent/Child");
    const auto& p = objects[1]["position"];
    // Local (0, 0, 2) turned by the parent's 90 degrees becomes (2, 0, 0); added to the parent's
    // (1, 2, 3) it gives (3, 2, 3).
    EXPECT_NEAR(p[0].get<float>(), 3, 1e-4);  // local +z turned 90 degrees about y
    EXPECT_NEAR(p[2].get<float>(), 3, 1e-4);
    const auto& r = objects[1]["rotation"];
    EXPECT_NEAR(r[0].get<float>(), 0, 1e-3);
    EXPECT_NEAR(r[1].get<float>(), 30, 1e-3);  // 90 + 300, read out within 0..360
    EXPECT_NEAR(r[2].get<float>(), 0, 1e-3);
}

TEST(Dump, ObjectsCarryTheirComponentsRegisteredFieldsByClass) {
    Engine e;
    e.log().setEcho(false);
    GameObject& g = e.createObject("Panel");
    Meter& first = g.addComponent<Meter>();
    first.count = 7;
    first.level = 0.25f;
    g.addComponent<Meter>().count = 9;  // a second one of the class is left out
    g.addComponent<Quiet>();
    e.createObject("Bare").addComponent<Quiet>();

    Dump d(e);
    const auto& objects = d.json()["objects"];
    ASSERT_EQ(objects.size(), 2u);
    const nlohmann::json& fields = objects[0]["fields"];
    // Three components but one entry: the second Meter shares the first one's key and Quiet has no
    // fields. A count of 9 below would mean that the later Meter had won.
    ASSERT_EQ(fields.size(), 1u) << fields.dump();
    const nlohmann::json& meter = fields["Meter"];
    EXPECT_EQ(meter["count"], 7);
    EXPECT_EQ(meter["on"], true);
    EXPECT_EQ(meter["label"], "m");
    EXPECT_EQ(meter["at"], nlohmann::json({1.0, 2.0, 3.0}));
    EXPECT_FLOAT_EQ(meter["level"].get<float>(), 0.25f) << "the base class's field";
    EXPECT_FALSE(objects[1].contains("fields")) << "no component registers a field";
}

}  // namespace
}  // namespace engine
