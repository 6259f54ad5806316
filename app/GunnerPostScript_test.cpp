// The gunner post played through the real executable from a script: the trigger held with the
// gun on "GunnerTarget" blows the fuel tank up; its blast kills the three posts within 40 of it
// and the counter shows the one soldier left, "PostFar".
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/KestrelRun.h"

namespace {

using app::testing::KestrelRun;

/// The dump's objects by path.
std::map<std::string, nlohmann::json> objects(const nlohmann::json& dump) {
    // Holds copies, so the dump passed in may be a temporary. Of two objects with the same path
    // the later one stays.
    std::map<std::string, nlohmann::json> out;
    for (const auto& o : dump["objects"])
        out[o["path"].get<std::string>()] = o;
    return out;
}

// `at` throws for a path that is not in the map, so callers check that the object is there first.
float health(const std::map<std::string, nlohmann::json>& objs, const std::string& path) {
    return objs.at(path)["fields"]["CharacterStats"]["health"].get<float>();
}

TEST(GunnerPostScript, HoldingFireOnTheTargetDestroysItAndItsBlastThinsThePosts) {
    KestrelRun k("gunnerpost");
    // The trigger is held from 1 to 2 s: one dump just before it, one halfway through, and one a
    // second after the release, when the blast has done its work.
    const std::string script = k.write("post.txt", "0.9 dump " + k.path("before.json") +
                                                       "\n"
                                                       "1 button Fire down\n"
                                                       "1.5 dump " +
                                                       k.path("firing.json") +
                                                       "\n"
                                                       "2 button Fire up\n"
                                                       "3 dump " +
                                                       k.path("after.json") +
                                                       "\n"
                                                       "3.1 quit\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "GunnerPost", "--script", script, "--prefs",
                     k.path("prefs.db")}),
              0)
        << k.stderrText();

    // The whole dump is kept beside the map, because the HUD texts lie outside its "objects".
    const nlohmann::json first = k.json("before.json");
    const auto before = objects(first);
    ASSERT_TRUE(before.count("Fuel Tank/GunnerTarget"));
    EXPECT_FALSE(before.count("Fuel Tank Wreck"));
    EXPECT_EQ(first["texts"]["HUD/EnemyLeftLabel/EnemyLeft"], "4");
    EXPECT_TRUE(before.count("HUD/Gunner HUD/FireButton")) << "the mode shows the gunner's HUD";

    const auto firing = objects(k.json("firing.json"));
    EXPECT_LT(firing.at("HUD/Gunner HUD/HeatBar")["fields"]["Image"]["fillAmount"].get<float>(), 1)
        << "each shot takes some of the heat bar";

    const nlohmann::json last = k.json("after.json");
    const auto after = objects(last);
    // The wreck was absent before the shots and the tank is absent after them, so the two checks
    // together show the swap.
    EXPECT_FALSE(after.count("Fuel Tank"));
    EXPECT_TRUE(after.count("Fuel Tank Wreck/Fire"));
    for (const char* post : {"Enemy Count/Post1", "Enemy Count/Post2", "Enemy Count/Post3"}) {
        // A killed post is expected to stay in the dump with its health used up, unlike the tank,
        // which goes.
        ASSERT_TRUE(after.count(post)) << post;
        // At most 0 rather than exactly 0, so damage beyond the health left still passes.
        EXPECT_LE(health(after, post), 0) << post;
    }
    EXPECT_FLOAT_EQ(health(after, "Enemy Count/PostFar"), 100) << "60 from the target";
    // 4 soldiers less 3 killed leaves 1, checked both in the component's field and in the text the
    // HUD shows.
    EXPECT_EQ(after.at("Enemy Count")["fields"]["EnemyCount"]["Counter"], 1);
    EXPECT_EQ(last["texts"]["HUD/EnemyLeftLabel/EnemyLeft"], "1");
    // `rfind` with position 0 matches only at the start, so this refuses lines that begin with
    // "warning" and lets the word pass further in.
    for (const auto& line : last["log"])
        EXPECT_EQ(line.get<std::string>().rfind("warning", 0), std::string::npos) << line;
}

}  // namespace
