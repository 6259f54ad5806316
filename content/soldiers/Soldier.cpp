/*
 * Builds soldier templates as object trees with their components wired to each other. One function
 * makes the full rifle soldier for either side, and the melee and protected kinds start from its
 * result and change what differs. Its helpers each add one group of children and store pointers to
 * them in the AI or the stats, so those two components exist before any helper runs. The hit
 * colliders hang on the bones of the body model, so the body has to be built before them.
 */
#include "content/soldiers/Soldier.h"

#include <memory>
#include <string>

#include "combat/FPSPlayer.h"
#include "combat/Hit_Body.h"
#include "combat/PainDirectionIndicator.h"
#include "combat/WeaponPickup2.h"
#include "content/soldiers/SoldierAnims.h"
#include "enemies/AlliesBehavior.h"
#include "enemies/AttackBehavior.h"
#include "enemies/CharacterStats.h"
#include "enemies/ChaseBehavior.h"
#include "enemies/CommonBehavior.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "enemies/EnemySightSphere.h"
#include "enemies/HandleOffMeshLinks.h"
#include "enemies/IKHandler.h"
#include "enemies/PlayerSide.h"
#include "enemies/UnitControl.h"
#include "enemies/weaponmanager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavBaker.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Marker.h"
#include "shell/SoundEffectsHelper.h"

