/*
 * Builds a small van out of primitive shapes and physics components, and fits it with a driver.
 * buildCar makes the rigid body, hit box, hidden wreck, wheels and ray point in a fixed order and
 * records them in a Car. addPathDriver or addTrafficDriver then copies the wheel pointers from
 * that struct, so a car has to be built before it gets a driver. Positions count from the ground
 * under the van's middle, except for the shapes on the hit box, which are shifted to its centre.
 */
#include "content/machines/Car.h"

#include <cmath>
#include <memory>

#include "combat/CombatNames.h"
#include "enemies/AIVehicle.h"
#include "enemies/CarEngine.h"
#include "enemies/CarWheel.h"
#include "enemies/ChangingMeshBackLight_Color.h"
#include "enemies/VehicleControl.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"

namespace content::machines {

namespace {

using namespace engine;

constexpr Color kGlass{0.2f, 0.27f, 0.33f, 1};
constexpr Color kTyre{0.08f, 0.08f, 0.08f, 1};
constexpr Color kRim{0.6f, 0.6f, 0.62f, 1};
constexpr Color kBumper{0.15f, 0.15f, 0.16f, 1};
constexpr Color kHeadlight{1, 0.97f, 0.8f, 1};
constexpr Color kWreck{0.13f, 0.12f, 0.11f, 1};
constexpr float kTyreWidth = 0.28f;
constexpr WheelCollider::Spring kSpring{15000, 1800, 0.5f};
constexpr float kSuspension = 0.3f;
constexpr float kDrivingTorque = 80;
constexpr Vec3 kCentreOfMass{0, 0.4f, 0};  ///< N·m on each front wheel

// Makes a drawn shape with no collider. The size becomes the object's scale, so anything hung
// under it would be stretched too; that is why the hit box and the wheel models are plain objects
// with the shapes below them.
GameObject& part(Scene& s, const char* name, GameObject& parent, const Vec3& at, const Vec3& size,
                 const Color& c, PrimitiveType type = PrimitiveType::Box) {
    GameObject& g = s.create(name, &parent);
    g.transform().setLocalPosition(at);
    g.transform().setLocalScale(size);
    g.addComponent<MeshRenderer>(type).material().color = c;
    return g;
}

/// The look on the hit box (which keeps scale 1, so its collider is in metres): the lower
/// body, the cabin with its windows, bumpers and lights.
void addLook(Scene& s, GameObject& body, const Color& paint) {
    const float mid = kBodyBottom + 0.35f;  // the lower body's centre height
    const float low = 0.7f, cab = kBodySize.y - low;
    // The hit box's centre stands 0.45 + 0.8 = 1.25 above the ground, so adding o lets the heights
    // below be written from the ground: the chassis at 0.8 lands at -0.45 in the box's frame.
    const Vec3 o{0, -kBodyBottom - kBodySize.y / 2, 0};  // from the box's centre to the ground
    part(s, "Chassis", body, o + Vec3{0, mid, 0}, {kBodySize.x, low, kBodySize.z}, paint);
    const float cabLen = 2.7f, cabZ = -0.6f;
    part(s, "Cabin", body, o + Vec3{0, kBodyBottom + low + cab / 2, cabZ},
         {kBodySize.x * 0.96f, cab, cabLen}, paint);
    part(s, "Windscreen", body, o + Vec3{0, kBodyBottom + low + cab * 0.55f, cabZ + cabLen / 2},
         {kBodySize.x * 0.86f, cab * 0.6f, 0.04f}, kGlass);
    for (float x : {-1.f, 1.f})
        part(s, "Side Window", body,
             o + Vec3{x * kBodySize.x * 0.485f, kBodyBottom + low + cab * 0.55f, cabZ + 0.3f},
             {0.04f, cab * 0.5f, cabLen * 0.6f}, kGlass);
    for (float z : {-1.f, 1.f})
        part(s, "Bumper", body, o + Vec3{0, kBodyBottom + 0.12f, z * (kBodySize.z / 2 + 0.06f)},
             {kBodySize.x * 1.02f, 0.2f, 0.14f}, kBumper);
    for (float x : {-0.65f, 0.65f}) {
        part(s, "Headlight", body, o + Vec3{x, mid + 0.15f, kBodySize.z / 2 + 0.01f},
             {0.3f, 0.16f, 0.03f}, kHeadlight);
        GameObject& rear =
            part(s, "Back Light", body, o + Vec3{x, mid + 0.15f, -kBodySize.z / 2 - 0.01f},
                 {0.3f, 0.16f, 0.03f}, kBumper);
        rear.addComponent<game::ChangingMeshBackLight_Color>().Red = true;
    }
}

/// A wheel collider and the model that follows it: a tyre turned onto its side with a rim.
WheelCollider& wheel(Scene& s, GameObject& root, const char* name, const Vec3& at,
                     std::vector<GameObject*>& parts) {
    // The collider and the model are siblings under the root, so moving the model to the wheel's
    // pose does not move the collider. With its centre at 0.55 and a radius of 0.38, the wheel's
    // lowest point is 0.17 above the ground, within the 0.3 of suspension travel.
    GameObject& w = s.create(name, &root);
    w.transform().setLocalPosition(at);
    auto& c = w.addComponent<WheelCollider>();
    c.radius = kWheelRadius;
    c.suspensionDistance = kSuspension;
    c.suspensionSpring = kSpring;
    GameObject& model = s.create(std::string(name) + " Model", &root);
    model.addComponent<game::CarWheel>().targetWheel = &c;
    parts.push_back(&model);
    // A cylinder is 2 tall and 1 wide at scale 1, hence half the width but twice the radius; the
    // turn about Z then lays its axis along the axle.
    GameObject& tyre =
        part(s, "Tyre", model, {}, {kWheelRadius * 2, kTyreWidth / 2, kWheelRadius * 2}, kTyre,
             PrimitiveType::Cylinder);
    tyre.transform().setLocalRotation(Quat::euler(0, 0, 90));
    // An off-centre hub cap shows the wheel turning.
    GameObject& hub =
        part(s, "Hub", model, {at.x > 0 ? 0.15f : -0.15f, 0.12f, 0}, {0.04f, 0.14f, 0.14f}, kRim);
    (void)hub;
    return c;
}

}  // namespace

std::shared_ptr<const AudioClip> hornClip() {
    // Two detuned tones with soft edges, as a car horn's pair of discs.
    constexpr int kRate = 48000;
    constexpr float kLength = 0.5f, kEdge = 0.02f;  // s
    const int n = int(kRate * kLength);
    std::vector<float> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = float(i) / kRate;
        // Rises over the first 0.02 s and falls over the last, as a sudden start or stop would
        // click: at t = 0.01 it is 0.5, and from 0.02 to 0.48 it is 1.
        const float env = std::min({1.f, t / kEdge, (kLength - t) / kEdge});
        const float a = std::sin(2 * mathf::kPi * 415 * t), b = std::sin(2 * mathf::kPi * 523 * t);
        // tanh flattens the sines towards square waves for a harsher tone. Each stays below 1, so
        // the sum stays under 0.3 * 2 = 0.6 and cannot clip.
        samples[size_t(i)] = env * 0.3f * (std::tanh(3 * a) + std::tanh(3 * b));
    }
    return std::make_shared<const AudioClip>("Car Horn", 1, kRate, std::move(samples));
}

