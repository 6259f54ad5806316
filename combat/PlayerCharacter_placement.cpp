// PlayerCharacter: where the body stands, how it is turned and scaled, and which of its
// renderers draw.
#include "combat/CameraControl.h"
#include "combat/PlayerCharacter.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace mathf = engine::mathf;
using engine::Quat;
using engine::Vec3;

namespace {

constexpr float kRotRate = 100;         ///< degrees/s of the yaw offset
constexpr float kIdleTurnRate = 200;    ///< degrees/s of the yaw offset turning in place
constexpr float kIdleTurnLeft = 40;     ///< degrees added turning left in place
constexpr float kIdleTurnRight = -20;   ///< degrees added turning right in place
constexpr float kForwardDownRate = 10;  ///< m/s toward the prone and swimming offset
constexpr float kPitchRate = 32;        ///< degrees/s
constexpr float kUpRate = 8;            ///< m/s
constexpr float kScaleRate = 1;         ///< per s
constexpr float kRightFactor = 7;       ///< share per s

/// Scales only on a change: a new scale dirties every object of the body.
void setScale(engine::Transform& t, float s) {
    if (t.localScale() != Vec3::one() * s) t.setLocalScale(Vec3::one() * s);
}

void setRenderers(const std::vector<engine::Ref<engine::MeshRenderer>>& list, bool on) {
    for (const auto& r : list)
        if (r) r->setEnabled(on);
}

}  // namespace

// Runs first in update(), so moveState, moveDir, bodyAngAmt and swimFireAngAmt still hold the
// values of the previous update here.
void PlayerCharacter::place(const Frame& f) {
    // A hidden body takes the third-person path even in first person, because that path keeps the
    // copy's renderers off.
    if (f.thirdPerson || !displayVisibleBody)
        placeThirdPerson(f);
    else
        placeFirstPerson(f);
    if (fpBodyObj) {
        // The copy takes the body's transform only after the body has been placed; done earlier,
        // it would trail the shadow the body casts by a frame.
        engine::Transform& c = fpBodyObj->transform();
        c.setPositionAndRotation(transform().position(), transform().rotation());
        if (c.localScale() != transform().localScale()) c.setLocalScale(transform().localScale());
    }
    switchRenderers(f);
}

void PlayerCharacter::placeThirdPerson(const Frame& f) {
    setScale(transform(), tpMeshScale);
    // tempBodyPosition and dampvel are shared with placeFirstPerson, so after a change of view the
    // smoothing goes on from the last position and speed.
    tempSmoothedPos = f.playerT->position() - Vec3::up() * modelUp;
    tempBodyPosition = mathf::smoothDamp(tempBodyPosition, tempSmoothedPos, dampvel,
                                         f.camera->lerpSpeedAmt, mathf::kInfinity, f.sdt);
    const Quat target = Quat::euler(0, swimFireAngAmt + bodyAngAmt + f.playerYaw, 0);
    // The slerp covers a share of the remaining angle: with slerpSpeedAmt 14 and a frame of 1/60
    // s, about 23 percent. bodyYaw() raises that rate for a moving player who aims or fires.
    transform().setPositionAndRotation(
        tempBodyPosition, Quat::slerp(transform().rotation(), target, f.sdt * slerpSpeedAmt));
    setRenderers(fpBodyMeshes, false);
}

