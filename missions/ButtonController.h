// The in-game HUD: the scene objects of the health bar, pickup text, work-progress bar, bomb
// beam, run/walk button and ammunition read-outs that the player rig and the weapons write,
// and the dog companion the retry button removes.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/ui/Sprite.h"

namespace game {

class ButtonController : public engine::Behaviour<ButtonController> {
public:
    static engine::ClassWide<engine::Ref<ButtonController>> Instance;

    engine::Ref<engine::GameObject> HealthbarObj;         ///< slider: the player's hit points
    engine::Ref<engine::GameObject> EarnHealthButtonObj;  ///< shown at 40 hit points or less
    engine::Ref<engine::GameObject> EarnBarButtonObj;     ///< restores the mission bar
    engine::Ref<engine::GameObject> PickUpText;           ///< text: the last pickup message
    engine::Ref<engine::GameObject> PlantingBombBar;      ///< image: bomb, hacking or healing work
    engine::Ref<engine::GameObject> BombBeemObj;          ///< the bomb site's beam marker
    engine::Ref<engine::GameObject> RunButtonObj;         ///< image of the run/walk button
    engine::Sprite RunTexture, WalkTexture;               ///< its pictures for running / walking
    engine::Ref<engine::GameObject> AmmoObj;              ///< slider: clip plus reserve rounds
    engine::Ref<engine::GameObject> RemainingBullets, CurrentBullets, GernadeText;  ///< texts
    engine::Ref<engine::GameObject> Dog;  ///< the mission's dog companion

    void awake() override { Instance = this; }
};

}  // namespace game
