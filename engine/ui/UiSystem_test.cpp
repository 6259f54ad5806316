/*
 * Builds small canvases, presses, taps, draws and dumps them, and checks the quads, rectangles,
 * hits and click counts that come back. The first tests share a fixture that pairs buttons with a
 * click counter, and each covers one behaviour of the live system. The later ones aim at the
 * layout that is kept between frames: a table changes a laid-out hud in one way per row, and a
 * seeded run compares a long-lived hud with one built afresh at every step. In both, a layout has
 * to exist before the change, or there would be nothing stale to catch.
 */
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "engine/core/Dump.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"

namespace engine {
namespace {

using testing::Clicks;
using testing::UiScene;

/// The colours of the quads in draw order (one per quad: its first vertex).
std::vector<Color> quadColors(const DrawList2D& out) {
    // Vertices come four to a quad, so a list of 12 gives three colours. A glyph of text is a quad
    // too and counts here like an image.
    std::vector<Color> colors;
    for (size_t i = 0; i < out.vertices().size(); i += 4)
        colors.push_back(out.vertices()[i].color);
    return colors;
}

// Every test gets its own scene and its own click counter, so counts start afresh and no canvas
// carries over from one test to the next.
struct UiSystemTest : ::testing::Test, UiScene {
    Button& button(const std::string& name, GameObject& parent, float x, float y, Clicks& target,
                   const char* method = "Click") {
        // The Button goes on the image's own object, so the same object is both the graphic a
        // pointer hits and the control it presses. The click is bound by method name, which is
        // what lets a tap find the button as Clicks.Click.
        Image& img = image(name, parent, x, y, 100, 50);
        Button& b = img.gameObject().addComponent<Button>();
        b.onClick.add(target, method);
        return b;
    }
    // The initialiser uses the engine of the UiScene base, which works because bases are built
    // before members.
    Clicks& clicks = engine.createObject("Receiver").addComponent<Clicks>();
};

// Bottom has sort order -1 and Top has 5, so Bottom draws first although it was made second.
// Inside Bottom a parent comes before its child and the child before the next sibling, which gives
// green, blue, yellow and then Top's red.
TEST_F(UiSystemTest, CanvasesDrawBySortOrderThenHierarchy) {
    GameObject& top = canvas("Top", 5);
    GameObject& bottom = canvas("Bottom", -1);
    image("T1", top, 0, 0, 10, 10, Color::red());
    GameObject& b1 = image("B1", bottom, 0, 0, 10, 10, Color::green()).gameObject();
    image("B1child", b1, 0, 0, 5, 5, Color::blue());
    image("B2", bottom, 20, 0, 10, 10, Color::yellow());
    EXPECT_EQ(quadColors(draw()),
              (std::vector<Color>{Color::green(), Color::blue(), Color::yellow(), Color::red()}));
    // Equal sort orders draw in hierarchy order, whatever order they were enabled in.
    GameObject& first = canvas("First", 7);
    GameObject& second = canvas("Second", 7);
    image("F", first, 0, 0, 10, 10, Color::black());
    image("S", second, 0, 0, 10, 10, Color::gray());
    first.getComponent<Canvas>()->setEnabled(false);
    first.getComponent<Canvas>()->setEnabled(true);
    EXPECT_EQ(quadColors(draw()),
              (std::vector<Color>{Color::green(), Color::blue(), Color::yellow(), Color::red(),
                                  Color::black(), Color::gray()}));
    // Both canvases are hidden so that the checks below concern Top and Bottom alone.
    first.setActive(false);
    second.setActive(false);

    top.getComponent<Canvas>()->setEnabled(false);  // switched off by code: not drawn
    // Switching B1 off takes its child with it, and Top is already off, so B2's yellow is the one
    // quad left.
    b1.setActive(false);
    EXPECT_EQ(quadColors(draw()), (std::vector<Color>{Color::yellow()}));
    EXPECT_EQ(ui.findCanvas("Bottom"), bottom.getComponent<Canvas>());
    EXPECT_EQ(ui.findCanvas("Top"), top.getComponent<Canvas>());  // found to be switched on
    EXPECT_EQ(ui.findCanvas("B1"), nullptr);
}

// The reference width of 640 on a 1280 pixel screen gives a factor of 2, so Inner at (10, 10) with
// size 50 lands at (20, 20) with size 100. Panel has a group but no graphic, so the four vertices
// all belong to Inner, and its alpha is 0.5 * 0.5 = 0.25.
TEST_F(UiSystemTest, ScalerAndGroupsShapeWhatIsDrawn) {
    GameObject& c = canvas("Hud");
    auto& scaler = c.addComponent<CanvasScaler>();
    scaler.referenceResolution = {640, 360};  // the headless screen is twice that
    GameObject& panel = element("Panel", c, 0, 0, 200, 100);
    auto& outer = panel.addComponent<CanvasGroup>();
    outer.alpha = 0.5f;
    GameObject& inner = element("Inner", panel, 10, 10, 50, 50);
    inner.addComponent<CanvasGroup>().alpha = 0.5f;
    Image& img = inner.addComponent<Image>();
    DrawList2D out = draw();
    ASSERT_EQ(out.vertices().size(), 4u);
    EXPECT_FLOAT_EQ(out.vertices()[0].color.a, 0.25f);  // nested groups multiply
    EXPECT_EQ(img.screenRect(), (Rect{20, 20, 100, 100}));
    EXPECT_FLOAT_EQ(c.getComponent<Canvas>()->scaleFactor(), 2);
}

// Under spans x 100 to 200 and y 100 to 150, Over spans x 120 to 220 and y 110 to 160, so the
// point (150, 120) lies in both and the canvas order alone decides. The two buttons report to
// separate counters, which shows which one was clicked. The steps build on each other: each keeps
// the switches set before it.
TEST_F(UiSystemTest, TheTopMostElementTakesThePress) {
    GameObject& low = canvas("Low", 0);
    GameObject& high = canvas("High", 1);
    Button& under = button("Under", low, 100, 100, clicks);
    Clicks& other = engine.createObject("Other").addComponent<Clicks>();
    Button& over = button("Over", high, 120, 110, other);
    press({150, 120});
    lift({150, 120});
    EXPECT_EQ(other.count, 1);
    EXPECT_EQ(clicks.count, 0);
    // Released away from the button: no click.
    press({150, 120});
    lift({600, 600});
    EXPECT_EQ(other.count, 1);
    // A group that lets raycasts through uncovers the one below.
    high.addComponent<CanvasGroup>().blocksRaycasts = false;
    // The layout folds the group flags into what it stores for each element, so it runs again
    // after a flag changes and before the next press.
    ui.layout();
    press({150, 120});
    lift({150, 120});
    EXPECT_EQ(clicks.count, 1);
    // A non-interactable group still takes the press, but nothing is clicked.
    low.addComponent<CanvasGroup>().interactable = false;
    ui.layout();
    EXPECT_FALSE(under.isInteractable());
    press({150, 120});
    lift({150, 120});
    EXPECT_EQ(clicks.count, 1);
    // The point still counts as taken, so a press on a dead button does not fall through to the
    // world behind it.
    EXPECT_TRUE(ui.hitTest({150, 120}).blocked);
    // A disabled raycaster: the canvas draws but takes no touches.
    low.addComponent<GraphicRaycaster>().setEnabled(false);
    ui.layout();
    // High still lets rays through because of its group, so once Low's raycaster is off no canvas
    // is left to take the point.
    EXPECT_FALSE(ui.hitTest({150, 120}).blocked);
    (void)over;
}

// The press is held across the first draw, because the pressed colour shows only between press and
// lift. The last check changes nothing but the interactable flag, and the next draw has to show
// it.
TEST_F(UiSystemTest, PressedControlsShowTheirPressedColour) {
    GameObject& c = canvas("Canvas");
    Button& b = button("Play", c, 0, 0, clicks);
    b.pressedColor = Color::red();
    press({10, 10});
    EXPECT_EQ(quadColors(draw()), (std::vector<Color>{Color::red()}));
    lift({10, 10});
    EXPECT_EQ(quadColors(draw()), (std::vector<Color>{Color::white()}));
    b.interactable = false;
    EXPECT_EQ(quadColors(draw()), (std::vector<Color>{b.disabledColor}));
}

// A tap returns true whenever some element answers to the target, even if the press is refused, so
// the click count and the log tell the outcomes apart. Each obstacle is removed before the next is
// set up, otherwise an earlier reason for refusal could hide the one under test.
TEST_F(UiSystemTest, TapsPressByNameOrByBoundMethodAndSayWhyTheyFail) {
    GameObject& c = canvas("Menu");
    Button& play = button("PlayButton", c, 100, 100, clicks);
    // The label covers 110 to 130 on both axes. A tap on PlayButton lands at its centre (150, 125)
    // and misses the label, while a tap on Label lands at (120, 120), hits the label first and
    // reaches the button as its nearest control.
    Image& label = image("Label", play.gameObject(), 10, 10, 20, 20);  // a child on top
    (void)label;
    EXPECT_TRUE(engine.tap("PlayButton"));
    EXPECT_TRUE(engine.tap("Label"));  // a tap on a button's child presses the button
    EXPECT_TRUE(engine.tap("Clicks.Click"));
    EXPECT_EQ(clicks.count, 3);

    // Sort order 3 puts this canvas above Menu, and the sheet fills the whole headless screen, so
    // it also covers the button's centre.
    GameObject& cover = canvas("Cover", 3);
    image("Sheet", cover, 0, 0, 1280, 720);
    EXPECT_TRUE(engine.tap("PlayButton"));
    EXPECT_EQ(clicks.count, 3);
    EXPECT_TRUE(engine.log().contains(
        "tap 'PlayButton' refused: 'Menu/PlayButton' is covered by 'Cover/Sheet'"));
    cover.setActive(false);

    play.interactable = false;
    EXPECT_TRUE(engine.tap("Clicks.Click"));
    EXPECT_EQ(clicks.count, 3);
    EXPECT_TRUE(engine.log().contains("'Menu/PlayButton' is not interactable"));
    play.interactable = true;

    c.setActive(false);  // a hidden panel is never pressed, not even by method
    EXPECT_TRUE(engine.tap("Clicks.Click"));
    EXPECT_TRUE(engine.tap("PlayButton"));
    EXPECT_EQ(clicks.count, 3);
    EXPECT_TRUE(engine.log().contains("is not shown"));

    EXPECT_FALSE(engine.tap("Nowhere"));  // not UI at all: the engine reports it

    c.setActive(true);
    element("Spacer", c, 0, 0, 10, 10);  // laid out, but nothing there takes a press
    EXPECT_TRUE(engine.tap("Spacer"));
    EXPECT_TRUE(engine.log().contains("'Menu/Spacer' has no graphic or control to press"));
    // The objects stay active here and only the canvas component is off, which gives a different
    // reason from the hidden panel above.
    c.getComponent<Canvas>()->setEnabled(false);
    EXPECT_TRUE(engine.tap("PlayButton"));
    EXPECT_TRUE(engine.log().contains("'Menu/PlayButton' is not on an enabled canvas"));
    EXPECT_EQ(clicks.count, 3);
}

// Of three texts, one sits on an inactive object and one is a disabled component, so two separate
// ways of being off are covered. The whole list is compared, so an extra entry would fail as much
// as a missing one.
TEST_F(UiSystemTest, DumpListsTheActiveTexts) {
    GameObject& c = canvas("Hud");
    Text& score = element("Score", c, 0, 0, 200, 40).addComponent<Text>();
    score.text = "Points: 120";
    Text& hidden = element("Hidden", c, 0, 50, 200, 40).addComponent<Text>();
    hidden.text = "secret";
    hidden.gameObject().setActive(false);
    Text& off = element("Off", c, 0, 100, 200, 40).addComponent<Text>();
    off.text = "off";
    off.setEnabled(false);
    Dump d(engine);
    EXPECT_EQ(d.json()["texts"], (nlohmann::json{{"Hud/Score", "Points: 120"}}));
}

TEST_F(UiSystemTest, GuiCallsDrawOnlyInTheirFrame) {
    // The canvas is empty, so whatever is drawn comes from the immediate-mode calls.
    canvas("Canvas");
    ui.gui([](Gui& g) {
        g.box({10, 10, 50, 50}, Color::red());
        g.label({0, 0, 300, 40}, "Hi", 20);
    });
    DrawList2D out = draw();
    EXPECT_EQ(out.vertices().size(), 12u);  // a box and two glyphs
    EXPECT_EQ(out.vertices()[0].color, Color::red());
    // The draw before used up the call, so a second draw has nothing to show.
    EXPECT_TRUE(draw().empty());
    // Undrawn calls (a headless run) do not pile up into a later frame.
    ui.gui([](Gui& g) { g.box({0, 0, 5, 5}, Color::red()); });
    frame();
    EXPECT_TRUE(draw().empty());
}

TEST_F(UiSystemTest, TextIsDrawnAsGivenAndLaidOutOnce) {
    GameObject& c = canvas("Canvas");
    Text& t = element("Title", c, 0, 0, 400, 100).addComponent<Text>();
    t.text = "\uFEE1\uFEFC\uFEB3";  // shaped by the caller: never reshaped
    t.fontSize = 30;
    DrawList2D out = draw();
    ASSERT_EQ(out.vertices().size(), 12u);
    // Vertices 0 and 4 start the first and second glyphs. The first must lie to the left, so the
    // characters run in the order given and are not reversed.
    EXPECT_LT(out.vertices()[0].position.x, out.vertices()[4].position.x);
    // A copy is taken, not a reference, so that the value from before the second draw is there to
    // compare with.
    const GlyphQuad first = t.layout().quads[0];
    draw();
    EXPECT_EQ(t.layout().quads[0].p0, first.p0);
    t.text = "ab\xFF";  // bad bytes draw the replacement glyph
    EXPECT_EQ(draw().vertices().size(), 12u);
}

/// A hud laid out once, then changed in one way: the next frame shows the change.
struct LayoutChange {
    // Also becomes the test's name, so it has to be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    // Runs between two frames, and may run frames of its own when a change takes several steps.
    std::function<void(UiScene&, GameObject& panel)> change;
    std::vector<Color> colors;                ///< the quads drawn after the change
    Rect b;                                   ///< the rect of the element "B" after the change
    Vec2 screen = UiSystem::kHeadlessScreen;  ///< pixels, drawn on after the change
};

// GoogleTest finds this through the parameter's type, so it has to stay in the same namespace.
// Failures then show the row's name instead of raw bytes.
void PrintTo(const LayoutChange& c, std::ostream* os) {
    *os << c.name;
}

class UiLayoutChangeTest : public ::testing::TestWithParam<LayoutChange>, public UiScene {};

// Panel sits at (100, 100), and B at (30, 0) inside it, so B starts at (130, 100). Empty has no
// graphic and Hidden is inactive, so they add no quads until a row changes them, and B carries a
// group that the group rows can alter.
TEST_P(UiLayoutChangeTest, IsLaidOutTheNextFrame) {
    GameObject& hud = canvas("Hud");
    GameObject& panel = image("Panel", hud, 100, 100, 50, 50, Color::red()).gameObject();
    image("A", panel, 0, 0, 10, 10, Color::green());
    Image& b = image("B", panel, 30, 0, 10, 10, Color::blue());
    b.gameObject().addComponent<CanvasGroup>();
    element("Empty", panel, 0, 30, 10, 10);
    image("Hidden", panel, 30, 30, 10, 10, Color::black()).gameObject().setActive(false);
    // The hud is laid out by a draw and again by a frame before anything changes, so the change
    // meets a layout that is already being kept.
    draw();
    frame();
    GetParam().change(*this, panel);
    frame();
    DrawList2D out;
    ui.draw(out, GetParam().screen);
    EXPECT_EQ(quadColors(out), GetParam().colors);
    EXPECT_EQ(b.screenRect(), GetParam().b);
    const Vec2 screen = GetParam().screen;
    // The canvas's own rectangle is in pixels and equals the screen in every row, also when a
    // scaler doubles its contents.
    EXPECT_EQ(hud.getComponent<RectTransform>()->screenRect(), (Rect{0, 0, screen.x, screen.y}));
}

GameObject& child(GameObject& panel, const char* name) {
    // The result is dereferenced unchecked, so the name has to be one that the test gave to a
    // child of the panel.
    return *panel.findChild(name);
}

const Color kRed = Color::red(), kGreen = Color::green(), kBlue = Color::blue();
const Rect kB{130, 100, 10, 10};

// Each row gives the colours in draw order, then B's rectangle. An element with alpha 0 is missing
// from the colours, since it adds no quad at all. In the row that switches the canvas off nothing
// is drawn, yet B keeps the rectangle it last had.
INSTANTIATE_TEST_SUITE_P(
    UiSystem, UiLayoutChangeTest,
    ::testing::Values(
        LayoutChange{"Nothing", [](UiScene&, GameObject&) {}, {kRed, kGreen, kBlue}, kB},
        LayoutChange{"GraphicAdded",
                     [](UiScene&, GameObject& p) {
                         child(p, "Empty").addComponent<Image>().color = Color::yellow();
                     },
                     {kRed, kGreen, kBlue, Color::yellow()},
                     kB},
        LayoutChange{"GraphicReplaced",
                     [](UiScene& s, GameObject& p) {
                         GameObject& a = child(p, "A");
                         s.engine.destroy(*a.getComponent<Image>());
                         // A frame runs between the removal and the new image, which may then be
                         // created at the old one's address. A kept plain pointer could not tell
                         // the two apart.
                         s.frame();
                         a.addComponent<Image>().color = Color::black();
                     },
                     {kRed, Color::black(), kBlue},
                     kB},
        LayoutChange{
            "ObjectReplacedInItsPlace",
            [](UiScene& s, GameObject& p) {
                s.engine.destroy(child(p, "A"));
                s.frame();
                // Index 0 puts the new object where A was visited, ahead of B, so only its
                // identity and colour differ at that position.
                s.image("A2", p, 0, 0, 10, 10, Color::gray()).gameObject().setSiblingIndex(0);
            },
            {kRed, Color::gray(), kBlue},
            kB},
        LayoutChange{"SiblingsReordered",
                     [](UiScene&, GameObject& p) { child(p, "B").setSiblingIndex(0); },
                     {kRed, kBlue, kGreen},
                     kB},
        LayoutChange{"ObjectSwitchedOn",
                     [](UiScene&, GameObject& p) { child(p, "Hidden").setActive(true); },
                     {kRed, kGreen, kBlue, Color::black()},
                     kB},
        LayoutChange{
            "CanvasSwitchedOff",
            [](UiScene&, GameObject& p) { p.parent()->getComponent<Canvas>()->setEnabled(false); },
            {},
            kB},
        LayoutChange{
            "GroupFaded",
            [](UiScene&, GameObject& p) { child(p, "B").getComponent<CanvasGroup>()->alpha = 0; },
            {kRed, kGreen},
            kB},
        LayoutChange{"GroupSwitchedOff",
                     [](UiScene&, GameObject& p) {
                         auto* g = child(p, "B").getComponent<CanvasGroup>();
                         // With alpha 0 set first, B stays visible only if a disabled group is
                         // ignored altogether.
                         g->alpha = 0;
                         g->setEnabled(false);
                     },
                     {kRed, kGreen, kBlue},
                     kB},
        LayoutChange{
            "ScreenResized", [](UiScene&, GameObject&) {}, {kRed, kGreen, kBlue}, kB, {640, 360}},
        LayoutChange{"ObjectSwitchedOff",
                     [](UiScene&, GameObject& p) { child(p, "A").setActive(false); },
                     {kRed, kBlue},
                     kB},
        LayoutChange{
            "GroupAdded",
            [](UiScene&, GameObject& p) { child(p, "A").addComponent<CanvasGroup>().alpha = 0; },
            {kRed, kBlue},
            kB},
        LayoutChange{
            "NestedCanvasSwitchedOff",
            [](UiScene&, GameObject& p) { child(p, "B").addComponent<Canvas>().setEnabled(false); },
            {kRed, kGreen},
            kB},
        LayoutChange{"RectMoved",
                     [](UiScene&, GameObject& p) {
                         // B's left edge becomes the panel's 100 plus 40, which is 140.
                         child(p, "B").getComponent<RectTransform>()->anchoredPosition = {40, 0};
                     },
                     {kRed, kGreen, kBlue},
                     {140, 100, 10, 10}},
        LayoutChange{"ObjectScaled",
                     [](UiScene&, GameObject& p) {
                         child(p, "B").transform().setLocalScale({2, 2, 1});
                     },
                     {kRed, kGreen, kBlue},
                     {130, 100, 20, 20}},
        LayoutChange{"ParentMoved",
                     [](UiScene&, GameObject& p) {
                         // Only the parent is touched, yet B must follow it: 200 + 30 = 230.
                         p.getComponent<RectTransform>()->anchoredPosition = {200, 100};
                     },
                     {kRed, kGreen, kBlue},
                     {230, 100, 10, 10}},
        LayoutChange{"CanvasScaled",
                     [](UiScene&, GameObject& p) {
                         // The factor of 2 applies to positions and sizes alike: B goes from (130,
                         // 100) with size 10 to (260, 200) with size 20.
                         auto& scaler = p.parent()->addComponent<CanvasScaler>();
                         scaler.referenceResolution = {640, 360};  // twice as large
                     },
                     {kRed, kGreen, kBlue},
                     {260, 200, 20, 20}}),
    [](const ::testing::TestParamInfo<LayoutChange>& info) { return info.param.name; });

/// What a hud of five elements reads: rects, scales, groups and activity.
struct HudValues {
    struct Element {
        // In order: anchorMin, anchorMax, pivot, anchoredPosition and sizeDelta. Hud::apply reads
        // them by index, so the order must match there.
        std::array<Vec2, 5> rect{Vec2{0, 0}, Vec2{0, 0}, Vec2{0, 0}, Vec2{10, 10}, Vec2{40, 30}};
        Vec3 scale{1, 1, 1};
        bool active = true;
        // The group flags and the alpha act only on E0, E1 and E4, which have a group. On E2 and
        // E3 they are read by nothing.
        bool groupOn = true, interactable = true, blocksRaycasts = true, ignoreParent = false;
        float alpha = 1;
    };
    std::array<Element, 5> elements;
};

/// The hud: Canvas > E0 (button, group) > E1 (group) > E3, E0 > E2, Canvas > E4 (group).
struct Hud {
    UiScene scene;
    std::array<GameObject*, 5> objects{};