void PlayerCharacter::placeFirstPerson(const Frame& f) {
    const float s = f.sdt;
    // The branches below only pick targets, apart from modelForwardAmt, which they move
    // themselves. The default up of -0.15 is negative, so it lifts the body above the player's
    // position.
    float rotTarget = 0, rotRate = kRotRate, pitch = modelPitch, up = modelUpFP;
    float scale = modelStandScale, right = 0;
    // Crouching is tested first and so wins over the prone, swimming and sprinting offsets.
    if (f.crouched) {
        if (f.unarmed && f.moving && (moveDir == 2 || moveDir == 3))
            rotTarget = yawAngUnarmedCrouchStrafe;
        modelForwardAmt = mathf::lerp(modelForwardAmt, modelForwardCrouch, s);
        pitch = modelPitchCrouch;
        up = f.unarmed ? modelUpCrouchUnarmed : modelUpCrouch;
        scale = modelCrouchScale;
    } else if (f.prone || f.swimming) {
        modelForwardAmt =
            mathf::moveTowards(modelForwardAmt, modelForwardDown, kForwardDownRate * s);
    } else if (moveState == kSprinting) {
        modelForwardAmt = mathf::lerp(modelForwardAmt, modelForwardSprint, s);
        pitch = modelPitchRun;
        up = modelUpRun;
        right = moveDir == 2 ? sprintStrafeRight : moveDir == 3 ? -sprintStrafeRight : 0;
    } else if (f.moving) {
        rotTarget = forwardYawAng;
        modelForwardAmt = mathf::lerp(modelForwardAmt, modelForward, s);
    } else {
        idleYawAngAmt = f.unarmed ? idleYawAngUnarmed : idleYawAng;
        rotTarget = idleYawAngAmt;
        if (moveDir == 2 || moveDir == 3) {
            // Turning left with a zero idle yaw aims at 40 degrees, which the faster 200 degrees/s
            // reaches in 0.2 s; at the normal rate it would take 0.4 s.
            rotTarget += moveDir == 2 ? kIdleTurnLeft : kIdleTurnRight;
            rotRate = kIdleTurnRate;
        }
        modelForwardAmt = mathf::lerp(modelForwardAmt, modelForward, s);
    }
    // Constant rates give fixed blend times: the scale goes from 1.4 to 1.1 in 0.3 s, and the
    // pitch from -7 to -20 in about 0.4 s.
    rotAngleAmt = mathf::moveTowards(rotAngleAmt, rotTarget, rotRate * s);
    modelPitchAmt = mathf::moveTowards(modelPitchAmt, pitch, kPitchRate * s);
    modelUpAmt = mathf::moveTowards(modelUpAmt, up, kUpRate * s);
    modelScaleAmt = mathf::moveTowards(modelScaleAmt, scale, kScaleRate * s);
    modelRightAmt = mathf::lerp(modelRightAmt, right, kRightFactor * s);

    setScale(transform(), modelScaleAmt);
    const engine::Transform& pt = *f.playerT;
    // Only the height offset goes through the smoothing. The forward and right offsets are added
    // afterwards, so they turn with the player at once and never enter tempBodyPosition.
    tempSmoothedPos = pt.position() - Vec3::up() * modelUpAmt;
    tempBodyPosition = mathf::smoothDamp(tempBodyPosition, tempSmoothedPos, dampvel,
                                         modelPosSmoothSpeed, mathf::kInfinity, s);
    // The rotation is set without a slerp, unlike in third person: the body has to turn with the
    // view at once, and the offsets added to the player's yaw are already eased.
    transform().setPositionAndRotation(
        tempBodyPosition + pt.forward() * modelForwardAmt + pt.right() * modelRightAmt,
        Quat::euler(modelPitchAmt, rotAngleAmt + swimFireAngAmt + bodyAngAmt + f.playerYaw, 0));
    setRenderers(fpBodyMeshes, true);
    // Stored after its use above, so the position is smoothed with the time taken from the camera
    // in the previous first-person frame.
    modelPosSmoothSpeed = f.camera->lerpSpeedAmt;
}

void PlayerCharacter::switchRenderers(const Frame& f) {
    // tpModeState: the renderers are set up for first person.
    const bool firstPerson = !f.thirdPerson;
    // Works on changes only. The initial flags describe a shown third-person body, so a start in
    // first person counts as a change and sets the renderers up.
    if (firstPerson == tpModeState && displayVisibleBody == bodyShownWas_) return;
    tpModeState = firstPerson;
    bodyShownWas_ = displayVisibleBody;
    for (const auto& r : AllMeshRenderers) {
        if (!r) continue;
        if (firstPerson) {
            r->shadowCasting = engine::ShadowCasting::ShadowsOnly;
            // Hiding the body in first person removes its shadow too; in third person the body is
            // drawn whatever displayVisibleBody says.
            r->setEnabled(displayVisibleBody);
        } else {
            r->shadowCasting = engine::ShadowCasting::On;
            r->setEnabled(true);
        }
    }
}

}  // namespace game
