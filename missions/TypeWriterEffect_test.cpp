// The reveal goes one code point a step, whatever the script, so no step shows half a letter.
#include "missions/TypeWriterEffect.h"

#include <gtest/gtest.h>

#include <limits>

#include "content/testing/GameTest.h"
#include "engine/core/Scene.h"

namespace game {
namespace {

class TypeWriterTest : public content::testing::GameTest {
protected:
    TypeWriterEffect* writer = nullptr;
    engine::Text* target = nullptr;

    void build(float delay = 0.1f) {
        frameTime = 0.1f;  // one reveal step a frame
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            engine::GameObject& g = s.create("Writer");
            writer = &g.addComponent<TypeWriterEffect>();
            writer->delay = delay;
            target = &g.addComponent<engine::Text>();
        }));
    }
};

TEST_F(TypeWriterTest, RevealsOneCodePointAStep) {
    struct Case {
        const char* script;
        std::string text;
        std::vector<std::string> steps;  ///< what shows at once, then after each step
    };
    const Case cases[] = {
        {"Latin", "Go!", {"", "G", "Go", "Go!"}},
        {"Arabic", "تقدم", {"", "ت", "تق", "تقد", "تقدم"}},
        {"Chinese", "前进吧", {"", "前", "前进", "前进吧"}},
        {"mixed", "A前😀", {"", "A", "A前", "A前😀"}},  // a code point beyond 16 bits
    };
    build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        writer->ShowText(c.text, target);
        for (const std::string& step : c.steps) {
            EXPECT_EQ(target->text, step);
            frames(1);
        }
        frames(3);
        EXPECT_EQ(target->text, c.text);
    }
}

TEST_F(TypeWriterTest, ANewLineStopsTheRevealBefore) {
    build();
    writer->ShowText("first line", target);
    frames(4);
    writer->ShowText("xy", target);
    EXPECT_EQ(target->text, "");
    frames(10);
    EXPECT_EQ(target->text, "xy");
}

TEST_F(TypeWriterTest, ADelayThatIsNoNumberOrBelowZeroIsNoWait) {
    for (float delay : {std::numeric_limits<float>::quiet_NaN(), -1.0f}) {
        SCOPED_TRACE(delay);
        build(delay);
        writer->ShowText("abcdef", target);
        frames(8);
        EXPECT_EQ(target->text, "abcdef");
    }
}

}  // namespace
}  // namespace game
