#include "combat/InputControl.h"

#include <algorithm>
#include <cmath>

#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "engine/core/Engine.h"
#include "missions/TutorialHandling.h"

namespace game {

void InputControl::reflect(engine::Reflector<InputControl>& r) {
    using I = InputControl;
    r.field("moveX", &I::moveX)
        .field("moveY", &I::moveY)
        .field("lookX", &I::lookX)
        .field("lookY", &I::lookY)
        .field("sprintHold", &I::sprintHold)
        .field("deadzone", &I::deadzone);
}

void InputControl::awake() {
    // Every name the rig reads is known, so that names the touch layout leaves out read 0
    // without a warning.
    for (std::string_view a : kAxisNames)
        input().declareAxis(a);
    for (std::string_view b : kButtonNames)
        input().declareButton(b);
}

void InputControl::start() {
    FPSPlayerComponent = gameObject().getComponent<FPSPlayer>();
}

float InputControl::AccelerateInput(float in) const {
    return in * std::abs(in) * time().smoothDeltaTime() * kLookRate;
}

engine::Vec2 InputControl::fullDeflection(engine::Vec2 stick) {
    if (stick.x > 0) {
        stick.x = 1;
    } else if (stick.y > 0) {
        stick.y = 1;
    }
    return stick;
}

engine::Vec2 InputControl::applyDeadzone(engine::Vec2 v, float dz) {
    const float len = v.length();
    if (!std::isfinite(len) || len < dz || dz >= 1) return {};
    return v.normalized() * ((len - dz) / (1 - dz));
}

engine::Vec2 InputControl::rawLook() const {
    return lookAxes(input(), time().smoothDeltaTime(), prefs().getFloat(pref::kAim));
}

engine::Vec2 InputControl::lookAxes(const engine::Input& in, float smoothDeltaTime, float aim) {
    engine::Vec2 raw{in.axis("Mouse X"), in.axis("Mouse Y")};
    if (raw.x == 0 && raw.y == 0) {
        const engine::Vec2 d = in.lookDelta();
        if (d.x != 0 || d.y != 0) raw = d * (smoothDeltaTime * aim);
    }
    if (!std::isfinite(raw.x) || !std::isfinite(raw.y)) return {};
    return raw;
}

void InputControl::readPad(float v, bool& posHold, bool& negHold, bool& posPress, bool& negPress,
                           bool& posLatch, bool& negLatch) {
    posPress = negPress = false;
    if (v > 0) {
        posHold = true;
        negHold = false;
        posPress = !posLatch;
        posLatch = true;
    } else if (v < 0) {
        negHold = true;
        posHold = false;
        negPress = !negLatch;
        negLatch = true;
    } else {
        posHold = negHold = posLatch = negLatch = false;
    }
}

void InputControl::update() {
    if (!FPSPlayerComponent || FPSPlayerComponent->restarting) {
        fireHold = false;
        return;
    }
    const engine::Input& in = input();

    leftHold = in.button("Left");
    rightHold = in.button("Right");
    forwardHold = in.button("Forward");
    backHold = in.button("Back");
    moveXButton = leftHold == rightHold ? 0.f : (leftHold ? -1.f : 1.f);
    moveYButton = forwardHold == backHold ? 0.f : (forwardHold ? 1.f : -1.f);

    // A stick resting inside the dead zone stays still: the full-deflection rule applies to
    // pushes beyond it only, or the faintest drift right would run the soldier at full speed.
    const engine::Vec2 stick{in.axis("Joystick Move X"), in.axis("Joystick Move Y")};
    moveInput =
        stick.length() < deadzone ? engine::Vec2{} : applyDeadzone(fullDeflection(stick), deadzone);
    lookInput = applyDeadzone(
        {AccelerateInput(in.axis("Joystick Look X")), AccelerateInput(in.axis("Joystick Look Y"))},
        deadzone);

    moveX = std::clamp(moveXButton + moveInput.x, -1.f, 1.f);
    moveY = std::clamp(moveYButton + moveInput.y, -1.f, 1.f);

    // Read from the store every frame, so a slider change takes effect at once.
    const float aim = prefs().getFloat(pref::kAim);
    const engine::Vec2 raw = rawLook();
    lookX = raw.x * aim + lookInput.x;
    lookY = raw.y * aim + lookInput.y;

    fireHold = in.axis("Xbox R Trigger") > kTriggerThreshold || in.button("Fire");
    zoomHold = in.axis("Xbox L Trigger") > kTriggerThreshold || in.button("Zoom");

    readPad(in.axis("Xbox Dpad X"), xboxDpadRightHold, xboxDpadLeftHold, xboxDpadRightPress,
            xboxDpadLeftPress, xbdpRstate, xbdpLstate);
    readPad(in.axis("Xbox Dpad Y"), xboxDpadUpHold, xboxDpadDownHold, xboxDpadUpPress,
            xboxDpadDownPress, xbdpUstate, xbdpDstate);

    mouseWheel = in.axis("Mouse Scroll Wheel");
    firePress = in.buttonDown("Fire");
    zoomPress = in.buttonDown("Zoom");
    reloadPress = in.buttonDown("Reload");
    fireModePress = in.buttonDown("Fire Mode");
    jumpHold = in.button("Jump");
    jumpPress = in.buttonDown("Jump");
    proneHold = in.button("Prone");
    leanLeftHold = in.button("Lean Left");
    leanRightHold = in.button("Lean Right");
    useHold = in.button("Use");
    usePress = in.buttonDown("Use");
    usePressUp = in.buttonUp("Use");
    toggleCameraHold = in.button("Toggle Camera");
    toggleCameraDown = in.buttonDown("Toggle Camera");
    grenadeHold = in.button("Throw Grenade");
    meleePress = in.buttonDown("Melee Attack");
    flashlightPress = in.buttonDown("Toggle Flashlight");
    holsterPress = in.buttonDown("Holster Weapon");
    dropPress = in.buttonDown("Drop Weapon");
    bulletTimePress = in.buttonDown("Bullet Time");
    deadzonePress = in.buttonDown("Toggle Deadzone Aiming");
    helpPress = in.buttonDown("Help");
    menuPress = in.buttonDown("Main Menu");
    pausePress = in.buttonDown("Pause");
    selectNextPress = in.buttonDown("Select Next Weapon");
    selectPrevPress = in.buttonDown("Select Previous Weapon");
    selectGrenPress = in.buttonDown("Select Next Grenade");
    selectWeap1Press = in.buttonDown("Select Weapon 1");
    selectWeap2Press = in.buttonDown("Select Weapon 2");
    selectWeap3Press = in.buttonDown("Select Weapon 3");
    selectWeap4Press = in.buttonDown("Select Weapon 4");
    selectWeap5Press = in.buttonDown("Select Weapon 5");
    selectWeap6Press = in.buttonDown("Select Weapon 6");
    selectWeap7Press = in.buttonDown("Select Weapon 7");
    selectWeap8Press = in.buttonDown("Select Weapon 8");
    selectWeap9Press = in.buttonDown("Select Weapon 9");
    selectWeap0Press = in.buttonDown("Select Weapon 0");

    advanceTutorial();
}

void InputControl::advanceTutorial() {
    TutorialHandling* t = TutorialHandling::Instance.get();
    if (!t) return;
    // A NaN axis (a broken stick or "Aim" value) counts as still, as everywhere else.
    auto on = [](float v) { return v != 0 && !std::isnan(v); };
    const bool moving = on(moveX) || on(moveY);
    const bool looking = on(lookX) || on(lookY);
    auto advance = [t](bool& from, bool& to) {
        from = false;
        to = true;
        t->OnlyOnceTrue();
    };
    if (t->MoveTheJoystick && moving) advance(t->MoveTheJoystick, t->DragTheFinger);
    if (t->DragTheFinger && looking) {
        advance(t->DragTheFinger, t->MoveTheJoystickAndDragTheFinger);
    } else if (t->MoveTheJoystickAndDragTheFinger && moving && looking) {
        advance(t->MoveTheJoystickAndDragTheFinger, t->ShootTheTarget);
    }
    if (t->ChangeGun && on(mouseWheel)) {
        log().info("Change Gun");
        advance(t->ChangeGun, t->Setting);
    }
    if (t->ShootTheTarget && firePress) advance(t->ShootTheTarget, t->ZoomButton);
    if (t->ZoomButton && zoomPress) advance(t->ZoomButton, t->ChangeGun);
    if (t->Jump && (jumpPress || jumpHold)) advance(t->Jump, t->WalkRun);
}

}  // namespace game
