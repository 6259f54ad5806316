// An injured hostage lying on the ground: healed, it gets up, its group walks off, the
// mission's objective panel shows its done entry and the mission is completed.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Animation;
}

namespace game {

class InjuredHostage : public engine::Behaviour<InjuredHostage> {
public:
    /// Where the hostage stands up, in its group's space.
    static constexpr engine::Vec3 kStandPosition{0.283f, -0.034f, -0.391f};
    static constexpr float kMoveDelay = 4.1f;  ///< s from the heal to the walk and the panel
    static constexpr float kPanelTime = 2;     ///< s the objective panel shows

    static constexpr const char* kHealedName = "Healed";
    static constexpr const char* kMoveForwordName = "MoveForword";
    static constexpr const char* kDisable_Obj_PanelName = "Disable_Obj_Panel";

    engine::Ref<engine::Animation> anim;
    /// The completed-objective entry; its grandparent is the objective panel.
    engine::Ref<engine::GameObject> Objective_Which_Is_Completed;

    static void reflect(engine::Reflector<InjuredHostage>& r);

    void start() override;
    void update() override;

    /// Gets up; once only.
    void Healed();
    void MoveForword();
    void Disable_Obj_Panel();
    void LevelComplete();

    bool healed() const { return healed_; }

private:
    engine::GameObject* panel() const;
    bool healed_ = false;
};

}  // namespace game
