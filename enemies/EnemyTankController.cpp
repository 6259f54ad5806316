/*
 * Drives a tank on wheel colliders and makes the visible wheels, track bones and track textures
 * follow them. start() identifies the model and builds the wheel records, left track first; each
 * frame drive() sets motor and brake torque from accel, then placeWheels() poses the wheels.
 * Forword, Reverse and Brake carry the driving state between frames, so a change of direction
 * takes several of them. Speed is refreshed in the physics step and is in km/h, as are the limits
 * it is compared with.
 */
#include "enemies/EnemyTankController.h"

#include <algorithm>
#include <cmath>

#include "enemies/AudioHandlingScript.h"
#include "enemies/DesignerValue.h"
#include "enemies/EnemyFireScript.h"
#include "enemies/MachineNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderable.h"

namespace game {

namespace {

constexpr float kDegreesPerRevolution = 360;
constexpr float kSecondsPerMinute = 60;
// Degrees to radians and halved in one factor, as a quaternion needs: 90 degrees give 0.785, whose
// sine and cosine are both 0.7071.
constexpr float kHalfRadiansPerDegree = 3.14159265f / 360;
const engine::Quat kQuarterTurnZ{0, 0, 0.70710678f, 0.70710678f};  ///< 90 degrees about Z

}  // namespace

void EnemyTankController::reflect(engine::Reflector<EnemyTankController>& r) {
    using T = EnemyTankController;
    // ZeroTorque is registered because ApplyBrake() and drive() schedule and cancel it by name.
    r.field("Speed", &T::Speed)
        .field("torque", &T::torque)
        .field("accel", &T::accel)
        .field("Brake", &T::Brake)
        .method(method::kZeroTorque, &T::ZeroTorque);
}

// The name is tested before the tags, so an object named kTankName is Model::Tank whatever its
// tag.
EnemyTankController::Model EnemyTankController::modelOf(const engine::GameObject& tank) {
    if (tank.name() == machine::kTankName) return Model::Tank;
    if (tank.compareTag(machine::kRussianTank)) return Model::Russian;
    if (tank.compareTag(machine::kRussianTank2)) return Model::Russian2;
    if (tank.compareTag(machine::kAmericanTank)) return Model::American;
    if (tank.compareTag(machine::kAmericanTank2)) return Model::American2;
    return Model::Other;
}

// The index of the right track's first record, which equals the model's usual number of left
// wheels. A result of -1 makes buildWheels() leave the right track's records empty.
int EnemyTankController::rightStart(Model model) {
    switch (model) {
        case Model::Tank:
            return 7;
        case Model::Russian:
        case Model::Russian2:
            return 5;
        case Model::American:
        case Model::American2:
            return 6;
        case Model::Other:
            break;
    }
    return -1;
}

// Height corrections for wheels and track bones, on the ground and in the air. placeWheels() moves
// them only when the record is marked known; for other models the wheels just turn.
EnemyTankController::Offsets EnemyTankController::offsets(Model model) {
    switch (model) {
        case Model::Tank:
            return {-0.3f, 0.6f, -0.8f, 0.03f, true};
        case Model::Russian:
            return {-0.7f, -0.3f, -0.25f, 0.04f, true};
        case Model::Russian2:
            return {-0.8f, -0.4f, -0.35f, 0.03f, true};
        case Model::American:
            return {-2.32f, -2.1f, -0.21f, 0.01f, true};
        case Model::American2:
            return {-0.18f, 0.05f, -0.25f, -0.02f, true};
        case Model::Other:
            break;
    }
    return {};
}

void EnemyTankController::start() {
    zeroIfNaN(*this, {{"maxAccel", &maxAccel},
                      {"MaxSpeed", &MaxSpeed},
                      {"AccelerationSpeed", &AccelerationSpeed},
                      {"trackTextureSpeed", &trackTextureSpeed},
                      {"wheelRadius", &wheelRadius},
                      {"wheelOffset", &wheelOffset}});
    rigid = getComponent<engine::Rigidbody>();
    if (rigid && COM) rigid->setCenterOfMass(COM->transform().localPosition());
    gun_ = getComponent<EnemyFireScript>();
    audio_ = getComponent<AudioHandlingScript>();
    // Must precede buildWheels(), which takes the right track's start from model_.
    model_ = modelOf(gameObject());
    buildWheels();
}

// Fills the records from `first` on; `wheels` must already have room for them. The shortest list
// sets the count: 7 colliders, 7 wheels and 6 bones give 6 records and a warning.
void EnemyTankController::addTrack(const std::vector<engine::Ref<engine::WheelCollider>>& cols,
                                   const std::vector<engine::Ref<engine::GameObject>>& models,
                                   const std::vector<engine::Ref<engine::GameObject>>& bones,
                                   size_t first, std::string_view side) {
    const size_t n = std::min({cols.size(), models.size(), bones.size()});
    if (n != cols.size() || n != models.size() || n != bones.size())
        log().warning(
            "EnemyTankController '{0}': the {1} track has {2} colliders, {3} wheels and "
            "{4} bones; using {5}",
            gameObject().name(), side, cols.size(), models.size(), bones.size(), n);
    for (size_t i = 0; i < n; ++i) {
        WheelData& w = wheels[first + i];
        w.wheelTransform = models[i];
        w.col = cols[i];
        w.bones = bones[i];
        // Taken before placeWheels() moves anything, as the resting height for a wheel in the air.
        if (models[i]) w.wheelStartPos = models[i]->transform().localPosition();
    }
}

void EnemyTankController::buildWheels() {
    const size_t left =
        std::min({LeftChainCollider.size(), LeftChainWheel.size(), leftTrackBones.size()});
    const size_t right =
        std::min({rightChainCollider.size(), RightChainWheel.size(), rightTrackBones.size()});
    // Every record starts empty, and later loops skip a record without a collider, so an unfilled
    // right track does no harm.
    wheels.assign(left + right, {});
    addTrack(LeftChainCollider, LeftChainWheel, leftTrackBones, 0, "left");
    const int start = rightStart(model_);
    if (start < 0) return;
    // The model's usual count would write past the records or over the left ones.
    size_t first = size_t(start);
    // With 6 wheels a side there are 12 records; a model start of 7 would reach index 12, one past
    // the end. With 8 left wheels it would overwrite the last left one.
    if (first != left) {
        log().warning(
            "EnemyTankController '{0}': {1} left wheels where the model has {2}; the "
            "right track's records start at {1}",
            gameObject().name(), left, start);
        first = left;
    }
    addTrack(rightChainCollider, RightChainWheel, rightTrackBones, first, "right");
}

void EnemyTankController::fixedUpdate() {
    if (rigid) Speed = rigid->velocity().length() * kKmhPerMps;
    // Steering lasts until the next physics step, so whoever steers has to set it again.
    steer = 0;
}

void EnemyTankController::update() {
    drive(time().deltaTime());
    placeWheels();
}

void EnemyTankController::drive(float dt) {
    // With the throttle held while Brake is still set, neither branch runs: the wheels keep their
    // brake torque until the block below has released Brake.
    if (accel == 0 && steer == 0)
        ApplyBrake();
    else if (!Brake)
        driveWheels();

    if (accel != 0) {
        // Forward and reverse mirror each other: drive on in the engaged direction, else
        // brake until the tank crawls, then engage the other.
        bool& engaged = accel > 0 ? Forword : Reverse;
        bool& other = accel > 0 ? Reverse : Forword;
        if (engaged) {
            Brake = false;
            Once = true;
            OffBrakeSound();
            // Closes a share of the remaining gap each frame: with maxAccel 1000, dt 0.02 and
            // AccelerationSpeed 2, torque goes from 0 to 40, then to 78.4.
            torque = engine::mathf::lerp(torque, maxAccel, dt * AccelerationSpeed);
        } else {
            BrakeSound();
            if (Speed < kCrawlSpeed) engaged = true;
            other = false;
            // Drops the call ApplyBrake() may have queued while the throttle was released, before
            // it can act on the new drive.
            cancelInvoke(method::kZeroTorque);
            Brake = true;
            brakeAll();
        }
    }

    // EnemyFireScript adds this as speed on a shot, so a moving tank gets no kick and a standing
    // one gets the value saved at wake.
    if (EnemyFireScript* gun = gun_.get())
        gun->RecoilForce = (accel != 0 || steer != 0) ? 0 : gun->TempRecoilForce;
}

// Runs each frame without throttle or steering. Forword and Reverse are left alone, so pressing
// the same direction again releases the brake without first slowing to a crawl.
void EnemyTankController::ApplyBrake() {
    // One pending drop is as good as one a frame: only a throttle cancels it.
    if (Speed < kCrawlSpeed && !isInvoking(method::kZeroTorque))
        invoke(method::kZeroTorque, kZeroTorqueDelay);
    Brake = true;
    brakeAll();  // the brake torque is maxAccel, not maxBrake, as the tanks were tuned
}

void EnemyTankController::brakeAll() {
    for (const WheelData& w : wheels)
        if (engine::WheelCollider* c = w.col.get()) c->brakeTorque = maxAccel;
}

void EnemyTankController::driveWheels() {
    // At MaxSpeed or above the motor gives 0 while the brake stays released, so the tank rolls on.
    // The sign of accel sets the direction: torque 500 with accel -1 gives -500.
    const float motor = Speed < MaxSpeed ? torque * accel : 0;
    // The right track's records first, then the left's.
    const size_t left =
        std::min({LeftChainCollider.size(), LeftChainWheel.size(), leftTrackBones.size()});
    auto apply = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (engine::WheelCollider* c = wheels[i].col.get()) {
                c->brakeTorque = 0;
                c->motorTorque = motor;
            }
    };
    // The limit to wheels.size() keeps both ranges valid while no records have been built yet.
    apply(std::min(left, wheels.size()), wheels.size());
    apply(0, std::min(left, wheels.size()));
}

