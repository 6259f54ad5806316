#include "combat/SensitivityScript.h"

#include <cmath>

#include "combat/CombatNames.h"
#include "combat/InputControl.h"
#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "missions/TutorialHandling.h"

namespace game {

void SensitivityScript::reflect(engine::Reflector<SensitivityScript>& r) {
    r.field("Aim", &SensitivityScript::Aim)
        .method(kAim_SensitivityName, &SensitivityScript::Aim_Sensitivity);
}

void SensitivityScript::awake() {
    const float stored = prefs().getFloat(pref::kAim);
    if (stored == 0) {
        prefs().setFloat(pref::kAim, kDefaultAim);
        return;  // the slider keeps the value the scene gave it
    }
    if (!AimObj) return;  // a HUD without the settings panel only keeps the default
    engine::Slider* slider = AimObj->getComponent<engine::Slider>();
    if (!slider) {
        log().warning("SensitivityScript on '{0}' has no slider to show \"Aim\"",
                      gameObject().path());
        return;
    }
    // Setting the value fires the slider's event, which stores the same value again.
    slider->setValue(stored);
}

void SensitivityScript::Aim_Sensitivity() {
    engine::Slider* slider = AimObj ? AimObj->getComponent<engine::Slider>() : nullptr;
    if (!slider) return;
    const float v = slider->value();
    if (!std::isfinite(v)) return;
    Aim = v;
    prefs().setFloat(pref::kAim, v);
    if (TutorialHandling* t = TutorialHandling::Instance.get(); t && t->SensitivityAdjust) {
        t->SensitivityAdjust = false;
        t->AgainSetting = true;
        t->OnlyOnceTrue();
    }
}

}  // namespace game
