// A destructible prop or objective model: destroyed, it plays a blast sound, shows its wreck
// and fire and switches itself off; an uncounted one announces its objective for a while.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class ModelDestroy : public engine::Behaviour<ModelDestroy> {
public:
    static constexpr float kPanelTime = 2;   ///< s the objective panel shows
    static constexpr size_t kCompleted = 0;  ///< the entry's child announcing the objective

    bool Tanker = false;                          ///< counted by the camera counter
    bool ActiveActionCam = false;                 ///< a hit on it may start the action camera
    engine::Ref<engine::GameObject> DestroyBody;  ///< the wreck, shown and unparented
    engine::Ref<engine::GameObject> Fire;         ///< shown with the wreck; optional
    /// Its objective panel entry: the grandparent is the panel; optional for a counted one.
    engine::Ref<engine::GameObject> Objective_Which_Is_Completed;

    static void reflect(engine::Reflector<ModelDestroy>& r);
    void DestroyModel();
    void Disable_Obj_Panel();
    /// Completes the mission, then stops time (for scene bindings).
    void LevelComplete();

private:
    bool playerAlive() const;
};

}  // namespace game
