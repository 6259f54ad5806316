// The soldier yards played through the real executable from scripts, each dump checked for
// what a player would see: soldiers in cover on the right side or in the open, Buddy's kills
// counted down on the HUD, and the protected soldier's mission lost.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/KestrelRun.h"

namespace {

using app::testing::KestrelRun;

struct Point {
    double x = 0, z = 0;
};

/// The ground positions of the dump's active objects by path.
std::map<std::string, Point> positions(const nlohmann::json& dump) {
    std::map<std::string, Point> out;
    for (const auto& o : dump["objects"])
        out[o["path"].get<std::string>()] = {o["position"][0].get<double>(),
                                             o["position"][2].get<double>()};
    return out;
}

double flat(const Point& a, const Point& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

std::string enemyLeft(const nlohmann::json& dump) {
    const auto& texts = dump["texts"];
    auto it = texts.find("HUD Canvas/EnemyLeft");
    return it == texts.end() ? "(none)" : it->get<std::string>();
}

void expectNoWarnings(const nlohmann::json& dump) {
    for (const auto& line : dump["log"])
        EXPECT_EQ(line.get<std::string>().rfind("warning", 0), std::string::npos) << line;
}

/// Dump lines every `step` s from `step` to `last`, named "<tag><seconds>.json", then quit.
std::string dumpsEvery(const KestrelRun& k, const std::string& tag, int step, int last) {
    std::string script;
    for (int t = step; t <= last; t += step)
        script += std::to_string(t) + " dump " + k.path(tag + std::to_string(t) + ".json") + "\n";
    return script + std::to_string(last) + ".1 quit\n";
}

TEST(SoldierYardsScript, CombatYardSoldiersFightFromTheRightSideOfCoverOrInTheOpen) {
    KestrelRun k("combatyard");
    const std::string script =
        k.write("combat.txt", "1 dump " + k.path("start.json") + "\n12 dump " +
                                  k.path("fight.json") + "\n12.1 quit\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "CombatYard", "--script", script, "--prefs",
                     k.path("prefs.db")}),
              0)
        << k.stderrText();
    const nlohmann::json start = k.json("start.json");
    EXPECT_EQ(start["scene"], "CombatYard");
    EXPECT_EQ(positions(start).count("HUD Canvas/PainFade"), 0u) << "not hit yet";

    const nlohmann::json fight = k.json("fight.json");
    const auto at = positions(fight);
    const Point player = at.at("FPS Player");
    const Point wall = at.at("Back Wall");
    // Cover C and D each hold a back slot: the wall between them and the player.
    std::vector<std::string> held;
    for (const char* name : {"Cover C", "Cover D"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(at.count(name), 1u);
        std::string nearest;
        double best = 1e9;
        for (const auto& [path, p] : at)
            if (path.rfind("Back Wall/", 0) == 0 && path.size() > 10 && flat(p, at.at(name)) < best)
                best = flat(p, at.at(name)), nearest = path;
        EXPECT_LT(best, 1.3) << nearest;
        EXPECT_EQ(nearest.rfind("Back Wall/Back/B", 0), 0u) << nearest;
        EXPECT_GT(flat(at.at(name), player), flat(wall, player)) << "beyond the wall";
        held.push_back(nearest);
    }
    ASSERT_EQ(held.size(), 2u);
    EXPECT_NE(held[0], held[1]) << "two soldiers, two slots";
    // "Open Soldier" stays where it stood, far from every wall, and fights in the open.
    const Point open = at.at("Open Soldier");
    EXPECT_LT(flat(open, positions(start).at("Open Soldier")), 0.5);
    for (const char* cover : {"Back Wall", "Far Wall"})
        EXPECT_GT(flat(open, at.at(cover)), 10) << cover;
    EXPECT_EQ(at.count("HUD Canvas/PainFade"), 1u) << "their shots reach the player";
    expectNoWarnings(fight);
}

TEST(SoldierYardsScript, BuddyClearsFriendlyYardAsTheCounterFalls) {
    KestrelRun k("friendlyyard");
    constexpr int kStep = 5, kLast = 200;
    const std::string script = k.write("friendly.txt", dumpsEvery(k, "f", kStep, kLast));
    ASSERT_EQ(k.run({"--headless", "--seconds", std::to_string(kLast + 1), "--scene",
                     "FriendlyYard", "--script", script, "--prefs", k.path("prefs.db")}),
              0)
        << k.stderrText();
    // The read-out steps 2, 1, 0, never back up; Buddy stays where it stood and kills both.
    std::vector<std::string> seen;
    for (int t = kStep; t <= kLast; t += kStep) {
        const nlohmann::json d = k.json("f" + std::to_string(t) + ".json");
        const std::string left = enemyLeft(d);
        if (seen.empty() || seen.back() != left) seen.push_back(left);
        EXPECT_EQ(positions(d).count("Buddy"), 1u) << t;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"2", "1", "0"}));
    const nlohmann::json end = k.json("f" + std::to_string(kLast) + ".json");
    const auto at = positions(end);
    EXPECT_EQ(at.count("Enemy A"), 0u) << "dead and gone";
    EXPECT_EQ(at.count("Enemy B"), 0u) << "dead and gone";
    EXPECT_EQ(end["texts"].value("Level End Canvas/GameComplete Parent/GameComplete/Title", ""),
              "MISSION COMPLETE");
    expectNoWarnings(end);
}

TEST(SoldierYardsScript, ProtectYardEndsInAGameOver) {
    KestrelRun k("protectyard");
    constexpr int kStep = 5, kLast = 60;
    const std::string script = k.write("protect.txt", dumpsEvery(k, "p", kStep, kLast));
    ASSERT_EQ(k.run({"--headless", "--scene", "ProtectYard", "--script", script, "--prefs",
                     k.path("prefs.db")}),
              0)
        << k.stderrText();
    const auto first = positions(k.json("p5.json"));
    EXPECT_EQ(first.count("Enemy Manager"), 1u);
    EXPECT_EQ(first.count("HUD Canvas/MissionBar"), 1u);
    // The knife closes in on the protected soldier, and the empty bar ends the mission: the
    // enemy manager is switched off and stays off.
    int over = 0;
    for (int t = kStep; t <= kLast; t += kStep) {
        const auto at = positions(k.json("p" + std::to_string(t) + ".json"));
        if (!over && !at.count("Enemy Manager")) over = t;
        if (over) {
            EXPECT_EQ(at.count("Enemy Manager"), 0u) << t;
        }
    }
    EXPECT_GT(over, 0) << "no game over within " << kLast << " s";
    const nlohmann::json last = k.json("p" + std::to_string(kLast) + ".json");
    EXPECT_EQ(last["texts"].value("Level End Canvas/GameOver Parent/GameOver/Title", ""),
              "MISSION FAILED");
    EXPECT_EQ(k.json("p5.json")["texts"].count("Level End Canvas/GameOver Parent/GameOver/Title"),
              0u);
    const auto end = positions(last);
    EXPECT_LT(flat(end.at("Knife"), end.at("Soldier (Player)")), 2);
    EXPECT_EQ(end.count("Soldier (Player)"), 1u);
    expectNoWarnings(k.json("p" + std::to_string(kLast) + ".json"));
}

}  // namespace
