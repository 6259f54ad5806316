/*
 * Turns a request flag into one car placed at the start of a path. Other components set
 * createVehicles through Instance; update serves it on a later frame, InstantiationVechicle picks
 * the path and InstantiateVehicle builds the car and gives its CarEngine that path.
 */
#include "enemies/CreateVehicle.h"

#include "enemies/CarEngine.h"
#include "enemies/CarPath.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace game {

engine::ClassWide<engine::Ref<CreateVehicle>> CreateVehicle::Instance;

void CreateVehicle::reflect(engine::Reflector<CreateVehicle>& r) {
    r.field("createVehicles", &CreateVehicle::createVehicles)
        .field("RandomNode", &CreateVehicle::RandomNode);
}

void CreateVehicle::update() {
    if (!createVehicles) return;
    // Cleared before the attempt, so a request that fails is dropped and not retried every frame.
    createVehicles = false;
    InstantiationVechicle();
}

engine::GameObject* CreateVehicle::InstantiationVechicle() {
    CarPath* path = InstantiateNode.get();
    // From 0 the cars take the first path, the second, the first and so on; without a second path
    // the number still flips, but each car takes the first.
    if (RandomNode == 0) {
        RandomNode = 1;
    } else {
        RandomNode = 0;
        if (InstantiateNode2) path = InstantiateNode2.get();
    }
    return InstantiateVehicle(path);
}

engine::GameObject* CreateVehicle::InstantiateVehicle(CarPath* path) {
    if (!Vehicle) {
        // A missing template is logged once, as every later request would fail the same way.
        if (!loggedNoTemplate_) {
            loggedNoTemplate_ = true;
            log().warning("CreateVehicle on '{}': no car template; requests are dropped",
                          gameObject().name());
        }
        return nullptr;
    }
    if (!path) {
        log().warning("CreateVehicle on '{}': no path for the car; none made", gameObject().name());
        return nullptr;
    }
    // A path without nodes gets its car at the path itself, where it stands.
    const engine::GameObject* first = path->gameObject().child(0);
    const engine::Transform& at = first ? first->transform() : path->transform();
    engine::GameObject& car = engine().instantiate(*Vehicle, at.position(), at.rotation());
    if (auto* driver = car.getComponent<CarEngine>())
        driver->path = &path->gameObject();
    else
        log().warning("CreateVehicle on '{}': the car template has no CarEngine",
                      gameObject().name());
    return &car;
}

}  // namespace game
