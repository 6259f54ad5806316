/*
 * Builds a yard in which each soldier shows one kind of behaviour: standing guard, walking a line
 * or a loop, stopping at a post, crossing a link or waiting far away. The build function lays out
 * ground and cover first, then makes one template per side and clones it for each soldier, giving
 * those that walk a list of waypoint objects. The player's rig comes last, because its view is
 * tilted to meet the chest of a sentry that must already stand. A shared static flag, lowered at
 * the start and raised by a timer, plays the part of the briefing.
 */
#include "content/soldiers/PatrolYard.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/look/Daylight.h"
#include "content/look/SurfaceTextures.h"
#include "content/rig/PlayerRig.h"
#include "content/rig/RigHud.h"
#include "content/rig/RigPool.h"
#include "content/soldiers/Soldier.h"
#include "enemies/CommonBehavior.h"
#include "enemies/CoverBase.h"
#include "enemies/CoverPosition.h"
#include "enemies/EnemyAI.h"
#include "enemies/WaypointsBase.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Mathf.h"
#include "engine/nav/NavStatic.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "missions/TempGameManager.h"

namespace content::soldiers {

namespace {

using namespace engine;

// At the frame rate asked for below, this makes two physics steps per frame.
constexpr float kFixedStep = 1.0f / 60;
constexpr int kFrameRate = 30;

/// Stands in for the briefing: the soldiers run whatever their distance until it ends.
class BriefingStandIn : public engine::Behaviour<BriefingStandIn> {
public:
    // The timer in start() finds the method by this text, so the two strings must stay the same.
    static void reflect(engine::Reflector<BriefingStandIn>& r) {
        r.method("EndBriefing", &BriefingStandIn::EndBriefing);
    }
    void start() override {
        // The flag is static and outlives a scene, so it may still be true from an earlier one and
        // has to be lowered here.
        game::TempGameManager::CutsceneOver = false;
        invoke("EndBriefing", kBriefingTime);
    }
    void EndBriefing() { game::TempGameManager::CutsceneOver = true; }
};

/// How a part of the yard looks and what its hits sound like (its tag).
struct Surface {
    const char* tag;
    Color color;
    look::Pattern pattern;
    float tile;  ///< m a texture tile covers
};
// The ground borrows the dirt pattern and gets its green from the colour alone.
constexpr Surface kGrass{"Grass", {0.42f, 0.52f, 0.3f, 1}, look::Pattern::Dirt, 4};
constexpr Surface kConcrete{"Stone", {0.68f, 0.66f, 0.62f, 1}, look::Pattern::Concrete, 2};
constexpr Surface kDock{"Stone", {0.6f, 0.58f, 0.54f, 1}, look::Pattern::Concrete, 2};
constexpr Surface kShedWood{"Wood", {0.56f, 0.4f, 0.26f, 1}, look::Pattern::Planks, 2};

// The position is the middle of the box, so callers add half the height to stand it on the ground.
// The size becomes the object's scale, which its children inherit; cover() has to undo that for
// its slots.
GameObject& block(Scene& s, const std::string& name, const Vec3& centre, const Vec3& size,
                  const Surface& sf) {
    GameObject& g = s.create(name);
    g.setTag(sf.tag);
    g.transform().setPosition(centre);
    g.transform().setLocalScale(size);
    Material& m = g.addComponent<MeshRenderer>(PrimitiveType::Box).material();
    m.color = sf.color;
    m.texture = look::surfaceTexture(s.engine().resources(), sf.pattern);
    // Tiles in world units along the two longest sides.
    float a = size.x, b = size.y, c = size.z;
    // Three swaps sort the sides in descending order. The ground, 180 by 1 by 180, becomes 180,
    // 180, 1, and with 4 m tiles gets 45 by 45 repeats.
    if (a < b) std::swap(a, b);
    if (b < c) std::swap(b, c);
    if (a < b) std::swap(a, b);
    // At least one whole tile is shown: the low wall's 1 m side would give 0.5 with 2 m tiles and
    // is raised to 1.
    m.textureScale = {std::max(a / sf.tile, 1.0f), std::max(b / sf.tile, 1.0f)};
    g.addComponent<BoxCollider>();
    g.addComponent<NavStatic>();
    return g;
}

void light(Scene& s) {
    look::addDaylight(s, {.sun = Quat::euler(45, -40, 0),
                          .ambient = {0.42f, 0.44f, 0.48f, 1},
                          .fog = {0.74f, 0.79f, 0.84f, 1},
                          .fogStart = 40,
                          .fogEnd = 150});
}

void cover(Scene& s) {
    // Turned to face the player (+x): the cover test reads the wall's forward as its front.
    GameObject& wall =
        block(s, kLowWall.name, kLowWall.at + Vec3{0, 0.5f, 0}, {9, 1, 0.5f}, kConcrete);
    // The 9 m length now runs along z, which is why the slots are spread over z and offset in x.
    // The turn has to come before the slots are added, since turning the wall later would swing
    // them with it.
    wall.transform().setRotation(Quat::euler({0, 90, 0}));
    auto& cp = wall.addComponent<game::CoverPosition>();
    // Slots are grandchildren of the wall; unscaled holders keep their spacing in metres.
    const Vec3 unscale{1 / 9.0f, 1, 1 / 0.5f};
    auto side = [&](const char* name, const char* prefix, float x, std::vector<float> zs,
                    std::vector<Ref<game::CoverBase>>& list) {
        GameObject& g = s.create(name, &wall);
        for (size_t i = 0; i < zs.size(); ++i) {
            GameObject& slot = s.create(prefix + std::to_string(i), &g);
            // Set in world space, so the wall's scale does not stretch the spacing: F0 lands at x
            // = -10 - 1.25 = -11.25, z = -3.
            slot.transform().setPosition(kLowWall.at + Vec3{x, 0, zs[i]});
            // Cancels the wall's scale, 9 * 1/9 and 0.5 * 2, leaving the slot at scale 1.
            slot.transform().setLocalScale(unscale);
            list.emplace_back(&slot.addComponent<game::CoverBase>());
        }
    };
    // A metre off the wall's faces: on the walking mesh, which keeps the agent's radius clear.
    side("Front", "F", -kSlotOffset, {-3, 0, 3}, cp.FrontPositions);
    // These slots stand at x = -8.75, on the player's side of the wall; the front ones are on the
    // guards' side.
    side("Back", "B", kSlotOffset, {-1.5f, 1.5f}, cp.BackPositions);
    block(s, kShed.name, kShed.at + Vec3{0, 2, 0}, {3, 4, 3}, kShedWood);
}

GameObject& soldier(Scene& s, const GameObject& templ, const char* name, const Vec3& at,
                    float yaw) {
    // Yaw 0 faces +z and yaw 90 faces +x.
    GameObject& g = s.engine().instantiate(templ, at, Quat::euler({0, yaw, 0}));
    g.setName(name);
    buildWeaponPickup(s, g);
    return g;
}

/// Waypoint objects "<route>/WP0".. under a route object, and the soldier's list of them.
std::vector<game::WaypointsBase> route(Scene& s, const char* name, std::vector<Vec3> points,
                                       float waitTime) {
    // The names WP0, WP1 and so on repeat in each route, so only the parent's name tells them
    // apart.
    GameObject& r = s.create(name);
    std::vector<game::WaypointsBase> list;
    for (size_t i = 0; i < points.size(); ++i) {
        GameObject& wp = s.create("WP" + std::to_string(i), &r);
        wp.transform().setPosition(points[i]);
        game::WaypointsBase w;
        // The list refers to objects that live in the scene; it does not hold the positions
        // themselves.
        w.targetDestination = &wp;
        w.waitTime = waitTime;
        list.push_back(w);
    }
    return list;
}

void patrol(Scene& s, const GameObject& templ, const char* name, const char* routeName,
            std::vector<Vec3> points, float wait, bool circular = false) {
    // The soldier starts on its first waypoint, so points must not be empty. It faces +z whatever
    // way the route leads.
    GameObject& g = soldier(s, templ, name, points[0], 0);
    auto* cb = g.getComponent<game::CommonBehavior>();
    cb->waypoints = route(s, routeName, points, wait);
    cb->circularList = circular;
}

/// The docks, the link over their gap and the soldier who walks across it.
void docks(Scene& s, const GameObject& templ) {
    for (const Placed& d : {kDockWest, kDockEast})
        block(s, d.name, d.at + Vec3{0, kDockHeight / 2, 0}, {kDockLength, kDockHeight, 6}, kDock);
    // The west dock ends at 25 + 4 = 29 and the east one begins at 34 - 4 = 30.
    const float gapWest = kDockWest.at.x + kDockLength / 2,
                gapEast = kDockEast.at.x - kDockLength / 2;
    // Height and z are read from the west dock alone, so both docks must share them.
    const float top = kDockWest.at.y + kDockHeight, z = kDockWest.at.z;
    GameObject& link = s.create("Dock Link");
    GameObject& from = s.create("Start", &link);
    // Half a metre in from each rim, because the walking mesh stops short of the edges. The link
    // runs from x = 28.5 to 30.5.
    from.transform().setPosition({gapWest - 0.5f, top, z});
    GameObject& to = s.create("End", &link);
    to.transform().setPosition({gapEast + 0.5f, top, z});
    auto& l = link.addComponent<OffMeshLink>();
    l.start = &from;
    l.end = &to;
    l.area = NavArea::Jump;
    patrol(s, templ, "Link Soldier", "Link", {{gapWest - 5, top, z}, {gapEast + 5, top, z}}, 1);
}

/// Tilts the rig's view down so that the crosshair's line meets the sentry's chest.
void aimAtChest(Scene& s, const rig::PlayerRig& player, const GameObject& sentry) {
    const GameObject* chest = sentry.findChild(kSentryChest);
    // A missing part costs only the aim: the scene is still built and the log tells why the view
    // is level.
    if (!player.camera || !player.mainCamera || !chest) {
        s.engine().log().warning(
            "PatrolYard: no camera or sentry chest to aim at; the view stays level");
        return;
    }
    const Vec3 eye = player.mainCamera->transform().position();
    const Vec3 at = chest->transform().position();
    // Positive when the eye is above the chest, which tilts the view down: 0.4 m over 8 m gives
    // about 2.9 degrees. Only y and z are used, so player and sentry must share the same x.
    const float pitch = mathf::kRad2Deg * std::atan2(eye.y - at.y, at.z - eye.z);
    player.camera->transform().setRotation(Quat::euler({pitch, 0, 0}));
}

void build(Scene& s) {
    Engine& e = s.engine();
    e.time().setFixedDeltaTime(kFixedStep);
    e.time().setTargetFrameRate(kFrameRate);
    light(s);
    // Centred half its thickness down, so the top lies at y = 0, where the soldiers are placed.
    block(s, "Ground", {0, -0.5f, 0}, {kYardSize, 1, kYardSize}, kGrass);
    cover(s);
    rig::addObjectPool(s);  // shells, marks, pooled sounds, grenades
    s.create("Briefing").addComponent<BriefingStandIn>();

    const GameObject& enemy = buildSoldierTemplate(s, Side::Enemy);
    const GameObject& friendly = buildSoldierTemplate(s, Side::Friendly);
    // Facing +z from 8 m ahead turns its back to the player at the origin.
    GameObject& sentry = soldier(s, enemy, kSentry.name, kSentry.at, 0);
    // The guards look along +x, over the low wall and towards the player.
    soldier(s, enemy, kGuardA.name, kGuardA.at, 90);
    soldier(s, enemy, kGuardB.name, kGuardB.at, 90);
    patrol(s, enemy, "Route Soldier", "Route", {{-6, 0, 40}, {0, 0, 40}, {6, 0, 40}}, 1);
    // No wait and a circular list: it goes round the triangle instead of back along it.
    patrol(s, enemy, "Loop Soldier", "Loop", {{30, 0, 30}, {36, 0, 30}, {33, 0, 36}}, 0, true);
    {
        GameObject& post = soldier(s, enemy, "Post Soldier", {-30, 0, 30}, 0);
        auto* cb = post.getComponent<game::CommonBehavior>();
        cb->waypoints = route(s, "Post", {{-30, 0, 30}, {-30, 0, 36}}, 2);
        // The flags are set on the soldier's own list after the assignment, which would otherwise
        // overwrite them.
        cb->waypoints[0].stopList = true;
        cb->waypoints[0].overrideAnimation = true;
        // Routine names are plain strings, so the compiler does not catch a misspelt one.
        cb->waypoints[0].animationRoutines = {"ChangeStance", "Searching"};
    }
    docks(s, enemy);
    patrol(s, enemy, "Near Sleeper", "Near Sleeper Route", {{-3, 0, -50}, {3, 0, -50}}, 1);
    patrol(s, enemy, "Far Sleeper", "Far Sleeper Route", {{-70, 0, -3}, {-70, 0, 3}}, 1);
    {
        GameObject& buddy = soldier(s, friendly, "Buddy", {40, 0, 0}, 90);
        auto* cb = buddy.getComponent<game::CommonBehavior>();
        cb->waypoints = route(s, "Buddy Route", {{40, 0, 0}, {64, 0, 0}}, 1);
        // Each arrival at the near end turns running on or off: out at a run, back at a walk.
        cb->waypoints[0].overrideAnimation = true;
        cb->waypoints[0].animationRoutines = {"ChangeRunState"};
    }

    const rig::RigHud hud = rig::buildRigHud(s);
    const rig::PlayerRig player = rig::buildPlayerRig(s, hud, {0, 0, 0}, 0);
    // Needs the finished rig for the eye and the placed sentry for the chest, so it stays last.
    aimAtChest(s, player, sentry);
}

}  // namespace

void registerPatrolYard(SceneRegistry& registry) {
    registry.add(kPatrolYard, build);
}

}  // namespace content::soldiers
