// The vehicle spawner of a vehicle mission: each request makes one car from its template at
// the start of a path, the paths taken in turn.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class CarPath;

class CreateVehicle : public engine::Behaviour<CreateVehicle> {
public:
    static engine::ClassWide<engine::Ref<CreateVehicle>> Instance;

    engine::Ref<engine::GameObject> Vehicle;  ///< the car template, with a CarEngine
    bool createVehicles = true;               ///< a request, served on the next frame
    engine::Ref<CarPath> InstantiateNode, InstantiateNode2;  ///< the second is optional
    int RandomNode = 0;  ///< 0: the next car takes InstantiateNode

    static void reflect(engine::Reflector<CreateVehicle>& r);
    void start() override { Instance = this; }
    void update() override;

    /// The next car, on the paths in turn from the first; null when none was made.
    engine::GameObject* InstantiationVechicle();
    /// One car at the first node of `path`, set to drive it; null without a template.
    engine::GameObject* InstantiateVehicle(CarPath* path);

private:
    bool loggedNoTemplate_ = false;
};

}  // namespace game
