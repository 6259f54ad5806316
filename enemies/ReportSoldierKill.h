// The kill bookkeeping of a soldier: the numbered steps that leave a mission consistent when
// a soldier dies, each killer choosing its steps and options. A caller may also run single
// steps on a hit that does not kill.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class CharacterStats;

class ReportSoldierKill {
public:
    enum Step : int {
        kObjectiveHit = 1,    ///< the objective point below a mission-objective soldier
        kAlert = 2,           ///< the victim and the soldiers in range are alerted
        kFreeCover = 3,       ///< its cover slot is freed
        kHideMarker = 4,      ///< its HUD marker is disabled
        kLeaveDog = 5,        ///< it leaves the dog's target and list
        kLeaveFriendly = 6,   ///< it leaves the friendly soldier's list
        kCount = 7,           ///< the soldiers' objective counter goes down
        kShowPickup = 8,      ///< its weapon pickup appears
        kLeaveManager = 9,    ///< it leaves the enemy manager's lists
        kDeath = 10,          ///< its death sequence
        kSwapColliders = 11,  ///< hit collider off, after-death colliders on
    };
    static constexpr int kSteps = 11;

    enum class AlertForm { Full, AlliesOnly };
    enum class Threshold { Below1, AtOrBelow0 };
    enum class CounterAction { ObjectivePanel, LevelCompleteOrNot };
    enum class ColliderVariant { HeadOff, HeadRemoved, HitRemoved, HeadRemovedUnlessBoss };

    struct Options {
        uint32_t steps = 0;     ///< bit n: step n runs
        float alertRange = 40;  ///< units
        AlertForm alertForm = AlertForm::Full;
        /// The full form's target; also the player the allies are sent after. May be null.
        CharacterStats* alertTarget = nullptr;
        /// Full form: the allies call, target and chase only for a victim that does not hunt
        /// another target than the player.
        bool spareOtherTarget = false;
        bool guarded = true;  ///< the counter counts a victim once
        Threshold threshold = Threshold::Below1;
        bool bossTest = false;  ///< in a boss mission only "Boss" lowers the counter
        CounterAction counterAction = CounterAction::ObjectivePanel;
        bool animatorFirst = false;  ///< the victim's animator on before the death sequence
        ColliderVariant colliders = ColliderVariant::HeadOff;
        engine::GameObject* hitObject = nullptr;  ///< the body part hit: steps 6 and 11
    };

    static constexpr uint32_t steps(std::initializer_list<int> numbers) {
        uint32_t bits = 0;
        for (int n : numbers)
            if (n >= 1 && n <= kSteps) bits |= 1u << n;
        return bits;
    }

    /// The player's bullet on a soldier's body part: the kill steps, and the alert that runs
    /// at each damage stage (step 2 alone, with the same options).
    static Options playerBodyShot(CharacterStats* player, engine::GameObject* hitObject);
    /// The player's bullet on the collider named "Head": always a kill.
    static Options playerHeadShot(CharacterStats* player, engine::GameObject* hitObject);

    /// Runs the chosen steps in their order on the soldier root `victim`.
    static void run(engine::GameObject& victim, const Options& options);
    /// Runs step `step` alone (1 to 11; others do nothing).
    static void runStep(int step, engine::GameObject& victim, const Options& options);
};

}  // namespace game
