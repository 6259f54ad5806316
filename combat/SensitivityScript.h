// The aiming-sensitivity slider of the in-level settings panel: it edits the float
// preference "Aim" that the rig's touch look multiplies by, storing 0.3 on first use.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class SensitivityScript : public engine::Behaviour<SensitivityScript> {
public:
    static constexpr const char* kAim_SensitivityName = "Aim_Sensitivity";
    static constexpr float kDefaultAim = 0.3f;  ///< stored when "Aim" was never set (reads 0)

    float Aim = 0;                           ///< the last slider value
    float Cam = 0;                           ///< not read
    engine::Ref<engine::GameObject> AimObj;  ///< the slider's object

    static void reflect(engine::Reflector<SensitivityScript>& r);

    void awake() override;
    /// Bound to the slider's value-changed event.
    void Aim_Sensitivity();
};

}  // namespace game
