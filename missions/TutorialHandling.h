// The tutorial of the tutorial mission. For now the step flags that the player rig's
// controls read and write, and the step gate they re-arm.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class TutorialHandling : public engine::Behaviour<TutorialHandling> {
public:
    static constexpr float kGateDelay = 1;           ///< s before the next step shows
    static constexpr float kGateDelayComplete = 10;  ///< s, once the last step is done
    static constexpr const char* kOnlyOncetrueName = "OnlyOncetrue";

    static engine::ClassWide<engine::Ref<TutorialHandling>> Instance;
    /// The step gate: the step whose flag is raised may show.
    static engine::ClassWide<bool> OnlyOnce;

    bool MoveTheJoystick = false, DragTheFinger = false, MoveTheJoystickAndDragTheFinger = false,
         ShootTheTarget = false, ShootTheTarget2 = false, ZoomButton = false, ChangeGun = false,
         Setting = false, SensitivityAdjust = false, AgainSetting = false, Gernade = false,
         Jump = false, WalkRun = false, DogAttackButton = false, GameComplete = false;
    engine::Ref<engine::GameObject>
        ParentTutorialObj;                   ///< the hints' holder, shown by the briefing
    engine::Ref<engine::GameObject> FPSCam;  ///< the player camera with the look component

    static void reflect(engine::Reflector<TutorialHandling>& r);
    void start() override { Instance = this; }

    /// Re-opens the step gate after kGateDelay (kGateDelayComplete once GameComplete is set).
    void OnlyOnceTrue();
    void OnlyOncetrue() { OnlyOnce = true; }
};

}  // namespace game
