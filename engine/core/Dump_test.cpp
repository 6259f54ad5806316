#include "engine/core/Dump.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {

TEST(Dump, ObjectsCarryWorldPositionAndRotation) {
    Engine e;
    e.log().setEcho(false);
    GameObject& parent = e.createObject("Parent");
    parent.transform().setPosition({1, 2, 3});
    parent.transform().setEulerAngles({0, 90, 0});
    GameObject& child = e.createObject("Child");
    child.setParent(&parent, false);
    child.transform().setLocalEulerAngles({0, 300, 0});
    child.transform().setLocalPosition({0, 0, 2});

    Dump d(e);
    const auto& objects = d.json()["objects"];
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1]["path"], "Parent/Child");
    const auto& p = objects[1]["position"];
    EXPECT_NEAR(p[0].get<float>(), 3, 1e-4);  // local +z turned 90 degrees about y
    EXPECT_NEAR(p[2].get<float>(), 3, 1e-4);
    const auto& r = objects[1]["rotation"];
    EXPECT_NEAR(r[0].get<float>(), 0, 1e-3);
    EXPECT_NEAR(r[1].get<float>(), 30, 1e-3);  // 90 + 300, read out within 0..360
    EXPECT_NEAR(r[2].get<float>(), 0, 1e-3);
}

}  // namespace
}  // namespace engine
