// The patrol yard played through the real executable from a script: the player shoots the
// sentry in the chest, stands while the guards take cover and shoot, then hides behind the
// shed; dumps along the way show the patrols, the link, the sleepers, cover, fire and the chase.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "app/KestrelRun.h"

namespace {

using app::testing::hasObject;
using app::testing::KestrelRun;

struct P {
    float x, y, z;
};

/// The world position of the active object at `path`, when the dump lists it.
std::optional<P> at(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) {
            const auto& p = o["position"];
            return P{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
        }
    return std::nullopt;
}

float flat(const P& a, const P& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

/// The nearest of the low wall's far-side cover slots.
float toFarSlot(const nlohmann::json& dump, const P& p) {
    float best = 1e9f;
    for (const char* slot : {"Low Wall/Front/F0", "Low Wall/Front/F1", "Low Wall/Front/F2"})
        if (auto s = at(dump, slot)) best = std::min(best, flat(*s, p));
    return best;
}

TEST(PatrolYardScript, PatrolsSpottingCoverFireDeathAndTheChase) {
    KestrelRun k("yard");
    std::string script;
    auto line = [&](const std::string& l) { script += l + "\n"; };
    auto dump = [&](const char* time, const char* name) {
        line(std::string(time) + " dump " + k.path(name));
    };
    dump("0.1", "start.json");
    // The view starts on the sentry's chest; "LUGER" fires once a press.
    for (const char* t : {"3", "3.4", "3.8", "4.2"})
        line(std::string(t) + " button Fire press");
    dump("4.6", "shot.json");
    dump("8", "ran.json");
    dump("10", "vanished.json");
    dump("11", "briefed.json");
    dump("16.5", "hurt.json");
    // Behind the shed, out of the guards' sight: east past it, then south.
    line("17 axis \"Joystick Move X\" 1 3");
    line("20 axis \"Joystick Move Y\" -1 2");
    dump("22.5", "hidden.json");
    dump("38", "chase.json");
    line("38.1 quit");
    ASSERT_EQ(k.run({"--headless", "--scene", "PatrolYard", "--script", k.write("yard.txt", script),
                     "--prefs", k.path("prefs.db")}),
              0)
        << k.stderrText();

    const nlohmann::json start = k.json("start.json"), shot = k.json("shot.json"),
                         ran = k.json("ran.json"), vanished = k.json("vanished.json"),
                         briefed = k.json("briefed.json"), hurt = k.json("hurt.json"),
                         hidden = k.json("hidden.json"), chase = k.json("chase.json");
    const char* hips = "Sentry/Model/Hips";

    {
        SCOPED_TRACE("the sentry falls with its death animation and is gone 5 s later");
        ASSERT_TRUE(at(start, hips) && at(shot, hips));
        EXPECT_LT(at(shot, hips)->y, at(start, hips)->y - 0.3f);
        EXPECT_TRUE(hasObject(shot, "Sentry Pickup"));
        EXPECT_FALSE(hasObject(vanished, "Sentry"));
        EXPECT_TRUE(hasObject(vanished, "Sentry Pickup"));
    }
    {
        SCOPED_TRACE("the guards spot the player and take the slots behind the low wall");
        for (const char* guard : {"Guard A", "Guard B"}) {
            SCOPED_TRACE(guard);
            ASSERT_TRUE(at(start, guard) && at(vanished, guard) && at(hurt, guard));
            EXPECT_GT(toFarSlot(start, *at(start, guard)), 2.0f);
            EXPECT_LT(toFarSlot(vanished, *at(vanished, guard)), 1.0f);
            EXPECT_LT(toFarSlot(hurt, *at(hurt, guard)), 1.0f);
        }
        EXPECT_FALSE(hasObject(briefed, "HUD Canvas/PainFade")) << "not hit before the fire";
        EXPECT_TRUE(hasObject(hurt, "HUD Canvas/PainFade")) << "their bursts hurt him";
    }
    {
        SCOPED_TRACE("behind the shed the guards come after him");
        const auto player = at(hidden, "FPS Player");
        ASSERT_TRUE(player);
        EXPECT_GT(player->x, 7.5f);   // past the shed's east face
        EXPECT_LT(player->z, -3.5f);  // and its north face
        for (const char* guard : {"Guard A", "Guard B"}) {
            SCOPED_TRACE(guard);
            const auto g = at(chase, guard);
            ASSERT_TRUE(g);
            EXPECT_GT(toFarSlot(chase, *g), 5.0f);
            EXPECT_LT(flat(*g, *at(chase, "FPS Player")), 8.0f);
        }
    }
    {
        SCOPED_TRACE("patrols walk their routes; one crosses the docks' link");
        const auto r0 = at(start, "Route Soldier"), r1 = at(vanished, "Route Soldier");
        ASSERT_TRUE(r0 && r1);
        EXPECT_GT(flat(*r0, *r1), 2.0f);
        EXPECT_LE(std::fabs(r1->x), 6.5f);
        const auto l0 = at(start, "Link Soldier"), l1 = at(vanished, "Link Soldier");
        ASSERT_TRUE(l0 && l1);
        EXPECT_LT(l0->x, 29);    // on the west dock
        EXPECT_GT(l1->x, 30);    // and over the gap on the east one
        EXPECT_GT(l1->y, 0.9f);  // never down on the ground
        const auto loop0 = at(start, "Loop Soldier"), loop1 = at(vanished, "Loop Soldier");
        ASSERT_TRUE(loop0 && loop1);
        EXPECT_GT(flat(*loop0, *loop1), 1.0f);
    }
    {
        SCOPED_TRACE("Buddy runs out and walks back");
        const auto b0 = at(start, "Buddy"), b1 = at(ran, "Buddy"), b2 = at(vanished, "Buddy");
        ASSERT_TRUE(b0 && b1 && b2);
        EXPECT_GT(b1->x - b0->x, 2 * 8.0f);  // well beyond a walk's 1 m/s
        EXPECT_LT(b2->x, b1->x);
        EXPECT_LT(b1->x - b2->x, 2 * 1.5f);  // back at a walk
    }
    {
        SCOPED_TRACE("the far sleeper stops once the briefing stand-in ends");
        const auto f0 = at(start, "Far Sleeper"), f1 = at(ran, "Far Sleeper"),
                   f2 = at(briefed, "Far Sleeper"), f3 = at(chase, "Far Sleeper");
        ASSERT_TRUE(f0 && f1 && f2 && f3);
        EXPECT_GT(flat(*f0, *f1), 1.0f);
        EXPECT_LT(flat(*f2, *f3), 0.3f);
    }
    for (const auto& l : chase["log"])
        EXPECT_EQ(l.get<std::string>().rfind("warning", 0), std::string::npos) << l;
}

}  // namespace
