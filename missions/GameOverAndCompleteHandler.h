// The level-end handler: ends a level as won (once) or lost, and hides and shows the HUD
// objects around the end and the action camera. Completing records the mission and unlocks
// its dog and, 0.2 s later, brings up the complete panel; losing brings up the over panel.
// The panels' fades, the score count-up, the music and the sound-effects facade come with
// the missions' end of level.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class GameOverAndCompleteHandler : public engine::Behaviour<GameOverAndCompleteHandler> {
public:
    static constexpr float kCompletePanelDelay = 0.2f;  ///< s
    /// The missions whose completion unlocks a dog, and the dog (1 to 3 for "Dog2" .. "Dog4").
    struct DogUnlock {
        int mission, dog;
    };
    static constexpr DogUnlock kDogUnlocks[] = {{6, 1}, {14, 2}, {20, 3}};

    static engine::ClassWide<engine::Ref<GameOverAndCompleteHandler>> Instance;

    engine::Ref<engine::GameObject> GameOver;      ///< the over panel
    engine::Ref<engine::GameObject> GameComplete;  ///< the complete panel
    bool OnlyOnce3 = true;                         ///< GameCompleteFunc runs once per scene
    bool IsGameComplete = false;                   ///< set when the level is won
    /// HUD objects hidden at the end of a level and during the action camera.
    std::vector<engine::Ref<engine::GameObject>> GameObjectsWhichYouWantTo_Disable;

    static void reflect(engine::Reflector<GameOverAndCompleteHandler>& r);

    void awake() override { Instance = this; }
    /// Hides every listed object: the marker HUD's canvas goes off and it is deactivated, one
    /// with a canvas group goes transparent, any other is deactivated.
    void DisableObj();
    /// The reverse of DisableObj.
    void EnableObj();
    /// Ends the level as won; later calls do nothing.
    void GameCompleteFunc();
    /// The level stops, the mission is recorded, its dog unlocked and the complete panel shown.
    void CompletePanel();
    /// Ends the level as lost, at once, every time it is called.
    void GameOverFunc();

private:
    void showListed(bool on);
    void silence();
    /// Shows `panel`'s parent, then `panel`; an unset panel is logged.
    void showPanel(engine::GameObject* panel, const char* which);
};

}  // namespace game
