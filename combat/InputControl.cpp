/*
 * Turns the engine's named axes and buttons into the movement, look, hold and press fields that
 * the rig reads. awake() declares the names and start() finds the player; update() then reads the
 * input through cached slots and finally lets the tutorial react to the new values. Without a
 * player, or while it is restarting, update() clears fireHold alone and the other fields keep
 * their last values.
 */
#include "combat/InputControl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

// Raises a positive push to full strength on one axis, with x taking precedence over y: {0.3, 0.4}
// becomes {1, 0.4}, and {-0.3, 0.4} becomes {-0.3, 1}. Negative values pass through unchanged.
engine::Vec2 InputControl::fullDeflection(engine::Vec2 stick) {
    if (stick.x > 0) {
        stick.x = 1;
    } else if (stick.y > 0) {
        stick.y = 1;
    }
    return stick;
}

// Rescales the length so that output grows from 0 at the edge of the dead zone to 1 at length 1.
// With dz at 0.2, a length of 0.6 becomes 0.4 / 0.8 = 0.5 in the same direction. Lengths above 1
// are not capped here.
engine::Vec2 InputControl::applyDeadzone(engine::Vec2 v, float dz) {
    const float len = v.length();
    // A NaN length would slip past the comparison with dz, hence the separate finite test. A dz of
    // 1 would divide by zero, and a larger one would reverse the direction.
    if (!std::isfinite(len) || len < dz || dz >= 1) return {};
    return v.normalized() * ((len - dz) / (1 - dz));
}

engine::Vec2 InputControl::rawLook() const {
    return lookAxes(input(), time().smoothDeltaTime(), prefs().getFloat(pref::kAim));
}

engine::Vec2 InputControl::lookAxes(const engine::Input& in, float smoothDeltaTime, float aim) {
    return lookFrom({in.axis("Mouse X"), in.axis("Mouse Y")}, in.lookDelta(), smoothDeltaTime, aim);
}

// The drag counts only when both mouse axes read exactly 0, so the two sources never add up. A
// drag of {10, 0} at 0.02 seconds and an aim of 2 gives {0.4, 0}.
engine::Vec2 InputControl::lookFrom(engine::Vec2 raw, engine::Vec2 drag, float smoothDeltaTime,
                                    float aim) {
    if (raw.x == 0 && raw.y == 0) {
        if (drag.x != 0 || drag.y != 0) raw = drag * (smoothDeltaTime * aim);
    }
    // One broken component drops both, so the result is a finite pair.
    if (!std::isfinite(raw.x) || !std::isfinite(raw.y)) return {};
    return raw;
}

// Splits one signed pad axis into hold and press flags for its two directions. The latches must
// persist between calls: a press is reported only while its latch is clear, so readings of 0, 1,
// 1, 0, 1 give presses on the second and fifth.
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
        // Only this branch clears the latches, so a direction must pass through neutral before it
        // can report another press.
        posHold = negHold = posLatch = negLatch = false;
    }
}

namespace {

// Evaluated while building, so each name used in update() becomes a plain array index and costs no
// string comparison per frame.
template <size_t N>
consteval size_t indexOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return i;
    std::abort();  // not a constant: a name outside the rig's lists does not build
    return N;
}

consteval size_t B(std::string_view name) {
    return indexOf(InputControl::kButtonNames, name);
}

consteval size_t A(std::string_view name) {
    return indexOf(InputControl::kAxisNames, name);
}

}  // namespace

engine::Input::ButtonSlot InputControl::slot(const engine::Input& in, size_t i) {
    engine::Input::ButtonSlot& s = slots_.buttons[i];
    // A name not found yet is looked up again on every call, so one that becomes known later is
    // still picked up.
    if (!s) s = in.findButton(kButtonNames[i]);
    return s;
}

// Each read falls back to the name (and its warning) while the name is unknown.
bool InputControl::held(const engine::Input& in, size_t i) {
    const engine::Input::ButtonSlot s = slot(in, i);
    return s ? in.button(s) : in.button(kButtonNames[i]);
}

bool InputControl::down(const engine::Input& in, size_t i) {
    const engine::Input::ButtonSlot s = slot(in, i);
    return s ? in.buttonDown(s) : in.buttonDown(kButtonNames[i]);
}

