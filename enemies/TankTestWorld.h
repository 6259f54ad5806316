// Test helper (not part of the library): a small tank built in one line, a box hull on its
// body with two tracks of wheel colliders, wheel models and bones, and a turret and barrel.
#pragma once

#include <string>

#include "enemies/AudioHandlingScript.h"
#include "enemies/EnemyFireScript.h"
#include "enemies/EnemyTankController.h"
#include "enemies/EnemyTankMovement.h"
#include "enemies/EnemyTankTurret.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace game::testing {

// Plain pointers into the scene, which owns the objects, so they must not be used after the scene
// drops them. movement stays null unless the spec asked for it.
struct TestTank {
    engine::GameObject* root = nullptr;
    EnemyTankController* drive = nullptr;
    EnemyTankMovement* movement = nullptr;
    EnemyTankTurret* turret = nullptr;
    EnemyFireScript* gun = nullptr;
    engine::GameObject* barrel = nullptr;
};

struct TankSpec {
    std::string name = "Tank";
    std::string tag = "Untagged";
    int left = 7, right = 7;
    engine::Vec3 at;
    bool movement = false;
};

// Leaves movement at false; a test that wants the movement component sets it on the returned spec
// before building.
inline TankSpec tankSpec(std::string name, std::string tag, int left, int right,
                         const engine::Vec3& at = {}) {
    TankSpec s;
    s.name = std::move(name);
    s.tag = std::move(tag);
    s.left = left;
    s.right = right;
    s.at = at;
    return s;
}

/// Wheels 0.4 m apart along each side of a 3 x 1 x 5 m hull, 1.5 m off the centre line.
inline TestTank buildTank(engine::Scene& s, const TankSpec& spec) {
    TestTank t;
    engine::GameObject& root = s.create(spec.name);
    t.root = &root;
    root.setTag(spec.tag);
    root.transform().setPosition(spec.at);
    // The body is added before the gun, which looks it up on the root further down.
    root.addComponent<engine::Rigidbody>().setMass(2000);
    engine::GameObject& hull = s.create("Hull", &root);
    hull.transform().setLocalPosition({0, 1, 0});
    hull.transform().setLocalScale({3, 1, 5});
    hull.addComponent<engine::BoxCollider>();
    auto& drive = root.addComponent<EnemyTankController>();
    t.drive = &drive;
    // Generic because the lists hold different reference types. Each pass appends one entry to all
    // three, so index i means the same wheel in each list.
    auto track = [&](int n, float x, auto& cols, auto& wheels, auto& bones) {
        for (int i = 0; i < n; ++i) {
            // Seven wheels run from z = -1.2 to 1.2, centred on the hull. Other counts still start
            // at -1.2, so four wheels end at 0 and sit towards the rear.
            const engine::Vec3 p{x, 0.5f, -1.2f + 0.4f * float(i)};
            engine::GameObject& c = s.create("Wheel Collider", &root);
            c.transform().setLocalPosition(p);
            auto& wc = c.addComponent<engine::WheelCollider>();
            wc.radius = 0.4f;
            wc.suspensionDistance = 0.2f;
            cols.emplace_back(&wc);
            // The wheel model is a sibling of its collider at the same spot, not its child, so
            // moving one does not carry the other.
            engine::GameObject& w = s.create("Wheel", &root);
            w.transform().setLocalPosition(p);
            wheels.emplace_back(&w);
            engine::GameObject& b = s.create("Bone", &root);
            // The drop equals the wheel radius, which puts the bone at the wheel's lowest point,
            // 0.5 - 0.4 = 0.1 above the root.
            b.transform().setLocalPosition(p - engine::Vec3{0, 0.4f, 0});
            bones.emplace_back(&b);
        }
    };
    track(spec.left, -1.5f, drive.LeftChainCollider, drive.LeftChainWheel, drive.leftTrackBones);
    track(spec.right, 1.5f, drive.rightChainCollider, drive.RightChainWheel, drive.rightTrackBones);
    engine::GameObject& turret = s.create("Turret", &root);
    turret.transform().setLocalPosition({0, 2, 0});
    // As a child of the turret the barrel follows its yaw; it starts at (0, 2, 1) from the root.
    engine::GameObject& barrel = s.create("Barrel", &turret);
    barrel.transform().setLocalPosition({0, 0, 1});
    t.barrel = &barrel;
    auto& aim = root.addComponent<EnemyTankTurret>();
    aim.rotator = &turret;
    aim.elevator = &barrel;
    aim.turnSpeed = 30;
    t.turret = &aim;
    auto& gun = root.addComponent<EnemyFireScript>();
    // The spawn point is the same object that the turret component elevates, so shots leave from
    // wherever the barrel has been aimed.
    gun.bulletSpawnPosition = &barrel;
    gun.Turret = &turret;
    gun.rigid = root.getComponent<engine::Rigidbody>();
    t.gun = &gun;
    root.addComponent<AudioHandlingScript>();
    if (spec.movement) t.movement = &root.addComponent<EnemyTankMovement>();
    return t;
}

}  // namespace game::testing
