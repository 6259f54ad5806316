// The tutorial of the tutorial mission: fourteen steps, each an instruction typed into its
// text and a highlighted control. The controls' own code completes a step (it clears the
// waiting flag, raises the next and re-arms the step gate); this component shows whichever
// step the flags have reached once the gate opens, and completes the mission after the last.
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Vec.h"

namespace game {

class TutorialHandling : public engine::Behaviour<TutorialHandling> {
public:
    static constexpr float kGateDelay = 1;           ///< s before the next step shows
    static constexpr float kGateDelayComplete = 10;  ///< s, once the last step is done
    static constexpr float kCompleteDelay = 6;       ///< s from the last text to the mission's end
    static constexpr const char* kOnlyOncetrueName = "OnlyOncetrue";
    static constexpr const char* kGameCompletName = "GameComplet";
    static constexpr int kSteps = 14;
    static constexpr int kHints = 12;
    static constexpr int kDogStep = 12;
    static constexpr int kLastStep = 13;
    /// Where the dog step puts the player (a place of the tutorial mission's scene), and the
    /// dog's place relative to the player while it is carried along.
    static constexpr engine::Vec3 kDogStepPlace{732.54f, -257.544f, 359.17f};
    static constexpr engine::Vec3 kDogOffset{-0.549f, 0, -1.564f};
    /// The localisation keys of the steps' texts, by step.
    static constexpr std::array<const char*, kSteps> kStepKeys = {"movethejoystick",
                                                                  "dragthefinger",
                                                                  "movethejoystickanddragthefinger",
                                                                  "pressfirebutton",
                                                                  "presszoombutton",
                                                                  "presschangeweaponbutton",
                                                                  "presssettingbutton",
                                                                  "pressAdjustSensitivityKnob",
                                                                  "pressAgainSensitiviybutton",
                                                                  "pressgrenadebutton",
                                                                  "pressjumpbutton",
                                                                  "presswalkbutton",
                                                                  "pressdogbutton",
                                                                  "equibenemyweapons"};

    static engine::ClassWide<engine::Ref<TutorialHandling>> Instance;
    /// The step gate: the step whose flag is raised may show.
    static engine::ClassWide<bool> OnlyOnce;

    engine::Ref<engine::GameObject> ParentTutorialObj;  ///< the UI root the briefing shows
    engine::Ref<engine::GameObject> TextObj;            ///< a text component and a TypeWriterEffect
    std::vector<engine::Ref<engine::GameObject>> TutorialObjs;  ///< the kHints hints
    std::vector<std::string> Text;  ///< entry k: the text of step k, as last shown
    engine::Ref<engine::GameObject> EnemyForDogAttack;

    bool MoveTheJoystick = false, DragTheFinger = false, MoveTheJoystickAndDragTheFinger = false,
         ShootTheTarget = false, ShootTheTarget2 = false, ZoomButton = false, ChangeGun = false,
         Setting = false, SensitivityAdjust = false, AgainSetting = false, Gernade = false,
         Jump = false, WalkRun = false, DogAttackButton = false, GameComplete = false;
    engine::Ref<engine::GameObject> FPSCam;  ///< the player camera with the look component
    bool DogIsInGame = false;                ///< the dog takes part in the dog step

    static void reflect(engine::Reflector<TutorialHandling>& r);
    void start() override;
    void update() override;

    /// Re-opens the step gate after kGateDelay (kGateDelayComplete once GameComplete is set).
    void OnlyOnceTrue();
    void OnlyOncetrue() { OnlyOnce = true; }
    /// Completes the mission through the level-end handler.
    void GameComplet();

    /// The step the flags have reached (0 to kLastStep), or -1 while none is raised.
    int currentStep() const;
    /// Shows step `k`: its text and its hint actions.
    void showStep(int k);

private:
    enum class Scale { Unit, Keep, Settings, Sensitivity };

    engine::GameObject* hint(int i);
    void setHintActive(int i, bool on);
    void playHint(int i, const char* state);
    void animatorOn(int i);
    void highlight(int i);
    void release(int i, Scale scale);
    void typeText(int k);
    void carryPlayerAndDog();
    void dogStepWithoutDog();
    void lastStep();

    std::bitset<kHints> missingLogged_;
    bool noTextLogged_ = false, noDogLogged_ = false, noEndLogged_ = false;
};

}  // namespace game
