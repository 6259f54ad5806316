// A soldier's sight: the characters inside its trigger sphere, and the pick of the first one
// in view as the soldier's target.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class CharacterStats;
class EnemyAI;

class EnemySightSphere : public engine::Behaviour<EnemySightSphere> {
public:
    engine::Ref<EnemyAI> enAI;                                 ///< the soldier, filled at init
    engine::Ref<CharacterStats> charStats;                     ///< its stats, filled at init
    std::vector<engine::Ref<CharacterStats>> trackingTargets;  ///< no duplicates

    void Init();
    /// The target pick of an enemy soldier, once an AI step.
    void Tick();
    /// The friendly soldier's target pick, every physics step.
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    /// Stops tracking the soldier whose body part `other` is (when it is one) and drops the
    /// sphere's soldier's current target, whatever it was.
    void RemoveFromPlayerSoldier(engine::GameObject* other);

private:
    void pickTarget();
    bool senses() const;
    /// The character `other` stands for: a body part's soldier for the friendly sphere, the
    /// collider's own record for an enemy's.
    CharacterStats* characterOf(engine::Collider& other) const;
    bool tracked(const CharacterStats* c) const;
    void forget(const CharacterStats* c);
};

}  // namespace game
