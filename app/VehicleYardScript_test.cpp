// The vehicle yard played through the real executable from a script: a burst at the first van
// on "Road A" destroys it ("VehiclesLeft" 2 to 1, 100 points, its wreck shown); the next van
// comes down "Road B", reaches "Escape" and drains half the mission bar.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/KestrelRun.h"

namespace {

using app::testing::fieldOf;
using app::testing::KestrelRun;
using app::testing::textAt;

constexpr const char* kBar = "HUD Canvas/MissionBar";
constexpr const char* kCount = "HUD Canvas/Count Label/VehiclesLeft";

/// The positions of the top-level vans, in dump order.
std::vector<nlohmann::json> vans(const nlohmann::json& dump) {
    std::vector<nlohmann::json> out;
    for (const auto& o : dump["objects"])
        if (o["path"] == "Enemy Car") out.push_back(o["position"]);
    return out;
}

TEST(VehicleYardScript, ADestroyedVanCountsDownAndAnEscapedOneDrainsTheBar) {
    KestrelRun k("vehicleyard");
    // The vans drive at 20 km/h: 130 m from the start of "Road B" to the wall takes under 30 s.
    const std::string script = k.write("yard.txt", "1 dump " + k.path("start.json") +
                                                       "\n1.2 button Fire down\n"
                                                       "3.5 button Fire up\n"
                                                       "4 dump " +
                                                       k.path("shot.json") + "\n36 dump " +
                                                       k.path("end.json") + "\n36.1 quit\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "VehicleYard", "--script", script, "--prefs",
                     k.path("prefs.db")}),
              0)
        << k.stderrText();

    const auto start = k.json("start.json");
    EXPECT_EQ(textAt(start, kCount), "2");
    EXPECT_EQ(textAt(start, "HUD Canvas/Count Label"), "Vehicles Left :");
    EXPECT_FLOAT_EQ(fieldOf(start, kBar, "Image", "fillAmount").get<float>(), 1);
    const auto first = vans(start);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NEAR(first[0][0].get<float>(), 0, 0.05f) << "on Road A";
    EXPECT_GT(first[0][2].get<float>(), 20);

    const auto shot = k.json("shot.json");
    EXPECT_EQ(textAt(shot, kCount), "1");
    EXPECT_FLOAT_EQ(shot["prefs"]["Points"].get<float>(), 100);
    EXPECT_TRUE(app::testing::hasObject(shot, "Car Wreck")) << "the wreck stands apart";
    EXPECT_FLOAT_EQ(fieldOf(shot, kBar, "Image", "fillAmount").get<float>(), 1);

    const auto end = k.json("end.json");
    EXPECT_FLOAT_EQ(fieldOf(end, kBar, "Image", "fillAmount").get<float>(), 0.5f);
    EXPECT_EQ(textAt(end, kCount), "1") << "an escape is no destroyed vehicle";
    bool escaped = false;
    for (const auto& at : vans(end))
        if (std::abs(at[0].get<float>() - 4) < 0.1f && at[2].get<float>() > 145) escaped = true;
    EXPECT_TRUE(escaped) << "a van of Road B against the wall";
    for (const auto& line : end["log"])
        EXPECT_EQ(line.get<std::string>().rfind("warning", 0), std::string::npos) << line;
}

}  // namespace
