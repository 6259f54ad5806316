/*
 * Assembles the escort scene from the shared yard and soldier builders. The templates are built
 * first, then placed as named clones around the protected soldier. The player comes after them and
 * hands back the HUD, onto whose canvas the mission bar is drawn.
 */
#include "content/soldiers/ProtectYard.h"

#include <string>

#include "content/rig/RigPool.h"
#include "content/soldiers/Soldier.h"
#include "content/soldiers/YardKit.h"
#include "content/ui/UiBuilder.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "missions/BarForCompletingAndOverGame.h"

namespace content::soldiers {

namespace {

using engine::Vec3;

/// The mission bar across the top of the HUD, full, over a dark back.
void missionBar(engine::Scene& s, const rig::RigHud& hud) {
    // Without a canvas neither the bar nor the component that drives it is made.
    if (!hud.canvas) return;
    ui::UiBuilder ui(s);
    const ui::Place place{.anchor = ui::kTop, .size = {360, 18}, .pos = {0, -30}};
    ui.image("MissionBarBack", *hud.canvas, place, {0.05f, 0.06f, 0.05f, 0.6f});
    engine::Image& bar = ui.image(kMissionBar, *hud.canvas, place, {0.35f, 0.7f, 0.95f, 0.9f});
    bar.type = engine::ImageType::Filled;
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.fillAmount = 1;
    bar.raycastTarget = false;
    s.create("Mission Bar").addComponent<game::BarForCompletingAndOverGame>().Bar =
        &bar.gameObject();
}

void build(engine::Scene& s) {
    buildYard(s, kProtectYardSize);
    rig::addObjectPool(s);  // shells, marks, pooled sounds, grenades
    skipBriefing();

    const engine::GameObject& enemy = buildSoldierTemplate(s, Side::Enemy);
    const engine::GameObject& melee = buildMeleeTemplate(s);
    const engine::GameObject& protectedOne = buildProtectedTemplate(s);
    // Faces a point one unit ahead along z, at z 46, which turns it towards the two enemies.
    placeSoldier(s, protectedOne, std::string(game::soldier::kProtectedSoldier), kProtectedAt,
                 kProtectedAt + Vec3{0, 0, 1});
    // The shooter is 6 aside and 8 ahead, so 10 away; the knife soldier is 9 aside and 12 ahead,
    // so 15 away.
    placeSoldier(s, enemy, kShooter, kShooterAt, kProtectedAt);
    placeSoldier(s, melee, kKnifeSoldier, kKnifeAt, kProtectedAt);

    // Filled by placePlayer and read by missionBar, so the bar has to come after the player.
    rig::RigHud hud;
    placePlayer(s, {}, 0, true, &hud);
    addLevelEnd(s);
    missionBar(s, hud);
}

}  // namespace

void registerProtectYard(engine::SceneRegistry& registry) {
    registry.add(kProtectYard, build);
}

}  // namespace content::soldiers
