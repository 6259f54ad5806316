// The kill-all mission controller: at its start the target object's name picks the mission
// timer's mode and time; 3 s later it switches the mission's objects and spawns its waves one
// after the other, the next once no enemy is left, and after the last it completes the
// mission, loops the waves, or leaves completion to other objectives. Its flags tell the
// soldiers how to behave in this mission.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "enemies/EnemiesInstantiation.h"
#include "enemies/EnemyNames.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/Routine.h"
#include "missions/MissionNames.h"

namespace game {

class CharacterStats;

class KillAllEnemies_EnemiesInstantiatingMission
    : public engine::Behaviour<KillAllEnemies_EnemiesInstantiatingMission> {
public:
    static constexpr float kStartDelay = 3;         ///< s from the start to the first wave
    static constexpr float kCompleteDelay = 2;      ///< s from the last wave's end to completion
    static constexpr float kActiveRange = 100000;   ///< units: every soldier runs its AI
    static constexpr float kMarkerHeight = 1.899f;  ///< m, the HUD marker above a soldier
    static constexpr int kFullAlert = 100;

    /// How a target object's name sets up the mission (the scenes name their targets so).
    struct TargetRow {
        std::string_view name;
        enum class Bar { Required, WhenAssigned, Untouched } bar;
        enum class Mode { HostageRescue, PointForEnemies, PointForEnemies2 } mode;
        float time;  ///< s
    };
    static constexpr TargetRow kTargets[] = {
        {soldier::kHostage, TargetRow::Bar::Required, TargetRow::Mode::HostageRescue, 130},
        {soldier::kProtectedSoldier, TargetRow::Bar::WhenAssigned,
         TargetRow::Mode::PointForEnemies2, 80},
        {object::kSecondFriendlySoldier, TargetRow::Bar::WhenAssigned,
         TargetRow::Mode::PointForEnemies2, 100},
        {object::kPointForEnemies, TargetRow::Bar::Untouched, TargetRow::Mode::PointForEnemies, 30},
        {object::kPointForEnemies2, TargetRow::Bar::Untouched, TargetRow::Mode::PointForEnemies2,
         60},
    };
    /// The row used when no target is assigned.
    static constexpr TargetRow kNoTarget = {"", TargetRow::Bar::Untouched,
                                            TargetRow::Mode::PointForEnemies2, 50};
    /// The row of a target named `name`, or none.
    static const TargetRow* targetRow(std::string_view name);

    static engine::ClassWide<engine::Ref<KillAllEnemies_EnemiesInstantiatingMission>> Instance;

    std::vector<EnemiesInstantiation> enemiesInstantiation;            ///< the waves, in order
    std::vector<engine::Ref<engine::GameObject>> InstantiateEnemyObj;  ///< soldier templates
    int Index = 0;                                                     ///< the current wave
    bool InstantiateEnemies = false;                                   ///< a later wave has started
    std::vector<engine::Ref<engine::GameObject>> DisablingObjects;     ///< off when waves start
    std::vector<engine::Ref<engine::GameObject>> EnablingObjects;      ///< on when waves start
    engine::Ref<engine::GameObject> ifMachineGunner;  ///< the mounted-gun gunner, or none
    bool Loop = false;                                ///< the waves start again after the last
    engine::Ref<engine::GameObject> TargetOtherThenPlayer;   ///< the mission's target object
    engine::Ref<engine::GameObject> Timer;                   ///< carries the TimerClass
    engine::Ref<engine::GameObject> BarGameOverAndComplete;  ///< the mission bar's object
    engine::Ref<engine::GameObject> SimpleEnemyHUD;          ///< marker template per soldier
    bool NormalSniperLevel = false;    ///< soldiers always see their target; spheres grow
    bool PlayerDamagelevel = false;    ///< spawned soldiers sense characters
    bool MeeleAttacklevel = false;     ///< sight spheres track only the "Hostage"
    bool DonotAttackOnSniper = false;  ///< no soldier alerts the others
    bool ActiveSniperHealth = false;   ///< the sniper rig's health bar is shown
    engine::Ref<engine::GameObject> HealthBarObj;  ///< not read
    /// Set: the mission completes kCompleteDelay after the last wave; clear: never by itself.
    bool DoNotCompleteAfterKillingAllEnemiesInSniperModeOfDestroyingTarget = true;
    bool Alert = true;  ///< spawned soldiers come alerted and chasing

    static void reflect(engine::Reflector<KillAllEnemies_EnemiesInstantiatingMission>& r);

    void start() override;
    /// The next wave, once no enemy is left; the active range, every frame.
    void update() override;

    /// The mission's objects switched, the waves started and every soldier in range.
    void StartInstantiation();
    /// Starts the wave of Index, unless a wave is still spawning.
    void KillAllEnemiesInstantiateFunc();
    /// The wave routine: the soldiers of the record at Index, one after the other.
    engine::Routine KillAllEnemiesInstantiating();
    void GameComplete();

    /// A wave routine is running.
    bool spawning() const { return spawning_; }
    engine::GameObject* enemyObj() const { return EnemyObj.get(); }

private:
    void setUpTimer();
    void showSniperHealth();
    /// One soldier of a wave at `point`; false when nothing could be spawned.
    bool spawn(const engine::GameObject& point);
    /// The next template's index, or none when there is no usable template.
    std::optional<size_t> nextTemplate();
    void alert(engine::GameObject& soldier);
    CharacterStats* targetFor() const;
    bool timerLapsed() const;
    bool noEnemyLeft() const;

    engine::Ref<engine::GameObject> EnemyObj;  ///< the soldier spawned last
    int counter = 0;                           ///< the last template used
    bool spawning_ = false;
    /// Bad content is logged once a kind: a looping mission meets it again and again.
    enum Problem : uint32_t {
        kNoWave = 1,
        kNoPoints = 2,
        kUnsetPoint = 4,
        kNoTemplates = 8,
        kUnsetTemplate = 16,
        kSoldierParts = 32,
        kGunner = 64,
        kBadDelay = 128,
    };
    bool firstTime(Problem p);
    uint32_t logged_ = 0;
};

}  // namespace game