bool InputControl::up(const engine::Input& in, size_t i) {
    const engine::Input::ButtonSlot s = slot(in, i);
    return s ? in.buttonUp(s) : in.buttonUp(kButtonNames[i]);
}

float InputControl::axis(const engine::Input& in, size_t i) {
    // Bound by reference so that the pointer found below lands in the cache and later calls skip
    // the lookup by name.
    const float*& a = slots_.axes[i];
    if (!a) a = in.findAxis(kAxisNames[i]);
    return a ? *a : in.axis(kAxisNames[i]);
}

void InputControl::update() {
    // The reads below are skipped here, so a fire button held going into a restart would otherwise
    // stay set.
    if (!FPSPlayerComponent || FPSPlayerComponent->restarting) {
        fireHold = false;
        return;
    }
    const engine::Input& in = input();
    // Cached slots and axis pointers belong to one Input object, so a different one must empty
    // both tables before the first read.
    if (slots_.input != &in) slots_ = {&in, {}, {}};  // a copy made for another engine

    leftHold = held(in, B("Left"));
    rightHold = held(in, B("Right"));
    forwardHold = held(in, B("Forward"));
    backHold = held(in, B("Back"));
    // Opposite buttons held together cancel to 0, just as when neither is held.
    moveXButton = leftHold == rightHold ? 0.f : (leftHold ? -1.f : 1.f);
    moveYButton = forwardHold == backHold ? 0.f : (forwardHold ? 1.f : -1.f);

    // A stick resting inside the dead zone stays still: the full-deflection rule applies to
    // pushes beyond it only, or the faintest drift right would run the soldier at full speed.
    const engine::Vec2 stick{axis(in, A("Joystick Move X")), axis(in, A("Joystick Move Y"))};
    // With a dead zone of 0.2, a stick at {0.5, 0} is raised to {1, 0} and stays there after
    // rescaling, while {-0.6, 0} becomes {-0.5, 0}.
    moveInput =
        stick.length() < deadzone ? engine::Vec2{} : applyDeadzone(fullDeflection(stick), deadzone);
    const float lookStickX = axis(in, A("Joystick Look X"));
    const float lookStickY = axis(in, A("Joystick Look Y"));
    // The dead zone is applied after acceleration, so it measures the scaled value and not the raw
    // stick position.
    lookInput = applyDeadzone({AccelerateInput(lookStickX), AccelerateInput(lookStickY)}, deadzone);

    // Button and stick add up, so pushing both the same way could reach 2 without the clamp.
    moveX = std::clamp(moveXButton + moveInput.x, -1.f, 1.f);
    moveY = std::clamp(moveYButton + moveInput.y, -1.f, 1.f);

    // Read from the store every frame, so a slider change takes effect at once.
    const float aim = prefs().getFloat(pref::kAim);
    const float mouseX = axis(in, A("Mouse X"));
    const float mouseY = axis(in, A("Mouse Y"));
    const engine::Vec2 raw = lookFrom({mouseX, mouseY}, in.lookDelta(), time().smoothDeltaTime(),
                                      prefs().getFloat(pref::kAim));
    // The stick's share is added after the aim factor and is therefore not affected by that
    // setting.
    lookX = raw.x * aim + lookInput.x;
    lookY = raw.y * aim + lookInput.y;

    // Triggers arrive as axes and need a threshold to count as held; either source is enough.
    fireHold = axis(in, A("Xbox R Trigger")) > kTriggerThreshold || held(in, B("Fire"));
    zoomHold = axis(in, A("Xbox L Trigger")) > kTriggerThreshold || held(in, B("Zoom"));

    readPad(axis(in, A("Xbox Dpad X")), xboxDpadRightHold, xboxDpadLeftHold, xboxDpadRightPress,
            xboxDpadLeftPress, xbdpRstate, xbdpLstate);
    readPad(axis(in, A("Xbox Dpad Y")), xboxDpadUpHold, xboxDpadDownHold, xboxDpadUpPress,
            xboxDpadDownPress, xbdpUstate, xbdpDstate);

    mouseWheel = axis(in, A("Mouse Scroll Wheel"));
    // firePress and zoomPress follow the buttons only, so pulling a trigger sets the hold flag
    // without a press.
    firePress = down(in, B("Fire"));
    zoomPress = down(in, B("Zoom"));
    reloadPress = down(in, B("Reload"));
    fireModePress = down(in, B("Fire Mode"));
    jumpHold = held(in, B("Jump"));
    jumpPress = down(in, B("Jump"));
    proneHold = held(in, B("Prone"));
    leanLeftHold = held(in, B("Lean Left"));
    leanRightHold = held(in, B("Lean Right"));
    useHold = held(in, B("Use"));
    usePress = down(in, B("Use"));
    usePressUp = up(in, B("Use"));
    toggleCameraHold = held(in, B("Toggle Camera"));
    toggleCameraDown = down(in, B("Toggle Camera"));
    grenadeHold = held(in, B("Throw Grenade"));
    meleePress = down(in, B("Melee Attack"));
    flashlightPress = down(in, B("Toggle Flashlight"));
    holsterPress = down(in, B("Holster Weapon"));
    dropPress = down(in, B("Drop Weapon"));
    bulletTimePress = down(in, B("Bullet Time"));
    deadzonePress = down(in, B("Toggle Deadzone Aiming"));
    helpPress = down(in, B("Help"));
    menuPress = down(in, B("Main Menu"));
    pausePress = down(in, B("Pause"));
    selectNextPress = down(in, B("Select Next Weapon"));
    selectPrevPress = down(in, B("Select Previous Weapon"));
    selectGrenPress = down(in, B("Select Next Grenade"));
    selectWeap1Press = down(in, B("Select Weapon 1"));
    selectWeap2Press = down(in, B("Select Weapon 2"));
    selectWeap3Press = down(in, B("Select Weapon 3"));
    selectWeap4Press = down(in, B("Select Weapon 4"));
    selectWeap5Press = down(in, B("Select Weapon 5"));
    selectWeap6Press = down(in, B("Select Weapon 6"));
    selectWeap7Press = down(in, B("Select Weapon 7"));
    selectWeap8Press = down(in, B("Select Weapon 8"));
    selectWeap9Press = down(in, B("Select Weapon 9"));
    selectWeap0Press = down(in, B("Select Weapon 0"));

    // Has to run last, because it reads the movement, look and press fields set above.
    advanceTutorial();
}

