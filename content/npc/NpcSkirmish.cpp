/*
 * Assembles a whole scene from code: a yard with three factions of NPCs, a spawner, a shed and a
 * walled pen of soldiers. build() lays the ground, the pool, the registry and the player first,
 * then makes the templates, and only then the groups that instantiate them. An NPC template holds
 * a reference to its corpse template, so the corpse is built before it. NPCs, corpses and the
 * wanderer share the soldiers' clips through clipOf(), which hands out copies that can be changed
 * freely. The pen uses the soldiers' own template instead.
 */
#include "content/npc/NpcSkirmish.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "combat/CharacterDamage.h"
#include "combat/CombatNames.h"
#include "combat/LocationDamage.h"
#include "combat/NPCAttack.h"
#include "combat/RemoveBody.h"
#include "content/audio/SynthClips.h"
#include "content/npc/NpcRifleGrip.h"
#include "content/rig/RigPool.h"
#include "content/soldiers/Soldier.h"
#include "content/soldiers/SoldierAnims.h"
#include "content/soldiers/SoldierModel.h"
#include "content/soldiers/YardKit.h"
#include "content/ui/UiBuilder.h"
#include "enemies/AIR.h"
#include "enemies/ActivateDeactivateRenderers.h"
#include "enemies/ChangeBoolValue.h"
#include "enemies/CommonBehavior.h"
#include "enemies/EdgeClimbTriggerActivate.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyUI.h"
#include "enemies/HidingSpot.h"
#include "enemies/LevelManager.h"
#include "enemies/MoveTrigger.h"
#include "enemies/NPCRegistry.h"
#include "enemies/NPCSpawner.h"
#include "enemies/POI_Deadbody.h"
#include "enemies/PointOfInterest.h"
#include "enemies/WaypointGroup.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace content::npc {

