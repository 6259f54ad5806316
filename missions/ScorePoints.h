// The score singleton of the menu and of every mission: the currency read-outs and their
// count-up, the rising points popup, the level's hit counters and total that the complete
// panel counts up, and the shop's message panels.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Vec.h"
#include "engine/ui/Text.h"

namespace engine {
class RectTransform;
}

namespace game {

class ScorePoints : public engine::Behaviour<ScorePoints> {
public:
    static engine::ClassWide<engine::Ref<ScorePoints>> Instance;

    static constexpr int kPopupMarginX = 40;       ///< canvas units kept clear left and right
    static constexpr float kPopupRise = 15;        ///< canvas units a frame
    static constexpr float kPopupFadeRate = 1.2f;  ///< alpha a second
    static constexpr float kCountStep = 0.001f;    ///< s a number shows: one frame

    // The read-outs of the balance; a scene sets those it shows.
    engine::Ref<engine::Text> PointsText;             ///< the HUD's, or the shop's in the menu
    engine::Ref<engine::Text> PausePointText;         ///< the pause panel's copy
    engine::Ref<engine::Text> GameCompletePointText;  ///< the complete panel's copy
    engine::Ref<engine::Text> GameOverPointText;      ///< the over panel's copy
    engine::Ref<engine::Text> LevelSelectionPointText, MainMenuPointText;  ///< the menu's
    engine::Ref<engine::GameObject> ScorePanel;            ///< the not-enough-points panel (menu)
    engine::Ref<engine::GameObject> RewardedPointsPanel;   ///< only DeactiveRewardedPoints hides it
    engine::Ref<engine::GameObject> EarnPointsObj;         ///< the earn-points offer (menu)
    engine::Ref<engine::GameObject> AdsNotAvailablePanel;  ///< "no advertisement available"

    // Points per hit by body part and per destroyed vehicle (whole, 0 or more).
    int HeadShootPoints = 0, ChestShootPoints = 0, LegShootPoints = 0, ArmShootPoints = 0;
    int VehicleDestroyPoints = 0;
    // This level's scoring hits by body part, and its points.
    int HeadShootCounter = 0, ChestShootCounter = 0, LegShootCounter = 0, ArmShootCounter = 0;
    int LevelTotalScore = 0;
    engine::Ref<engine::GameObject> TextForPointsSpawning;  ///< the popup label
    engine::RoutineHandle inst;                             ///< the popup routine running

    static void reflect(engine::Reflector<ScorePoints>& r);

    void awake() override { Instance = this; }
    void start() override;

    /// Shows the popup label, with the text the caller wrote, at a random place.
    void TextSpawningCoroutineStart();
    engine::Routine TextSpawning(engine::Ref<engine::Text> text);
    /// Counts VehicleDestroyPoints into "Points" and the points text.
    void AddVehiclePoints();
    /// Adds `scoreToAdd` to "Points" at once and counts `text` up to the new whole balance,
    /// one number every `step` s; it ends on the balance as it then is, so that overlapping
    /// count-ups never leave the read-out short. A negative amount is refused.
    engine::Routine TextIncrement(engine::Ref<engine::Text> text, int scoreToAdd, float step);
    /// The bottom-left of the rect's corners on its screen-space canvas (pixels).
    static engine::Vec3 GetBottomLeftCorner(const engine::RectTransform& rect);

    // The panel buttons.
    void DeactivePanel();
    void EarnPoints();
    void AdsNotAvailablePanelDeactivate();
    void DeactiveRewardedPoints();

    /// The balance as the read-outs show it: a whole value without a decimal point.
    static std::string pointsText(float points);
};

}  // namespace game