void EnemyTankController::placeWheels() {
    const Offsets off = offsets(model_);
    const float step = time().fixedDeltaTime();
    const engine::Vec3 up = transform().up();
    // These two models scroll their track texture along x, the others along y.
    const bool sideways = model_ == Model::Russian || model_ == Model::American;
    for (WheelData& w : wheels) {
        engine::WheelCollider* col = w.col.get();
        if (!col || !w.wheelTransform) continue;
        engine::Transform* wheel = &w.wheelTransform->transform();
        if (off.known) {
            const engine::Vec3 p = wheel->localPosition();
            engine::WheelCollider::GroundHit hit;
            float boneY = 0, wheelY = 0;
            if (col->getGroundHit(hit)) {
                // The dot product is the wheel centre's height above the contact, measured along
                // the tank's up. With p.y 1, a centre 0.6 above the ground and a radius of 0.5, h
                // is 1 - (0.6 - 0.5) = 0.9, so the wheel sinks by the 0.1 gap.
                const float h =
                    p.y - (engine::Vec3::dot(wheel->position() - hit.point, up) - wheelRadius);
                boneY = h + off.groundedBone;
                wheelY = h + off.groundedWheel;
            } else {
                // Measured from the stored start and not from the current height, or an airborne
                // wheel would sink further every frame.
                const float y0 = w.wheelStartPos.y - wheelOffset;
                boneY = y0 + off.airborneBone;
                wheelY = y0 + off.airborneWheel;
            }
            if (w.bones) w.bones->transform().setLocalPosition({p.x, boneY, p.z});
            wheel->setLocalPosition({p.x, wheelY, p.z});
        }

        // Revolutions a minute become degrees: 60 rpm over a step of 0.02 s adds 7.2. The wrap
        // keeps the angle bounded over a long drive and handles negative rpm too.
        w.rotation = engine::mathf::repeat(
            w.rotation + step * col->rpm() * kDegreesPerRevolution / kSecondsPerMinute,
            kDegreesPerRevolution);
        // Euler angles (rotation, steer angle, 90), composed as the engine does (Y * X * Z)
        // without the two turns that are constant or, for a tank, 0.
        const float half = w.rotation * kHalfRadiansPerDegree;
        // The right factor acts first: the wheel is laid over by the quarter turn about Z, then
        // rolled about X. Swapping them would roll it about the wrong axis.
        engine::Quat spin = engine::Quat{std::sin(half), 0, 0, std::cos(half)} * kQuarterTurnZ;
        if (col->steerAngle != 0)
            spin = engine::Quat::angleAxis(col->steerAngle, engine::Vec3::up()) * spin;
        wheel->setLocalRotation(spin);
        // Each wheel overwrites the dummies' turn, so they end the frame with that of the last
        // wheel handled.
        for (const auto& dummy : DummyWheels)
            if (dummy) dummy->transform().setLocalRotation(spin);

        // The tracks scroll by the wheel handled before this one.
        const float advance = step * rpm * trackTextureSpeed / kSecondsPerMinute;
        leftTrackTextureOffset = engine::mathf::repeat(leftTrackTextureOffset + advance, 1);
        rightTrackTextureOffset = engine::mathf::repeat(rightTrackTextureOffset + advance, 1);
        rpm = col->rpm();
    }
    // The materials show the offsets the last wheel left: written once a frame.
    if (engine::Renderable* track = leftTrack.get())
        track->material().textureOffset = sideways ? engine::Vec2{-leftTrackTextureOffset, 0}
                                                   : engine::Vec2{0, -leftTrackTextureOffset};
    if (engine::Renderable* track = rightTrack.get())
        track->material().textureOffset = sideways ? engine::Vec2{-rightTrackTextureOffset, 0}
                                                   : engine::Vec2{0, -rightTrackTextureOffset};
}

// Sets all three sounds on each call, so a caller names the one it wants and the other two are
// stopped without knowing what played before.
void EnemyTankController::setSounds(bool idle, bool brake, bool running) {
    AudioHandlingScript* a = audio_.get();
    if (!a) return;
    if (idle)
        a->IdleEngineSound();
    else
        a->StopIdleEngineSound();
    if (brake)
        a->BrakeSound();
    else
        a->StopBrakeSound();
    if (running)
        a->RunningEngineSound();
    else
        a->StopRunningEngineSound();
}

// drive() calls this on every frame it brakes against the throttle, and OffBrakeSound() on every
// frame it drives on, not just at the change.
void EnemyTankController::BrakeSound() {
    setSounds(false, true, false);
}
void EnemyTankController::OffBrakeSound() {
    setSounds(false, false, true);
}
void EnemyTankController::IdleEngineSound() {
    setSounds(true, false, false);
}
// Stops the brake and running sounds as well, leaving the engine silent.
void EnemyTankController::StopIdleEngineSound() {
    setSounds(false, false, false);
}

}  // namespace game
