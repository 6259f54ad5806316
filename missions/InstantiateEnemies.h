// An alarm spawner: set off (by a camera's alarm, or the scene), it sends a burst of
// soldiers, each picked at random among three templates, one after the other at its point;
// each hunts the player 1 s after it appears. The burst size comes back for the next alarm.
#pragma once

#include <deque>

#include "engine/core/Behaviour.h"

namespace game {

class InstantiateEnemies : public engine::Behaviour<InstantiateEnemies> {
public:
    static constexpr float kAlertDelay = 1;  ///< s from a soldier's spawn to its alert
    static constexpr const char* kAlertEnemy = "AlertEnemy";
    static constexpr const char* kInstantiateOtherEnemy = "InstantiateOtherEnemy";

    engine::Ref<engine::GameObject> Enemy1, Enemy2, Enemy3;  ///< soldier templates
    bool InstantiateEnemy = false;                           ///< spawn now
    engine::Ref<engine::GameObject> InstantiatePoint;        ///< where soldiers appear
    int HowManyEnemiesToInstantiate = 0;    ///< soldiers left in the current burst [>= 0]
    float WaitToInstantiateOtherEnemy = 0;  ///< s between soldiers [>= 0]

    static void reflect(engine::Reflector<InstantiateEnemies>& r);

    void start() override;
    void update() override;
    /// The oldest soldier not yet alerted hunts the player.
    void AlertEnemy();
    void InstantiateOtherEnemy() { InstantiateEnemy = true; }

private:
    void spawnOne();

    int DefaultEnemyInstantiate = 0;        ///< the burst size
    engine::Ref<engine::GameObject> enemy;  ///< the soldier spawned last
    /// Spawned, still to be alerted, oldest first: each AlertEnemy call is its own
    /// soldier's, however close together they came.
    std::deque<engine::Ref<engine::GameObject>> waiting_;
    bool logged_ = false;
};

}  // namespace game
