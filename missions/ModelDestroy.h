// A destructible objective model: destroyed, it shows its wreck and fire and switches itself
// off. The blast sound and the completed-objective entry come with the missions.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class ModelDestroy : public engine::Behaviour<ModelDestroy> {
public:
    bool Tanker = false;                          ///< counted by the camera counter
    bool ActiveActionCam = false;                 ///< a hit on it may start the action camera
    engine::Ref<engine::GameObject> DestroyBody;  ///< the wreck, shown and unparented
    engine::Ref<engine::GameObject> Fire;         ///< shown with the wreck; optional

    static void reflect(engine::Reflector<ModelDestroy>& r) {
        r.method("DestroyModel", &ModelDestroy::DestroyModel);
    }
    void DestroyModel();
};

}  // namespace game
