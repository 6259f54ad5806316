/*
 * Builds a scene in which a car driven by the player faces one gun. The yard and the HUD come
 * first, because the mission takes the HUD; then comes the car with its own camera, and last the
 * gun, which needs the effects made just before it. build passes the car on to nothing, so its tag
 * and layer are what mark it as the player.
 */
#include "content/machines/CarYard.h"

#include <string>

#include "combat/PlayerCarController.h"
#include "combat/PlayerDead1.h"
#include "content/look/ShapePart.h"
#include "content/machines/MachineKit.h"
#include "content/rig/RigHud.h"
#include "content/soldiers/YardKit.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyNames.h"
#include "enemies/VehicleControl.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"

namespace content::machines {

namespace {

using namespace engine;

constexpr float kYardSize = 120;
constexpr float kCarMass = 1200;  ///< kg

/// The car's body, cabin and wheels, with a chase camera behind it.
GameObject& playerCar(Scene& s) {
    GameObject& car = s.create(kPlayerCar);
    car.setTag(std::string(game::soldier::kPlayerTag));
    car.setLayer(game::soldier::kPlayerLayer);  // the guns' sight finds the player's layer
    // The wheels' lowest points are at 0.45 - 0.35 = 0.1 in the car's frame, so 0.2 above the
    // ground here: just the suspension's reach, from which the car settles.
    car.transform().setPosition({0, 0.1f, 0});
    car.addComponent<Rigidbody>().setMass(kCarMass);
    auto& box = car.addComponent<BoxCollider>();
    box.setSize({1.8f, 1.1f, 4.2f});
    box.setCenter({0, 0.75f, 0});
    car.addComponent<game::CharacterStats>();
    auto& drive = car.addComponent<game::VehicleControl>();
    car.addComponent<game::PlayerCarController>();
    // The loops below fill these in the same order, front before rear and left before right;
    // changing one without the other would give a front slot a rear wheel.
    engine::Ref<WheelCollider>* slots[] = {&drive.wheelFL, &drive.wheelFR, &drive.wheelRL,
                                           &drive.wheelRR};
    int n = 0;
    for (float z : {1.35f, -1.35f})
        for (float x : {-0.9f, 0.9f}) {
            GameObject& w = s.create("Wheel Collider", &car);
            w.transform().setLocalPosition({x, 0.45f, z});
            auto& wc = w.addComponent<WheelCollider>();
            wc.radius = 0.35f;
            wc.suspensionDistance = 0.2f;
            *slots[n++] = &wc;
        }
    const Color paint{0.15f, 0.3f, 0.55f, 1}, glass{0.55f, 0.7f, 0.8f, 1},
        tyre{0.1f, 0.1f, 0.1f, 1};
    look::shapePart(s, "Body", car, PrimitiveType::Box, {0, 0.7f, 0}, {1.8f, 0.6f, 4.2f}, paint);
    look::shapePart(s, "Cabin", car, PrimitiveType::Box, {0, 1.25f, -0.3f}, {1.6f, 0.55f, 2.1f},
                    glass);
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.35f, 1.35f})
            look::shapePart(s, "Wheel", car, PrimitiveType::Cylinder, {x, 0.35f, z},
                            {0.7f, 0.12f, 0.7f}, tyre, Quat::euler(0, 0, 90));
    GameObject& cam = s.create("Car Camera", &car);
    cam.setTag(std::string(Camera::kMainCameraTag));
    cam.transform().setLocalPosition({0, 3, -7});
    // From 3 up and 7 behind, a tilt of 12 degrees drops the view's centre line by about 1.5 at
    // the car's middle, so it passes at roof height.
    cam.transform().setLocalRotation(Quat::euler(12, 0, 0));
    cam.addComponent<Camera>();
    cam.addComponent<AudioListener>();
    return car;
}

void build(Scene& s) {
    soldiers::buildYard(s, kYardSize);
    soldiers::skipBriefing();
    const rig::RigHud hud = rig::buildRigHud(s);
    // The car's health on the HUD slider, full at 1.
    if (hud.healthBar)
        if (auto* slider = hud.healthBar->getComponent<Slider>()) {
            // The range is set before the value so that 1 means full; the quiet setter keeps the
            // slider's listeners from taking this as a change.
            slider->maxValue = 1;
            slider->setValueWithoutNotify(1);
        }
    addMission(s, hud);
    s.create("Car Death").addComponent<game::PlayerDead1>();
    GameObject& car = playerCar(s);
    const Effects fx = buildEffects(s);
    buildGun(s, {.name = "Plain Gun", .at = {0, 0, kCarGunDistance}, .facing = {}}, fx);
    (void)car;
}

}  // namespace

void registerCarYard(engine::SceneRegistry& registry) {
    registry.add(std::string(kCarYard), build);
}

}  // namespace content::machines