namespace {

using namespace engine;
using game::AIR;

/// The three factions' uniforms: red, blue and the player's friends in green.
constexpr soldiers::Uniform kRed{{0.58f, 0.17f, 0.14f, 1},
                                 {0.36f, 0.15f, 0.13f, 1},
                                 {0.19f, 0.09f, 0.08f, 1},
                                 {0.50f, 0.14f, 0.12f, 1}};
constexpr soldiers::Uniform kBlue{{0.18f, 0.29f, 0.62f, 1},
                                  {0.15f, 0.21f, 0.42f, 1},
                                  {0.08f, 0.11f, 0.21f, 1},
                                  {0.16f, 0.25f, 0.55f, 1}};
constexpr soldiers::Uniform kGreen{{0.27f, 0.50f, 0.22f, 1},
                                   {0.22f, 0.37f, 0.19f, 1},
                                   {0.11f, 0.18f, 0.09f, 1},
                                   {0.23f, 0.42f, 0.19f, 1}};
constexpr Color kShed{0.55f, 0.45f, 0.35f, 1}, kMarker{0.9f, 0.8f, 0.2f, 1};
constexpr float kEye = 1.6f;  ///< m, the NPCs' eye above their feet
constexpr const char* kHolder = "Rifle Holder";
constexpr Vec3 kHolderAt{0.2f, 1.45f, 0};  ///< the right shoulder, as the soldiers'
constexpr float kLowReady = 35;            ///< degrees the rifle points down while not aiming

// Gives `g` a coloured mesh and nothing to collide with. The renderer is returned for callers that
// switch it later, such as the muzzle flash and the gate lamps.
MeshRenderer& paint(GameObject& g, PrimitiveType shape, const Color& c) {
    auto& mr = g.addComponent<MeshRenderer>(shape);
    mr.material().color = c;
    return mr;
}

/// The soldier clip of `state` in `layer`, under the name `name`; the rifle holder pitched by
/// `pitch` degrees when `pitch` is given.
std::shared_ptr<AnimationClip> clipOf(const char* layer, std::string_view state, const char* name,
                                      std::optional<float> pitch = {}) {
    // The soldiers' clip is shared and const, so a copy is made before it is renamed or given a
    // curve. If there is no such clip, an empty one-second loop takes its place, and a state still
    // has a clip to play.
    std::shared_ptr<const AnimationClip> from = soldiers::soldierClip(layer, state);
    auto c = from ? std::make_shared<AnimationClip>(*from)
                  : std::make_shared<AnimationClip>(name, 1, WrapMode::Loop);
    c->name = name;
    // The curve is constant over the clip's whole length, so the rifle keeps this pitch at each
    // moment of it. The path is the holder's name, as the holder is a direct child of the root
    // that carries the animator.
    if (pitch) c->addCurve(kHolder, "localEulerAngles.x", Curve::constant(0, c->length, *pitch));
    return c;
}

/// The NPC's graph on the soldier's clips: "AnimState" picks idle, walk, run or the standing
/// aim in the base layer; the upper body carries the rifle low, raises it while attacking and
/// kicks on "Attack".
std::shared_ptr<const AnimatorController> npcController() {
    auto c = std::make_shared<AnimatorController>("Npc");
    const std::string state(AIR::kAnimState), attack(AIR::kAttackTrigger);
    c->addInt(state).addTrigger(attack);
    AnimatorLayer& base = c->addLayer("Base");
    // The position in this list is the "AnimState" value that selects the state: 0 idle, 1 walk, 2
    // run, 3 attack. Reordering it would break the match with the numbers the AI sets. "Attack"
    // reuses the idle clip because the upper layer does the aiming, while the legs just stand.
    const std::pair<const char*, const char*> states[] = {{"Idle", soldiers::kIdle},
                                                          {"Walk", soldiers::kWalk},
                                                          {"Run", soldiers::kRun},
                                                          {"Attack", soldiers::kIdle}};
    for (int i = 0; i < 4; ++i) {
        const auto& [name, clip] = states[i];
        base.addState(name, clipOf(soldiers::kBaseLayer, clip, name));
        // A transition from any state lets the NPC go straight from running to aiming, say,
        // without a link for each pair of states.
        base.addAnyStateTransition(name).when(ConditionMode::Equals, state, float(i)).fade(0.2f);
    }
    AnimatorLayer& upper = c->addLayer(soldiers::kUpperBodyLayer, 1);
    // NpcRifleGrip works in the IK callback, so the pass has to be on for a layer; without it the
    // hands would follow the clips and leave the rifle.
    upper.ikPass = true;
    upper.addState("Carry", clipOf(soldiers::kUpperBodyLayer, "Carry", "NpcCarry", kLowReady))
        .addTransition("Aim")
        .when(ConditionMode::Equals, state, float(AIR::kAnimAttack))
        .fade(0.2f);
    // A pitch of 0 is not the same as none: it writes a curve that holds the rifle level, where
    // leaving the argument out would write no curve at all.
    upper.addState("Aim", clipOf(soldiers::kUpperBodyLayer, "Aim", "NpcAim", 0.0f))
        .addTransition("Carry")
        .when(ConditionMode::NotEqual, state, float(AIR::kAnimAttack))
        .fade(0.3f);
    // Plays once to its end and falls back to "Aim", even if the attack is over by then; "Aim"
    // then goes on to "Carry" by its own condition.
    upper.addState("Fire", clipOf(soldiers::kUpperBodyLayer, "Fire", "NpcFire", 0.0f))
        .addTransition("Aim")
        .exitAt(1)
        .fade(0.05f);
    // "Carry" gets the link as well, so a shot that comes before the rifle is fully raised still
    // kicks. Both states must have been added by now, since the result of findState() is used
    // unchecked.
    for (const char* from : {"Carry", "Aim"})
        upper.findState(from)->addTransition("Fire").when(ConditionMode::If, attack).fade(0.02f);
    return c;
}

/// The rifle on the right shoulder, with the muzzle flash NPCAttack shows.
void addGun(Scene& s, GameObject& t, game::CharacterDamage& dmg, game::NPCAttack& gun) {
    // The holder hangs on the NPC's root, not on a bone, so the pitch curves of the upper layer
    // can move it and the hands follow by IK.
    GameObject& holder = s.create(kHolder, &t);
    holder.transform().setLocalPosition(kHolderAt);
    const game::AI::WeaponReferences rifle = soldiers::addRifle(s, holder);
    dmg.gunObj = rifle.weaponModel;
    // The grip sits on the root beside the animator and its own animator field stays empty, so its
    // start() picks up that one.
    auto& grip = t.addComponent<NpcRifleGrip>();
    grip.rightHand = rifle.rightHandTarget;
    grip.rightHandRotation = rifle.rightHandRotation;
    grip.leftHand = rifle.leftHandTarget;
    grip.rightElbow = rifle.rightElbowTarget;
    grip.leftElbow = rifle.leftElbowTarget;
    // The flash goes on the first muzzle if the rifle has one, otherwise on the weapon model, and
    // on the holder if there is neither.
    GameObject* muzzle = rifle.muzzle.empty() || !rifle.muzzle[0] ? rifle.weaponModel.get()
                                                                  : &rifle.muzzle[0]->gameObject();
    GameObject& flash = s.create("Muzzle Flash", muzzle ? muzzle : &holder);
    flash.transform().setLocalPosition({0, 0, 0.06f});
    flash.transform().setLocalScale({0.12f, 0.12f, 0.2f});
    auto& flashMesh = paint(flash, PrimitiveType::Sphere, {1, 0.85f, 0.35f, 1});
    // Hidden from the start, so that no NPC appears with its gun flashing; the gun gets both the
    // renderer and its object to show it.
    flashMesh.setEnabled(false);
    gun.muzzleFlash = &flashMesh;
    gun.muzzleFlashTransform = &flash;
}

/// An NPC template: a root on layer 13 with its gun's source, one kinematic body, agent,
/// animator, AI, damage receiver and gun, and the soldier mannequin in `look`; the invisible
/// "Chest" and "Head" parts pass hits on.
GameObject& npcTemplate(Scene& s, const std::string& name, int faction,
                        const soldiers::Uniform& look, GameObject& corpse) {
    audio::SynthClips clips(s.engine().resources());
    GameObject& t = s.createTemplate(name);
    t.setLayer(game::layer::kNpc);
    auto& gunSource = t.addComponent<AudioSource>();
    gunSource.playOnAwake = false;
    gunSource.spatialBlend = 1;
    // Kinematic, so that forces and collisions do not push the NPC about; its agent moves it.
    t.addComponent<Rigidbody>().setIsKinematic(true);
    auto& agent = t.addComponent<NavMeshAgent>();
    agent.radius = 0.4f;
    t.addComponent<Animator>().setRuntimeAnimatorController(npcController());
    auto& ai = t.addComponent<AIR>();
    ai.factionNum = faction;
    ai.eyeHeight = kEye;
    ai.walkSpeed = 1.5f;
    ai.shotDuration = 0.3f;
    // The cues are variants 0 to 7 of one synthetic voice, one for each occasion.
    ai.stayFx1 = clips.get("voice", synth::voiceCue, 0);
    ai.stayFx2 = clips.get("voice", synth::voiceCue, 1);
    ai.followFx1 = clips.get("voice", synth::voiceCue, 2);
    ai.followFx2 = clips.get("voice", synth::voiceCue, 3);
    ai.moveToFx1 = clips.get("voice", synth::voiceCue, 4);
    ai.moveToFx2 = clips.get("voice", synth::voiceCue, 5);
    ai.tauntSnds = {clips.get("voice", synth::voiceCue, 6)};
    ai.alertSnds = {clips.get("voice", synth::voiceCue, 7)};
    // Three variants of the grass step, so that the steps do not all sound alike.
    for (int v = 0; v < 3; ++v)
        ai.footSteps.push_back(clips.get("footstep", synth::footstep, synth::Surface::Grass, v));
    ai.walkStepTime = 0.55f;
    ai.runStepTime = 0.32f;
    auto& dmg = t.addComponent<game::CharacterDamage>();
    // Only a reference to the template is kept, so `corpse` has to exist before this call and stay
    // in the scene.
    dmg.deadReplacement = &corpse;
    dmg.dieSound = clips.get("voice", synth::voiceCue, 1);
    auto& gun = t.addComponent<game::NPCAttack>();
    gun.burstShots = 3;
    gun.randomShots = 2;
    gun.firesnd = clips.get("shot", synth::shot, synth::Weapon::Rifle);

    GameObject& chest = s.create("Chest", &t);
    chest.setLayer(game::layer::kNpc);
    chest.transform().setLocalPosition({0, 0.85f, 0});
    // The capsule is 2 high before scaling and 2 x 0.75 = 1.5 m after it. Centred at 0.85 m it
    // reaches from 0.1 to 1.6 m, ending just under the mannequin's head, which starts at 1.62 m.
    chest.transform().setLocalScale({0.6f, 0.75f, 0.45f});
    auto& cap = chest.addComponent<CapsuleCollider>();  // the unit capsule, scaled
    cap.setHeight(2);
    cap.setRadius(0.5f);
    // The part has no health of its own: it refers to the AI on the root, as the head does below.
    chest.addComponent<game::LocationDamage>().AIComponent = &ai;

    // Round the mannequin's head (1.62 to 1.85 m up).
    GameObject& head = s.create("Head", &t);
    head.setLayer(game::layer::kNpc);
    head.transform().setLocalPosition({0, 1.72f, 0});
    head.transform().setLocalScale({0.28f, 0.28f, 0.28f});
    head.addComponent<SphereCollider>();
    auto& hd = head.addComponent<game::LocationDamage>();
    hd.AIComponent = &ai;
    hd.damageMultiplier = 2.5f;
    hd.headShot = clips.get("chime", synth::chime, 2);

    // The root's animator drives the mannequin's bones and its IK pass: it takes the avatar.
    GameObject& model = soldiers::addBody(s, t, look);
    // The mannequin's own animator is switched off once its avatar is handed over, or two
    // animators would write the same bones. A model without one leaves the root's avatar unset.
    if (auto* bones = model.getComponent<Animator>()) {
        t.getComponent<Animator>()->setAvatar(bones->avatar());
        bones->setEnabled(false);
    }
    addGun(s, t, dmg, gun);
    return t;
}

/// The first death fall's legs and head: the body itself falls by physics, and the arms, which
/// that fall spreads on the ground, would stand up from a body lying on its side.
std::shared_ptr<AnimationClip> slackClip() {
    // Works on the copy from clipOf(), so the curves dropped below stay in the soldiers' own death
    // clip.
    auto c = clipOf(soldiers::kBaseLayer, std::string(soldiers::kDeathPrefix) + "1", "Slack");
    const std::string hips = std::string(soldiers::kModel) + "/Hips";
    // The hips are matched by their exact path, so curves of the bones below them, such as the
    // legs and head, remain. The arms are matched by the end of the path, which takes both sides
    // at once.
    std::erase_if(c->curves, [&](const ClipCurve& k) {
        return k.path == hips || k.path.ends_with("UpperArm");
    });
    // Holds the last pose for good; a looping clip would have the dead body's legs start over
    // again and again.
    c->wrapMode = WrapMode::ClampForever;
    return c;
}

/// "NpcCorpse": a body in `look` that falls where the NPC stood and stays. The mannequin
/// rides the falling capsule, its limbs going slack.
GameObject& corpseTemplate(Scene& s, const soldiers::Uniform& look) {
    GameObject& c = s.createTemplate("NpcCorpse");
    c.addComponent<game::RemoveBody>().setEnabled(false);
    GameObject& chest = s.create("Chest", &c);
    // The capsule is 1.5 m high about this point, so it starts 0.1 m above the ground and ends at
    // 1.6 m, much like the living NPC's chest.
    chest.transform().setLocalPosition({0, 0.85f, 0});
    auto& cap = chest.addComponent<CapsuleCollider>();
    cap.setHeight(1.5f);
    cap.setRadius(0.2f);  // about the torso's depth, so that the body lies on the ground
    chest.addComponent<Rigidbody>().setMass(70);
    // The offset of -0.85 undoes the chest's height, so the mannequin's feet start at the corpse's
    // root. As a child of the chest it tumbles with the physics body.
    soldiers::addBody(s, chest, look).transform().setLocalPosition({0, -0.85f, 0});
    // The clip player sits on the chest because the clip's paths begin at the model, which is the
    // chest's child here and not the root's.
    auto& anim = chest.addComponent<Animation>();
    auto slack = slackClip();
    anim.addClip(slack);
    anim.clip = slack;
    anim.playAutomatically = true;
    return c;
}

// Puts an instance of `templ` at `at`, turned by `yaw` degrees. The template must have its AI on
// the root, as the result is dereferenced unchecked. Options set on the returned AI apply to this
// instance and leave the template alone.
AIR& place(Scene& s, const GameObject& templ, const std::string& name, const Vec3& at, float yaw) {
    GameObject& g = s.engine().instantiate(templ, at, Quat::euler(0, yaw, 0));
    g.setName(name);
    return *g.getComponent<AIR>();
}

// `at` is a world position even when a parent is given, so a route's own place does not shift its
// points. A null parent puts the marker at the top of the scene.
GameObject& marker(Scene& s, const std::string& name, const Vec3& at, GameObject* parent) {
    GameObject& g = s.create(name, parent);
    g.transform().setPosition(at);
    return g;
}

void addFighters(Scene& s, const GameObject& red, const GameObject& blue) {
    // The two sides get opposite yaws, 90 and -90 degrees, so they look along the lane of fire
    // from either end.
    for (const auto& [templ, name, at, yaw] :
         {std::tuple{&red, "Red1", kRed1, 90.f}, std::tuple{&red, "Red2", kRed2, 90.f},
          std::tuple{&blue, "Blue1", kBlue1, -90.f}, std::tuple{&blue, "Blue2", kBlue2, -90.f}}) {
        AIR& ai = place(s, *templ, name, at, yaw);
        ai.standWatch = true;
    }
}

// Places three green NPCs, each for another behaviour: one to follow the player on use, one to
// walk a route, and one to be led from point to point by triggers.
void addFriends(Scene& s, const GameObject& green) {
    AIR& buddy = place(s, green, "Buddy", kBuddy, 180);
    buddy.followOnUse = true;
    buddy.standWatch = true;

    GameObject& route = s.create("Walker Route");
    int i = 0;
    // The counter is raised before it is used, so the points are named from 1 up. They are
    // children of the route object, which receives the group afterwards.
    for (const Vec3& p : kWalkerRoute)
        marker(s, "Point " + std::to_string(++i), p, &route);
    auto& group = route.addComponent<game::WaypointGroup>();
    // The walker starts on the first point of its own route.
    AIR& walker = place(s, green, "Walker", kWalkerRoute[0], 90);
    walker.waypointGroup = &group;

    AIR& guide = place(s, green, "Guide", kGuide, 0);
    guide.standWatch = true;
    GameObject* next = nullptr;
    // Built back to front, because the first trigger has to refer to the second. With k = 1 `next`
    // is still null, which ends the chain; with k = 0 it is the trigger just made.
    for (int k = 1; k >= 0; --k) {
        GameObject& point =
            marker(s, "Guide Point " + std::to_string(k + 1), kGuidePoints[k], nullptr);
        GameObject& trig = s.create("Guide Trigger " + std::to_string(k + 1));
        // The first box covers x from -5 to -1 and z from 0 to 4, so the player, who starts at the
        // origin, stands 1 m outside it. The second is set 2 m back from the first guide point,
        // which therefore lies on the box's edge.
        const Vec3 at = k == 0 ? Vec3{-3, 1, 2} : kGuidePoints[0] + Vec3{0, 1, -2};
        trig.transform().setPosition(at);
        trig.setLayer(2);
        auto& box = trig.addComponent<BoxCollider>();
        box.setSize({4, 2, 4});
        box.setIsTrigger(true);
        auto& mt = trig.addComponent<game::MoveTrigger>();
        mt.npcToMove = &guide;
        mt.movePosition = &point;
        mt.runToGoal = k == 1;
        mt.isStartingTrigger = k == 0;
        mt.nextMoveTrigger = next;
        mt.followSnds = {guide.followFx1};
        next = &trig;
    }
}

void addSpawner(Scene& s, const GameObject& spawned) {
    GameObject& route = s.create("Spawn Route");
    marker(s, "Spawn Point 1", kSpawner + Vec3{0, 0, 6}, &route);
    marker(s, "Spawn Point 2", kSpawner + Vec3{6, 0, 6}, &route);
    auto& group = route.addComponent<game::WaypointGroup>();
    GameObject& g = s.create("NPC Spawner");
    g.transform().setPosition(kSpawner);
    auto& sp = g.addComponent<game::NPCSpawner>();
    // The field takes a non-const object, hence the cast; nothing in this function writes to the
    // template.
    sp.NPCPrefab = const_cast<GameObject*>(&spawned);
    sp.maxActiveNpcs = 3;
    sp.NpcsToSpawn = 5;
    sp.spawnDelay = 2;
    sp.unlimitedSpawning = false;
    sp.waypointGroup = &group;
    // The pad is a mesh without a collider, so it marks the place without getting in the way of
    // those who appear on it.
    paint(s.create("Spawn Pad", &g), PrimitiveType::Cylinder, kMarker)
        .transform()
        .setLocalScale({2, 0.05f, 2});
}

/// A shed that is no navigation source, "Stray" on its roof, the edge trigger at its side and
/// the wanderer beside it.
void addShedAndWanderer(Scene& s, const GameObject& green) {
    GameObject& shed = s.create("Shed");
    // `kRoof` is the foot of the shed, not its top: the block's centre is half the height above
    // it, and "Stray" is placed a full height up.
    shed.transform().setPosition(kRoof + Vec3{0, kRoofHeight / 2, 0});
    shed.transform().setLocalScale({6, kRoofHeight, 6});
    shed.addComponent<BoxCollider>();
    paint(shed, PrimitiveType::Box, kShed);
    AIR& stray = place(s, green, "Stray", kRoof + Vec3{0, kRoofHeight, 0}, 180);
    stray.standWatch = true;
    stray.getComponent<NavMeshAgent>()->setEnabled(false);  // its routine finds no mesh

    GameObject& ledge = s.create("Edge Ledge");
    // The ledge spans 3.0 to 3.6 m from the shed's middle, flush with its side at 3 m, and its top
    // is level with the roof. Once enabled it widens the roof by 0.6 m.
    ledge.transform().setPosition(kRoof + Vec3{3.3f, kRoofHeight - 0.2f, 0});
    auto& ledgeBox = ledge.addComponent<BoxCollider>();
    ledgeBox.setSize({0.6f, 0.4f, 6});
    // Off until the edge trigger below, which holds a pointer to this collider, switches it.
    ledgeBox.setEnabled(false);
    GameObject& edge = s.create("Edge Trigger");
    // The box reaches from the shed's side 2 m outwards and from the ground 2 m up, so it takes in
    // anyone standing below the ledge.
    edge.transform().setPosition(kRoof + Vec3{4, 1, 0});
    edge.setLayer(2);
    auto& eb = edge.addComponent<BoxCollider>();
    eb.setSize({2, 2, 6});
    eb.setIsTrigger(true);
    edge.addComponent<game::EdgeClimbTriggerActivate>().triggerToActivate = &ledgeBox;

    GameObject& w = s.create("Wanderer");
    // The controller is 1.6 m high about this point, so its foot starts 0.2 m above the shed's
    // base level and not in the ground.
    w.transform().setPosition(kRoof + Vec3{10, 1, -8});
    auto& cc = w.addComponent<CharacterController>();
    cc.setHeight(1.6f);
    cc.setRadius(0.35f);
    // The mannequin's feet at the controller's foot; the clip player on the root moves its
    // bones, so its own animator stays off.
    GameObject& body = soldiers::addBody(s, w, soldiers::Side::Enemy);
    body.transform().setLocalPosition({0, -0.8f, 0});
    if (auto* a = body.getComponent<Animator>()) a->setEnabled(false);
    auto& anim = w.addComponent<Animation>();
    // clipOf() renames the copies, so the clip player knows them as "Run" and "Idle", whatever the
    // soldiers' states are called.
    anim.addClip(clipOf(soldiers::kBaseLayer, soldiers::kRun, "Run"));
    anim.addClip(clipOf(soldiers::kBaseLayer, soldiers::kIdle, "Idle"));
    auto& e = w.addComponent<game::Enemy>();
    e.PatolDistance = 25;
    e.Speed = 2;
}

/// A waypoint of a soldier's route at `at`, waiting `wait` s.
game::WaypointsBase waypoint(Scene& s, const std::string& name, const Vec3& at, float wait) {
    game::WaypointsBase wp;
    wp.targetDestination = &marker(s, name, at, nullptr);
    wp.waitTime = wait;
    return wp;
}

/// The gate's two states; entering "Open" raises "GateOpen", leaving it lowers it again.
std::shared_ptr<const AnimatorController> gateController() {
    auto c = std::make_shared<AnimatorController>("Gate");
    c->addBool("GateOpen");
    AnimatorLayer& base = c->addLayer("Base");
    AnimatorState& closed = base.addState("Closed");
    // The states have no clips, so the length alone sets the pace: 3 s closed, then 3 s open, and
    // round again. Each exit waits for the state's full length and needs no condition.
    closed.length = 3;
    closed.addTransition("Open").exitAt(1);
    AnimatorState& open = base.addState("Open");
    open.length = 3;
    open.addTransition("Closed").exitAt(1);
    // "GateOpen" is an output only: no transition here reads it. It turns true 3 s after the start
    // and false again at 6 s, in step with the cycle.
    auto hook = std::make_shared<game::ChangeBoolValue>();
    hook->boolName = "GateOpen";
    hook->value = true;
    hook->onExitReverse = true;
    open.behaviours.push_back(hook);
    return c;
}

/// A closed pen out of sight of the spawn: two soldiers on a route through a point of
/// interest, their state overlays, hiding spots, the retreat records and exit, a body marker,
/// a gate whose state hook raises a bool and lamps switched by flags.
void addPen(Scene& s) {
    const Vec3 c = kPen;
    const Color wall{0.5f, 0.5f, 0.47f, 1};
    const float h = kPenWall, half = kPenSize / 2;
    // Each wall runs the pen's full length along its edge, so the ends overlap at the corners and
    // leave no gap.
    soldiers::yardBlock(s, "Pen North", c + Vec3{0, h / 2, half}, {kPenSize, h, 0.4f}, wall);
    soldiers::yardBlock(s, "Pen South", c + Vec3{0, h / 2, -half}, {kPenSize, h, 0.4f}, wall);
    soldiers::yardBlock(s, "Pen East", c + Vec3{half, h / 2, 0}, {0.4f, h, kPenSize}, wall);
    soldiers::yardBlock(s, "Pen West", c + Vec3{-half, h / 2, 0}, {0.4f, h, kPenSize}, wall);
    // The crates are 1.2 m cubes with their middle at 0.6 m, so they rest on the ground. They
    // stand in the two quarters that the soldiers' diagonal route does not cross.
    for (const auto& [name, at] : {std::pair{"Hiding Crate 1", Vec3{-5, 0.6f, 4}},
                                   std::pair{"Hiding Crate 2", Vec3{5, 0.6f, -4}}}) {
        GameObject& crate =
            soldiers::yardBlock(s, name, c + at, {1.2f, 1.2f, 1.2f}, {0.55f, 0.42f, 0.26f, 1},
                                "Wood", 0, look::Pattern::Planks, 1);
        crate.addComponent<game::HidingSpot>();
    }

    GameObject& noise = s.create("Pen Noise");
    noise.transform().setPosition(c + Vec3{0, 1, 0});
    noise.setLayer(2);
    auto& box = noise.addComponent<BoxCollider>();
    box.setSize({4, 2, 4});
    box.setIsTrigger(true);
    noise.addComponent<Rigidbody>().setIsKinematic(true);
    noise.addComponent<game::PointOfInterest>();

    auto& lm = s.create("Level Manager").addComponent<game::LevelManager>();
    for (const Vec3& at : {Vec3{-7, 0, -7}, Vec3{7, 0, 7}}) {
        game::RetreatActionsBase r;
        r.retreatPosition = &marker(s, "Retreat Point", c + at, nullptr);
        lm.retreatPositions.push_back(r);
    }
    // One metre inside the line of the south wall, so that a soldier can reach it without leaving
    // the pen.
    lm.exitPositions.emplace_back(&marker(s, "Pen Exit", c + Vec3{0, 0, -half + 1}, nullptr));

    ui::UiBuilder b(s);
    GameObject& canvas = b.canvas("Overlay Canvas", 5);
    canvas.setTag(std::string(game::EnemyUI::kCanvasTag));
    GameObject& overlay = b.box("Soldier Overlay", canvas, {ui::kBottomLeft, {160, 30}});
    for (const char* name : {"State", "Morale", "Suppression", "Stamina"})
        b.label(name, overlay, {.text = "", .fontSize = 18});
    // The overlay is only the pattern that both soldiers' EnemyUI components refer to, so it stays
    // inactive itself.
    overlay.setActive(false);

    const GameObject& enemy = soldiers::buildSoldierTemplate(s, soldiers::Side::Enemy);
    for (int i = 0; i < 2; ++i) {
        // The first soldier starts at (-6, -6) from the middle and the second at (6, 6), each 1 m
        // short in x and z of the retreat point in its corner.
        const Vec3 start = c + Vec3{i ? 6.f : -6.f, 0, i ? 6.f : -6.f};
        GameObject& g =
            soldiers::placeSoldier(s, enemy, "Pen Soldier " + std::to_string(i + 1), start, c);
        auto* cb = g.getComponent<game::CommonBehavior>();
        // Both routes lead from the soldier's own corner to the middle, which lies inside the
        // noise box, with 2 s at either end.
        cb->waypoints = {waypoint(s, "Pen Post", start, 2), waypoint(s, "Pen Middle", c, 2)};
        g.addComponent<game::EnemyUI>().enUIprefab = &overlay;
        // Only the first soldier carries the marker; as a child it goes wherever he goes.
        if (i == 0) s.create("Body Marker", &g).addComponent<game::POI_Deadbody>();
    }

    GameObject& gate = s.create("Pen Gate");
    // The gate is an object in the line of the south wall with an animator and lamps but no mesh
    // or collider of its own. The wall runs on unbroken there, so the pen stays closed in either
    // state.
    gate.transform().setPosition(c + Vec3{0, 0, -half});
    gate.addComponent<Animator>().setRuntimeAnimatorController(gateController());
    auto& lamps = gate.addComponent<game::ActivateDeactivateRenderers>();
    for (float x : {-1.5f, 1.5f}) {
        GameObject& lamp = s.create("Gate Lamp", &gate);
        lamp.transform().setLocalPosition({x, kPenWall + 0.3f, 0});
        lamp.transform().setLocalScale({0.3f, 0.3f, 0.3f});
        lamps.meshRens.emplace_back(&paint(lamp, PrimitiveType::Sphere, kMarker));
    }
    lamps.deActivate = true;
}

}  // namespace

