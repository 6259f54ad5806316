/*
 * Assembles the parts of a soldier yard in a scene: timing, daylight and ground, walls with cover
 * slots, soldiers, the player rig and the level end. Ground and cover walls both go through
 * yardBlock(), which gives each box its mesh, collider and place on the navigation mesh.
 * buildCoverWall() then hangs slots on such a box and lists them in its CoverPosition. The
 * functions keep no state of their own, but buildYard() changes the engine's clock and
 * skipBriefing() sets a global flag.
 */
#include "content/soldiers/YardKit.h"

#include <algorithm>
#include <cmath>

#include "combat/FPSPlayer.h"
#include "content/look/Daylight.h"
#include "content/missions/MissionEnd.h"
#include "content/rig/RigHud.h"
#include "content/soldiers/Soldier.h"
#include "content/ui/UiBuilder.h"
#include "enemies/CoverBase.h"
#include "enemies/CoverPosition.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Mathf.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/TempGameManager.h"

namespace content::soldiers {

using namespace engine;

namespace {
constexpr float kGroundTile = 4;        ///< m a tile of the yard's ground
constexpr float kCopingHeight = 0.08f;  ///< m
}  // namespace

void buildYard(Scene& s, float size) {
    Engine& e = s.engine();
    // A step of 1/60 s at 30 frames a second gives two physics steps a frame.
    e.time().setFixedDeltaTime(kYardFixedStep);
    e.time().setTargetFrameRate(kYardFrameRate);
    look::addDaylight(s, {.sun = Quat::euler(45, -40, 0),
                          .ambient = {0.42f, 0.44f, 0.48f, 1},
                          .fog = {0.74f, 0.79f, 0.84f, 1},
                          .fogStart = 40,
                          .fogEnd = 150});
    // The centre half a metre down puts the ground's top at y = 0. A yard 100 m across gets 100 /
    // 4 = 25 tiles each way.
    yardBlock(s, "Ground", {0, -0.5f, 0}, {size, 1, size}, {0.42f, 0.52f, 0.3f, 1}, "Grass", 0,
              look::Pattern::Dirt, kGroundTile);
}

GameObject& yardBlock(Scene& s, const std::string& name, const Vec3& centre, const Vec3& size,
                      const Color& color, const char* tag, float yaw, look::Pattern pattern,
                      float tile) {
    GameObject& g = s.create(name);
    g.setTag(tag);
    g.transform().setPosition(centre);
    g.transform().setRotation(Quat::euler(0, yaw, 0));
    g.transform().setLocalScale(size);
    Material& m = g.addComponent<MeshRenderer>(PrimitiveType::Box).material();
    m.color = color;
    m.texture = look::surfaceTexture(s.engine().resources(), pattern);
    // Tiles along the faces that show most: the top of a slab, the long side of a wall.
    const bool slab = size.y < std::min(size.x, size.z);
    const float u = slab ? size.x : std::max(size.x, size.z), v = slab ? size.z : size.y;
    // Never below one repeat, so a small face shows a whole tile: at 2 m a tile that wall gets 2
    // across and 1 up, not 0.6.
    m.textureScale = {std::max(u / tile, 1.f), std::max(v / tile, 1.f)};
    g.addComponent<BoxCollider>();
    g.addComponent<NavStatic>();
    return g;
}

// Turns the offset by the wall's yaw, then moves it to the wall's base. At yaw 90 an offset of {0,
// 0, 1} lands 1 m along +x. The wall's size plays no part, so offsets stay in metres.
Vec3 slotPoint(const CoverWall& wall, const Vec3& offset) {
    return wall.at + Quat::euler(0, wall.yaw, 0) * offset;
}

GameObject& buildCoverWall(Scene& s, const CoverWall& wall) {
    GameObject& g = yardBlock(s, wall.name, wall.at + Vec3{0, wall.size.y / 2, 0}, wall.size,
                              {0.66f, 0.63f, 0.58f, 1}, "Stone", wall.yaw);
    // The coping: a slightly wider dark strip that marks the wall's top edge at a distance.
    GameObject& cap = s.create("Coping", &g);
    // In the wall's scaled frame 0.5 is its top face, so the strip sits half above the edge and
    // half below.
    cap.transform().setLocalPosition({0, 0.5f, 0});
    // The parent's scale multiplies this one, so dividing by the wall's height keeps the strip
    // 0.08 m thick on any wall. No size component may be 0, here or in the slots' scale below.
    cap.transform().setLocalScale({1.02f, kCopingHeight / wall.size.y, 1.15f});
    cap.addComponent<MeshRenderer>(PrimitiveType::Box).material().color = {0.4f, 0.39f, 0.37f, 1};
    auto& cover = g.addComponent<game::CoverPosition>();
    // Slots are grandchildren of the wall; unscaled holders keep their spacing in metres.
    const Vec3 unscale{1 / wall.size.x, 1 / wall.size.y, 1 / wall.size.z};
    auto side = [&](const char* name, const char* prefix, const std::vector<Vec3>& offsets,
                    std::vector<Ref<game::CoverBase>>& list) {
        GameObject& holder = s.create(name, &g);
        for (size_t i = 0; i < offsets.size(); ++i) {
            GameObject& slot = s.create(prefix + std::to_string(i), &holder);
            // Set in world space, since a local position would be stretched by the wall's scale.
            slot.transform().setPosition(slotPoint(wall, offsets[i]));
            // Cancels the wall's scale: on a 4 m long wall 0.25 times 4 gives 1.
            slot.transform().setLocalScale(unscale);
            // List order follows the offsets, so F0 is the first front offset.
            list.emplace_back(&slot.addComponent<game::CoverBase>());
        }
    };
    side("Front", "F", wall.front, cover.FrontPositions);
    side("Back", "B", wall.back, cover.BackPositions);
    return g;
}

GameObject& placeSoldier(Scene& s, const GameObject& templ, const std::string& name, const Vec3& at,
                         const Vec3& facing) {
    const Vec3 d = facing - at;
    // Yaw is measured from +z towards +x, and the height difference is ignored. A soldier at {0,
    // 0, 8} facing the origin has d = {0, 0, -8} and turns 180 degrees; if both points coincide
    // the yaw is 0.
    const float yaw = std::atan2(d.x, d.z) * mathf::kRad2Deg;
    GameObject& g = s.engine().instantiate(templ, at, Quat::euler(0, yaw, 0));
    g.setName(name);
    buildWeaponPickup(s, g);
    return g;
}

rig::PlayerRig placePlayer(Scene& s, const Vec3& feet, float yaw, bool invulnerable,
                           rig::RigHud* hudOut) {
    // The HUD comes first because the player rig is built with it.
    const rig::RigHud hud = rig::buildRigHud(s);
    const rig::PlayerRig player = rig::buildPlayerRig(s, hud, feet, yaw);
    if (player.player)
        if (auto* fps = player.player->getComponent<game::FPSPlayer>())
            fps->invulnerable = invulnerable;
    // Callers that don't need the HUD pass null, the default.
    if (hudOut) *hudOut = hud;
    return player;
}

void addLevelEnd(Scene& s) {
    missions::addLevelEnd(s, {});
}

void skipBriefing() {
    // The flag is static, so it outlives the scene and stays raised until something clears it.
    game::TempGameManager::CutsceneOver = true;
}

}  // namespace content::soldiers
