/*
 * Adds the scoring parts of a mission scene. addScore creates the object that holds the points and
 * links it to the HUD; its result can be handed to addLevelEnd, so it is made first.
 * addSplashCounter puts a counter and three hidden holes on a splash that already exists.
 */
#include "content/missions/MissionScore.h"

#include <string>

#include "content/rig/RigHud.h"
#include "content/ui/UiBuilder.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "missions/ScorePoints.h"
#include "missions/ScoreSpawning.h"
#include "missions/TextIncrementer.h"

namespace content::missions {

using namespace engine;

game::ScorePoints& addScore(Scene& s, const rig::RigHud& hud) {
    GameObject& g = s.create("Score");
    auto& score = g.addComponent<game::ScorePoints>();
    score.HeadShootPoints = kHeadPoints;
    score.ChestShootPoints = kChestPoints;
    score.LegShootPoints = kLegPoints;
    score.ArmShootPoints = kArmPoints;
    score.VehicleDestroyPoints = kVehiclePoints;
    // A HUD with no points text leaves this field unset instead of being dereferenced.
    if (hud.pointsText) score.PointsText = hud.pointsText->getComponent<Text>();
    score.TextForPointsSpawning = hud.pointsPopup;
    g.addComponent<game::ScoreSpawning>();
    return score;
}

void addSplashCounter(Scene& s, GameObject& splash) {
    ui::UiBuilder ui(s);
    Text& counter =
        ui.label(kSplashCounter, splash, {.anchor = ui::kRight, .size = {80, 60}, .pos = {60, 0}},
                 {.text = "0", .fontSize = 36, .color = ui::kAccent});
    auto& inc = counter.gameObject().addComponent<game::TextIncrementer>();
    for (int i = 0; i < 3; ++i) {
        // The x positions are 20, 54 and 88, so holes 24 wide stand 10 units apart.
        GameObject& hole =
            ui.image("BulletHole" + std::to_string(i + 1), splash,
                     {.anchor = ui::kLeft, .size = {24, 24}, .pos = {float(20 + 34 * i), 0}},
                     {0.1f, 0.1f, 0.1f, 1})
                .gameObject();
        hole.setActive(false);
        // The list keeps the order of creation, left to right.
        inc.BulletHolesObjs.emplace_back(&hole);
    }
}

}  // namespace content::missions
