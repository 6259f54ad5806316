// A traffic car's driver: it follows the road graph (road nodes and junctions), keeps a lane
// offset, feels obstacles with six rays, honks and backs up when stuck and stops at traffic
// nodes. It moves nothing itself: its throttle, steering and brake are applied by the car's
// drive component (VehicleControl), which writes back the car's speed.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

namespace game {

class DestroyTank;
class RoadJunction;
class RoadNode;

class AIVehicle : public engine::Behaviour<AIVehicle> {
public:
    enum class VehicleStatus { EmptyOff = 0, EmptyOn = 1, AI = 2, Player = 3 };

    static constexpr int kRays = 6;
    static constexpr float kFrontStopReach = 5;    ///< m: ray 1 closer than this makes it stuck
    static constexpr float kSideStopReach = 0.5f;  ///< m: rays 0, 2, 3, 5 closer than this
    static constexpr float kFastSpeed = 10;        ///< km/h above which obstacles slow it
    static constexpr float kPlayerBrakeReach = 5;  ///< m from raycastPoint
    static constexpr float kReverseAfter = 3;      ///< s of stopTimer before it reverses
    static constexpr float kClearTime = 1;         ///< s free of obstacles that ends backing up
    static constexpr float kMaxTargetAngle = 65;   ///< degrees
    static constexpr float kSameHeading = 0.5f;    ///< |quaternion dot| of a car in its lane
    static constexpr float kLaneRefresh = 0.1f;    ///< m taken off maxWidthDistance at a branch
    static constexpr float kTwoWayMinLane = 3;     ///< m, the lane bounds of a two-way road
    static constexpr float kTwoWayMaxLane = 20;
    static constexpr int kMaxBranchDraws = 32;  ///< draws before a junction keeps nextNode

    /// Ray i starts at (i mod 3 - 1, 0, 0) of raycastPoint, points (a × rayCastAngle, 0,
    /// f × rayCastLentgh) in its frame and reaches f × rayCastLentgh; ray 4's f is
    /// -rayCastBackLentgh, so with positive settings its reach is negative and finds nothing.
    struct Ray {
        float a, f;
    };
    static constexpr Ray kRayTable[kRays] = {{-1, 7}, {0, 10}, {1, 7}, {-3, 6}, {0, 0}, {3, 6}};
    static constexpr int kFrontRay = 1;
    static constexpr int kBackRay = 4;  ///< its f is -rayCastBackLentgh, not the table's

    VehicleStatus vehicleStatus = VehicleStatus::Player;  ///< only AI drives
    float forwardSpeed = 1;                               ///< cruise throttle before scaling
    float steerSpeed = 1;         ///< steering smoothing: fraction steerSpeed / 3 a frame
    float nextNodeDistance = 10;  ///< m from raycastPoint at which a node is reached
    float rayCastLentgh = 1, rayCastBackLentgh = 1, rayCastAngle = 1;
    engine::Ref<engine::GameObject> raycastPoint;  ///< the rays' frame; the car's own without
    uint32_t layerMask = ~0u;                      ///< what the rays see
    bool trafficStop = false;                      ///< stopped at a traffic node this frame
    bool AIActive = false;
    engine::Ref<engine::GameObject> currentNode, lastNode, nextNode;
    int wayMove = 1;  ///< 2 follow nextNode links, 3 previousNode links, else stay
    std::string myStatue;
    float AIAccel = 0;  ///< throttle, negative to reverse
    float AISteer = 0;
    bool AIBrake = false;
    bool oneWay = false;
    float widthDistance = 0;  ///< m right of the node line
    float minWidthDistance = 0, maxWidthDistance = 0;
    float vehicleSpeed = 0;  ///< km/h, written by the drive component
    engine::Ref<engine::AudioSource> horn;
    float waitingTime = 0;
    float raycastSteer = 0;  ///< degrees
    float currentFwdSpeed = 0;
    float stopTimer = 0;
    float targetAngle = 0;  ///< degrees towards nextNode
    int randomWays = 0;
    bool wayActive = false, waysActive = false;
    bool RearGear = false;
    engine::Ref<engine::GameObject> player;
    engine::Ref<RoadNode> nodeComponenet;
    engine::Ref<DestroyTank> destroyTank;
    float hittingTimer = 0;

    static void reflect(engine::Reflector<AIVehicle>& r);
    void start() override;
    void update() override;

    /// Node progress: reaching nextNode, junction branches, road-node links and traffic stops.
    void AIControl();
    /// Picks a branch of the junction at `node` (`count` of them) other than lastNode.
    engine::GameObject* RandomWay(engine::GameObject* node, int count);
    /// Draws a new lane offset for the road node when its width differs from the one in use.
    void widthDistanceRefrash(RoadNode& node);

    /// The sensors and their reactions of one frame (steps 2 and 3 of the frame); true when
    /// any ray hit.
    bool sense(float& leftPush, float& rightPush);

private:
    engine::Transform& rayFrame() const;
    void stuck(float minWait, float maxWait);
    void followStoppedCar(engine::GameObject& hit);
    const RoadJunction* junctionAt(const engine::GameObject* g) const;
    void warnOnce(bool& flag, std::string_view what);
    bool loggedNoNode_ = false, loggedCap_ = false, loggedName_ = false;
};

}  // namespace game
