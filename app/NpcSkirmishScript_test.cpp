// The NPC skirmish played through the real executable from a script: the player tells "Buddy"
// (1.5 ahead) to follow and walks off to the side; Buddy keeps beside him. Far off, the two
// factions find each other and shoot until corpses lie; "Stray" on the roof logs once that it
// has no navigation mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/KestrelRun.h"

namespace {

using app::testing::KestrelRun;

struct Seen {
    float x = NAN, z = NAN;
    int corpses = 0;
};

Seen look(const nlohmann::json& dump, const std::string& name) {
    Seen s;
    for (const auto& o : dump["objects"]) {
        const std::string path = o["path"].get<std::string>();
        if (path == name) {
            s.x = o["position"][0].get<float>();
            s.z = o["position"][2].get<float>();
        }
        if (path == "NpcCorpse") ++s.corpses;
    }
    return s;
}

TEST(NpcSkirmishScript, BuddyFollowsThePlayerAndTheFactionsLeaveCorpses) {
    KestrelRun k("npcskirmish");
    const std::string script = k.write("skirmish.txt",
                                       "1 button Use press\n"
                                       "1.5 axis \"Joystick Move X\" 1 4\n"
                                       "9 dump " +
                                           k.path("walked.json") +
                                           "\n"
                                           "40 dump " +
                                           k.path("after.json") +
                                           "\n"
                                           "40.1 quit\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "NpcSkirmish", "--seed", "3", "--script", script,
                     "--prefs", k.path("prefs.db")}),
              0)
        << k.stderrText();

    const nlohmann::json walked = k.json("walked.json");
    const Seen player = look(walked, "FPS Player");
    const Seen buddy = look(walked, "Buddy");
    EXPECT_GT(player.x, 8) << "the player walked off to the side";
    EXPECT_LT(std::hypot(player.x - buddy.x, player.z - buddy.z), 3.5f) << "Buddy follows";

    const nlohmann::json after = k.json("after.json");
    EXPECT_GE(look(after, "FPS Player").corpses, 2);
    int offMesh = 0;
    for (const auto& line : after["log"])
        if (line.get<std::string>().find("NPC can't find Navmesh") != std::string::npos) ++offMesh;
    EXPECT_EQ(offMesh, 1);
}

}  // namespace
