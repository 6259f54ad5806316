// The player rig's one reader of the touch controls: once a frame it samples every named axis
// and button into plain fields, shapes the move and look sticks (dead zone, look
// acceleration), scales the touch-drag look by the stored aiming sensitivity "Aim", and
// advances the tutorial's input steps. The other rig components read these fields.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Input.h"
#include "engine/core/math/Vec.h"

namespace game {

class FPSPlayer;

class InputControl : public engine::Behaviour<InputControl> {
public:
    /// Every axis and button name the rig reads.
    static constexpr std::array<std::string_view, 11> kAxisNames = {
        "Joystick Move X", "Joystick Move Y", "Joystick Look X",    "Joystick Look Y",
        "Mouse X",         "Mouse Y",         "Mouse Scroll Wheel", "Xbox R Trigger",
        "Xbox L Trigger",  "Xbox Dpad X",     "Xbox Dpad Y"};
    static constexpr std::array<std::string_view, 37> kButtonNames = {"Left",
                                                                      "Right",
                                                                      "Forward",
                                                                      "Back",
                                                                      "Fire",
                                                                      "Zoom",
                                                                      "Reload",
                                                                      "Fire Mode",
                                                                      "Jump",
                                                                      "Prone",
                                                                      "Lean Left",
                                                                      "Lean Right",
                                                                      "Use",
                                                                      "Toggle Camera",
                                                                      "Throw Grenade",
                                                                      "Melee Attack",
                                                                      "Toggle Flashlight",
                                                                      "Holster Weapon",
                                                                      "Drop Weapon",
                                                                      "Bullet Time",
                                                                      "Toggle Deadzone Aiming",
                                                                      "Help",
                                                                      "Main Menu",
                                                                      "Pause",
                                                                      "Select Next Weapon",
                                                                      "Select Previous Weapon",
                                                                      "Select Next Grenade",
                                                                      "Select Weapon 1",
                                                                      "Select Weapon 2",
                                                                      "Select Weapon 3",
                                                                      "Select Weapon 4",
                                                                      "Select Weapon 5",
                                                                      "Select Weapon 6",
                                                                      "Select Weapon 7",
                                                                      "Select Weapon 8",
                                                                      "Select Weapon 9",
                                                                      "Select Weapon 0"};
    static constexpr float kTriggerThreshold = 0.1f;  ///< pad trigger axis that counts as held
    /// The look stick's acceleration is tuned for this frame rate (frames per second).
    static constexpr float kLookRate = 60;

    engine::Ref<FPSPlayer> FPSPlayerComponent;

    bool leftHold = false, rightHold = false, forwardHold = false, backHold = false;
    float moveXButton = 0, moveYButton = 0;  ///< -1, 0 or 1 from the four buttons
    float deadzone = 0.2f;                   ///< stick length below which it reads 0
    engine::Vec2 moveInput, lookInput;       ///< shaped sticks
    float moveX = 0, moveY = 0;              ///< -1..1
    float lookX = 0, lookY = 0;

    bool fireHold = false, firePress = false, zoomHold = false, zoomPress = false;
    bool reloadPress = false, fireModePress = false, jumpHold = false, jumpPress = false;
    bool crouchHold = false;  ///< no input drives it: crouching comes from rising out of prone
    bool proneHold = false;
    bool sprintHold = false;  ///< run mode: set at start, toggled by the HUD run/walk button
    bool leanLeftHold = false, leanRightHold = false;
    bool useHold = false, usePress = false, usePressUp = false;
    bool toggleCameraHold = false, toggleCameraDown = false, grenadeHold = false;
    bool meleePress = false, flashlightPress = false, holsterPress = false, dropPress = false;
    bool bulletTimePress = false, deadzonePress = false, helpPress = false;
    bool menuPress = false, pausePress = false;
    bool selectNextPress = false, selectPrevPress = false, selectGrenPress = false;
    bool selectWeap1Press = false, selectWeap2Press = false, selectWeap3Press = false,
         selectWeap4Press = false, selectWeap5Press = false, selectWeap6Press = false,
         selectWeap7Press = false, selectWeap8Press = false, selectWeap9Press = false,
         selectWeap0Press = false;
    float mouseWheel = 0;
    bool xboxDpadLeftHold = false, xboxDpadRightHold = false, xboxDpadUpHold = false,
         xboxDpadDownHold = false;
    bool xboxDpadLeftPress = false, xboxDpadRightPress = false, xboxDpadUpPress = false,
         xboxDpadDownPress = false;
    bool xbdpLstate = false, xbdpRstate = false, xbdpUstate = false, xbdpDstate = false;
    bool moveHold = false, movePress = false, throwHold = false;  ///< never written

    static void reflect(engine::Reflector<InputControl>& r);

    void awake() override;
    void start() override;
    void update() override;

    /// The look acceleration: input x |input| x smoothed frame time x kLookRate.
    float AccelerateInput(float input) const;

    /// The move stick's full-deflection rule: a rightward deflection reads full right;
    /// otherwise a forward one reads full forward.
    static engine::Vec2 fullDeflection(engine::Vec2 stick);
    /// Shorter than `deadzone`: zero; otherwise the direction x (length - deadzone) /
    /// (1 - deadzone). A dead zone of 1 or more reads zero.
    static engine::Vec2 applyDeadzone(engine::Vec2 v, float deadzone);
    /// "Mouse X" / "Mouse Y" of this frame; a drag that came without them (a scripted drag)
    /// counts as a drag on the touch-look pad: pixels x smoothed frame time x `aim`, as the
    /// pad hands its own over. Not finite: none.
    static engine::Vec2 lookAxes(const engine::Input& in, float smoothDeltaTime, float aim);
    /// lookAxes from the axes' values and the touch-look drag.
    static engine::Vec2 lookFrom(engine::Vec2 raw, engine::Vec2 drag, float smoothDeltaTime,
                                 float aim);

private:
    /// The rig's names as found in the Input it reads (Input::findButton): looked up once
    /// instead of hashed every frame. A name not found yet is looked up on each read.
    struct Slots {
        const engine::Input* input = nullptr;
        std::array<engine::Input::ButtonSlot, kButtonNames.size()> buttons{};
        std::array<const float*, kAxisNames.size()> axes{};
    };

    bool held(const engine::Input& in, size_t button);
    bool down(const engine::Input& in, size_t button);
    bool up(const engine::Input& in, size_t button);
    float axis(const engine::Input& in, size_t axis);
    engine::Input::ButtonSlot slot(const engine::Input& in, size_t button);
    /// The touch-look drag of this frame as raw "Mouse X" / "Mouse Y" values.
    engine::Vec2 rawLook() const;
    void readPad(float value, bool& posHold, bool& negHold, bool& posPress, bool& negPress,
                 bool& posLatch, bool& negLatch);
    void advanceTutorial();

    Slots slots_;
};

}  // namespace game
