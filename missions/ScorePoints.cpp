/*
 * Shows the stored points on the labels and animates changes to them. start copies the stored
 * value to up to three labels. TextSpawningCoroutineStart places a label at a random spot and runs
 * a routine that raises and fades it, while AddVehiclePoints stores new points and counts the
 * label up to them. The stored preference is the shared state: count-ups may overlap, and each
 * finishes by showing what is stored then.
 */
#include "missions/ScorePoints.h"

#include <charconv>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "missions/MissionNames.h"

namespace game {

engine::ClassWide<engine::Ref<ScorePoints>> ScorePoints::Instance;

namespace {
constexpr engine::Vec2 kDefaultScreen{1280, 720};  ///< pixels, without a UI module
}

void ScorePoints::reflect(engine::Reflector<ScorePoints>& r) {
    using S = ScorePoints;
    r.method("TextSpawningCoroutineStart", &S::TextSpawningCoroutineStart)
        .method("AddVehiclePoints", &S::AddVehiclePoints)
        .method("DeactivePanel", &S::DeactivePanel)
        .method("EarnPoints", &S::EarnPoints)
        .method("AdsNotAvailablePanelDeactivate", &S::AdsNotAvailablePanelDeactivate)
        .method("DeactiveRewardedPoints", &S::DeactiveRewardedPoints)
        .field("HeadShootCounter", &S::HeadShootCounter)
        .field("ChestShootCounter", &S::ChestShootCounter)
        .field("LegShootCounter", &S::LegShootCounter)
        .field("ArmShootCounter", &S::ArmShootCounter)
        .field("LevelTotalScore", &S::LevelTotalScore);
}

std::string ScorePoints::pointsText(float points) {
    char buf[32];
    // Gives the shortest text that reads back as the same float, so 250 becomes "250" and 250.5
    // becomes "250.5". 32 characters are enough for that form of a float.
    const auto end = std::to_chars(buf, buf + sizeof buf, points).ptr;
    return std::string(buf, end);
}

void ScorePoints::start() {
    Instance = this;
    const std::string shown = pointsText(prefs().getFloat(pref::kPoints));
    for (engine::Text* text :
         {PointsText.get(), MainMenuPointText.get(), LevelSelectionPointText.get()})
        if (text) text->text = shown;
}

engine::Vec3 ScorePoints::GetBottomLeftCorner(const engine::RectTransform& rect) {
    const engine::Rect& r = rect.screenRect();  // a screen-space canvas: pixels, bottom left
    return {r.x, r.y, 0};
}

void ScorePoints::DeactivePanel() {
    if (ScorePanel) ScorePanel->setActive(false);
}

void ScorePoints::EarnPoints() {
    if (AdsNotAvailablePanel) AdsNotAvailablePanel->setActive(true);
    if (EarnPointsObj) EarnPointsObj->setActive(false);
}

void ScorePoints::AdsNotAvailablePanelDeactivate() {
    if (AdsNotAvailablePanel) AdsNotAvailablePanel->setActive(false);
}

void ScorePoints::DeactiveRewardedPoints() {
    if (RewardedPointsPanel) RewardedPointsPanel->setActive(false);
}

void ScorePoints::TextSpawningCoroutineStart() {
    engine::GameObject* label = TextForPointsSpawning.get();
    if (!label) return;
    const auto* ui = engine().system<engine::UiSystem>();
    const engine::Vec2 screen = ui ? ui->screenSize() : kDefaultScreen;
    engine::Random& rnd = random();
    const int width = int(screen.x), height = int(screen.y);
    // A screen too narrow for a margin on both sides would give an empty range, so the popup then
    // goes to the middle.
    const int x = width - kPopupMarginX > kPopupMarginX
                      ? rnd.range(kPopupMarginX, width - kPopupMarginX)
                      : width / 2;
    // Keeps the popup in the lower half: on a screen 720 high, y is drawn between 0 and 360.
    const int y = height / 2 > 0 ? rnd.range(0, height / 2) : 0;
    label->setActive(true);
    if (auto* rect = label->getComponent<engine::RectTransform>()) {
        rect->anchorMin = rect->anchorMax = {0, 0};  // counted from the bottom-left corner
        rect->anchoredPosition = {float(x), float(y)};
    } else {
        label->transform().setPosition({float(x), float(y), 0});
    }
    // One label serves every popup, so an earlier routine has to stop first; otherwise both would
    // move and fade it at once.
    if (inst) stopRoutine(inst);
    inst = startRoutine(TextSpawning(label->getComponent<engine::Text>()));
}

engine::Routine ScorePoints::TextSpawning(engine::Ref<engine::Text> text) {
    if (!text) co_return;
    // Resets the alpha too, which the previous popup's fade had used up.
    text->color = engine::Color::red();
    for (;;) {
        // The label may be destroyed while the routine waits for the next frame, so it is checked
        // again on each pass.
        if (!text) co_return;
        if (auto* rect = text->gameObject().getComponent<engine::RectTransform>())
            rect->anchoredPosition.y += kPopupRise;
        // Scaled by the frame time, so a full fade takes 1 / kPopupFadeRate seconds at any frame
        // rate.
        text->color.a -= kPopupFadeRate * time().deltaTime();
        if (text->color.a <= 0) co_return;  // stays shown, transparent, until the next popup
        co_await engine::NextFrame{};
    }
}

void ScorePoints::AddVehiclePoints() {
    // Earlier count-ups are not stopped, so several can write to the same label for a while.
    startRoutine(TextIncrement(PointsText, VehicleDestroyPoints, kCountStep));
}

// Stores the sum before the first wait and only then counts the label up, so a label lost on the
// way costs no points. Adding 50 to 100 stores 150 at once, then shows 100 to 150 one by one with
// a pause of step after each. Negative values are refused; zero just shows the current number
// again.
engine::Routine ScorePoints::TextIncrement(engine::Ref<engine::Text> text, int scoreToAdd,
                                           float step) {
    if (scoreToAdd < 0) {
        log().warning("ScorePoints: a point value of {0} is refused", scoreToAdd);
        co_return;
    }
    if (text) text->color = engine::Color::red();
    engine::Prefs& p = prefs();
    // The count runs in whole numbers, so a stored fraction is cut off for display but kept in the
    // preference.
    const int from = int(p.getFloat(pref::kPoints));
    p.setFloat(pref::kPoints, p.getFloat(pref::kPoints) + float(scoreToAdd));
    const int to = int(p.getFloat(pref::kPoints));
    for (int i = from; i <= to; ++i) {
        if (!text) co_return;
        text->text = std::to_string(i);
        co_await engine::WaitSeconds{step};
    }
    if (!text) co_return;
    // A count-up that started earlier may still be on its way; this one shows what is stored.
    text->text = std::to_string(int(p.getFloat(pref::kPoints)));
    // White marks the end of the count, which ran in red.
    text->color = engine::Color::white();
    if (engine::GameObject* parent = text->gameObject().parent())
        if (auto* animator = parent->getComponent<engine::Animator>())
            animator->play(anim::kScorePanel);
}

}  // namespace game