// Moves the tutorial on when this frame's input performs the current step. The chain runs from
// moving and dragging, through both together, shooting, zooming and changing guns, to Setting;
// Jump leads to WalkRun separately.
void InputControl::advanceTutorial() {
    TutorialHandling* t = TutorialHandling::Instance.get();
    if (!t) return;
    // A NaN axis (a broken stick or "Aim" value) counts as still, as everywhere else.
    auto on = [](float v) { return v != 0 && !std::isnan(v); };
    const bool moving = on(moveX) || on(moveY);
    const bool looking = on(lookX) || on(lookY);
    // The flags change before OnlyOnceTrue() is called, so that call already sees the new step.
    auto advance = [t](bool& from, bool& to) {
        from = false;
        to = true;
        t->OnlyOnceTrue();
    };
    if (t->MoveTheJoystick && moving) advance(t->MoveTheJoystick, t->DragTheFinger);
    // Not an else: a frame with both moving and looking passes the move step and this one
    // together. The else below then holds the combined step back until a later update.
    if (t->DragTheFinger && looking) {
        advance(t->DragTheFinger, t->MoveTheJoystickAndDragTheFinger);
    } else if (t->MoveTheJoystickAndDragTheFinger && moving && looking) {
        advance(t->MoveTheJoystickAndDragTheFinger, t->ShootTheTarget);
    }
    // The touch layout's weapon change is the NEXT and PREV buttons, which write no wheel
    // axis: without them a phone could never pass this step.
    if (t->ChangeGun && (on(mouseWheel) || selectNextPress || selectPrevPress)) {
        log().info("Change Gun");
        advance(t->ChangeGun, t->Setting);
    }
    // A frame with both presses passes the shooting and zoom steps at once. ChangeGun is tested
    // above, so it waits for the next update.
    if (t->ShootTheTarget && firePress) advance(t->ShootTheTarget, t->ZoomButton);
    if (t->ZoomButton && zoomPress) advance(t->ZoomButton, t->ChangeGun);
    if (t->Jump && (jumpPress || jumpHold)) advance(t->Jump, t->WalkRun);
}

}  // namespace game
