// The level-end handler: ends a level as won or lost, once, and hides and shows the HUD
// objects around the end and the action camera. Completing records the mission, unlocks its
// dog and, 0.2 s later, fades in the complete panel with the level's shot count-ups; losing
// fades in the over panel. Its delays, count-ups and fade run on the unscaled clock, so a
// caller that stops time right after the end still gets the whole panel.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace engine {
class Text;
}

namespace game {

class GameOverAndCompleteHandler : public engine::Behaviour<GameOverAndCompleteHandler> {
public:
    static constexpr float kCompletePanelDelay = 0.2f;  ///< s from the win to the panel
    static constexpr float kHeadShootDelay = 1.5f;      ///< s from the panel to the count-up
    static constexpr float kCountStep = 0.1f;           ///< s each body-part number shows
    static constexpr float kSplashTime = 6;             ///< s the splash's animator plays
    static constexpr int kTotalPerFrame = 5;            ///< level-total numbers a frame
    /// The missions whose completion unlocks a dog, and the dog (1 to 3 for "Dog2" .. "Dog4").
    struct DogUnlock {
        int mission, dog;
    };
    static constexpr DogUnlock kDogUnlocks[] = {{6, 1}, {14, 2}, {20, 3}};
    static constexpr int kSplashAnimatedChild = 2;  ///< the splash child whose animator stops
    static constexpr int kOverPanelChild = 1;       ///< the over panel's child its clip shows

    static engine::ClassWide<engine::Ref<GameOverAndCompleteHandler>> Instance;

    engine::Ref<engine::GameObject> GameOver;      ///< the over panel
    engine::Ref<engine::GameObject> GameComplete;  ///< the complete panel
    engine::Ref<engine::GameObject> RateUsPanel;   ///< the rate-us offer on the complete panel
    engine::Ref<engine::GameObject> ScorePanel;    ///< optional: without it no count-up runs
    /// HUD objects hidden at the end of a level and during the action camera; may hold gaps.
    std::vector<engine::Ref<engine::GameObject>> ObjectsWhichYouWantTo_Disable;
    engine::Ref<engine::GameObject> GameCompleteSplash;  ///< optional; child 2 animated
    bool OnlyOnce3 = true;                               ///< GameCompleteFunc runs once per scene
    // The count-up read-outs: objects carrying a text.
    engine::Ref<engine::GameObject> HeadShootObj, ChestShootObj, LegShootObj, ArmShootObj;
    engine::Ref<engine::GameObject> TotalScore;
    bool ScorePanelActive = true;    ///< count the body-part hits, then the total
    bool VehicleScorePanel = false;  ///< with ScorePanelActive clear: the total only
    bool IsGameComplete = false;     ///< set when the level is won
    engine::Ref<engine::GameObject> TouchControlGUI;  ///< optional on-screen controls

    static void reflect(engine::Reflector<GameOverAndCompleteHandler>& r);

    void awake() override { Instance = this; }
    void start() override;
    /// Hides every listed object: the marker canvas goes off and it is deactivated, one with a
    /// canvas group goes transparent, any other is deactivated.
    void DisableObj();
    /// The reverse of DisableObj.
    void EnableObj();
    /// Ends the level as won; does nothing once the level has ended either way.
    void GameCompleteFunc();
    /// The complete panel's sequence: read-outs, count-ups, silence, keys and the panel.
    void CompletePanel();
    /// Records the current mission's completion key (missions 1 to 30).
    void ActivateLevel();
    /// Ends the level as lost; does nothing once the level has ended either way.
    void GameOverFunc();
    /// The over panel's clip: its own image goes and its second child shows.
    void OverPanel();
    /// Stops the animator of the splash's third child.
    void DeactiveSplash();
    /// The head count-up starts kHeadShootDelay s later.
    void HeadShootFunc();
    void HeadShootFuncDelay();
    engine::Routine HeadShootIncrement(engine::Ref<engine::Text> text, int total, float step);
    engine::Routine ChestShootIncrement(engine::Ref<engine::Text> text, int total, float step);
    engine::Routine LegShootIncrement(engine::Ref<engine::Text> text, int total, float step);
    engine::Routine ArmShootIncrement(engine::Ref<engine::Text> text, int total, float step);
    /// Counts 1 .. total, kTotalPerFrame numbers a frame.
    engine::Routine LevelTotalScoreIncrement(engine::Ref<engine::Text> text, int total);
    void ScoreHandling() {}

    /// True once the level has been won or lost.
    bool ended() const { return ended_; }

private:
    void showListed(bool on);
    void stopEnemies();
    void muteListener();
    /// Shows `panel`'s parent, then `panel`; an unset panel is logged once.
    void showPanel(engine::GameObject* panel, std::string_view which);
    /// Sets the alpha of `panel`'s parent's canvas group, logged once when it has none.
    void setParentAlpha(engine::GameObject* panel, float alpha);
    /// Switches on the fader on `panel`'s parent, logged once when it has none.
    void startFader(engine::GameObject* panel);
    /// The text on `obj`, logged once (by `field`) when there is none.
    engine::Text* readOut(engine::GameObject* obj, std::string_view field);
    engine::Routine countBodyPart(engine::Ref<engine::Text> text, int total, float step);
    engine::Routine afterDelay(float seconds, void (GameOverAndCompleteHandler::*step)());
    void warnOnce(std::string_view what);

    bool ended_ = false;
    std::vector<std::string> warned_;
};

}  // namespace game
