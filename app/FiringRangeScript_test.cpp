// The firing range played through the real executable from a script: shots, a reload and a
// weapon switch, each followed by a dump whose HUD texts must follow the weapon in the hands.
#include <gtest/gtest.h>

#include <string>

#include "app/KestrelRun.h"

namespace {

using app::testing::KestrelRun;

/// The HUD text whose path ends in `name`, or "" when the dump has none.
std::string hudText(const nlohmann::json& dump, const std::string& name) {
    for (const auto& [path, text] : dump["texts"].items())
        if (path.size() >= name.size() &&
            path.compare(path.size() - name.size(), name.size(), name) == 0 &&
            (path.size() == name.size() || path[path.size() - name.size() - 1] == '/'))
            return text.get<std::string>();
    return "";
}

TEST(FiringRangeScript, TheHudFollowsShotsAReloadAndASwitch) {
    KestrelRun k("range");
    // The start's switch-in and the level's first 2 s pass before the first shot. "LUGER" is
    // semi-automatic: one shot a press, 0.2 s apart at least.
    const std::string script = k.write("range.txt",
                                       "2.5 button Fire press\n"
                                       "2.9 button Fire press\n"
                                       "3.3 button Fire press\n"
                                       "3.8 dump " +
                                           k.path("shots.json") +
                                           "\n"
                                           "4 button Reload press\n"
                                           "6.2 dump " +
                                           k.path("reload.json") +
                                           "\n"
                                           "6.5 button \"Select Weapon 6\" press\n"
                                           "7.8 dump " +
                                           k.path("switch.json") +
                                           "\n"
                                           "8 button Fire down\n"
                                           "9 button Fire up\n"
                                           "9.2 dump " +
                                           k.path("burst.json") +
                                           "\n"
                                           "9.3 quit\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "FiringRange", "--script", script, "--prefs",
                     k.path("prefs.db")}),
              0)
        << k.stderrText();
    struct Step {
        const char* dump;
        const char* clip;
        const char* reserve;
    } const steps[] = {
        {"shots.json", "5", "32"},    // three rounds spent
        {"reload.json", "8", "29"},   // the whole clip refilled from the reserve
        {"switch.json", "32", "96"},  // "MP 40" in the hands
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dump);
        const nlohmann::json j = k.json(s.dump);
        EXPECT_EQ(hudText(j, "CurrentBullets"), s.clip);
        EXPECT_EQ(hudText(j, "RemainingBullets"), s.reserve);
        EXPECT_EQ(hudText(j, "ammoUiObj"), std::string("Ammo : ") + s.clip + " / " + s.reserve);
        EXPECT_EQ(hudText(j, "ammoUiObjShadow"), hudText(j, "ammoUiObj"));
    }
    // A second of automatic fire at 10 rounds a second.
    const nlohmann::json burst = k.json("burst.json");
    const int left = std::stoi(hudText(burst, "CurrentBullets"));
    EXPECT_GE(left, 32 - 11);
    EXPECT_LE(left, 32 - 8);
    for (const auto& line : burst["log"])
        EXPECT_EQ(line.get<std::string>().rfind("warning", 0), std::string::npos) << line;
}

}  // namespace
