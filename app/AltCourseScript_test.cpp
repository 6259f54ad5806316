// The alternative body's course played through the real executable from a script: it
// crouches, walks into the low tunnel (where standing up is refused), stands once out of it,
// jumps onto the ladder and climbs with its weapon away, crosses the tower's top and falls
// off its far side, which costs hit points that regenerate.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "app/KestrelRun.h"

namespace {

using app::testing::KestrelRun;

/// The dump's objects by path.
std::map<std::string, nlohmann::json> objects(const nlohmann::json& dump) {
    std::map<std::string, nlohmann::json> out;
    for (const auto& o : dump["objects"])
        out[o["path"].get<std::string>()] = o;
    return out;
}

TEST(AltCourseScript, CrouchesThroughTheTunnelClimbsTheLadderAndFallsOffTheTower) {
    KestrelRun k("altcourse");
    std::string script =
        "0.5 button Crouch press\n"
        "0.6 axis Vertical 1 40\n"   // forwards all the way
        "3.9 button Crouch press\n"  // under the roof: refused
        "4 dump " +
        k.path("tunnel.json") +
        "\n"
        "7 button Crouch press\n"  // out of the tunnel: stands
        "7.5 dump " +
        k.path("out.json") +
        "\n"
        "8.5 button Jump press\n"  // against the tower, onto the ladder
        "12 dump " +
        k.path("climb.json") + "\n";
    for (int i = 0; i < 8; ++i)  // the landing, 2.2 s after walking off the top
        script += std::to_string(36.2 + 0.1 * i) + " dump " +
                  k.path("fall" + std::to_string(i) + ".json") + "\n";
    script += "37.5 dump " + k.path("end.json") + "\n37.6 quit\n";
    ASSERT_EQ(k.run({"--headless", "--scene", "AltCourse", "--script", k.write("alt.txt", script),
                     "--prefs", k.path("prefs.db")}),
              0)
        << k.stderrText();

    auto body = [&](const std::string& file) { return objects(k.json(file)).at("AltPlayer"); };
    {
        SCOPED_TRACE("in the tunnel");
        const auto b = body("tunnel.json");
        const float z = b["position"][2].get<float>();
        EXPECT_GT(z, 1.5f);  // past the mouth, 1 ahead
        EXPECT_LT(z, 5);     // the tunnel is 4 long
        EXPECT_TRUE(b["fields"]["playercontroller"]["crouching"].get<bool>());
        EXPECT_NEAR(b["fields"]["playercontroller"]["speed"].get<float>(), 1, 1e-4f);
        const auto cam = objects(k.json("tunnel.json")).at("AltPlayer/AltCamera");
        EXPECT_LT(cam["position"][1].get<float>(), 1.5f) << "below the ceiling";
    }
    EXPECT_FALSE(body("out.json")["fields"]["playercontroller"]["crouching"].get<bool>());
    {
        SCOPED_TRACE("on the ladder");
        const auto all = objects(k.json("climb.json"));
        const auto& b = all.at("AltPlayer");
        EXPECT_GT(b["position"][1].get<float>(), 4);
        EXPECT_TRUE(b["fields"]["playercontroller"]["climbladder"].get<bool>());
        EXPECT_TRUE(b["fields"]["weaponselector"]["hideweapons"].get<bool>());
        EXPECT_FALSE(all.count("AltPlayer/AltCamera/WeaponRoot/AltRifle")) << "put away";
    }
    float lowest = 1000;
    for (int i = 0; i < 8; ++i)
        lowest = std::min(lowest, body("fall" + std::to_string(i) +
                                       ".json")["fields"]["playercontroller"]["hitpoints"]
                                      .get<float>());
    // 2 × 2.2 s × 10 = 44, regenerating at 100 a second from the landing frame.
    EXPECT_LT(lowest, 975);
    EXPECT_GT(lowest, 950);
    const nlohmann::json last = k.json("end.json");
    const auto end = objects(last);
    EXPECT_LT(end.at("AltPlayer")["position"][1].get<float>(), 0.2f);
    EXPECT_GE(end.at("AltPlayer")["fields"]["playercontroller"]["hitpoints"].get<float>(), 1000);
    EXPECT_TRUE(end.count("AltPlayer/AltCamera/WeaponRoot/AltRifle")) << "back in the hands";
    for (const auto& line : last["log"])
        EXPECT_EQ(line.get<std::string>().rfind("warning", 0), std::string::npos) << line;
}

}  // namespace
