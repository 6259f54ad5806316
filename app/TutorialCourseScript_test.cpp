// "TutorialCourse" played through the real executable as mission 2 with the first dog: the
// briefing's tap, then each control in turn (stick, look drag, both, fire, zoom, next weapon,
// settings, slider, settings again, grenade, jump, run, dog) moves the tutorial one step and
// its text follows a second later; the dog step carries player and dog to its place, and the
// mission completes, recorded as "Level2Completed", without a warning.
#include <gtest/gtest.h>

#include <string>

#include "app/KestrelRun.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace {

using app::testing::fieldOf;
using app::testing::hasObject;
using app::testing::KestrelRun;

constexpr const char* kTutorial = "Level_2/Tutorial";
constexpr const char* kText = "Level_2/Tutorial/ParentTutorialObj/Panel/TextObj";
using app::testing::kBriefingTap;
constexpr double kSpacing = 1.5;  ///< s between controls: past the 1 s gate
constexpr double kShown = 1.3;    ///< s after a control: the next text is typing

/// What each control does and the step flag it leaves raised (the first step by the briefing).
struct Row {
    const char* action;
    const char* flag;
    const char* text;  ///< the English text the tutorial types next
};
const Row kRows[] = {
    {"tap NextButton", "MoveTheJoystick", "Move the joystick to walk."},
    {"axis \"Joystick Move Y\" 1 0.3", "DragTheFinger",
     "Drag your finger on the screen to look around."},
    {"drag 40 0 0.3", "MoveTheJoystickAndDragTheFinger",
     "Move the joystick and drag your finger at the same time."},
    {"axis \"Joystick Move Y\" 1 0.4\n{t} drag 40 0 0.4", "ShootTheTarget",
     "Press the fire button to shoot the target."},
    {"tap FireButton", "ZoomButton", "Press the zoom button to aim through the sight."},
    {"button Zoom press", "ChangeGun", "Press the change weapon button to switch guns."},
    {"tap NextWeaponButton", "Setting", "Press the settings button."},
    {"tap SettingsButton", "SensitivityAdjust", "Drag the knob to adjust the aim sensitivity."},
    {"tap AimSlider", "AgainSetting", "Press the settings button again to close it."},
    {"tap SettingsButton", "Gernade", "Press the grenade button to throw a grenade."},
    {"tap GernadeButton", "Jump", "Press the jump button to jump."},
    {"button Jump press", "WalkRun",
     "Press the walk button to switch between running and walking."},
    {"tap RunButton", "DogAttackButton", "Press the dog button to send your dog at the enemy."},
    {"tap DogAttackButton", "GameComplete", nullptr},
};
constexpr const char* kLastStepText =
    "Well done! Pick up the enemy's weapons and get ready for your mission.";
constexpr int kRowCount = int(std::size(kRows));
/// The last step's text comes 10 s after the dog command, the mission's end 6 s later.
constexpr double kLastText = 10.5, kComplete = 17.5;

double at(int row) {
    return kBriefingTap + row * kSpacing;
}

/// A script line at `t` for each of the row's actions ("{t}" starts a further one).
std::string lines(double t, std::string action) {
    const std::string stamp = std::to_string(t);
    for (size_t p; (p = action.find("{t}")) != std::string::npos;)
        action.replace(p, 3, stamp);
    return stamp + " " + action + "\n";
}

std::string prefsFor(const KestrelRun& k) {
    const std::string file = k.path("prefs.db");
    engine::Log log;
    log.setEcho(false);
    engine::Prefs store(log);
    EXPECT_TRUE(store.open(file));
    store.setInt("LevelSelected", 2);
    store.setInt("Dog", 1);
    EXPECT_TRUE(store.save());
    return file;
}

TEST(TutorialCourseScript, FourteenStepsToTheCompletedMission) {
    KestrelRun k("tutorialcourse");
    const std::string prefs = prefsFor(k);
    std::string script = "1 dump " + k.path("briefing.json") + "\n";
    for (int i = 0; i < kRowCount; ++i) {
        script += lines(at(i), kRows[i].action);
        script += lines(at(i) + kShown, "dump " + k.path("step" + std::to_string(i) + ".json"));
    }
    const double dog = at(kRowCount - 1);
    script += lines(dog + kLastText, "dump " + k.path("last.json"));
    script += lines(dog + kComplete, "dump " + k.path("end.json"));
    script += lines(dog + kComplete + 0.1, "quit");
    ASSERT_EQ(k.run({"--headless", "--scene", "TutorialCourse", "--script",
                     k.write("tutorial.txt", script), "--prefs", prefs}),
              0)
        << k.stderrText();
    // The rig's action-camera model table has no entry for mission 2: its own known line.
    std::string err = k.stderrText();
    for (size_t p;
         (p = err.find("[warning] PlayerWeapons: the action-camera model")) != std::string::npos;)
        err.erase(p, err.find('\n', p) - p);
    EXPECT_EQ(err.find("warning"), std::string::npos) << err;

    const nlohmann::json briefing = k.json("briefing.json");
    EXPECT_TRUE(hasObject(briefing, kTutorial));
    EXPECT_FALSE(hasObject(briefing, kText)) << "the tutorial's UI waits for the briefing";

    for (int i = 0; i < kRowCount; ++i) {
        SCOPED_TRACE(std::string("after ") + kRows[i].action);
        const nlohmann::json d = k.json("step" + std::to_string(i) + ".json");
        EXPECT_EQ(fieldOf(d, kTutorial, "TutorialHandling", kRows[i].flag), true);
        if (i > 0) {
            EXPECT_EQ(fieldOf(d, kTutorial, "TutorialHandling", kRows[i - 1].flag), false);
        }
        if (!kRows[i].text) continue;
        ASSERT_TRUE(d["texts"].contains(kText));
        const std::string shown = d["texts"][kText];
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(std::string(kRows[i].text).rfind(shown, 0), 0u) << shown << " types the text";
    }

    // The dog step: the player stands at its place with the dog at his side and the enemy on.
    const nlohmann::json dogStep = k.json("step12.json");
    EXPECT_TRUE(hasObject(dogStep, "EnemyForDogAttack"));
    for (const auto& o : dogStep["objects"])
        if (o["path"] == "FPS Player") {
            EXPECT_NEAR(o["position"][0].get<float>(), 732.54f, 0.05f);
            EXPECT_NEAR(o["position"][2].get<float>(), 359.17f, 0.05f);
        }

    const nlohmann::json last = k.json("last.json");
    const std::string lastText = last["texts"].value(kText, std::string());
    EXPECT_FALSE(lastText.empty());
    EXPECT_EQ(std::string(kLastStepText).rfind(lastText, 0), 0u) << lastText;
    EXPECT_FALSE(last["prefs"].contains("Level2Completed")) << "6 s after the last text";
    const nlohmann::json end = k.json("end.json");
    EXPECT_EQ(end["prefs"]["Level2Completed"], 1);
    EXPECT_TRUE(hasObject(end, "Level End Canvas/GameComplete Parent/GameComplete"));
}

}  // namespace
