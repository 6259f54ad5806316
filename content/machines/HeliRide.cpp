/*
 * Builds two helicopters around the same airframe: one that carries the player along a straight
 * flight, and one that falls onto a crash site. The first is kinematic and moved by an animation
 * clip; the second is left to gravity and its crash component. In the scene the player is placed
 * once the helicopter is there to stand on, and that step also yields the control for
 * HelicopterLevel and the HUD for the mission.
 */
#include "content/machines/HeliRide.h"

#include <memory>
#include <string>

#include "content/look/ShapePart.h"
#include "content/machines/MachineKit.h"
#include "content/rig/RigPool.h"
#include "content/soldiers/YardKit.h"
#include "enemies/DestroyedHelicopterHitTheGround.h"
#include "enemies/HelicopterLevel.h"
#include "enemies/vRotateObject.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace content::machines {

namespace {

using namespace engine;

constexpr float kYardSize = 200;
constexpr float kFloorTop = kCabinFloor;

/// A fuselage behind the open cabin, its roof and windscreen frame, tail boom, skids and a
/// two-blade rotor spinning on its own spinner.
GameObject& airframe(Scene& s, GameObject& heli, const Color& paint) {
    const Color dark = paint * 0.6f, steel{0.2f, 0.2f, 0.22f, 1};
    // Scale applies before the turn, so the middle number is the length along Z, and capsules and
    // cylinders are 2 long at scale 1. The fuselage thus reaches from -6.6 to -1.8, and the tail
    // boom, from -11.1 to -5.9, runs into it.
    look::shapePart(s, "Fuselage", heli, PrimitiveType::Capsule, {0, 1.3f, -4.2f},
                    {3.2f, 2.4f, 2.8f}, paint, Quat::euler(90, 0, 0));
    look::shapePart(s, "Roof", heli, PrimitiveType::Box, {0, 2.55f, 0}, {3.2f, 0.15f, 4.6f}, paint);
    for (float x : {-1.5f, 1.5f}) {
        look::shapePart(s, "Door Post", heli, PrimitiveType::Box, {x, 1.3f, 2.2f},
                        {0.12f, 2.5f, 0.12f}, dark);
        look::shapePart(s, "Door Post", heli, PrimitiveType::Box, {x, 1.3f, -2.1f},
                        {0.12f, 2.5f, 0.12f}, dark);
    }
    look::shapePart(s, "Windscreen Frame", heli, PrimitiveType::Box, {0, 0.35f, 2.35f},
                    {3.2f, 0.5f, 0.12f}, dark);
    look::shapePart(s, "Tail Boom", heli, PrimitiveType::Cylinder, {0, 1.9f, -8.5f},
                    {0.5f, 2.6f, 0.5f}, paint, Quat::euler(90, 0, 0));
    look::shapePart(s, "Tail Fin", heli, PrimitiveType::Box, {0, 2.6f, -10.9f}, {0.12f, 1.4f, 0.9f},
                    dark);
    for (float x : {-1.3f, 1.3f})
        look::shapePart(s, "Skid", heli, PrimitiveType::Cylinder, {x, -0.35f, -1.5f},
                        {0.12f, 2.6f, 0.12f}, steel, Quat::euler(90, 0, 0));
    // A separate object at scale 1, so that the mast and blades turn with it while the body stays
    // still; buildFallingHeli needs the returned reference for its crash component.
    GameObject& rotor = s.create("Rotor", &heli);
    rotor.transform().setLocalPosition({0, 3.0f, -1.5f});
    rotor.addComponent<game::vRotateObject>().rotationSpeed = {0, 720, 0};
    look::shapePart(s, "Mast", rotor, PrimitiveType::Cylinder, {0, -0.2f, 0}, {0.25f, 0.2f, 0.25f},
                    steel);
    look::shapePart(s, "Blades", rotor, PrimitiveType::Box, {}, {11, 0.05f, 0.35f}, steel);
    look::shapePart(s, "Blades", rotor, PrimitiveType::Box, {}, {0.35f, 0.05f, 11}, steel);
    return rotor;
}

}  // namespace

