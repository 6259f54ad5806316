/*
 * Turns offsets from a post into points, poses and objects for the east missions. An offset goes
 * through `ahead` to a map point, where a Vec2's y is the world's z, and the World then supplies
 * the ground height there. `gunTruck` builds on that a truck whose gun turns on a mount and whose
 * gunner hangs under the truck itself. `gateTogether` crosses two counters over a pair of marker
 * objects, so it needs both counters built first.
 */
#include "content/world/Env2EastKit.h"

#include "combat/CombatNames.h"
#include "combat/RagdollEnable.h"
#include "content/machines/Car.h"
#include "content/soldiers/Soldier.h"
#include "content/world/MissionScene.h"
#include "enemies/CharacterStats.h"
#include "enemies/Turret.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "missions/EnemyCount.h"
#include "missions/EnemyCount1.h"

namespace content::world::env2east {

namespace {

using namespace engine;

constexpr Color kTruckPaint{0.4f, 0.37f, 0.26f, 1}, kGunMetal{0.18f, 0.19f, 0.2f, 1};

// Position and scale are local, so a part built under a scaled part shrinks with it. It gets a
// renderer and no collider.
GameObject& part(Scene& s, const char* name, GameObject& parent, PrimitiveType type, const Vec3& at,
                 const Vec3& size, const Color& color) {
    GameObject& g = s.create(name, &parent);
    g.transform().setLocalPosition(at);
    g.transform().setLocalScale(size);
    g.addComponent<MeshRenderer>(type).material().color = color;
    return g;
}

// Height is left out, so the object stays level on sloping ground. The two points must differ, as
// the direction comes from their difference.
Quat towardsYaw(const Vec2& from, const Vec2& to) {
    const Vec2 d = to - from;
    return Quat::lookRotation(Vec3{d.x, 0, d.y}.normalized());
}

}  // namespace

// With yaw 180 both axes flip: right -18, forward 72 lands at `at` + (18, -72).
Vec2 ahead(const Vec2& at, float yaw, float right, float forward) {
    const Vec3 d = Quat::euler(0, yaw, 0) * Vec3{right, 0, forward};
    return at + Vec2{d.x, d.z};
}

missions::BriefingPose lookPose(const World& w, const Vec2& from, float lift, const Vec2& at,
                                float atLift) {
    return w.pose(from, lift, at, atLift);
}

GameObject& groundPoint(World& w, const std::string& name, GameObject* parent, const Vec2& at,
                        const Vec2& towards) {
    GameObject& g = w.scene.create(name, parent);
    g.transform().setPositionAndRotation(w.ground(at), towardsYaw(at, towards));
    return g;
}

GameObject& gunTruck(World& w, GameObject& parent, const std::string& name, const Vec2& at,
                     const Vec2& towards) {
    Scene& s = w.scene;
    const machines::Car car = machines::buildCar(s, name, kTruckPaint, &parent);
    GameObject& truck = *car.root;
    truck.transform().setPositionAndRotation(w.ground(at, 0.05f), towardsYaw(at, towards));
    auto& gun = truck.addComponent<game::Turret>();
    GameObject& mount = part(s, "Gun Mount", truck, PrimitiveType::Cylinder,
                             {0, machines::kBodyTop + 0.15f, 0.4f}, {0.3f, 0.15f, 0.3f}, kGunMetal);
    // Sizes here are in the mount's scaled space: a length of 4 times 0.3 gives a 1.2 m barrel. As
    // the mount's child it turns with `partToRotate`.
    part(s, "Barrel", mount, PrimitiveType::Box, {0, 0.6f, 2.5f}, {0.3f, 0.5f, 4}, kGunMetal);
    gun.partToRotate = &mount;
    // The gunner stands behind the mount; its record only marks it for the gunner counter.
    GameObject& crew = s.create(std::string(game::object::kCarMachineGunner), &truck);
    crew.setLayer(game::layer::kVehicleGunner);
    crew.transform().setLocalPosition({0, machines::kBodyTop + 0.1f, -0.5f});
    auto& box = crew.addComponent<BoxCollider>();
    box.setSize({0.55f, 0.95f, 0.45f});
    box.setCenter({0, 0.45f, 0});
    crew.addComponent<game::CharacterStats>().health = 0;
    crew.addComponent<game::RagdollEnable>();
    const Color olive{0.3f, 0.34f, 0.2f, 1};
    part(s, "Torso", crew, PrimitiveType::Capsule, {0, 0.35f, 0}, {0.45f, 0.35f, 0.35f}, olive);
    part(s, "Helmet", crew, PrimitiveType::Sphere, {0, 0.82f, 0}, {0.28f, 0.24f, 0.28f}, olive);
    return truck;
}

void gateTogether(Scene& s, GameObject& root, game::EnemyCount& soldiers,
                  game::EnemyCount1& gunners) {
    GameObject& soldiersDown = s.create("Soldiers Down", &root);
    GameObject& gunnersDown = s.create("Gunners Down", &root);
    // Both must start off: a marker already on would let the other counter complete the mission by
    // itself.
    soldiersDown.setActive(false);
    gunnersDown.setActive(false);
    soldiers.AllObjectivesCompletes = {&gunnersDown};
    soldiers.CollisionPoint = &soldiersDown;
    gunners.AllObjectivesCompletes = {&soldiersDown};
    gunners.CollisionPoint = &gunnersDown;
}

}  // namespace content::world::env2east
