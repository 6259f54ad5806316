/*
 * The fixture registers a small mission scene, and load() switches to it at once, so awake runs on
 * a new component while the engine's preferences persist. Tests therefore store preferences before
 * loading, call handlers directly and then read the results from preferences, enemy statics,
 * audio, labels and time scale. Scene loads requested by a handler need a frame before the active
 * scene can be checked. The last test stands apart: it uses its own engine to check
 * SettingScript's toggles from empty preferences.
 */
#include "shell/ButtonScript.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "enemies/AttackBehavior.h"
#include "enemies/EnemyAI.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "engine/ui/Text.h"
#include "missions/ButtonController.h"
#include "missions/ScorePoints.h"
#include "shell/PrefKeys.h"
#include "shell/SettingScript.h"
#include "shell/ShellNames.h"

namespace game {
namespace {

/// A mission-like scene: the button component with its toggles, music, pause panel and
/// difficulty buttons, the score HUD and the HUD's dog.
struct ButtonScriptTest : content::testing::GameTest {
    // Must stay above audio: members are initialised in declaration order, and audio is obtained
    // through e.
    engine::Engine& e = engine;
    engine::AudioSystem* audio = e.system<engine::AudioSystem>();

    void SetUp() override {
        // The builder runs at each load, not here, so every load starts from newly made objects.
        e.scenes().add("Mission", [](engine::Scene& s) {
            auto label = [&](engine::GameObject& button) {
                s.create("Label", &button).addComponent<engine::Text>();
            };
            engine::GameObject& b = s.create("Buttons");
            auto& bs = b.addComponent<ButtonScript>();
            // Iterating over pointers to the fields lets the loop assign them. Each button gets
            // its label as first child, which is where markChoice looks.
            for (auto* f : {&bs.EasyButton, &bs.MediumButton, &bs.HardButton}) {
                engine::GameObject& button = s.create("Difficulty", &b);
                label(button);
                *f = &button;
            }
            engine::GameObject& music = s.create("Music");
            music.addComponent<engine::AudioSource>().playOnAwake = false;
            // The null entry checks that setMusic passes over unset references.
            bs.MusicObjs = {&music, nullptr};
            engine::GameObject& toggles = s.create("Toggles");
            bs.SoundToggleObj = &toggles.addComponent<engine::Toggle>();
            bs.MusicToggleObj = &s.create("MusicToggle").addComponent<engine::Toggle>();
            engine::GameObject& pause = s.create("PausePanel");
            // Starts hidden, so finding it by name after Pause shows that the handler activated
            // it.
            pause.setActive(false);
            bs.PausePanel = {&pause};
            engine::GameObject& difficulty = s.create("Select Difficulty");
            bs.DifficultyPanel = &difficulty;
            engine::GameObject& hud = s.create("HUD");
            auto& score = hud.addComponent<ScorePoints>();
            score.PointsText = &s.create("Points", &hud).addComponent<engine::Text>();
            score.PausePointText = &s.create("PausePoints", &hud).addComponent<engine::Text>();
            score.PointsText->text = "1234";
            auto& controller = hud.addComponent<ButtonController>();
            controller.Dog = &s.create("Dog");
        });
        // Empty scenes are enough, as only the active scene's name is checked.
        e.scenes().add(std::string(scene::kMainMenu), [](engine::Scene&) {});
        e.scenes().add(std::string(scene::kLoading), [](engine::Scene&) {});
    }
    ButtonScript& load() {
        e.loadSceneNow("Mission");
        // Instance follows the newest component, so use the reference from the latest load; one
        // kept from an earlier load belongs to a replaced scene.
        return *ButtonScript::Instance.get();
    }
    engine::AudioSource& music() { return *e.find("Music")->getComponent<engine::AudioSource>(); }
    engine::Color labelColor(engine::Ref<engine::GameObject>& button) {
        return button->child(0)->getComponent<engine::Text>()->color;
    }
};

TEST_F(ButtonScriptTest, WakeAppliesTheStoredSettings) {
    struct Case {
        int level;  ///< -1: no key
        // The case without a key has to come first, because preferences written by later cases
        // stay for the rest of the loop.
        float sight, spread;
    } cases[] = {{-1, 25, 6}, {0, 25, 6}, {1, 30, 6}, {2, 40, 6}};
    for (const Case& c : cases) {
        if (c.level >= 0) e.prefs().setInt(pref::kDifficultLevel, c.level);
        ButtonScript& bs = load();
        EXPECT_FLOAT_EQ(EnemyAI::sightDistance, c.sight) << c.level;
        EXPECT_FLOAT_EQ(AttackBehavior::baseOffset, c.spread) << c.level;
        engine::Ref<engine::GameObject>* buttons[] = {&bs.EasyButton, &bs.MediumButton,
                                                      &bs.HardButton};
        // The missing key, -1 here, is read as 0 by awake, so the first button is expected to be
        // red.
        EXPECT_EQ(labelColor(*buttons[std::max(c.level, 0)]), engine::Color::red());
    }
    // A value outside 0..2 applies nothing.
    EnemyAI::sightDistance = 11;
    // 5 fails awake's range check. 11 appears in neither difficulty table, so reading it back
    // shows that nothing was applied.
    e.prefs().setInt(pref::kDifficultLevel, 5);
    load();
    EXPECT_FLOAT_EQ(EnemyAI::sightDistance, 11);
    // First start: sound and music on.
    EXPECT_FLOAT_EQ(audio->listenerVolume(), 1);
    EXPECT_TRUE(music().enabled());
}

TEST_F(ButtonScriptTest, StoredSoundAndMusicOff) {
    // Both keys use 1 for off and must be stored before load, since awake applies them then.
    e.prefs().setInt(pref::kSound1, 1);
    e.prefs().setInt(pref::kMusic1, 1);
    ButtonScript& bs = load();
    EXPECT_FLOAT_EQ(audio->listenerVolume(), 0);
    EXPECT_FALSE(bs.SoundToggleObj->isOn());
    EXPECT_FALSE(music().enabled());
}

TEST_F(ButtonScriptTest, ChoosingADifficultyOnTheBriefingPanel) {
    ButtonScript& bs = load();
    bs.Hard();
    EXPECT_FLOAT_EQ(EnemyAI::sightDistance, 30);
    EXPECT_FLOAT_EQ(AttackBehavior::baseOffset, 0.3f);
    EXPECT_EQ(e.prefs().getInt(pref::kDifficultLevel), 2);
    EXPECT_EQ(e.prefs().getInt(pref::kDifficultyLevel), 1);
    EXPECT_EQ(e.prefs().getInt(pref::kFirstTime), 1);
    // Inactive objects are not found by name, so a failed find means the panel was hidden.
    EXPECT_FALSE(e.find("Select Difficulty"));
    load();  // reloading the mission applies the wake set
    EXPECT_FLOAT_EQ(EnemyAI::sightDistance, 40);
    EXPECT_FLOAT_EQ(AttackBehavior::baseOffset, 6);
}

TEST_F(ButtonScriptTest, SettingsDifficultyColoursTheChoice) {
    ButtonScript& bs = load();
    bs.Medium_Setting();
    EXPECT_EQ(labelColor(bs.MediumButton), engine::Color::red());
    // With no stored level, waking coloured the Easy label red, so this checks that the earlier
    // choice is reset.
    EXPECT_EQ(labelColor(bs.EasyButton), engine::Color::white());
    EXPECT_EQ(labelColor(bs.HardButton), engine::Color::white());
    EXPECT_FLOAT_EQ(EnemyAI::sightDistance, 25);
    EXPECT_FLOAT_EQ(AttackBehavior::baseOffset, 2);
    EXPECT_EQ(e.prefs().getInt(pref::kDifficultLevel), 1);
    // Tells this path from Hard() and its siblings, which do write this key.
    EXPECT_FALSE(e.prefs().hasKey(pref::kDifficultyLevel));
    bs.Ultra_Setting();
    EXPECT_EQ(e.prefs().getInt(pref::kGraphicsLevel), 2);
}

TEST_F(ButtonScriptTest, PauseAndResume) {
    ButtonScript& bs = load();
    bs.Pause();
    EXPECT_FLOAT_EQ(e.time().timeScale(), 0);
    EXPECT_FLOAT_EQ(audio->listenerVolume(), 0);
    EXPECT_TRUE(e.find("PausePanel"));
    EXPECT_EQ(ScorePoints::Instance->PausePointText->text, "1234");
    bs.Resume();
    EXPECT_FLOAT_EQ(e.time().timeScale(), 1);
    EXPECT_FLOAT_EQ(audio->listenerVolume(), 1);
    EXPECT_FALSE(e.find("PausePanel"));
    // With sound switched off in the settings, resuming keeps it off.
    bs.SoundToggleObj->setIsOn(false);
    // Called directly with the toggle already off; the toggle's state decides, and the argument
    // merely agrees with it.
    bs.SoundToggleButton(false);
    EXPECT_EQ(e.prefs().getInt(pref::kSound1), 1);
    bs.Pause();
    bs.Resume();
    EXPECT_FLOAT_EQ(audio->listenerVolume(), 0);
    // ControlButtonIsPressed is false by default, so the scale left at 1 by Resume drops to 0.
    bs.PauseForSetting();
    EXPECT_FLOAT_EQ(e.time().timeScale(), 0);
}

TEST_F(ButtonScriptTest, LevelButtonsLoadScenesWithTheirPanelNumbers) {
    ButtonScript& bs = load();
    // The reference follows this one dog and turns false once it is destroyed, even though the
    // reloaded scene creates another with the same name.
    engine::Ref<engine::GameObject> dog = e.find("Dog");
    // Stands for a retry out of a pause, where time is stopped.
    e.time().setTimeScale(0);
    bs.Retry();
    EXPECT_FLOAT_EQ(e.time().timeScale(), 1);
    // The load is only requested by Retry; it takes effect during a frame.
    e.frame(0.1f);
    EXPECT_EQ(e.activeSceneName(), "Mission");
    EXPECT_FALSE(dog);
    load().NextButton();
    EXPECT_EQ(e.prefs().getInt(pref::kPanelNumber), 4);
    e.frame(0.1f);
    EXPECT_EQ(e.activeSceneName(), scene::kMainMenu);

    load().MainMenu();
    EXPECT_EQ(e.prefs().getInt(pref::kPanelNumber), 0);
    // The asynchronous load is given two frames, where the plain loads above get one.
    e.frame(0.1f);
    e.frame(0.1f);
    EXPECT_EQ(e.activeSceneName(), scene::kMainMenu);

    e.prefs().setInt(pref::kLanguageIsSet, 1);
    load().MainMenuBackButton();
    EXPECT_EQ(e.prefs().getInt(pref::kLanguageIsSet), 0);

    load().GameOverFunc();
    // Together the frames make 2.1 s, past the 2 s of kGameOverDelay. GameOverPanel is unset in
    // this scene, which show tolerates.
    e.frame(1.9f);
    e.frame(0.2f);
    EXPECT_FLOAT_EQ(e.time().timeScale(), 1);
}

TEST_F(ButtonScriptTest, BackKeyLoadsTheLoadingScene) {
    load();
    // The script supplies the key press, so update sees it through input() as it would a real one.
    e.addSystem<engine::ScriptPlayer>(e, engine::parseScript("0 key Escape").actions);
    e.frame(0.1f);
    EXPECT_EQ(e.activeSceneName(), scene::kLoading);
}

TEST_F(ButtonScriptTest, MusicToggleStoresItsChoiceEvenWithoutMusicObjects) {
    ButtonScript& bs = load();
    // Changed without notifying, so the handler runs just once, through the direct call below.
    bs.MusicToggleObj->setIsOnWithoutNotify(false);
    bs.MusicToggleButton(false);
    EXPECT_EQ(e.prefs().getInt(pref::kMusic1), 1);
    EXPECT_FALSE(music().enabled());
    // With the list empty there is nothing to switch, yet the stored value must still go from 1 to
    // 0.
    bs.MusicObjs.clear();
    bs.MusicToggleObj->setIsOnWithoutNotify(true);
    bs.MusicToggleButton(true);
    EXPECT_EQ(e.prefs().getInt(pref::kMusic1), 0);
    bs.EnableMusicBecauseOfActionCam();  // no music objects left: nothing to switch
}

TEST(SettingScriptTest, FreshInstallToggles) {
    engine::Engine e;
    e.log().setEcho(false);
    engine::GameObject& g = e.createObject("Settings");
    // Kept inactive while the component is added, so its wake waits until FireButton is assigned
    // and the object is activated.
    g.setActive(false);
    auto& s = g.addComponent<SettingScript>();
    engine::GameObject& fire = e.createObject("Fire");
    fire.setActive(false);
    s.FireButton = &fire;
    g.setActive(true);
    EXPECT_EQ(e.prefs().getInt(pref::kAutoTarget), 0);
    EXPECT_TRUE(s.first);
    s.AutoTarget();  // the wake's own change is not counted
    EXPECT_EQ(e.prefs().getInt(pref::kAutoTarget), 0);
    // The first call only used up the wake's change; this second one moves the setting from 0 to
    // 1.
    s.AutoTarget();
    EXPECT_EQ(e.prefs().getInt(pref::kAutoTarget), 1);

    // From a missing key the value goes 1, 2, 1: presses alternate between 1 and 2 and do not
    // return to 0.
    s.Sound();
    EXPECT_EQ(e.prefs().getInt(pref::kSound), 1);
    s.Sound();
    EXPECT_EQ(e.prefs().getInt(pref::kSound), 2);
    s.Sound();
    EXPECT_EQ(e.prefs().getInt(pref::kSound), 1);

    // The button and the stored value change together: shown with 2, hidden with 1.
    s.TwoShootFunc();
    EXPECT_TRUE(fire.activeSelf());
    EXPECT_EQ(e.prefs().getInt(pref::kTwoShoot), 2);
    s.TwoShootFunc();
    EXPECT_FALSE(fire.activeSelf());
    EXPECT_EQ(e.prefs().getInt(pref::kTwoShoot), 1);
}

}  // namespace
}  // namespace game