namespace content::soldiers {

namespace {

using engine::GameObject;
using engine::HumanBone;
using engine::Scene;
using engine::Vec3;

// Searches depth first, the object itself before its children, and returns the first match or
// null. Two objects of the same name under one root would hide the later one.
GameObject* named(GameObject& g, const std::string& name) {
    if (g.name() == name) return &g;
    for (size_t i = 0; i < g.childCount(); ++i)
        if (GameObject* found = named(*g.child(i), name)) return found;
    return nullptr;
}

// Relies on the model naming its bones by the avatar's labels; a bone the model lacks gives null.
GameObject* boneOf(GameObject& model, HumanBone b) {
    return named(model, std::string(engine::Avatar::boneLabel(b)));
}

/// A body part's hit collider: a "Flesh" object on the bone with one part flag set.
struct HitPart {
    HumanBone bone;
    const char* name;
    bool game::Hit_Body::*flag;  ///< none for the head
    Vec3 centre;
    Vec3 size;  ///< box sizes; x: capsule radius, y: height for the head
};
// Limb boxes are shifted down from the joint to cover the bone below it. An upper leg centred at
// -0.21 and 0.44 high reaches from 0.01 above the hip joint to 0.43 below it. Left and right limbs
// share a flag, so a hit tells the kind of part but not the side.
constexpr HitPart kHitParts[] = {
    {HumanBone::Chest, "ChestHit", &game::Hit_Body::Chest, {0, 0.08f, 0}, {0.44f, 0.5f, 0.3f}},
    {HumanBone::LeftUpperLeg,
     "LeftUpperLegHit",
     &game::Hit_Body::UpperLeg,
     {0, -0.21f, 0},
     {0.17f, 0.44f, 0.17f}},
    {HumanBone::RightUpperLeg,
     "RightUpperLegHit",
     &game::Hit_Body::UpperLeg,
     {0, -0.21f, 0},
     {0.17f, 0.44f, 0.17f}},
    {HumanBone::LeftLowerLeg,
     "LeftLowerLegHit",
     &game::Hit_Body::LowerLeg,
     {0, -0.21f, 0},
     {0.14f, 0.44f, 0.14f}},
    {HumanBone::RightLowerLeg,
     "RightLowerLegHit",
     &game::Hit_Body::LowerLeg,
     {0, -0.21f, 0},
     {0.14f, 0.44f, 0.14f}},
    {HumanBone::LeftUpperArm,
     "LeftUpperArmHit",
     &game::Hit_Body::UpperArm,
     {0, -0.14f, 0},
     {0.12f, 0.3f, 0.12f}},
    {HumanBone::RightUpperArm,
     "RightUpperArmHit",
     &game::Hit_Body::UpperArm,
     {0, -0.14f, 0},
     {0.12f, 0.3f, 0.12f}},
    {HumanBone::LeftLowerArm,
     "LeftLowerArmHit",
     &game::Hit_Body::LowerArm,
     {0, -0.13f, 0},
     {0.1f, 0.28f, 0.1f}},
    {HumanBone::RightLowerArm,
     "RightLowerArmHit",
     &game::Hit_Body::LowerArm,
     {0, -0.13f, 0},
     {0.1f, 0.28f, 0.1f}},
    {HumanBone::Head, "Head", nullptr, {0, 0.12f, 0}, {0.13f, 0.34f, 0}},
};

void hitColliders(Scene& s, GameObject& root, GameObject& model, game::CharacterStats& stats,
                  game::EnemyAI& ai) {
    // A part whose bone is missing is skipped. For the head that also leaves the AI's Head unset.
    for (const HitPart& p : kHitParts) {
        GameObject* b = boneOf(model, p.bone);
        if (!b) continue;
        // The head takes the shared name constant and not the name in the table.
        GameObject& g = s.create(p.flag ? p.name : std::string(game::soldier::kHead), b);
        g.setTag(std::string(game::soldier::kFleshTag));
        g.setLayer(game::soldier::kLayer);
        g.transform().setLocalPosition(p.centre);
        if (p.flag) {
            g.addComponent<engine::BoxCollider>().setSize(p.size);
        } else {
            auto& cap = g.addComponent<engine::CapsuleCollider>();
            cap.setRadius(p.size.x);
            cap.setHeight(p.size.y);
            ai.Head = &g;
        }
        auto& hit = g.addComponent<game::Hit_Body>();
        hit.RootObject = &root;
        // The table holds a pointer to a member, so this sets the one flag that belongs to the
        // part; the head keeps them all as they were.
        if (p.flag) hit.*p.flag = true;
        // Every part made here goes into the stats' list, the head included. A new kind of part
        // has to be entered too, or it would be left out when the parts give way to the lying
        // capsules.
        stats.GameObjectsWhichScriptsYouWantToDeactive.emplace_back(&g);
    }
}

/// Lying capsules that take over from the body parts once the soldier is down.
void afterDeadColliders(Scene& s, GameObject& root, game::EnemyAI& ai) {
    // Turned 90 degrees about x, each capsule lies along z with a length of 1. Centred at -0.5 and
    // 0.5, the two meet at the root and cover 2 units. Their radius equals their height above the
    // root, so they rest on the ground.
    for (float z : {-0.5f, 0.5f}) {
        GameObject& g = s.create("AfterDeadCollider", &root);
        g.setLayer(game::soldier::kLayer);
        g.transform().setLocalPosition({0, 0.2f, z});
        g.transform().setLocalEulerAngles({90, 0, 0});
        auto& cap = g.addComponent<engine::CapsuleCollider>();
        cap.setRadius(0.2f);
        cap.setHeight(1);
        // Off while the soldier stands, where they would stick out in front and behind; the AI
        // gets the pointers to switch them.
        g.setActive(false);
        ai.AfterDeadCollider.emplace_back(&g);
    }
}

void sight(Scene& s, GameObject& root, game::EnemyAI& ai) {
    GameObject& g = s.create(kSight, &root);
    // The sphere has a layer of its own because buildSoldierTemplate takes that layer's bit out of
    // the AI's sight mask. On another layer the spheres would stop the sight rays.
    g.setLayer(game::soldier::kSightLayer);
    auto& sphere = g.addComponent<engine::SphereCollider>();
    sphere.setRadius(kSightRadius);
    sphere.setIsTrigger(true);
    g.addComponent<engine::Rigidbody>().setIsKinematic(true);  // so the trigger meets colliders
    ai.sightSphere = &g.addComponent<game::EnemySightSphere>();
}

// The manager sits on its own child, and the rifle hangs from a holder at shoulder height, 0.2 to
// the side. The AI reaches the rifle through the manager's list, whose first entry is made here.
void weapons(Scene& s, GameObject& root, game::EnemyAI& ai) {
    GameObject& g = s.create(kWeapons, &root);
    GameObject& holder = s.create(kWeaponHolder, &g);
    holder.transform().setLocalPosition({0.2f, 1.45f, 0});
    auto& wm = g.addComponent<game::AI::weaponmanager>();
    wm.Weapons.push_back(addRifle(s, holder));
    ai.Weaponmanager = &wm;
}

void hud(Scene& s, GameObject& root, game::EnemyAI& ai, Side side) {
    GameObject& g = s.create(kHud, &root);
    auto& m = g.addComponent<engine::Marker>();
    // Red marks an enemy and blue a friend. The marker floats 2.2 above the root, over the head,
    // and starts hidden.
    m.color = side == Side::Enemy ? engine::Color{0.9f, 0.2f, 0.15f, 0.8f}
                                  : engine::Color{0.3f, 0.6f, 1, 0.8f};
    m.iconSize = {18, 18};
    m.offset = {0, 2.2f, 0};
    m.maxDistance = 60;
    g.setActive(false);
    ai.HUD = &g;
}

}  // namespace

GameObject& buildSoldierTemplate(Scene& s, Side side) {
    const bool friendly = side == Side::Friendly;
    GameObject& root = s.createTemplate(friendly ? kFriendlyTemplate : kEnemyTemplate);
    root.setLayer(game::soldier::kLayer);
    // The friendly soldier carries the player's tag, so code that picks targets by that tag finds
    // it as well.
    if (friendly) root.setTag(std::string(game::soldier::kPlayerTag));
    auto& stats = root.addComponent<game::CharacterStats>();
    // The player rig and its friends are team 0; the dog and the cameras go after the others.
    stats.team = friendly ? 0 : 1;
    auto& ai = root.addComponent<game::EnemyAI>();
    ai.PlayerSoldier = friendly;
    // Sight rays pass the sight spheres and stop at walls and at the targets' colliders.
    ai.excludeLayers = ~(1u << game::soldier::kSightLayer);
    root.addComponent<game::UnitControl>();
    root.addComponent<game::AI::IKHandler>();
    root.addComponent<game::CommonBehavior>();
    root.addComponent<game::ChaseBehavior>();
    root.addComponent<game::AttackBehavior>();
    root.addComponent<game::AlliesBehavior>();
    root.addComponent<game::HandleOffMeshLinks>();
    // The animator belongs on the root because the clips' bone paths start at the child "Model".
    // The controller is shared by the soldiers and not built anew for each template.
    root.addComponent<engine::Animator>().setRuntimeAnimatorController(soldierController());
    auto& agent = root.addComponent<engine::NavMeshAgent>();
    agent.radius = 0.4f;
    agent.height = 1.8f;
    // Floors bake one voxel above their top: the boots go down onto the ground again.
    agent.baseOffset = -engine::NavBakeSettings{}.cellHeight;
    agent.acceleration = 12;
    // Raised by half its height, the capsule stands on the root's origin and reaches from 0 to
    // 1.5.
    auto& capsule = root.addComponent<engine::CapsuleCollider>();
    capsule.setRadius(kCapsuleRadius);
    capsule.setHeight(kCapsuleHeight);
    capsule.setCenter({0, kCapsuleHeight / 2, 0});
    stats.controllerCollider = &capsule;
    GameObject& voice = s.create(kVoice, &root);
    voice.transform().setLocalPosition({0, 1.6f, 0});
    auto& src = voice.addComponent<engine::AudioSource>();
    src.playOnAwake = false;
    src.spatialBlend = 1;

    GameObject& model = addBody(s, root, side);
    sight(s, root, ai);
    weapons(s, root, ai);
    hitColliders(s, root, model, stats, ai);
    afterDeadColliders(s, root, ai);
    hud(s, root, ai, side);
    return root;
}

// Builds a complete enemy first and then swaps the controller, the weapon and the AI's stopping
// distance, so a change to the enemy template reaches the melee soldier too.
GameObject& buildMeleeTemplate(Scene& s) {
    GameObject& root = buildSoldierTemplate(s, Side::Enemy);
    // Both templates can be in one scene, and the builder has named this one as the rifle enemy.
    root.setName(kMeleeTemplate);
    auto& ai = *root.getComponent<game::EnemyAI>();
    ai.MeeleEnemy = true;
    ai.MeeleEnemyStoppingDistance = kMeleeStoppingDistance;
    root.getComponent<engine::Animator>()->setRuntimeAnimatorController(meleeSoldierController());
    // The rifle stays in the hierarchy, switched off; the knife sits in the right hand, where
    // no IK pass moves it (a melee soldier runs none).
    auto& wm = *root.getComponentInChildren<game::AI::weaponmanager>(true);
    // Has to run before the list is replaced below, since the references to the rifle's objects
    // are lost from the manager then. Either pointer may be empty.
    for (const auto& w : wm.Weapons) {
        if (w.weaponModel) w.weaponModel->setActive(false);
        if (w.ikHolder) w.ikHolder->setActive(false);
    }
    GameObject* model = named(root, kModel);
    GameObject* hand = model ? boneOf(*model, HumanBone::RightHand) : nullptr;
    // A model without a right hand gets the knife on the root, so the weapon still exists.
    GameObject& knife = s.create(kKnife, hand ? hand : &root);
    knife.transform().setLocalPosition({0, -0.09f, 0.03f});
    // Makes one coloured box of the knife, placed in the knife's own space. Along z the grip ends
    // at 0.055, the guard sits at 0.06 and the blade runs from 0.065 to 0.255, so the pieces join
    // without a gap.
    auto piece = [&](const char* name, const Vec3& at, const Vec3& size, engine::Color c) {
        GameObject& g = s.create(name, &knife);
        g.transform().setLocalPosition(at);
        g.transform().setLocalScale(size);
        g.addComponent<engine::MeshRenderer>(engine::PrimitiveType::Box).material().color = c;
    };
    piece("Grip", {0, 0, 0}, {0.035f, 0.035f, 0.11f}, {0.16f, 0.11f, 0.07f, 1});
    piece("Guard", {0, 0, 0.06f}, {0.07f, 0.02f, 0.015f}, {0.3f, 0.3f, 0.32f, 1});
    piece("Blade", {0, 0, 0.16f}, {0.012f, 0.03f, 0.19f}, {0.75f, 0.76f, 0.78f, 1});
    game::AI::WeaponReferences blade;
    blade.weaponId = "Knife";
    blade.weaponModel = &knife;
    // The knife becomes the sole weapon. Its entry sets no IK holder.
    wm.Weapons = {blade};
    return root;
}

GameObject& buildProtectedTemplate(Scene& s) {
    GameObject& root = buildSoldierTemplate(s, Side::Friendly);
    root.setName(kProtectedTemplate);
    root.getComponent<game::CharacterStats>()->FriendlyPlayerDamage = false;
    return root;
}

// The pickup is a separate object and not a child of the soldier, so it does not follow him. Its
// place is worked out once from where he stands now, which means he must be in position before the
// call.
GameObject& buildWeaponPickup(Scene& s, GameObject& soldier) {
    GameObject& g = s.create(soldier.name() + " Pickup");
    g.setTag("Usable");
    g.transform().setPosition(soldier.transform().position() + Vec3{0, 0.1f, 0});
    // The box is as long as the visible rifle but higher and wider, so the thin mesh is easier to
    // hit.
    g.addComponent<engine::BoxCollider>().setSize({0.9f, 0.15f, 0.2f});
    GameObject& mesh = s.create("RifleMesh", &g);
    mesh.transform().setLocalScale({0.9f, 0.08f, 0.06f});
    mesh.addComponent<engine::MeshRenderer>(engine::PrimitiveType::Box).material().color = {
        0.2f, 0.18f, 0.14f, 1};
    g.addComponent<game::WeaponPickup2>();
    g.setActive(false);
    // Without an AI the pickup is still built and returned, but nothing on the soldier points to
    // it.
    if (auto* ai = soldier.getComponent<game::EnemyAI>()) ai->WeaponPickup = &g;
    return g;
}

}  // namespace content::soldiers
