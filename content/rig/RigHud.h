// The player rig's HUD and touch layer, built into a scene: the move stick, the look pad and
// the touch buttons that write the rig's input names, the run/walk and weapon-pickup buttons,
// the health bar, pickup text, work bar, crosshair, hit marker, pain and level fades, the
// in-level settings panel with the aiming-sensitivity slider, and the mission buttons (bomb
// blast, earn offers, slow time) with the time bomb's read-out.
#pragma once

namespace engine {
class GameObject;
class Scene;
class Image;
}  // namespace engine

namespace content::rig {

struct RigHud {
    engine::GameObject* canvas = nullptr;
    engine::GameObject* crosshair = nullptr;
    engine::GameObject* hitmarker = nullptr;
    engine::GameObject* painFade = nullptr;
    engine::GameObject* levelFade = nullptr;
    engine::GameObject* weaponPickupPanel = nullptr;
    engine::GameObject* pickupWeaponButton = nullptr;
    engine::GameObject* runButton = nullptr;
    engine::GameObject* healthBar = nullptr;
    engine::GameObject* ammoUi = nullptr;  ///< the rig's ammunition text and its shadow
    engine::GameObject* ammoUiShadow = nullptr;
    // The mission read-outs a scene's ScorePoints, counters and sound facade write.
    engine::GameObject* pointsText = nullptr;      ///< "PointsText": the currency
    engine::GameObject* pointsPopup = nullptr;     ///< "TextForPointsSpawning": "25+"
    engine::GameObject* enemyLeft = nullptr;       ///< "EnemyLeft": soldiers left
    engine::GameObject* painArrow = nullptr;       ///< the pain-direction arrow
    engine::GameObject* headShotSplash = nullptr;  ///< shown by a head shot
    engine::GameObject* grenadeButton = nullptr;   ///< its button calls the inventory's throw
    /// "TouchControls": the move stick, look pad and touch buttons (the level end hides it).
    engine::GameObject* touchControls = nullptr;
    engine::GameObject* bombBlastButton = nullptr;  ///< "BombBlastButtonObj"
    engine::GameObject* timeButton = nullptr;       ///< "TimeButtonObj"
};

/// Builds the HUD canvas with its ButtonController and SensitivityScript. The buttons that
/// call the rig (run/walk, weapon pickup) are wired by wireRigHud once the rig exists.
RigHud buildRigHud(engine::Scene& scene);

}  // namespace content::rig
