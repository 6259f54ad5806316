// The sniper missions of "Env-1", each a kill-all root played from a hide on the ridge over
// the farmstead. Mission 1: soldiers behind the field's cover, in reach of the hide. Mission
// 11: the "Scientist" in the yard; his shot shows the chain's next point, the fight itself (the
// officer, marked as the mission's objective, leading the first wave out of the barn), which
// completes once every soldier of it is down. Mission 16: knife men and riflemen go for the
// friendly soldier "Soldier (Player) (1)" in the yard; the knife men's blows drain the bar.
#include <cmath>
#include <string>
#include <vector>

#include "combat/CombatNames.h"
#include "combat/Hit_Body.h"
#include "content/hostages/Hostage.h"
#include "content/missions/MissionBriefing.h"
#include "content/missions/MissionRoot.h"
#include "content/soldiers/Soldier.h"
#include "content/soldiers/SoldierModel.h"
#include "content/world/Env1Sniper.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Marker.h"
#include "missions/EnemyCount.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/MissionNames.h"
#include "missions/PointCollision.h"
#include "missions/PointsCollection.h"

namespace content::world::env1sniper {

namespace {

using namespace engine;
using missions::BriefingPose;

constexpr float kWaveDelay = 1;  ///< s between a wave's soldiers
constexpr Color kObjectiveColor{1, 0.8f, 0.2f, 1};
constexpr float kScientistFall = 1.2f;  ///< s

/// Spawn points (x, z) of each mission's waves, all ahead of its hide (+z). Mission 1's
/// soldiers see the hide at once and hold where they stand, behind the field's cover: within
/// 45 m of the hide, so that their shots (50 m) reach it.
using Points = std::vector<Vec2>;
const std::vector<Points> kMission1Waves = {{{516, 183.5f}, {540, 181.5f}, {529, 179}},
                                            {{522, 185}, {536, 186}}};
/// Mission 11's first wave is the officer (its first soldier) with two guards out of the barn.
const std::vector<Points> kMission11Waves = {{{511, 209}, {508, 207.5f}, {514, 207.5f}},
                                             {{548, 230}, {556, 224}, {540, 236}}};
const std::vector<Points> kMission16Waves = {{{520, 236}, {545, 238}, {534, 240}},
                                             {{508, 234}, {556, 232}, {528, 242}}};
constexpr Vec2 kScientistAt{508, 195};  ///< beside the farm truck
constexpr Vec2 kFriendlyAt{532, 191};   ///< behind the yard's sandbags

BriefingPose pose(const World& w, const Vec2& from, float lift, const Vec2& at) {
    return w.pose(from, lift, at, 1.5f);
}

/// The spawn points of `waves` as objects under `parent`, facing the hide at `hide`.
std::vector<std::vector<GameObject*>> spawnPoints(World& w, GameObject& parent,
                                                  const std::vector<Points>& waves,
                                                  const Vec2& hide) {
    std::vector<std::vector<GameObject*>> out;
    for (size_t i = 0; i < waves.size(); ++i) {
        auto& wave = out.emplace_back();
        for (size_t j = 0; j < waves[i].size(); ++j) {
            const Vec2& p = waves[i][j];
            GameObject& g =
                w.scene.create("Wave" + std::to_string(i) + "_" + std::to_string(j), &parent);
            const Vec3 at = w.ground(p), look = w.ground(hide) - at;
            g.transform().setPositionAndRotation(
                at, Quat::euler(0, std::atan2(look.x, look.z) * mathf::kRad2Deg, 0));
            wave.push_back(&g);
        }
    }
    return out;
}

/// A kill-all root named `name` whose waves come at `hide`; its controller shows the hide's
/// health bar.
missions::KillAllRoot waveRoot(World& w, const std::string& name, const std::vector<Points>& waves,
                               const Vec2& hide, std::vector<GameObject*> templates,
                               bool bar = false) {
    GameObject& points = w.scene.create("Spawn Points");
    missions::KillAllRootDef def{.name = name,
                                 .waves = spawnPoints(w, points, waves, hide),
                                 .delay = kWaveDelay,
                                 .templates = std::move(templates),
                                 .marker = w.marker,
                                 .bar = bar};
    missions::KillAllRoot root = missions::buildKillAllRoot(w.scene, def);
    points.setParent(root.root);
    root.controller->ActiveSniperHealth = true;
    return root;
}

/// The same as mission `level`'s root.
missions::KillAllRoot killAllRoot(World& w, int level, const std::vector<Points>& waves,
                                  const Vec2& hide, std::vector<GameObject*> templates,
                                  bool bar = false) {
    missions::KillAllRoot root =
        waveRoot(w, levelRootName(level), waves, hide, std::move(templates), bar);
    w.adopt(level, *root.root);
    return root;
}

/// The two-line briefing, hiding the sniper rig until its end, its camera looking over the
/// farmstead from the ridge and then from the field.
void briefing(World& w, GameObject& root,
              game::KillAllEnemies_EnemiesInstantiatingMission* controller, const Vec2& hide,
              const Vec2& focus, const char* first, const char* second) {
    const std::vector<std::vector<BriefingPose>> poses = {
        {pose(w, hide + Vec2{-6, -10}, 6, focus)},
        {pose(w, {focus.x + 16, focus.y - 30}, 6, focus)},
    };
    const missions::Briefing b =
        missions::addBriefing(w.scene, &root, controller, {first, second}, w.sniperHide(), poses);
    if (b.camera)
        if (auto* cam = b.camera->getComponent<Camera>()) look::applySky(*cam, w.daylight);
}

/// An enemy template's own marker goes aside: the controller hangs one on every soldier.
GameObject& withoutMarker(Scene& s, GameObject& templ) {
    if (auto* ai = templ.getComponent<game::EnemyAI>(); ai && ai->HUD) {
        ai->HUD->setParent(&s.createTemplate("Spare Soldier HUD"));
        ai->HUD = nullptr;
    }
    return templ;
}

void mission1(World& w) {
    missions::KillAllRoot root = killAllRoot(w, 1, kMission1Waves, kHideA, {w.soldierTemplate});
    root.controller->NormalSniperLevel = true;
    briefing(w, *root.root, root.controller, kHideA, {529, 184},
             "Soldiers hold the farm below the ridge.", "Shoot every one of them from the hide.");
}

/// The scientist's fall when he is shot, on "Model" below the animator's object: backwards
/// onto the ground, the knees giving way first.
std::shared_ptr<const AnimatorController> scientistController() {
    auto death = std::make_shared<AnimationClip>(std::string(game::anim::kDeathFromTheFront),
                                                 kScientistFall, WrapMode::ClampForever);
    death->addCurve(soldiers::kModel, "localEulerAngles.x",
                    Curve::easeInOut(0.2f, 0, kScientistFall, -88));
    death->addCurve(soldiers::kModel, "localPosition.y",
                    Curve::easeInOut(0.2f, 0, kScientistFall, 0.14f));
    auto ctl = std::make_shared<AnimatorController>("Scientist");
    AnimatorLayer& layer = ctl->addLayer("Base");
    layer.addState("Idle").loop = true;
    layer.addState(std::string(game::anim::kDeathFromTheFront), death);
    return ctl;
}

/// "Scientist": a man in a white coat whose capsule the hits meet; they report through his
/// objective point below and play his fall on the animator below.
GameObject& scientist(World& w, GameObject& parent, const Vec3& feet, float yaw, GameObject& chain,
                      GameObject& entry) {
    GameObject& g = w.scene.create(std::string(game::object::kScientist), &parent);
    g.setTag(std::string(game::tag::kFlesh));
    g.transform().setPositionAndRotation(feet, Quat::euler(0, yaw, 0));
    auto& capsule = g.addComponent<CapsuleCollider>();
    capsule.setRadius(0.3f);
    capsule.setHeight(1.8f);
    capsule.setCenter({0, 0.9f, 0});
    // The sniper's bullet hands its hit to the receiver it strikes; this one passes it to the
    // impact resolution, which knows the scientist by his name. It belongs to no soldier.
    g.addComponent<game::Hit_Body>();
    GameObject& point = w.scene.create("Objective Point", &g);
    auto& pc = point.addComponent<game::PointCollision>();
    pc.Objective_Which_Is_Completed = &entry;
    pc.ForKillingMajor_RefofParent = &chain;
    GameObject& body = w.scene.create("Body", &g);
    body.addComponent<Animator>().setRuntimeAnimatorController(scientistController());
    GameObject& model = soldiers::addCivilianBody(w.scene, body, hostages::kWhiteCoat);
    // The fall moves the mannequin's root; its own animator would hold the rest pose.
    if (auto* own = model.getComponent<Animator>()) own->setEnabled(false);
    GameObject& mark = w.scene.create("Scientist Marker", &g);
    mark.transform().setLocalPosition({0, 2.1f, 0});
    mark.addComponent<Marker>().color = kObjectiveColor;
    return g;
}

/// The officer: N1's enemy soldier marked as the mission's objective, with his objective point
/// (a blast or a bite that kills him shows the chain's last entry) and a marker of his own.
GameObject& officerTemplate(World& w, GameObject& chain, GameObject& entry) {
    GameObject& t =
        withoutMarker(w.scene, soldiers::buildSoldierTemplate(w.scene, soldiers::Side::Enemy));
    t.setName("Officer");
    if (auto* stats = t.getComponent<game::CharacterStats>()) stats->MainObjective = true;
    auto& pc = w.scene.create("Objective Point", &t).addComponent<game::PointCollision>();
    pc.Objective_Which_Is_Completed = &entry;
    pc.ForKillingMajor_RefofParent = &chain;
    w.scene.create("Officer Marker", &t).addComponent<Marker>().color = kObjectiveColor;
    return t;
}

void mission11(World& w) {
    GameObject& level = w.root(11);
    // The chain: entry 0 the scientist's point; entry 1 the fight his shot starts (the
    // officer's wave and the reinforcements, with their counter and read-outs); entry 2 the
    // officer's, which only his objective step shows.
    GameObject& chain = w.scene.create("Objective Chain", &level);
    auto& points = chain.addComponent<game::PointsCollection>();

    std::vector<GameObject*> templates(6, w.soldierTemplate);
    missions::KillAllRoot fight = waveRoot(w, "Officer And Guards", kMission11Waves, kHideB, {});
    GameObject& panel = missions::buildObjectivePanel(w.scene, *fight.canvas, "Objectives");
    GameObject& sciEntry = missions::addPanelEntry(w.scene, panel, "Scientist", "Scientist");
    GameObject& offEntry = missions::addPanelEntry(w.scene, panel, "Officer", "Officer");
    // The officer is the first soldier spawned: the controller takes template 1 first.
    templates[1] = &officerTemplate(w, chain, offEntry);
    for (GameObject* t : templates)
        fight.controller->InstantiateEnemyObj.emplace_back(t);
    // It starts with its object: the scientist's shot, not the briefing, switches it on.
    fight.controller->setEnabled(true);
    fight.controller->Timer = nullptr;  // untimed: no lapse completes it with the officer alive
    fight.root->setParent(&chain);
    fight.root->setActive(false);

    GameObject& down = w.scene.create("Officer Down", &chain);
    down.addComponent<game::PointCollision>().Objective_Which_Is_Completed = &offEntry;
    down.setActive(false);
    GameObject& sci = scientist(w, level, w.ground(kScientistAt), 200, chain, sciEntry);
    points.Points = {sci.child(0), fight.root, &down};

    briefing(w, level, nullptr, kHideB, kScientistAt, "A scientist works at the farm.",
             "Shoot him, then the officer who comes out of the barn, and his guards.");
}

void mission16(World& w) {
    GameObject& knife = withoutMarker(w.scene, soldiers::buildMeleeTemplate(w.scene));
    missions::KillAllRoot root =
        killAllRoot(w, 16, kMission16Waves, kFriendlyAt, {w.soldierTemplate, &knife}, true);
    root.controller->DonotAttackOnSniper = true;
    const GameObject& friendlyTemplate =
        soldiers::buildSoldierTemplate(w.scene, soldiers::Side::Friendly);
    GameObject& f = w.scene.engine().instantiate(friendlyTemplate, root.root);
    f.setName(std::string(game::object::kSecondFriendlySoldier));
    f.transform().setPositionAndRotation(w.ground(kFriendlyAt), Quat::euler(0, 0, 0));
    root.controller->TargetOtherThenPlayer = &f;
    briefing(w, *root.root, root.controller, kHideA, kFriendlyAt,
             "One of ours is pinned down in the farmyard.",
             "Keep the soldiers off him until the last one falls.");
}

}  // namespace

void buildMissions(World& w) {
    mission1(w);
    mission11(w);
    mission16(w);
}

}  // namespace content::world::env1sniper
