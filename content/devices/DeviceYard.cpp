/*
 * Assembles a walled practice lane in which mission devices can be tried together: a chain of
 * points with a bomb and a hack terminal, planting sites, guards, cameras with alarm spawners, a
 * door zone, an opening timeline and a briefing. The helpers each build one group and return what
 * later groups must refer to, and the scene builder at the end calls them in dependency order. The
 * player comes early because it fills in the HUD handles, and the objective panel comes before the
 * devices that add entries to it. Buttons and keys are bound once their targets exist.
 */
#include "content/devices/DeviceYard.h"

#include <cmath>
#include <string>
#include <vector>

#include "combat/CombatNames.h"
#include "content/devices/DeviceKeys.h"
#include "content/devices/DeviceKit.h"
#include "content/devices/SecurityCamera.h"
#include "content/missions/MissionBriefing.h"
#include "content/missions/MissionEnd.h"
#include "content/missions/MissionRoot.h"
#include "content/missions/MissionScore.h"
#include "content/rig/RigHud.h"
#include "content/rig/RigPool.h"
#include "content/soldiers/Soldier.h"
#include "content/soldiers/YardKit.h"
#include "content/ui/UiBuilder.h"
#include "enemies/EnemiesInstantiation.h"
#include "enemies/EnemyNames.h"
#include "enemies/InstantiatingEnemies.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Timeline.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Marker.h"
#include "engine/ui/Text.h"
#include "missions/Bomb.h"
#include "missions/CameraCount.h"
#include "missions/CollissionEnemyInstantiation.h"
#include "missions/DeactiveTimelineAndEnableTheObjectWhichYouWantToBeFocused.h"
#include "missions/DialogueHandling.h"
#include "missions/DisableEnemies.h"
#include "missions/EnemyCount.h"
#include "missions/HackSystem.h"
#include "missions/InstantiateEnemies.h"
#include "missions/ModelDestroy.h"
#include "missions/PointCollision.h"
#include "missions/PointsCollection.h"
#include "missions/SurvalanceCamera.h"
#include "missions/bombPlanting.h"