    explicit Hud(const HudValues& v) {
        GameObject& c = scene.canvas("Hud");
        const std::array<GameObject*, 5> parents{&c, nullptr, nullptr, nullptr, &c};
        // An index of -1 takes the parent from the array above, and any other names an element
        // made earlier in the loop. E3 has index 1, so it goes under E1. An element can therefore
        // only name a parent with a lower number.
        const std::array<int, 5> parentIndex{-1, 0, 0, 1, -1};
        for (size_t i = 0; i < objects.size(); ++i) {
            GameObject& parent = parentIndex[i] < 0 ? *parents[i] : *objects[parentIndex[i]];
            // The red channel grows by 0.1 per element, so comparing vertices also shows elements
            // drawn in the wrong order.
            Image& img = scene.image("E" + std::to_string(i), parent, 0, 0, 1, 1,
                                     Color{0.1f * float(i), 0.5f, 1, 1});
            objects[i] = &img.gameObject();
            if (i != 2 && i != 3) objects[i]->addComponent<CanvasGroup>();
            if (i == 0) objects[i]->addComponent<Button>();
        }
        apply(v);
    }
    // Writes every value each time, not just the one that changed, so a step without a change
    // still assigns equal values everywhere and the kept layout must see that nothing differs.
    void apply(const HudValues& v) {
        for (size_t i = 0; i < objects.size(); ++i) {
            const HudValues::Element& e = v.elements[i];
            auto* rt = objects[i]->getComponent<RectTransform>();
            rt->anchorMin = e.rect[0];
            rt->anchorMax = e.rect[1];
            rt->pivot = e.rect[2];
            rt->anchoredPosition = e.rect[3];
            rt->sizeDelta = e.rect[4];
            objects[i]->transform().setLocalScale(e.scale);
            objects[i]->setActive(e.active);
            if (auto* g = objects[i]->getComponent<CanvasGroup>()) {
                g->setEnabled(e.groupOn);
                g->interactable = e.interactable;
                g->blocksRaycasts = e.blocksRaycasts;
                g->ignoreParentGroups = e.ignoreParent;
                g->alpha = e.alpha;
            }
        }
    }
};

template <class T>
bool sameBits(const T& a, const T& b) {
    // Comparing bytes makes a NaN equal to the same NaN and tells -0 from 0, which == would not
    // do. It suits only plain types without padding, whose bytes are all value.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A hud kept across changes (whose last layout may hold) draws, places and hit-tests exactly
// what a hud built afresh with the same values does, over seeded changes of one value at a
// time, NaN, -0 and no change at all among them.
TEST(UiLayoutKept, MatchesAFreshLayoutOverSeededChanges) {
    const float nan = std::nanf("");
    // Since -0 equals 0 as a float, a change between them can leave the last layout standing, and
    // its result must still match a fresh one bit for bit. Zero is listed twice and so comes up
    // twice as often.
    const std::array<float, 9> values{0, 0.5f, 1, -0.f, 10, 25, -5, nan, 0};
    // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing step
    // number can be reached again.
    std::mt19937 rng(15);
    auto pick = [&](size_t n) { return size_t(rng() % n); };
    HudValues v;
    Hud kept(v);
    // Changes are undone a step or two later, so that the hud keeps drawing; a NaN (which
    // lays it out every frame) lasts one step.
    std::vector<std::function<void()>> undo;
    bool undoNow = false;
    int drawn = 0;  // steps that draw four elements or more
    for (int step = 0; step < 600; ++step) {
        // After a NaN the flag stays set through the whole loop, so every pending change is
        // undone. Otherwise the loop pops until at most two are left, then goes on for as long as
        // the coin toss says so. With three pending, one goes for certain and the others by
        // chance.
        while (!undo.empty() && (undoNow || undo.size() > 2 || pick(2) == 0)) {
            undo.back()();  // the newest first, so that a value changed twice comes back
            undo.pop_back();
        }
        undoNow = false;
        HudValues::Element& e = v.elements[pick(v.elements.size())];
        const float x = values[pick(values.size())];
        float* field = nullptr;
        bool* flag = nullptr;
        // Of eight equal cases, three change the rectangle, one each the scale, the alpha, the
        // active flag and a group flag, and the last changes nothing.
        switch (pick(8)) {
            case 0:
            case 1:
            case 2: {
                Vec2& r = e.rect[pick(e.rect.size())];
                field = pick(2) ? &r.x : &r.y;
                break;
            }
            case 3:
                field = &(&e.scale.x)[pick(3)];
                break;
            case 4:
                field = &e.alpha;
                break;
            case 5:
                flag = &e.active;
                break;
            case 6: {
                bool* flags[] = {&e.groupOn, &e.interactable, &e.blocksRaycasts, &e.ignoreParent};
                flag = flags[pick(4)];
                break;
            }
            default:
                break;  // nothing changes
        }
        if (field) {
            // The old value is captured before the write below. The pointer stays good because it
            // points into v, whose elements sit in fixed arrays and outlive the undo list.
            undo.push_back([field, old = *field] { *field = old; });
            *field = x;
            undoNow = std::isnan(x);
        }
        if (flag) {
            undo.push_back([flag, old = *flag] { *flag = old; });
            *flag = !*flag;
        }
        kept.apply(v);
        const DrawList2D got = kept.scene.draw();
        // A new scene has no earlier layout to keep, so its result depends on the values alone and
        // serves as the reference.
        Hud fresh(v);
        const DrawList2D want = fresh.scene.draw();
        drawn += want.vertices().size() >= 4 * 4;
        // The counts are asserted first because the loop below indexes both lists by the length of
        // one.
        ASSERT_EQ(got.vertices().size(), want.vertices().size()) << "step " << step;
        for (size_t i = 0; i < got.vertices().size(); ++i)
            ASSERT_TRUE(sameBits(got.vertices()[i], want.vertices()[i]))
                << "step " << step << " vertex " << i;
        for (size_t i = 0; i < kept.objects.size(); ++i) {
            if (!kept.objects[i]->activeInHierarchy()) continue;  // keeps its last rect
            ASSERT_TRUE(sameBits(kept.objects[i]->getComponent<RectTransform>()->screenRect(),
                                 fresh.objects[i]->getComponent<RectTransform>()->screenRect()))
                << "step " << step << " E" << i;
        }
        // Steps of 7.5 are exact in floating point, so the loop reaches 120 and tests 17 by 17
        // points. With the default values the deepest element, E3, spans (30, 30) to (70, 60),
        // well inside the grid.
        for (float px = 0; px <= 120; px += 7.5f)
            for (float py = 0; py <= 120; py += 7.5f) {
                const UiSystem::Hit a = kept.scene.ui.hitTest({px, py});
                const UiSystem::Hit b = fresh.scene.ui.hitTest({px, py});
                // The two huds live in separate scenes, so their pointers never match and the hits
                // are compared by object name.
                ASSERT_EQ(a.object ? a.object->name() : "", b.object ? b.object->name() : "")
                    << "step " << step << " at " << px << ", " << py;
                ASSERT_EQ(a.control != nullptr, b.control != nullptr);
                ASSERT_EQ(a.blocked, b.blocked);
            }
    }
    // Guards against an empty comparison: switching E0 off alone hides four of the five elements,
    // and two huds that draw nothing would agree on everything.
    EXPECT_GT(drawn, 300) << "of 600";
}

}  // namespace
}  // namespace engine
