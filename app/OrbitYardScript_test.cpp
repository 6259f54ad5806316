// The orbit yard played through the real executable from a script: the two-line briefing is
// pressed through, then the orbit camera turns on the look axis, zooms out on "Camera Zoom" and
// follows the van the move stick drives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/KestrelRun.h"

namespace {

using app::testing::KestrelRun;

// Returns a pointer into `dump`, or null when no object has exactly this path. The dump has to
// stay alive while the pointer is in use, which is why the test keeps each one in a named
// variable.
const nlohmann::json* object(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

// Straight-line distance over all three axes, so a height difference between camera and van counts
// too.
float distance(const nlohmann::json& a, const nlohmann::json& b) {
    float d = 0;
    for (int i = 0; i < 3; ++i) {
        const float v = a["position"][i].get<float>() - b["position"][i].get<float>();
        d += v * v;
    }
    return std::sqrt(d);
}

// Each input ends before the dump that judges it: the look axis runs from 11.2 to 11.7 and the
// zoom from 12 to 13, both ahead of the dump at 14; the stick runs from 14.1 to 17.1, ahead of the
// one at 18. Moving one time means checking its neighbours.
TEST(OrbitYardScript, TheBriefingHandsOverToTheOrbitCameraRoundTheVan) {
    KestrelRun k("orbityard");
    // The first line is out 3 s of cover plus 0.1 s a letter later; next works mid-line after.
    const std::string script = k.write("orbit.txt", "5 dump " + k.path("briefing.json") +
                                                        "\n"
                                                        "10 tap NextButton\n"
                                                        "10.5 tap NextButton\n"
                                                        "11 dump " +
                                                        k.path("handed.json") +
                                                        "\n"
                                                        "11.2 axis \"Mouse X\" 2 0.5\n"
                                                        "12 axis \"Camera Zoom\" 1 1\n"
                                                        "14 dump " +
                                                        k.path("zoomed.json") +
                                                        "\n"
                                                        "14.1 axis \"Joystick Move Y\" 1 3\n"
                                                        "18 dump " +
                                                        k.path("driven.json") +
                                                        "\n"
                                                        "18.1 quit\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "OrbitYard", "--script", script, "--prefs",
                     k.path("prefs.db")}),
              0)
        << k.stderrText();

    const nlohmann::json briefing = k.json("briefing.json");
    ASSERT_NE(object(briefing, "BriefingUI/JeepLevelDialogueCamera"), nullptr);
    EXPECT_EQ(briefing["prefs"]["LevelSelected"], 4) << "the yard briefs as the convoy mission";
    // The control chooser must stay away until the briefing is over; the next dump expects the
    // reverse.
    EXPECT_EQ(object(briefing, "DrivingControlCanvas/ChooseYourControl"), nullptr);

    const nlohmann::json handed = k.json("handed.json");
    EXPECT_EQ(object(handed, "BriefingUI"), nullptr) << "the briefing UI is off";
    EXPECT_NE(object(handed, "DrivingControlCanvas/ChooseYourControl"), nullptr);
    const nlohmann::json* cam = object(handed, "JeepLevelBasicCamera");
    const nlohmann::json* car = object(handed, "PlayerCar");
    ASSERT_TRUE(cam && car);
    EXPECT_NEAR(distance(*cam, *car), 12, 0.5f);
    // Kept from before the look axis moves, to compare with the zoomed dump.
    const float yawBefore = (*cam)["rotation"][1].get<float>();

    const nlohmann::json zoomed = k.json("zoomed.json");
    cam = object(zoomed, "JeepLevelBasicCamera");
    car = object(zoomed, "PlayerCar");
    ASSERT_TRUE(cam && car);
    // The distance the controller aims for, read from its dumped field. It starts near 12, and one
    // second of zoom at 10 a second brings it to about 22. The camera's real distance is then
    // checked against this value, not against 22, so the two checks fail separately.
    const float desired = (*cam)["fields"]["BasicCameraController"]["DesiredDistance"].get<float>();
    EXPECT_NEAR(desired, 22, 1) << "1 s at 10 m a second";
    EXPECT_NEAR(distance(*cam, *car), desired, 0.5f);
    // The absolute value lets the camera turn either way.
    EXPECT_GT(std::fabs((*cam)["rotation"][1].get<float>() - yawBefore), 5)
        << "the look axis turned it";

    const nlohmann::json driven = k.json("driven.json");
    const nlohmann::json* moved = object(driven, "PlayerCar");
    ASSERT_NE(moved, nullptr);
    // `car` still points into the zoomed dump, so this is how far the van has come since then.
    EXPECT_GT(distance(*moved, *car), 3) << "the stick drives the van";
    // Nothing zooms after 13, so the desired distance read earlier still applies. The tolerance is
    // wider here than in the check before the drive.
    EXPECT_NEAR(distance(*object(driven, "JeepLevelBasicCamera"), *moved), desired, 1.5f)
        << "and the camera follows";
    // Searches the error output of the whole run, so the word anywhere in it fails the test.
    EXPECT_EQ(k.stderrText().find("warning"), std::string::npos) << k.stderrText();
}

}  // namespace