namespace content::devices {

namespace {

using namespace engine;

constexpr Color kWall{0.58f, 0.56f, 0.52f, 1};
constexpr Color kStrip{0.95f, 0.8f, 0.15f, 1};  ///< a point's marker across the lane
constexpr Color kGreen{0.1f, 0.85f, 0.2f, 1};
constexpr Color kMetal{0.3f, 0.31f, 0.34f, 1};
constexpr Color kCrate{0.55f, 0.42f, 0.25f, 1};
constexpr Color kWreck{0.12f, 0.1f, 0.09f, 1};
constexpr float kPointDepth = 1;  ///< m, a trigger's extent along the lane
constexpr float kBindingsLeft = 250, kBindingsTop = -200, kBindingWidth = 128;  ///< design units

/// A drawn box (a collider unless `solid` is false) of `size` at `centre`.
GameObject& block(Scene& s, const std::string& name, const Vec3& centre, const Vec3& size,
                  const Color& color, GameObject* parent = nullptr, bool solid = true) {
    GameObject& g = s.create(name, parent);
    g.transform().setPosition(centre);
    g.transform().setLocalScale(size);
    g.addComponent<MeshRenderer>(PrimitiveType::Box).material().color = color;
    if (solid) g.addComponent<BoxCollider>();
    return g;
}

GameObject& empty(Scene& s, const std::string& name, const Vec3& at, GameObject* parent = nullptr) {
    GameObject& g = s.create(name, parent);
    g.transform().setPosition(at);
    return g;
}

/// The lane's walls: left (with its door at kDoorZ), right, end and back.
void walls(Scene& s) {
    // The walls are placed by their centres. Being 0.5 m thick and centred 0.25 m outside the
    // lane, they have their inner faces exactly on the lane's edges.
    const float y = kWallHeight / 2, len = kLaneFar - kLaneNear;
    // The left wall is two pieces with the doorway between them. Each piece's centre is the mean
    // of its ends and its length their difference: from -10 to 4 gives centre -3 and length 14.
    const float doorNear = kDoorZ - kDoorHalf, doorFar = kDoorZ + kDoorHalf;
    soldiers::yardBlock(s, "LeftWall_Near", {-kLaneHalf - 0.25f, y, (kLaneNear + doorNear) / 2},
                        {0.5f, kWallHeight, doorNear - kLaneNear}, kWall);
    soldiers::yardBlock(s, "LeftWall_Far", {-kLaneHalf - 0.25f, y, (doorFar + kLaneFar) / 2},
                        {0.5f, kWallHeight, kLaneFar - doorFar}, kWall);
    soldiers::yardBlock(s, "RightWall", {kLaneHalf + 0.25f, y, (kLaneNear + kLaneFar) / 2},
                        {0.5f, kWallHeight, len}, kWall);
    // The end and back walls are 1 m wider than the lane, which covers the 0.5 m thickness of the
    // side walls at both corners.
    soldiers::yardBlock(s, "EndWall", {0, y, kLaneFar + 0.25f},
                        {2 * kLaneHalf + 1, kWallHeight, 0.5f}, kWall);
    soldiers::yardBlock(s, "BackWall", {0, y, kLaneNear - 0.25f},
                        {2 * kLaneHalf + 1, kWallHeight, 0.5f}, kWall);
    // This is a lintel over the doorway, filling the top 0.4 m of the wall height. It has no
    // collider and is a little thicker than the wall, so it stands out on both sides.
    block(s, "Door", {-kLaneHalf - 0.25f, kWallHeight - 0.2f, kDoorZ}, {0.6f, 0.4f, 2 * kDoorHalf},
          kMetal, nullptr, false);
}

using Panel = ObjectivePanel;

GameObject& entry(Scene& s, const Panel& p, const std::string& name, const char* done,
                  const char* next) {
    return objectiveEntry(s, p, name, done, next);
}

/// A point's trigger across the lane at `z`, with its painted strip.
game::PointCollision& point(Scene& s, const std::string& name, GameObject& leg, float z,
                            bool trigger) {
    // A zero size tells chainPoint to leave out the trigger and the strip. Otherwise the trigger
    // spans the lane from wall to wall and up to the wall's height, so it cannot be walked around
    // inside the lane.
    const Vec3 size = trigger ? Vec3{2 * kLaneHalf, kWallHeight, kPointDepth} : Vec3{};
    return chainPoint(s, name, leg, {0, 0, z}, size);
}

struct Chain {
    game::PointCollision* first = nullptr;      ///< "Point_1"
    game::PointCollision* hackPoint = nullptr;  ///< "Point_3", which holds the terminal
};

/// "Chain": Point_1, Point_2 with its "TimeBomb", "TimeBomb", Point_3 holding the terminal,
/// Point_4; each leg a child of the chain.
Chain chain(Scene& s, const Panel& panel) {
    // The points collection sits on the root, and each point gets a leg of its own under it.
    GameObject& root = s.create("Chain");
    auto& pc = root.addComponent<game::PointsCollection>();
    GameObject& leg1 = s.create("Leg_1", &root);
    GameObject& leg2 = s.create("Leg_2", &root);
    GameObject& leg3 = s.create("Leg_3", &root);
    GameObject& leg4 = s.create("Leg_4", &root);
    game::PointCollision& p1 = point(s, "Point_1", leg1, kPoint1Z, true);
    game::PointCollision& p2 = point(s, "Point_2", leg2, kPoint2Z, true);
    // Point 3 gets no trigger, since it is completed at the terminal and not by walking into it.
    game::PointCollision& p3 = point(s, "Point_3", leg3, kLaneFar - 1, false);
    game::PointCollision& p4 = point(s, "Point_4", leg4, kPoint4Z, true);
    p1.Objective_Which_Is_Completed =
        &entry(s, panel, "Objective_1", "POINT REACHED", "GO ON TO THE NEXT MARK");
    // Points 1 and 2 share one objective entry, which is why there is no "Objective_2".
    p2.Objective_Which_Is_Completed = p1.Objective_Which_Is_Completed;
    p3.Objective_Which_Is_Completed =
        &entry(s, panel, "Objective_3", "TERMINAL HACKED", "HEAD BACK TO THE START");
    p4.Objective_Which_Is_Completed =
        &entry(s, panel, "Objective_4", "LANE CLEARED", "MISSION COMPLETE");

    // The bomb: shown at its spot 1.8 s after point 2, its child counting down.
    GameObject& bomb = timeBomb(s, leg2, kBombAt);
    p2.Bomb = &bomb;

    // The order in this list is the chain's order: Point_1, Point_2, the bomb, Point_3, Point_4,
    // at indices 0 to 4. Inserting or moving an entry shifts the indices of all that follow.
    for (game::PointCollision* p : {&p1, &p2})
        pc.Points.emplace_back(&p->gameObject());
    pc.Points.emplace_back(&bomb);  // entry 2: the blast's index step passes over it
    pc.Points.emplace_back(&p3.gameObject());
    pc.Points.emplace_back(&p4.gameObject());
    // Point_1 is the one point left on at the start. The bomb needs no line here because timeBomb
    // already returns it switched off.
    for (game::PointCollision* p : {&p2, &p3, &p4})
        p->gameObject().setActive(false);
    // Point 1 is returned for the timeline and point 3 for the terminal, both of which are built
    // after the chain.
    return {&p1, &p3};
}

/// "HackTerminal" in the end wall, at eye height, with its running "Screen".
void terminal(Scene& s, GameObject& holder, GameObject& objective) {
    // The holder is point 3 and the objective is that point's own entry, so the hack and the point
    // refer to the same step.
    hackTerminal(s, holder, kTerminalAt, 0, objective, kHackSpeed);
}

/// "BombCrate": wrecked by the bomb's close blast.
GameObject& bombCrate(Scene& s, const Panel& panel) {
    // The centre is half the crate's 0.8 m height above the spot, so the crate stands on it.
    GameObject& c = block(s, "BombCrate", kCrateAt + Vec3{0, 0.4f, 0}, {0.8f, 0.8f, 0.8f}, kCrate);
    auto& model = c.addComponent<game::ModelDestroy>();
    // As a child of the crate, the wreck is scaled by 0.8 as well: its 0.9 m sides are drawn 0.72
    // m wide and its height is 0.16 m. It has no collider and stays off until the crate is
    // destroyed.
    GameObject& wreck = block(s, "BombCrateWreck", kCrateAt + Vec3{0, 0.1f, 0}, {0.9f, 0.2f, 0.9f},
                              kWreck, &c, false);
    wreck.setActive(false);
    model.DestroyBody = &wreck;
    model.Objective_Which_Is_Completed =
        &entry(s, panel, "Objective_Crate", "SUPPLY CRATE DESTROYED", "");
    return c;
}

/// A planting spot on a wall: the unplanted mark, the planted charge (off) and its beam.
game::bombPlanting& plantSite(Scene& s, const char* name, const Vec3& at) {
    // The devices:: prefix is needed: a plain plantSite would find this function, which hides the
    // longer one from the kit. The beam's centre comes out at kWallHeight, half of the height
    // passed.
    return devices::plantSite(s, nullptr, name, at, 0, kPlantSpeed, 0, 2 * kWallHeight);
}

/// "Guards" behind the right wall, counted for the bomb's kills, with the group switch.
GameObject& guards(Scene& s, const GameObject& templ, const rig::RigHud& hud) {
    // The guards are parented to the object that carries both the counter and the group switch, so
    // a soldier added to this group belongs under it too.
    GameObject& g = s.create("Guards");
    const Vec3 lane{0, 0, kBombAt.z};
    soldiers::placeSoldier(s, templ, "Guard_Near", kGuardNear, lane).setParent(&g);
    soldiers::placeSoldier(s, templ, "Guard_Far", kGuardFar, lane).setParent(&g);
    auto& count = g.addComponent<game::EnemyCount>();
    count.KillAllEnemies = true;
    // Without an enemy read-out in the HUD, the counter is left with no text to write to.
    if (hud.enemyLeft) count.EnemyLeft = hud.enemyLeft->getComponent<Text>();
    g.addComponent<game::DisableEnemies>();
    return g;
}

/// A soldier template named `name`.
GameObject& soldierTemplate(Scene& s, const std::string& name) {
    // Each call builds a separate template, so the name is what tells the guard, the reinforcement
    // and the alarm soldiers apart in the scene.
    GameObject& t = soldiers::buildSoldierTemplate(s, soldiers::Side::Enemy);
    t.setName(name);
    return t;
}

/// An alarm spawner with a small trigger `reach` m from the camera along +x, its three
/// templates "<prefix>_1" ...
void alarmSpawner(Scene& s, const char* name, const char* prefix, float reach) {
    // The reach is the straight distance from the raised camera to the spawner on the ground, so
    // the ground distance is the other leg of a right triangle: with a reach of 5 and a camera 3 m
    // up, the spawner stands 4 m away. The reach must not be less than the camera's height, or the
    // square root has no real result.
    const float across = std::sqrt(reach * reach - kCameraAt.y * kCameraAt.y);
    GameObject& g = empty(s, name, {kCameraAt.x + across, 0, kCameraAt.z});
    g.addComponent<SphereCollider>().setRadius(0.3f);
    g.getComponent<SphereCollider>()->setIsTrigger(true);
    auto& sp = g.addComponent<game::InstantiateEnemies>();
    sp.Enemy1 = &soldierTemplate(s, std::string(prefix) + "_1");
    sp.Enemy2 = &soldierTemplate(s, std::string(prefix) + "_2");
    sp.Enemy3 = &soldierTemplate(s, std::string(prefix) + "_3");
    // The spawner is its own spawn point, so moving it moves both the distance to the camera and
    // the place where soldiers appear.
    sp.InstantiatePoint = &g;
    sp.HowManyEnemiesToInstantiate = kAlarmBurst;
    sp.WaitToInstantiateOtherEnemy = kAlarmInterval;
}

/// The door's "SpawnZone" and the reinforcement spawner it hands its three points to.
void spawnZone(Scene& s) {
    // The spawner gets the template, while the zone below gets the positions and the delay.
    // Neither is given a reference to the other here.
    auto& spawner = s.create("InstantiatingEnemies").addComponent<game::InstantiatingEnemies>();
    spawner.InstantiateEnemyObj = &soldierTemplate(s, "Reinforcement");
    GameObject& zone = empty(s, "SpawnZone", kSpawnZoneAt);
    auto& box = zone.addComponent<BoxCollider>();
    // The trigger is as long as the doorway is wide, and it is centred on the zone's own position.
    box.setSize({2, 2, 2 * kDoorHalf});
    box.setIsTrigger(true);
    auto& col = zone.addComponent<game::CollissionEnemyInstantiation>();
    for (int i = 0; i < 3; ++i) {
        // The three points lie 5 m from the zone towards -x, in a row along z at 2 m before the
        // door's centre, level with it and 2 m past it.
        GameObject& p = empty(s, "PositionsOfInstantiation_" + std::to_string(i),
                              {kSpawnZoneAt.x - 5, 0, kDoorZ - 2 + 2.0f * float(i)});
        col.enemiesInstantiation.PositionsOfInstantiation.emplace_back(&p);
    }
    col.enemiesInstantiation.DelayBetweenInstantation = kZoneInterval;
}

/// "TimeLine": shows the beacon over point 1 ("NullParent_0") from kBeaconFrom and, at its
/// end, switches on "HandOver", which keeps the beacon on point 1, pulses "PlayButton", takes
/// the timeline away and marks point 1 on the HUD ("Object").
void timeline(Scene& s, GameObject& first) {
    // The beacon and the HUD marker are both placed from point 1's position, so they follow if the
    // point is moved in the layout.
    const Vec3 at = first.transform().position();
    GameObject& root = s.create("TimeLine");
    GameObject& beacon =
        block(s, "NullParent_0", at + Vec3{0, 2.2f, 0}, {0.3f, 0.3f, 0.3f}, kGreen, &root, false);
    // The beacon starts off, so that it stays hidden until its clip on the timeline begins.
    beacon.setActive(false);

    // The marker belongs to point 1 and not to the timeline, so it is still there once the
    // timeline has been taken away.
    GameObject& focus = s.create("Object", &first);
    focus.transform().setPosition(at);
    focus.addComponent<Marker>().color = kStrip;
    focus.setActive(false);

    auto controller = std::make_shared<AnimatorController>("PlayButton");
    controller->addLayer("Base").addState("Idle").length = 1;
    // The state's name comes from the hand-over component's own constant, so that the name it
    // plays and the name the controller holds cannot drift apart.
    controller->layers.back().addState(
        game::DeactiveTimelineAndEnableTheObjectWhichYouWantToBeFocused::kPlayButtonState);
    GameObject& play = s.create("PlayButton");
    play.addComponent<Animator>().setRuntimeAnimatorController(std::move(controller));

    // The hand-over stands at the top of the scene, outside "TimeLine", because it takes that
    // object away and must not go with it.
    GameObject& handOver = s.create("HandOver");
    auto& h =
        handOver.addComponent<game::DeactiveTimelineAndEnableTheObjectWhichYouWantToBeFocused>();
    h.TimeLine = &root;
    // The beacon is handed over to point 1 by way of these fields: the list names what to move and
    // ObjectAtWhichYouWantToBecomeParent names its new parent.
    h.NullParent = {&beacon};
    h.Object = &focus;
    h.ObjectAtWhichYouWantToBecomeParent = &first;
    h.PlayButton = &play;
    // It is switched off only after its fields are filled, and it has to stay off until the
    // timeline ends, or the hand-over would come too early.
    handOver.setActive(false);

    auto& t = root.addComponent<Timeline>();
    using After = ActivationTrack::AfterPlay;
    // One clip shows the beacon from kBeaconFrom to the end, and the after-play state leaves it on
    // for the hand-over to keep.
    t.activationTracks.push_back({&beacon, {{kBeaconFrom, kTimelineEnd}}, After::Active});
    // This track has no clips, so the object stays off during play and its after-play state alone
    // switches it on. That makes the hand-over the timeline's last step.
    t.activationTracks.push_back({&handOver, {}, After::Active});
}

/// The canvas "SceneBindings" above everything: each button, and its key, makes one call.
void sceneBindings(Scene& s, game::SurvalanceCamera& cam, game::DisableEnemies& group,
                   Component* next) {
    ui::UiBuilder ui(s);
    GameObject& canvas = s.create("SceneBindings");
    // The order of 20 puts these buttons above the objective panel, whose canvas uses 3.
    canvas.addComponent<Canvas>().sortOrder = 20;
    auto& scaler = canvas.addComponent<CanvasScaler>();
    scaler.referenceResolution = {1280, 720};
    scaler.matchWidthOrHeight = 1;
    canvas.addComponent<GraphicRaycaster>();
    auto& keys = canvas.addComponent<DeviceKeys>();
    struct Row {
        const char* name;
        const char* key;
        Component* target;
        const char* method;
    };
    // Each row feeds both the button and the key, so the two cannot come to differ. Methods are
    // named by strings and looked up on the target when called, so renaming one in its component
    // means changing it here as well.
    const Row rows[] = {{"ArmAlarm", "H", &cam, "EnableAlarm"},
                        {"RaiseAlarm", "J", &cam, "Alert"},
                        {"DestroyCamera", "K", &cam, "DestroyModel"},
                        {"CamerasOff", "N", &cam, "DisableCameras"},
                        {"EnemiesOff", "O", &group, "DisableEnemiesFunc"},
                        {"EnemiesOn", "P", &group, "EnableEnemiesFunc"}};
    // A row under the HUD's top read-outs and buttons, clear of its side controls.
    float x = kBindingsLeft;
    for (const Row& r : rows) {
        const std::string caption = std::string(r.name) + " [" + r.key + "]";
        ui.button(r.name, canvas,
                  {.anchor = ui::kTopLeft, .size = {kBindingWidth, 30}, .pos = {x, kBindingsTop}},
                  {.text = caption, .fontSize = 12}, {r.target, r.method});
        keys.bindings.push_back({r.key, r.target, r.method});
        // A step of 134 units leaves a gap of 6 between buttons: the six positions run from 250 to
        // 920 on a canvas 1280 units wide.
        x += kBindingWidth + 6;
    }
    // The key for the next dialogue line has no button in this row, and it is left out when there
    // is no dialogue to call.
    if (next) keys.bindings.push_back({"Return", next, "NextButton"});
}

}  // namespace

void build(Scene& s) {
    soldiers::buildYard(s, 120);
    rig::addObjectPool(s);  // shells, marks, pooled sounds, grenades
    rig::RigHud hud;
    // This call fills in hud, so it has to come before the guards, the camera read-out, the
    // briefing and the score, which all take their HUD objects from it.
    soldiers::placePlayer(s, {0, 0, 0}, 0, false, &hud);
    walls(s);
    const Panel panel = buildObjectivePanel(s);
    bombCrate(s, panel);
    const Chain c = chain(s, panel);
    timeline(s, c.first->gameObject());
    // The terminal goes under point 3, which is switched off at this stage, and shares the
    // objective entry that chain() gave the point.
    terminal(s, c.hackPoint->gameObject(), *c.hackPoint->Objective_Which_Is_Completed);
    auto& siteA = plantSite(s, "PlantSite_A", kPlantSiteA);
    auto& siteB = plantSite(s, "PlantSite_B", kPlantSiteB);
    // Each site names the other as the one to switch off, so both must exist before either link
    // can be made.
    siteA.DeactiveOtherSideBomb = &siteB.gameObject();
    siteB.DeactiveOtherSideBomb = &siteA.gameObject();

    GameObject& guardTemplate = soldierTemplate(s, "Guard");
    GameObject& group = guards(s, guardTemplate, hud);

    // Both cameras are built under the object that carries the counter, and the counter writes to
    // a label on the player's HUD canvas.
    GameObject& cameras = s.create("Cameras");
    auto& count = cameras.addComponent<game::CameraCount>();
    ui::UiBuilder ui(s);
    Text& left = ui.label("CamerasLeft", *hud.canvas,
                          {.anchor = ui::kTop, .size = {200, 40}, .pos = {-230, -36}},
                          {.text = "", .fontSize = 28});
    left.raycastTarget = false;
    count.EnemyLeft = &left;
    // The first camera is kept because the binding buttons act on it; the second is placed for the
    // group and gets no binding.
    game::SurvalanceCamera& cam = securityCamera(s, cameras, "SecurityCam", kCameraAt, -120);
    securityCamera(s, cameras, "SecurityCam_2", kCamera2At, 120);
    // Both spawners are measured from the first camera's position and differ in their reach and in
    // the names of their soldiers.
    alarmSpawner(s, "AlarmSpawner", "AlarmSoldier", kAlarmSpawnerReach);
    alarmSpawner(s, "FarAlarmSpawner", "FarSoldier", kFarAlarmSpawnerReach);
    spawnZone(s);

    // The briefing under "BriefingUI", hiding the HUD and the stand-ins of the mission's
    // other canvases while it runs; the yard has no mission controller to hand over to.
    GameObject& briefingUi = s.create("BriefingUI");
    GameObject& miniMap = s.create("MiniMapCanvas2D");
    GameObject& difficulty = s.create("Select Difficulty");
    missions::KillAllRoot root;
    root.root = &briefingUi;
    missions::addBriefing(s, root, {std::begin(kBriefingLines), std::end(kBriefingLines)},
                          {hud.canvas, &miniMap, &difficulty});
    // The dialogue is found by its path below the briefing object, so this must run after
    // addBriefing. If the path no longer matches, the pointer stays null and the Return key is
    // simply not bound.
    Component* dialogue = nullptr;
    if (GameObject* d =
            briefingUi.findChild(std::string(missions::kBriefingCanvas) + "/Briefing/Dialogue"))
        dialogue = d->getComponent<game::DialogueHandling>();
    // The group's switch can be dereferenced without a check because guards() has just added it.
    sceneBindings(s, cam, *group.getComponent<game::DisableEnemies>(), dialogue);

    // The score is made first because the level end takes its address.
    game::ScorePoints& score = missions::addScore(s, hud);
    missions::addLevelEnd(s, {hud.canvas}, &score);
}

void registerDeviceYard(SceneRegistry& registry) {
    // Registering stores the builder under the scene's name; the yard itself is built when build
    // is called with a scene.
    registry.add(std::string(kScene), build);
}

}  // namespace content::devices
