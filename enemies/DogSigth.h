// The dog's perception, a trigger on the player rig: it chooses which dog takes part, keeps
// the class-wide list of soldiers inside it, picks the one the player faces for the attack
// button and sends the dog at it.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Vec.h"

namespace game {

class CharacterStats;

class DogSigth : public engine::Behaviour<DogSigth> {
public:
    static constexpr int kDogs = 4;                 ///< dog models, choices 1 to 4
    static constexpr float kPlaceDistance = 8;      ///< m: a dog this far is put at the player
    static constexpr float kTutorialLookDelay = 5;  ///< s to the touch look after the tutorial's
                                                    ///< dog step

    static constexpr const char* kDogAttackName = "DogAttack";
    static constexpr const char* kEnableMouseLookAfterTutorialName = "EnableMouseLookAfterTutorial";

    static engine::ClassWide<engine::Ref<DogSigth>> Instance;
    /// Soldiers inside the dog's sight in order of entry, shared by every dog; entries whose
    /// soldier is gone stay and are skipped.
    static engine::ClassWide<std::vector<engine::Ref<CharacterStats>>> trackingTargets;

    engine::Ref<engine::GameObject> DogTarget;        ///< the soldier root in sight, or none
    engine::Ref<engine::GameObject> DogAttackButton;  ///< the HUD button, shown with a pick
    engine::Ref<engine::GameObject> Dog;              ///< the dog that takes part
    float PlayerSight = 30;                           ///< degrees from the parent's forward
    engine::Vec3 direction;                           ///< scratch: to the soldier looked at
    std::array<engine::Ref<engine::GameObject>, kDogs> Dogs;

    static void reflect(engine::Reflector<DogSigth>& r);

    void awake() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    /// The attack button: sends the dog at the pick, else only the go sound plays.
    void DogAttack();
    void EnableMouseLookAfterTutorial();

    /// Shows or hides the attack button, when there is one.
    void showButton(bool shown);
    /// One frame's pick over the tracked soldiers.
    void pick();

private:
    void choose();
    void tutorialStep();
    bool noDogLogged_ = false;
};

}  // namespace game
