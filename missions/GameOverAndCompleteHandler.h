// The level-end handler: ends a level as won (once) or lost, and hides and shows the HUD
// objects around the end and the action camera. The result panels, the music and the
// sound-effects facade come with the missions' end of level.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class GameOverAndCompleteHandler : public engine::Behaviour<GameOverAndCompleteHandler> {
public:
    static constexpr float kCompletePanelDelay = 0.2f;  ///< s

    static engine::ClassWide<engine::Ref<GameOverAndCompleteHandler>> Instance;

    bool IsGameComplete = false;  ///< set when the level is won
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
    void CompletePanel() {}
    /// Ends the level as lost, at once, every time it is called.
    void GameOverFunc();

private:
    void showListed(bool on);
    bool completed_ = false;
};

}  // namespace game