GameObject& buildHelicopter(Scene& s, const Vec3& at) {
    GameObject& heli = s.create("Helicopter");
    heli.transform().setPosition(at);
    // Kinematic, so that gravity does not pull it down and a clip can drive its transform.
    heli.addComponent<Rigidbody>().setIsKinematic(true);
    GameObject& cabin = s.create("Cabin", &heli);  // first child: the rig rides in it
    auto& floor = cabin.addComponent<BoxCollider>();
    floor.setSize({3, 0.2f, 4});
    // The box is 0.2 thick, so its top is exactly at kFloorTop, the height above the helicopter's
    // origin at which build places the player.
    floor.setCenter({0, kFloorTop - 0.1f, 0});
    look::shapePart(s, "Floor", cabin, PrimitiveType::Box, {0, 0, 0}, {3, 0.2f, 4},
                    {0.3f, 0.3f, 0.28f, 1});
    for (float x : {-1.5f, 1.5f}) {
        GameObject& rail = look::shapePart(s, "Rail", cabin, PrimitiveType::Box, {x, 0.6f, 0},
                                           {0.08f, 1, 4}, {0.25f, 0.27f, 0.22f, 1});
        // Walls the rider in at the sides, from 0.1 to 1.1 up; the shape's scale sizes the
        // collider.
        rail.addComponent<BoxCollider>();
    }
    airframe(s, heli, {0.3f, 0.34f, 0.26f, 1});
    return heli;
}

GameObject& buildFallingHeli(Scene& s, const Vec3& at, float siteHeight, GameObject* parent) {
    GameObject& site = s.create("Crash Site", parent);
    // The site is not a child of the wreck, so it stays put while the wreck falls. Its trigger
    // covers siteHeight to siteHeight + 1 and 7 to each side of the point below the wreck. Both
    // positions are in world space, even with a parent.
    site.transform().setPosition({at.x, siteHeight + 0.5f, at.z});
    auto& zone = site.addComponent<BoxCollider>();
    zone.setSize({14, 1, 14});
    zone.setIsTrigger(true);

    GameObject& wreck = s.create("Falling Heli", parent);
    wreck.transform().setPosition(at);
    wreck.addComponent<Rigidbody>().setMass(3000);
    auto& box = wreck.addComponent<BoxCollider>();
    box.setSize({3, 2.6f, 6});
    box.setCenter({0, 1.3f, -0.5f});
    GameObject& rotor = airframe(s, wreck, {0.25f, 0.22f, 0.18f, 1});
    rotor.addComponent<Animator>();
    wreck.addComponent<game::vRotateObject>().rotationSpeed = {0, 120, 0};
    auto& crash = wreck.addComponent<game::DestroyedHelicopterHitTheGround>();
    crash.HeliFan = &rotor;
    crash.Explosion = &buildExplosion(s, "Heli Explosion");
    return wreck;
}

namespace {

/// The flying helicopter with its flight clip.
GameObject& helicopter(Scene& s) {
    GameObject& heli = buildHelicopter(s, {0, kFlightHeight, 0});
    // ClampForever holds the last pose, so the helicopter hovers at the end instead of jumping
    // back to the start.
    auto clip = std::make_shared<AnimationClip>("Flight", kFlightSeconds, WrapMode::ClampForever);
    // A steady speed of kFlightLength / kFlightSeconds. Both curves begin where buildHelicopter
    // put the object, which avoids a jump when the clip starts.
    clip->addCurve("", "localPosition.z", Curve::linear(0, 0, kFlightSeconds, kFlightLength));
    clip->addCurve("", "localPosition.y",
                   Curve::linear(0, kFlightHeight, kFlightSeconds, kFlightHeight));
    auto& anim = heli.addComponent<Animation>();
    anim.clip = clip;
    anim.addClip(clip);
    return heli;
}

void build(Scene& s) {
    soldiers::buildYard(s, kYardSize);
    soldiers::skipBriefing();
    rig::addObjectPool(s);
    GameObject& heli = helicopter(s);
    rig::RigHud hud;
    const rig::PlayerRig player =
        soldiers::placePlayer(s, {0, kFlightHeight + kFloorTop, 0}, 0, false, &hud);
    auto& ride = heli.addComponent<game::HelicopterLevel>();
    ride.Control = player.player;
    // Left empty: here the camera control is what keeps the first-person view at the eye, and
    // with it off the view would stay behind as the helicopter flies on.
    ride.CameraObj = nullptr;
    addMission(s, hud);
    // A site height of 0 puts the bottom of the crash trigger at ground level.
    buildFallingHeli(s, kFallingHeliAt, 0);
}

}  // namespace

void registerHeliRide(engine::SceneRegistry& registry) {
    registry.add(std::string(kHeliRide), build);
}

}  // namespace content::machines