Car buildCar(Scene& s, const std::string& name, const Color& paint, GameObject* parent) {
    return buildCar(s, s.create(name, parent), paint);
}

// Expects a root without children or a Rigidbody of its own. The order of creation matters: Body
// has to become child 0, and Underside has to come before Car Body to leave the hit box as child
// 1.
Car buildCar(Scene& s, GameObject& root, const Color& paint) {
    Car car;
    car.root = &root;
    car.rigidbody = &root.addComponent<Rigidbody>();
    car.rigidbody->setMass(kCarMass);
    car.rigidbody->setCenterOfMass(kCentreOfMass);  // low: the van does not tip in a turn
    GameObject& holder = s.create("Body", &root);   // child 0: the body's parts
    part(s, "Underside", holder, {0, kBodyBottom - 0.05f, 0},
         {kBodySize.x * 0.9f, 0.1f, kBodySize.z * 0.9f}, kBumper);
    GameObject& body = s.create("Car Body", &holder);  // its child 1: the hit box
    body.setLayer(game::layer::kCar);
    body.setTag(std::string(game::tag::kMetal));
    body.transform().setLocalPosition({0, kBodyBottom + kBodySize.y / 2, 0});
    body.addComponent<BoxCollider>().setSize(kBodySize);
    addLook(s, body, paint);
    car.body = &body;
    GameObject& wreck = part(s, "Car Wreck", root, {0, kBodyBottom + 0.4f, 0},
                             {kBodySize.x, 0.8f, kBodySize.z * 0.95f}, kWreck);
    // Drawn only: the next car on the path drives through it rather than onto it.
    wreck.setActive(false);
    car.wreck = &wreck;
    const char* names[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    int i = 0;
    // Front before rear and left before right gives the order of names and of Car::wheels, on
    // which both drivers rely when they take wheels by index.
    for (float z : {kWheelBase, -kWheelBase})
        for (float x : {-kWheelTrack, kWheelTrack}) {
            car.wheels[i] = &wheel(s, root, names[i], {x, kWheelHeight, z}, car.parts);
            ++i;
        }
    GameObject& ray = s.create("Ray Point", &root);
    // 2.3 ahead is beyond the bumper, whose front is at 2.23, and the hit box, which ends at 2.1,
    // so rays cast forward start outside the car.
    ray.transform().setLocalPosition(kRayPoint);
    car.rayPoint = &ray;
    return car;
}

game::CarEngine& addPathDriver(const Car& car, float maxSpeed) {
    auto& e = car.root->addComponent<game::CarEngine>();
    e.wheelFL = car.wheels[0];
    e.wheelFR = car.wheels[1];
    e.wheelRL = car.wheels[2];
    e.wheelRR = car.wheels[3];
    e.maxSpeed = maxSpeed;
    e.maxMotorTorque = kDrivingTorque;
    e.distanceToNextWayPoint = 4;
    e.centerOfMass = kCentreOfMass;
    return e;
}

game::AIVehicle& addTrafficDriver(const Car& car) {
    auto& ai = car.root->addComponent<game::AIVehicle>();
    ai.vehicleStatus = game::AIVehicle::VehicleStatus::AI;
    ai.raycastPoint = car.rayPoint;
    ai.forwardSpeed = 25;
    ai.wayMove = 2;
    auto& drive = car.root->addComponent<game::VehicleControl>();
    drive.AIVScript = &ai;
    drive.wheelFL = car.wheels[0];
    drive.wheelFR = car.wheels[1];
    drive.wheelRL = car.wheels[2];
    drive.wheelRR = car.wheels[3];
    drive.topSpeed = 30;
    auto& horn = car.root->addComponent<AudioSource>();
    horn.clip = hornClip();
    // Silent until it is played through ai.horn; the spatial blend of 1 makes it sound from the
    // car's place.
    horn.playOnAwake = false;
    horn.spatialBlend = 1;
    ai.horn = &horn;
    return ai;
}

}  // namespace content::machines
