// The UI builder on the headless 1280 x 720 screen: where placement records put elements,
// the yes/no dialogue's layout and wiring through real presses, and which captions are
// localised.
#include "content/ui/UiBuilder.h"

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestScene.h"
#include "shell/Localize.h"

namespace content::ui {
namespace {

using engine::testing::Clicks;

// Made as a local object in the tests, so a table of cases can give each case a fresh scene.
struct UiBuilderTest : engine::testing::UiScene {
    // Must be declared before `root`, whose initialiser builds through it.
    UiBuilder build{*engine.activeScene()};
    /// Matches the width: one design unit is one pixel on the headless screen.
    engine::GameObject& root = build.canvas("Canvas", 0, 0);

    // Layout runs on every call, so an element added since the last one has its rectangle before
    // it is read. The object must have a RectTransform.
    engine::Rect rectOf(const engine::GameObject& g) {
        ui.layout();
        return g.getComponent<engine::RectTransform>()->screenRect();
    }
};

// The expected corner is the parent's anchor point plus pos, less the pivot's share of the size.
// Second case: (1280, 720) + (-80, -50) = (1200, 670), less half of 120 x 60, gives (1140, 640).
// Third case: (1280 - 340, 200) = (940, 200) is the bottom right corner, so the left edge is at
// 940 - 90 = 850.
TEST(UiBuilder, PlacementPutsThePivotAtPosFromTheParentsAnchor) {
    struct Case {
        Place place;
        engine::Rect expected;  ///< pixels, origin bottom left
    } const cases[] = {
        {{.size = {200, 100}}, {540, 310, 200, 100}},
        {{.anchor = kTopRight, .size = {120, 60}, .pos = {-80, -50}}, {1140, 640, 120, 60}},
        {{.anchor = kBottomRight, .size = {90, 90}, .pos = {-340, 200}, .pivot = kBottomRight},
         {850, 200, 90, 90}},
        {{.anchor = kTopLeft, .size = {320, 22}, .pos = {200, -36}}, {40, 673, 320, 22}},
    };
    for (const Case& c : cases) {
        UiBuilderTest t;  // the scene already runs: what the builder adds wakes and lays out
        const engine::Rect r = t.rectOf(t.build.box("Box", t.root, c.place));
        EXPECT_EQ(r.min(), c.expected.min()) << c.expected.x << ", " << c.expected.y;
        EXPECT_EQ(r.size(), c.expected.size()) << c.expected.x << ", " << c.expected.y;
    }
}

TEST(UiBuilder, YesNoAnswersSitSideBySideUnderTheQuestionAndCallTheirMethods) {
    UiBuilderTest t;
    // Each answer gets its own counter, so swapped wiring would show.
    auto& yes = t.engine.createObject("Yes").addComponent<Clicks>();
    auto& no = t.engine.createObject("No").addComponent<Clicks>();
    engine::GameObject& panel = t.build.box("Dialogue", t.root, {.size = {700, 320}});
    t.build.yesNo(panel, {.key = "QUIT_TITLE",
                          .yes = {"Sure", "YES", {&yes, "Click"}},
                          .no = {"NotNow", "NO", {&no, "Click"}},
                          .answerSize = {260, 64}});
    // The panel covers x 290 to 990 and y 200 to 520. The question's centre is at y 520 - 90 =
    // 430, so it spans 360 to 500. The answers' centres lie 130 + 20 = 150 either side of 640,
    // giving x 360 to 620 and 660 to 920, with y from 228 to 292.
    const engine::Rect question = t.rectOf(*panel.findChild("Question"));
    const engine::Rect sure = t.rectOf(*panel.findChild("Sure"));
    const engine::Rect notNow = t.rectOf(*panel.findChild("NotNow"));
    EXPECT_EQ(sure.size(), (engine::Vec2{260, 64}));
    EXPECT_EQ(notNow.size(), sure.size());
    EXPECT_EQ(sure.y, notNow.y);
    EXPECT_LT(sure.top(), question.y);
    EXPECT_FLOAT_EQ(notNow.x - sure.right(), 40);         // a gap between the answers ...
    EXPECT_FLOAT_EQ((sure.x + notNow.right()) / 2, 640);  // ... centred on the panel

    // A click takes a press and a lift on the same control. Both counters are read after each
    // click, to show that the other answer stayed silent.
    t.press(notNow.center());
    t.lift(notNow.center());
    EXPECT_EQ(no.count, 1);
    EXPECT_EQ(yes.count, 0);
    t.press(sure.center());
    t.lift(sure.center());
    EXPECT_EQ(yes.count, 1);
    EXPECT_EQ(no.count, 1);
}

TEST(UiBuilder, CaptionsWithAKeyAreLocalisedAndPlainTextIsNot) {
    // The third case gives a key and a text that differ, which shows that the text is displayed
    // first while the key still reaches Localize.
    struct Case {
        Caption caption;
        const char* shown;        ///< until a language is loaded
        const char* localizedBy;  ///< the Localize key; null: none
    } const cases[] = {
        {{.key = "MENU_PLAY"}, "MENU_PLAY", "MENU_PLAY"},
        {{.text = "KESTREL"}, "KESTREL", nullptr},
        {{.key = "LOADING", .text = "Loading"}, "Loading", "LOADING"},
    };
    UiBuilderTest t;
    for (const Case& c : cases) {
        engine::Button& b = t.build.button("Button", t.root, {}, c.caption);
        // The lookup starts from the button just made, because all the cases share one canvas and
        // the same object name.
        engine::GameObject& label = *b.gameObject().findChild("Label");
        EXPECT_EQ(label.getComponent<engine::Text>()->text, c.shown);
        auto* localize = label.getComponent<game::Localize>();
        // Compares presence with presence and stops on a mismatch, so the key is read below only
        // where one is expected.
        ASSERT_EQ(localize != nullptr, c.localizedBy != nullptr) << c.shown;
        if (localize) {
            EXPECT_EQ(localize->localizationKey, c.localizedBy);
        }
    }
}

TEST(UiBuilder, AControlWiredToAMethodWithoutATargetSaysSo) {
    struct Case {
        const char* kind;
        Call call;
        const char* warning;  ///< empty: none
    };
    // One scene serves all the cases, and the last of them needs `clicks` alive as its target.
    UiBuilderTest t;
    auto& clicks = t.engine.createObject("Clicks").addComponent<Clicks>();
    const Case cases[] = {
        {"button", {nullptr, "Click"}, "ui: 'Control' calls 'Click' on no target"},
        {"toggle", {nullptr, "Flag"}, "ui: 'Control' calls 'Flag' on no target"},
        {"slider", {nullptr, "Value"}, "ui: 'Control' calls 'Value' on no target"},
        {"button", {}, ""},  // a control that calls nothing on purpose
        {"slider", {&clicks, "Value"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.call.method);
        // Drops what building the scene and the earlier cases logged, so the count below belongs
        // to this case alone.
        t.engine.log().clear();
        const std::string_view kind = c.kind;
        // No press is needed, since the warning comes while the control is being built.
        if (kind == "button") t.build.button("Control", t.root, {}, {.text = "OK"}, c.call);
        if (kind == "toggle") t.build.toggle("Control", t.root, {}, "", c.call);
        if (kind == "slider") t.build.slider("Control", t.root, {}, {}, c.call);
        int warnings = 0;
        for (const engine::Log::Line& l : t.engine.log().last(engine::Log::kRingLines))
            warnings += l.level >= engine::Log::Level::Warning;
        // The first character of an empty string is the terminating zero, so such a case expects
        // no warnings. An exact count also catches a control that warns twice.
        EXPECT_EQ(warnings, *c.warning ? 1 : 0);
        if (*c.warning) {
            EXPECT_TRUE(t.engine.log().contains(c.warning));
        }
    }
}

}  // namespace
}  // namespace content::ui
