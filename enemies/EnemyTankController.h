// An enemy tank's drive: two tracks of wheel colliders whose torques and brakes follow the
// throttle the movement sets, and the wheel models, track bones and track textures that follow
// the wheels. Tank models are told apart by the name "Tank" or one of four tags.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Renderable;
class Rigidbody;
class Transform;
class WheelCollider;
}  // namespace engine

namespace game {

class AudioHandlingScript;
class EnemyFireScript;

/// One wheel of a track as the visuals handle it; a record without a collider is an empty
/// slot and is skipped.
struct WheelData {
    engine::Ref<engine::GameObject> wheelTransform;  ///< the wheel model
    engine::Ref<engine::WheelCollider> col;
    engine::Ref<engine::GameObject> bones;  ///< the track bone under the wheel; optional
    engine::Vec3 wheelStartPos;             ///< the model's local position at start
    float rotation = 0;                     ///< spin angle, degrees in [0, 360)
};

class EnemyTankController : public engine::Behaviour<EnemyTankController> {
public:
    /// The tank models the placement and track tables know.
    enum class Model { Tank, Russian, Russian2, American, American2, Other };
    /// Offsets of a track bone and a wheel model from the placed height, m.
    struct Offsets {
        float groundedBone = 0, groundedWheel = 0, airborneBone = 0, airborneWheel = 0;
        bool known = false;  ///< false: the bones and wheels keep their positions
    };
    static constexpr float kKmhPerMps = 3.6f;
    static constexpr float kCrawlSpeed = 1;       ///< km/h below which a direction may change
    static constexpr float kZeroTorqueDelay = 1;  ///< s after stopping below the crawl speed

    std::vector<engine::Ref<engine::WheelCollider>> LeftChainCollider, rightChainCollider;
    std::vector<engine::Ref<engine::GameObject>> LeftChainWheel, RightChainWheel;
    std::vector<engine::Ref<engine::GameObject>> leftTrackBones, rightTrackBones;
    std::vector<engine::Ref<engine::GameObject>> DummyWheels;  ///< copy the wheels' spin
    float wheelOffset = 0.1f;   ///< m, lowers an airborne wheel from its start height
    float wheelRadius = 0.13f;  ///< m, between the ground contact and the drawn wheel
    float maxAccel = 25;        ///< N·m: the drive torque's goal, and the brake torque
    float maxSteer = 30, maxBrake = 50, rotateOnStandTorque = 3500;  ///< not used
    engine::Ref<engine::GameObject> COM;  ///< its local position is the centre of mass
    float Speed = 0;                      ///< km/h, written each physics step
    float MaxSpeed = 20;                  ///< km/h above which no motor torque is given
    float AccelerationSpeed = 1;          ///< rate factor of the torque ramp
    float torque = 0;                     ///< N·m, the current drive torque
    float accel = 0;                      ///< throttle: the movement drives at 0.7
    float steer = 0;                      ///< reset every physics step
    bool Reverse = false, Forword = false, Brake = false, Once = true;
    float rpm = 0;  ///< of the wheel handled last
    engine::Ref<engine::Renderable> leftTrack, rightTrack;
    float leftTrackTextureOffset = 0, rightTrackTextureOffset = 0;  ///< [0, 1)
    float trackTextureSpeed = 1;
    std::vector<WheelData> wheels;
    engine::Ref<engine::Rigidbody> rigid;

    static void reflect(engine::Reflector<EnemyTankController>& r);

    static Model modelOf(const engine::GameObject& tank);
    /// Where the model's right-track records start (its left track's usual wheel count); -1
    /// when the model has no right-track records.
    static int rightStart(Model model);
    static Offsets offsets(Model model);

    void start() override;
    void fixedUpdate() override;
    void update() override;

    void ZeroTorque() { torque = 0; }
    // The sound steps of the drive.
    void BrakeSound();
    void OffBrakeSound();
    void IdleEngineSound();
    void StopIdleEngineSound();

    Model model() const { return model_; }

private:
    void buildWheels();
    void addTrack(const std::vector<engine::Ref<engine::WheelCollider>>& cols,
                  const std::vector<engine::Ref<engine::GameObject>>& models,
                  const std::vector<engine::Ref<engine::GameObject>>& bones, size_t first,
                  std::string_view side);
    void drive(float dt);
    void ApplyBrake();
    void brakeAll();
    void driveWheels();
    void placeWheels();
    void setSounds(bool idle, bool brake, bool running);

    Model model_ = Model::Other;
    engine::Ref<EnemyFireScript> gun_;
    engine::Ref<AudioHandlingScript> audio_;
};

}  // namespace game
