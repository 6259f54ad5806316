// The dog's and the hostages' yards played through the real executable from scripts: the dog
// sent from the HUD bites, kills and counts the soldier ahead once and comes back; the
// hostage walks round to the player's back; looking at the injured hostage heals it and the
// mission completes, its panel up although time stands still.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/KestrelRun.h"

namespace {

using app::testing::fieldOf;
using app::testing::hasObject;
using app::testing::KestrelRun;
using app::testing::textAt;

/// The dump's object at `path`: its world position, or nothing.
const nlohmann::json* object(const nlohmann::json& dump, const std::string& path) {
    // Gives a pointer into `dump` itself, not a copy, so the dump has to outlive it: the tests
    // keep each dump in a named local before calling this. When two objects share a path, the
    // first one listed wins.
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

// Distance on the ground: only elements 0 and 2 of the positions count, so a difference in height
// adds nothing. (0, 0, 0) and (3, 5, 4) are 5 apart.
double flat(const nlohmann::json& a, const nlohmann::json& b) {
    return std::hypot(a["position"][0].get<double>() - b["position"][0].get<double>(),
                      a["position"][2].get<double>() - b["position"][2].get<double>());
}

// Keeps the store inside the test's own folder, so nothing saved by one yard reaches another. The
// result is kestrel's exit code, or -1 when it could not be started.
int run(KestrelRun& k, const char* scene, const std::string& script) {
    return k.run({"--headless", "--scene", scene, "--script", k.write("script.txt", script),
                  "--prefs", k.path("prefs.db")});
}

TEST(CompanionYardsScript, TheDogKillsTheSoldierAheadCountsItOnceAndComesBack) {
    KestrelRun k("dogyard");
    // The first dump comes before the tap; the second leaves the dog 10.5 s to run out, kill and
    // return. Asserted, because after a failed run the dumps may be missing and the checks below
    // would mean nothing.
    ASSERT_EQ(run(k, "DogYard",
                  "1 dump " + k.path("start.json") + "\n1.5 tap DogSigth.DogAttack\n12 dump " +
                      k.path("end.json") + "\n12.1 quit\n"),
              0)
        << k.stderrText();
    const nlohmann::json start = k.json("start.json");
    EXPECT_EQ(textAt(start, "HUD Canvas/EnemyLeft"), "2");
    EXPECT_TRUE(hasObject(start, "HUD Canvas/DogAttackButton")) << "the soldier ahead is picked";
    EXPECT_TRUE(hasObject(start, "Dog 1")) << "no dog chosen: the default";
    EXPECT_FALSE(hasObject(start, "Dog 2"));

    const nlohmann::json end = k.json("end.json");
    // 2 down to 1: a kill counted twice would read 0 here.
    EXPECT_EQ(textAt(end, "HUD Canvas/EnemyLeft"), "1");
    EXPECT_FALSE(hasObject(end, "Enemies/Dog Target")) << "killed and gone";
    // The two others keep full health, so the bite reached only the picked soldier. `fieldOf`
    // gives null for a lost object, which fails this check too.
    EXPECT_EQ(fieldOf(end, "Enemies/Guard", "CharacterStats", "health"), 100);
    EXPECT_EQ(fieldOf(end, "Tame Soldier", "CharacterStats", "health"), 100);
    EXPECT_EQ(fieldOf(end, "Dog 1", "DogScript", "AttackMode"), false);
    const nlohmann::json* dog = object(end, "Dog 1");
    const nlohmann::json* player = object(end, "FPS Player");
    // Both pointers are dereferenced next, so a missing object has to stop the test here.
    ASSERT_TRUE(dog && player);
    EXPECT_LT(flat(*dog, *player), 3.5) << "back beside the player";
    EXPECT_FALSE(hasObject(end, "HUD Canvas/DogAttackButton")) << "nothing left in sight";
}

TEST(CompanionYardsScript, TheHostageWalksRoundToThePlayersBack) {
    KestrelRun k("hostageyard");
    ASSERT_EQ(run(k, "HostageYard", "15 dump " + k.path("end.json") + "\n15.1 quit\n"), 0)
        << k.stderrText();
    const nlohmann::json end = k.json("end.json");
    const nlohmann::json* hostage = object(end, "Hostage");
    const nlohmann::json* player = object(end, "FPS Player");
    ASSERT_TRUE(hostage && player);
    // Behind means a smaller z here. This alone would pass for a hostage left far back, hence the
    // distance check after it.
    EXPECT_LT((*hostage)["position"][2].get<double>(), (*player)["position"][2].get<double>())
        << "behind him";
    EXPECT_LT(flat(*hostage, *player), 2.5);
    EXPECT_NEAR((*player)["position"][2].get<double>(), 0, 0.1) << "not pushed about";
}

TEST(CompanionYardsScript, LookingAtTheInjuredHostageHealsItAndCompletesTheMission) {
    KestrelRun k("rescueyard");
    // One dump for each stage: the healing under way at 2 s, the objective panel at 10 s, the
    // level's end at 13 s.
    ASSERT_EQ(run(k, "RescueYard",
                  "2 dump " + k.path("healing.json") + "\n10 dump " + k.path("panel.json") +
                      "\n13 dump " + k.path("end.json") + "\n13.1 quit\n"),
              0)
        << k.stderrText();
    EXPECT_TRUE(hasObject(k.json("healing.json"), "HUD Canvas/PlantingBombBar"));
    const nlohmann::json panel = k.json("panel.json");
    EXPECT_TRUE(hasObject(panel, "Objective Canvas/ObjectivePanel"));
    EXPECT_TRUE(hasObject(panel, "Objective Canvas/ObjectivePanel/Entries/HostageHealed/Tick"));
    EXPECT_FALSE(hasObject(panel, "HUD Canvas/PlantingBombBar"));

    const nlohmann::json end = k.json("end.json");
    // The script still reached its lines at 13 and 13.1 s, so its clock does not stop with the
    // time scale.
    EXPECT_EQ(end["timeScale"], 0);
    EXPECT_FALSE(hasObject(end, "Objective Canvas/ObjectivePanel"));
    EXPECT_TRUE(hasObject(end, "Level End Canvas/GameComplete Parent/GameComplete"));
    const nlohmann::json* group = object(end, "Injured Group");
    ASSERT_TRUE(group);
    EXPECT_NEAR((*group)["position"][0].get<double>(), 3, 0.05) << "walked off along +x";
}

}  // namespace
