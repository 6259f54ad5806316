/*
 * Turns a plain person into a hostage that follows the player, and registers a yard scene with one
 * in it. The player's rig has to be placed before the hostage, because the follow component is
 * given the player and the point behind him.
 */
#include "content/hostages/HostageYard.h"

#include "content/dog/DogRig.h"
#include "content/hostages/Hostage.h"
#include "content/rig/RigPool.h"
#include "content/soldiers/YardKit.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyNames.h"
#include "enemies/HostageFollow.h"
#include "engine/anim/Animation.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Quat.h"
#include "engine/nav/NavBaker.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"

namespace content::hostages {

engine::GameObject& placeFollowingHostage(engine::Scene& s, const rig::PlayerRig& rig,
                                          const char* name, const engine::Vec3& at,
                                          const engine::Vec3& facing) {
    engine::GameObject& h = buildPerson(s, name, kShirtAndJeans);
    engine::Vec3 look = facing - at;
    // Dropping the height keeps the hostage upright when the target is higher or lower. From (0,
    // 0, 10) towards the origin the direction is (0, 0, -10). The two points must differ on the
    // ground plane, or there is no direction to face.
    look.y = 0;
    h.transform().setPositionAndRotation(at, engine::Quat::lookRotation(look));
    h.setLayer(game::soldier::kLayer);  // soldiers can hunt it
    addFollowClips(*h.getComponent<engine::Animation>());
    auto& agent = h.addComponent<engine::NavMeshAgent>();
    agent.radius = 0.4f;
    agent.height = 1.8f;
    agent.speed = kHostageSpeed;
    agent.stoppingDistance = kHostageStopping;
    agent.acceleration = 8;
    // Lowers the body by one cell of the default bake settings relative to the agent's point on
    // the navigation mesh.
    agent.baseOffset = -engine::NavBakeSettings{}.cellHeight;
    auto& capsule = h.addComponent<engine::CapsuleCollider>();
    capsule.setRadius(0.25f);
    capsule.setHeight(1.7f);
    // With a height of 1.7 the capsule spans 0.05 to 1.75 m above the feet.
    capsule.setCenter({0, 0.9f, 0});
    // Rays and soldiers' sight find it; walking round the player it never shoves him.
    capsule.setIsTrigger(true);
    h.addComponent<game::CharacterStats>().CanDogKill = false;
    auto& follow = h.addComponent<game::HostageFollow>();
    follow.Player = rig.player;
    follow.PlayerBack = &dog::playerBack(s, rig);
    return h;
}

namespace {

void build(engine::Scene& s) {
    soldiers::buildYard(s, kHostageYardSize);
    rig::addObjectPool(s);  // shells, marks, pooled sounds, grenades
    soldiers::skipBriefing();
    const rig::PlayerRig player = soldiers::placePlayer(s, {}, 0, true);
    // The last argument is the origin, where the player was just placed, so the hostage starts out
    // facing him.
    placeFollowingHostage(s, player, game::soldier::kHostage.data(), kHostageAt, {});
}

}  // namespace

void registerHostageYard(engine::SceneRegistry& registry) {
    registry.add(kHostageYard, build);
}

}  // namespace content::hostages
