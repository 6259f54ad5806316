// The kill bookkeeping of a soldier: the numbered steps that leave a mission consistent when
// a soldier dies, each killer choosing its steps and options. A caller may also run single
// steps on a hit that does not kill.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {
class Collider;
class Engine;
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
    /// The soldiers' counter, the vehicle gunners' or the tanks' (step 7).
    enum class Counter { Soldiers, Gunners, Tanks };
    enum class ColliderVariant { HeadOff, HeadRemoved, HitRemoved, HeadRemovedUnlessBoss };

    struct Options {
        uint32_t steps = 0;     ///< bit n: step n runs
        float alertRange = 40;  ///< units
        AlertForm alertForm = AlertForm::Full;
        /// The full form's target; also the player the allies are sent after. May be null.
        CharacterStats* alertTarget = nullptr;
        /// Whom the allies are sent after when it is not alertTarget (the mounted gun's row).
        CharacterStats* alliesTarget = nullptr;
        bool alertAllies = true;  ///< the full form also alerts the soldiers in range
        /// Full form: the allies call, target and chase only for a victim that does not hunt
        /// another target than the player.
        bool spareOtherTarget = false;
        Counter counter = Counter::Soldiers;
        bool guarded = true;  ///< the counter counts a victim once
        Threshold threshold = Threshold::Below1;
        bool bossTest = false;  ///< in a boss mission only "Boss" lowers the counter
        CounterAction counterAction = CounterAction::ObjectivePanel;
        bool animatorFirst = false;  ///< the victim's animator on before the death sequence
        ColliderVariant colliders = ColliderVariant::HeadOff;
        bool afterDeathColliders = true;  ///< step 11 switches the after-death capsules on
        /// Units; above 0, a second allies-only alert of this range right after step 5, and
        /// the victim's health set to -1 (the time bomb).
        float secondAlertRange = 0;
        std::string_view animatorBoolBeforeDeath;  ///< set on the victim's animator first
        bool deathNeedsAI = false;                 ///< step 10 only for a victim with EnemyAI
        engine::GameObject* hitObject = nullptr;   ///< the body part hit: steps 6 and 11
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

    /// Rockets' and grenade slugs' blasts: per character in the blast, steps 1 and 2 on each
    /// hit, these kill steps once it dies.
    static Options blast(CharacterStats* player);
    /// The mounted machine gun's hit on a soldier root; the allies are sent after `allies`
    /// (the player, or the player's car without a rig), the victim after `gun`.
    static Options mountedGun(CharacterStats* gun, CharacterStats* allies);
    /// The time bomb's blast: every soldier within its reach dies.
    static Options timeBomb(CharacterStats* player);
    /// The HUD blast button: the alert and the count; the soldier dies by its own check.
    static Options blastButton(CharacterStats* player);
    /// A friendly soldier's shot that kills; also its every-hit alert (step 2 alone).
    static Options friendlyShot(CharacterStats* shooter, engine::GameObject* hitObject);
    /// The dog's bite.
    static Options dogBite();
    /// A soldier reaching the enemies' goal zone.
    static Options goalZone();
    /// A vehicle gunner killed (step 7 on the gunners' counter).
    static Options gunnerKill(bool guarded);
    /// A tank destroyed (step 7 on the tank count).
    static Options tankKill();

    /// Runs the chosen steps in their order on the soldier root `victim`. A victim without
    /// CharacterStats is logged and left alone (the tank count needs none).
    static void run(engine::GameObject& victim, const Options& options);
    /// As above; a null victim is logged on `e` and nothing is done.
    static void run(engine::Engine& e, engine::GameObject* victim, const Options& options);
    /// Runs step `step` alone (1 to 11; others do nothing).
    static void runStep(int step, engine::GameObject& victim, const Options& options);
};

}  // namespace game
