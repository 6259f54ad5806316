// The prop yard played through the real executable from a script: one pistol shot at
// "BarrelA" sets it off, its blast sets off "BarrelB" 3 away, and once their sounds are over
// both are gone from the dump while "BarrelC" (beyond both blasts) and "BarrelD" (behind the
// wall) still stand.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/KestrelRun.h"

namespace {

using app::testing::KestrelRun;

/// The world positions of the dump's top-level objects and of the main camera, by path.
std::map<std::string, nlohmann::json> objects(const nlohmann::json& dump) {
    std::map<std::string, nlohmann::json> out;
    for (const auto& o : dump["objects"])
        out[o["path"].get<std::string>()] = o["position"];
    return out;
}

TEST(PropYardScript, AShotAtBarrelASetsOffTheChainThatItsBlastReaches) {
    KestrelRun k("propyard");
    // The start's switch-in passes before the shot; "LUGER" deals 10 and "BarrelA" has 1 hit
    // point. A barrel goes off 0.2 s after its fatal hit and leaves once its 3 s sound is over.
    const std::string script = k.write("yard.txt", "2.4 dump " + k.path("before.json") +
                                                       "\n"
                                                       "2.5 button Fire press\n"
                                                       "3.2 dump " +
                                                       k.path("chain.json") +
                                                       "\n"
                                                       "8 dump " +
                                                       k.path("after.json") +
                                                       "\n"
                                                       "8.1 quit\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "PropYard", "--seed", "4", "--script", script,
                     "--prefs", k.path("prefs.db")}),
              0)
        << k.stderrText();

    const auto before = objects(k.json("before.json"));
    ASSERT_TRUE(before.count("FPS Camera/Main Camera"));
    const float eye = before.at("FPS Camera/Main Camera")[1].get<float>();
    struct Place {
        const char* name;
        float x, z;
    } const places[] = {
        {"BarrelA", 0, 15}, {"BarrelB", -3, 15}, {"BarrelC", 0, 23}, {"BarrelD", 2, 15}};
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(before.count(p.name));
        const auto& at = before.at(p.name);
        EXPECT_NEAR(at[0].get<float>(), p.x, 1e-3f);
        EXPECT_NEAR(at[1].get<float>(), eye, 0.01f) << "on the crosshair's line";
        EXPECT_NEAR(at[2].get<float>(), p.z, 1e-3f);
    }
    // With this seed every mine is there, settled on the ground.
    for (const char* m : {"Mine 1", "Mine 2", "Mine 3"}) {
        ASSERT_TRUE(before.count(m)) << m;
        EXPECT_NEAR(before.at(m)[1].get<float>(), 0, 0.01f) << m;
    }

    // Both barrels have gone off; their sounds still play, so they are still there.
    const auto chain = objects(k.json("chain.json"));
    for (const char* name : {"BarrelA", "BarrelB", "BarrelC", "BarrelD"})
        EXPECT_TRUE(chain.count(name)) << name;

    const nlohmann::json last = k.json("after.json");
    const auto after = objects(last);
    EXPECT_FALSE(after.count("BarrelA"));
    EXPECT_FALSE(after.count("BarrelB")) << "caught in BarrelA's blast";
    EXPECT_TRUE(after.count("BarrelC")) << "8 from BarrelA, over 7 from BarrelB";
    EXPECT_TRUE(after.count("BarrelD")) << "behind the wall";
    EXPECT_TRUE(after.count("Mine 1")) << "far from the blasts";
    for (const auto& line : last["log"])
        EXPECT_EQ(line.get<std::string>().rfind("warning", 0), std::string::npos) << line;
}

}  // namespace
