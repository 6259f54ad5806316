// The garrison played through the real executable from a script: a shot along the crosshair's
// line at spawn kills "G00"; the dumps show the kill counted once (a body shot tests for the
// kill twice), its weapon pickup shown, and the alert sending the soldiers within its range after
// the player while those beyond it keep walking their routes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "app/KestrelRun.h"

namespace {

using app::testing::KestrelRun;

constexpr int kRouted = 47;        ///< soldiers on routes, "G01" to "G47"
constexpr float kAlertRange = 40;  ///< m around the victim that a body-shot kill alerts
constexpr float kMargin = 3;       ///< m: a route this near the range's edge is not judged
constexpr float kOffRoute = 1.5f;  ///< m from its route: the soldier has left it
constexpr const char* kVictim = "G00";

struct Flat {
    float x, z;
};

Flat flat(const nlohmann::json& o) {
    return {o["position"][0].get<float>(), o["position"][2].get<float>()};
}

float distance(Flat a, Flat b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

/// From `p` to the segment between `a` and `b`, on the ground.
float toSegment(Flat p, Flat a, Flat b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float t =
        std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / (dx * dx + dz * dz), 0.f, 1.f);
    return distance(p, {a.x + t * dx, a.z + t * dz});
}

std::map<std::string, nlohmann::json> byPath(const nlohmann::json& dump) {
    std::map<std::string, nlohmann::json> out;
    for (const auto& o : dump["objects"])
        out[o["path"].get<std::string>()] = o;
    return out;
}

std::string soldierName(int i) {
    return (i < 10 ? "G0" : "G") + std::to_string(i);
}

std::string enemyLeft(const nlohmann::json& dump) {
    const auto& t = dump["texts"];
    return t.contains("HUD Canvas/EnemyLeft") ? t["HUD Canvas/EnemyLeft"].get<std::string>()
                                              : "<none>";
}

TEST(GarrisonScript, ShootingTheFirstSoldierCountsItOnceAndAlertsThoseInRange) {
    KestrelRun k("garrison");
    // The start's switch-in passes first; "LUGER" fires one round a press.
    const std::string script = k.write("garrison.txt", "2 dump " + k.path("before.json") +
                                                           "\n"
                                                           "2.5 button Fire press\n"
                                                           "4.5 dump " +
                                                           k.path("kill.json") +
                                                           "\n"
                                                           "7 dump " +
                                                           k.path("alert.json") +
                                                           "\n"
                                                           "7.1 quit\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "Garrison", "--script", script, "--prefs",
                     k.path("prefs.db"), "--seed", "7"}),
              0)
        << k.stderrText();

    const nlohmann::json before = k.json("before.json");
    const nlohmann::json kill = k.json("kill.json");
    const nlohmann::json alert = k.json("alert.json");
    EXPECT_EQ(enemyLeft(before), "48");
    EXPECT_EQ(enemyLeft(kill), "47") << "one kill, counted once";
    EXPECT_EQ(enemyLeft(alert), "47");
    const auto b = byPath(before), kl = byPath(kill), a = byPath(alert);
    EXPECT_FALSE(b.count("G00 Pickup"));
    EXPECT_TRUE(kl.count("G00 Pickup")) << "the victim's weapon pickup is shown";

    ASSERT_TRUE(b.count(kVictim));
    const Flat victim = flat(b.at(kVictim));
    int alerted = 0, calm = 0;
    for (int i = 1; i <= kRouted; ++i) {
        const std::string name = soldierName(i);
        SCOPED_TRACE(name);
        ASSERT_TRUE(b.count(name) && a.count(name));
        const Flat wp0 = flat(b.at(name + " Route/WP0")), wp1 = flat(b.at(name + " Route/WP1"));
        EXPECT_LT(toSegment(flat(b.at(name)), wp0, wp1), kOffRoute) << "on its route before";
        const float nearest = std::min(distance(wp0, victim), distance(wp1, victim));
        const float farthest = std::max(distance(wp0, victim), distance(wp1, victim));
        const Flat now = flat(a.at(name));
        if (farthest < kAlertRange - kMargin) {
            ++alerted;
            EXPECT_GT(toSegment(now, wp0, wp1), kOffRoute) << "left its route";
            EXPECT_LT(distance(now, {0, 0}), std::min(distance(wp0, {0, 0}), distance(wp1, {0, 0})))
                << "closer to the player than any point of its route";
        } else if (nearest > kAlertRange + kMargin) {
            ++calm;
            EXPECT_LT(toSegment(now, wp0, wp1), kOffRoute) << "still on its route";
        }
    }
    EXPECT_GE(alerted, 10);
    EXPECT_GE(calm, 10);
    for (const auto& line : alert["log"])
        EXPECT_EQ(line.get<std::string>().rfind("warning", 0), std::string::npos) << line;
}

}  // namespace
