// The aiming-sensitivity slider and its preference "Aim".
#include "combat/SensitivityScript.h"

#include <gtest/gtest.h>

#include "content/rig/RigNames.h"
#include "content/testing/GameTest.h"
#include "engine/ui/Slider.h"
#include "missions/TutorialHandling.h"

namespace game {
namespace {

using content::testing::GameTest;

class SensitivityTest : public GameTest {
protected:
    // Null when the canvas lacks the script or the script has no slider object, so that a test can
    // assert on it.
    engine::Slider* slider() {
        auto* s = hud.canvas->getComponent<SensitivityScript>();
        return s && s->AimObj ? s->AimObj->getComponent<engine::Slider>() : nullptr;
    }
};

TEST_F(SensitivityTest, UnsetAimStoresTheDefaultAndTheSliderKeepsItsSceneValue) {
    // Set without notifying: the event would store 1.5 as "Aim", and awake would then find a
    // nonzero preference and skip the default.
    designer = [this](engine::Scene&) {
        auto* s = hud.canvas->getComponent<SensitivityScript>();
        s->AimObj->getComponent<engine::Slider>()->setValueWithoutNotify(1.5f);
    };
    load();
    EXPECT_FLOAT_EQ(engine.prefs().getFloat("Aim"), SensitivityScript::kDefaultAim);
    ASSERT_NE(slider(), nullptr);
    EXPECT_FLOAT_EQ(slider()->value(), 1.5f);
}

TEST_F(SensitivityTest, AStoredAimIsShownAndASliderChangeIsStored) {
    // Stored before load because awake reads it as the scene wakes. The later setValue(1.2f) goes
    // through the slider's event to Aim_Sensitivity, which writes both the field and the
    // preference.
    engine.prefs().setFloat("Aim", 0.8f);
    load();
    ASSERT_NE(slider(), nullptr);
    EXPECT_FLOAT_EQ(slider()->value(), 0.8f);
    slider()->setValue(1.2f);
    EXPECT_FLOAT_EQ(engine.prefs().getFloat("Aim"), 1.2f);
    EXPECT_FLOAT_EQ(hud.canvas->getComponent<SensitivityScript>()->Aim, 1.2f);
}

TEST_F(SensitivityTest, TheTutorialsSensitivityStepEndsOnAChange) {
    designer = [](engine::Scene& s) {
        s.create("Tutorial").addComponent<TutorialHandling>().SensitivityAdjust = true;
    };
    load();
    frames(1);
    // The event runs Aim_Sensitivity, which ends the step only because SensitivityAdjust was set
    // to true above.
    slider()->setValue(0.6f);
    TutorialHandling* t = TutorialHandling::Instance.get();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->SensitivityAdjust);
    EXPECT_TRUE(t->AgainSetting);
}

}  // namespace
}  // namespace game
