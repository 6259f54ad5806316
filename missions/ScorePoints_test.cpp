// The score HUD: the stored balance at start, the count-up that stores at once and shows one
// number a frame, the refused negative amount, and the popup that rises and fades.
#include "missions/ScorePoints.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "missions/MissionNames.h"

namespace game {
namespace {

class ScoreTest : public content::testing::GameTest {
protected:
    ScorePoints* score = nullptr;
    engine::Text *points = nullptr, *popup = nullptr;

    void load(float stored) {
        engine.prefs().setFloat(pref::kPoints, stored);
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            score = &s.create("Score").addComponent<ScorePoints>();
            points = &s.create("PointsText").addComponent<engine::Text>();
            score->PointsText = points;
            engine::GameObject& label = s.create("TextForPointsSpawning");
            label.addComponent<engine::RectTransform>();
            popup = &label.addComponent<engine::Text>();
            label.setActive(false);
            score->TextForPointsSpawning = &label;
        }));
        frames(1);
    }
};

TEST_F(ScoreTest, TheStoredBalanceShowsAtStartWithoutADecimalPointWhenWhole) {
    load(1250);
    EXPECT_EQ(points->text, "1250");
    EXPECT_EQ(ScorePoints::pointsText(12.5f), "12.5");
}

TEST_F(ScoreTest, ACountUpStoresAtOnceAndShowsOneNumberAFrame) {
    load(10.7f);
    score->startRoutine(score->TextIncrement(points, 3, ScorePoints::kCountStep));
    EXPECT_FLOAT_EQ(engine.prefs().getFloat(pref::kPoints), 13.7f);
    EXPECT_EQ(points->text, "10");
    EXPECT_EQ(points->color, engine::Color::red());
    for (const char* shown : {"11", "12", "13"}) {
        frames(1);
        EXPECT_EQ(points->text, shown);
    }
    frames(1);
    EXPECT_EQ(points->color, engine::Color::white());
}

TEST_F(ScoreTest, ANegativeAmountIsRefusedRatherThanCountedForever) {
    load(50);
    score->startRoutine(score->TextIncrement(points, -5, ScorePoints::kCountStep));
    frames(2);
    EXPECT_FLOAT_EQ(engine.prefs().getFloat(pref::kPoints), 50);
    EXPECT_EQ(points->text, "50");
    EXPECT_TRUE(engine.log().contains("refused"));
}

TEST_F(ScoreTest, ThePopupRisesFromTheLowerHalfAndFades) {
    load(0);
    popup->text = "25+";
    score->TextSpawningCoroutineStart();
    auto* rect = popup->gameObject().getComponent<engine::RectTransform>();
    ASSERT_TRUE(popup->gameObject().activeSelf());
    const engine::Vec2 at = rect->anchoredPosition;
    EXPECT_GE(at.x, 40 + 0.f);
    EXPECT_LT(at.x, 1280 - 40 + 0.f);
    EXPECT_LT(at.y, 360 + 15.f) << "placed below half the screen, then one rise";
    frames(1);
    EXPECT_GT(rect->anchoredPosition.y, at.y);
    EXPECT_LT(popup->color.a, 1);
    seconds(1);
    EXPECT_LE(popup->color.a, 0);
    EXPECT_TRUE(popup->gameObject().activeSelf()) << "it stays until the next popup";
    const float stopped = rect->anchoredPosition.y;
    frames(3);
    EXPECT_EQ(rect->anchoredPosition.y, stopped);
}

}  // namespace
}  // namespace game