// The order matters: templates come before the groups that copy them, and each corpse before the
// NPC that refers to it.
void build(Scene& s) {
    soldiers::buildYard(s, kYardSize);
    rig::addObjectPool(s);
    // The registry's object bears the name that the class itself declares, so take it from there
    // instead of typing it out.
    s.create(std::string(game::NPCRegistry::kObjectName)).addComponent<game::NPCRegistry>();
    soldiers::placePlayer(s, {0, 0, 0}, 0, false);

    // Shared by the placed friends and the spawned ones, which wear the same green; red and blue
    // each get a corpse in their own uniform.
    GameObject& greenCorpse = corpseTemplate(s, kGreen);
    const GameObject& red = npcTemplate(s, "Red", 2, kRed, corpseTemplate(s, kRed));
    const GameObject& blue = npcTemplate(s, "Blue", 3, kBlue, corpseTemplate(s, kBlue));
    const GameObject& green = npcTemplate(s, "Friend", 1, kGreen, greenCorpse);
    GameObject& spawned = npcTemplate(s, "SpawnedNpc", 1, kGreen, greenCorpse);
    // Set on the template before the spawner gets it, so the copies carry the mark from the start.
    // That is why this template alone is not const here.
    spawned.getComponent<AIR>()->spawned = true;
    addFighters(s, red, blue);
    addFriends(s, green);
    addSpawner(s, spawned);
    addShedAndWanderer(s, green);
    addPen(s);
}

// Offers the green NPC without the rest of the yard. Each call makes a new NPC template and a new
// corpse template, so call it once for a scene and instantiate the result.
GameObject& buildFriendTemplate(Scene& s) {
    return npcTemplate(s, "Friend", 1, kGreen, corpseTemplate(s, kGreen));
}

// Only enters the scene's name and its builder; build() runs when the scene is loaded.
void registerNpcSkirmish(SceneRegistry& registry) {
    registry.add(std::string(kScene), build);
}

}  // namespace content::npc
