/*
 * Sets four guns in an arc around the player, then one soldier behind a wall past the last gun and
 * another behind the player. Positions in the arc are worked out from the origin, where the player
 * stands, so moving him would break the distances and the facing.
 */
#include "content/machines/TurretYard.h"

#include <cmath>
#include <string>

#include "content/machines/MachineKit.h"
#include "content/rig/RigPool.h"
#include "content/soldiers/Soldier.h"
#include "content/soldiers/YardKit.h"
#include "enemies/MachineNames.h"
#include "enemies/Turret.h"
#include "engine/core/Scene.h"

namespace content::machines {

namespace {

using engine::Vec3;

constexpr float kYardSize = 120;

// Turns a compass-style angle into a ground point: 0 is +Z and positive angles swing towards +X.
// For example, -60 degrees at 10 m gives about (-8.66, 0, 5).
Vec3 bearing(float degrees, float distance) {
    const float a = degrees * 3.14159265f / 180;
    return {distance * std::sin(a), 0, distance * std::cos(a)};
}

void build(engine::Scene& s) {
    soldiers::buildYard(s, kYardSize);
    soldiers::skipBriefing();
    rig::addObjectPool(s);
    rig::RigHud hud;
    soldiers::placePlayer(s, {}, 0, false, &hud);
    addMission(s, hud);
    const Effects fx = buildEffects(s);

    struct Row {
        const char* name;
        std::string_view tag;
    } const rows[] = {{"TankGun", "Untagged"},
                      {"b-11", "Untagged"},
                      {"Flak Gun", game::machine::kFlak88},
                      {"Plain Gun", "Untagged"}};
    // Row i takes bearing i, so a new row needs a new entry in kGunBearings too, or the index runs
    // past its end.
    for (size_t i = 0; i < std::size(rows); ++i)
        buildGun(s,
                 {.name = rows[i].name,
                  .tag = std::string(rows[i].tag),
                  .at = bearing(kGunBearings[i], kGunDistance),
                  .facing = {}},
                 fx);

    // "Sentry" beyond "Plain Gun", a wall between it and the player.
    const Vec3 plain = bearing(kGunBearings[3], kGunDistance);
    const Vec3 away = plain.normalized();
    const Vec3 sentry = plain + away * kSentryBeyond;
    // The wall stands 10 + 17 = 27 m from the player, 3 m short of the soldier at 30 m. Its yaw
    // works out at 60 degrees, which sets the 6 m width across the line of sight.
    soldiers::yardBlock(s, "Sentry Wall", plain + away * (kSentryBeyond - 3) + Vec3{0, 1.5f, 0},
                        {6, 3, 0.5f}, {0.55f, 0.55f, 0.52f, 1}, "Stone",
                        std::atan2(away.x, away.z) * 180 / 3.14159265f);
    const engine::GameObject& enemy = soldiers::buildSoldierTemplate(s, soldiers::Side::Enemy);
    soldiers::placeSoldier(s, enemy, "Sentry", sentry, sentry + away);
    // The nearest guns, at z = 5 and x = 8.66 either side, are about 40.9 m away.
    soldiers::placeSoldier(s, enemy, "Far Sentry", kFarSentryAt, kFarSentryAt + Vec3{0, 0, -1});
}

}  // namespace

void registerTurretYard(engine::SceneRegistry& registry) {
    registry.add(std::string(kTurretYard), build);
}

}  // namespace content::machines
