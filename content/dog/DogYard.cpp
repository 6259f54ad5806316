/*
 * Registers a scene whose builder lays out a yard, a player with the dog rig and three enemy
 * soldiers turned away from him. Two of the soldiers go under a parent object whose child count
 * feeds the enemy counter. Placing the player also fills in the HUD, so that comes before the dog
 * rig and the counter's text, which both use it.
 */
#include "content/dog/DogYard.h"

#include <string>

#include "content/dog/DogRig.h"
#include "content/rig/RigPool.h"
#include "content/soldiers/Soldier.h"
#include "content/soldiers/YardKit.h"
#include "enemies/CharacterStats.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "missions/EnemyCount.h"

namespace content::dog {

namespace {

using engine::GameObject;
using engine::Vec3;

/// A soldier at `at` with its back to the player.
GameObject& facingAway(engine::Scene& s, const GameObject& templ, const char* name,
                       const Vec3& at) {
    // The point to look at lies 1 m further along +z, the way the player faces.
    return soldiers::placeSoldier(s, templ, name, at, at + Vec3{0, 0, 1});
}

void build(engine::Scene& s) {
    soldiers::buildYard(s, kDogYardSize);
    rig::addObjectPool(s);  // shells, marks, pooled sounds, grenades
    soldiers::skipBriefing();
    const GameObject& enemy = soldiers::buildSoldierTemplate(s, soldiers::Side::Enemy);

    GameObject& enemies = s.create(kEnemies);
    for (auto [name, at] : {std::pair{kDogTarget, kDogTargetAt}, std::pair{kGuard, kGuardAt}})
        facingAway(s, enemy, name, at).setParent(&enemies);
    // Stays outside the counted parent, so the number shown below is 2 and not 3.
    GameObject& tame = facingAway(s, enemy, kTameSoldier, kTameAt);
    tame.getComponent<game::CharacterStats>()->CanDogKill = false;

    rig::RigHud hud;
    const rig::PlayerRig player = soldiers::placePlayer(s, {}, 0, true, &hud);
    addDogRig(s, player, hud, kDogsAt);
    soldiers::addLevelEnd(s);  // with the sound facade the dog's calls play on

    auto& counter = enemies.addComponent<game::EnemyCount>();
    counter.KillAllEnemies = true;
    if (hud.enemyLeft) {
        auto* text = hud.enemyLeft->getComponent<engine::Text>();
        text->text = std::to_string(enemies.childCount());
        counter.EnemyLeft = text;
    }
}

}  // namespace

void registerDogYard(engine::SceneRegistry& registry) {
    registry.add(kDogYard, build);
}

}  // namespace content::dog
