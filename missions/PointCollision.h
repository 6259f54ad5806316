// A point of a mission's waypoint chain, also carried below a shot objective (an objective
// soldier, the "Scientist"). The player reaching it advances the chain: the next point, a
// time bomb shown at it, the freed hostages or the mission's end.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class PointsCollection;

class PointCollision : public engine::Behaviour<PointCollision> {
public:
    static constexpr float kPanelTime = 2;         ///< s the objective panel shows after a hit
    static constexpr float kStepPanelTime = 1;     ///< s it shows after a point is reached
    static constexpr float kBombDelay = 1.8f;      ///< s before a point's bomb appears
    static constexpr float kCompleteDelay = 2;     ///< s from the chain's end to the mission's
    static constexpr float kGirlHeight = 13.477f;  ///< world height of the freed "girl"
    static constexpr float kHostageIdleWeight = 0.5f;
    static constexpr size_t kCompleted = 0;  ///< the entry's child announcing a completed step
    static constexpr size_t kNextStep = 1;   ///< the entry's child announcing the next step
    static constexpr const char* kActiveBomb = "ActiveBomb";
    static constexpr const char* kReturnToPreviousAnimation = "ReturnToPreviousAnimation";
    static constexpr const char* kHostageIdle = "breathing_idle";
    static constexpr const char* kGirl = "girl";
    static constexpr const char* kPlantBombState = "PlantBomb";
    static constexpr float kPickUpTime = 1.5f;  ///< s of the pick-up animation

    static engine::ClassWide<engine::Ref<PointCollision>> Instance;     ///< started last
    static engine::ClassWide<engine::Ref<engine::GameObject>> NextObj;  ///< the next point

    /// The objective panel's entry: its child 0 announces a completed objective, child 1 the
    /// next step; its grandparent is the panel.
    engine::Ref<engine::GameObject> Objective_Which_Is_Completed;
    engine::Ref<engine::GameObject> MapIcon;  ///< not read
    engine::Ref<engine::GameObject> Bomb;     ///< a time bomb shown when the point is reached
    /// For a shot objective: the object whose chain holds the points that follow it.
    engine::Ref<engine::GameObject> ForKillingMajor_RefofParent;
    std::vector<engine::Ref<engine::GameObject>> Hostage;  ///< freed at the chain's last point

    static void reflect(engine::Reflector<PointCollision>& r);

    void start() override { Instance = this; }
    void onTriggerEnter(engine::Collider& other) override;
    /// The point is reached (`col` is not read).
    void MainFunctionality(engine::GameObject* col);
    /// The objective that carries this point was hit or killed.
    void BulletHitObjective();
    /// Shows the point at the chain's current index (after a bomb or a hack).
    void NextObjAfterTimeBomb();
    void ActiveBomb();
    void Disable_Obj_Panel();
    /// Completes the mission, then stops time.
    void LevelComplete();
    void PickUpAnimation(engine::GameObject* col);
    void ReturnToPreviousAnimation() {}

private:
    engine::GameObject* panel() const;
    void showPanel(size_t child);
    void endChain();
    void freeHostages();
    /// Switches `point` on and makes it the chain's current point; false when it is unset.
    static bool makeCurrent(engine::GameObject* point);

    engine::Ref<engine::GameObject> ForRef;     ///< the object of the last pick-up animation
    float TempRunSpeed = 0, TempWalkSpeed = 0;  ///< not used
    bool ScientistKill = true;  ///< the shot objective still shows its follow-up point
};

}  // namespace game
