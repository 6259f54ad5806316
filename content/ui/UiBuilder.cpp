/*
 * Turns placement and caption records into UI objects. Every element starts in create(), gets a
 * RectTransform, and then the images, texts or controls that give it its look and behaviour.
 * Larger pieces are built from smaller ones: a button is a box with an image and a label, and a
 * yes/no dialogue is a label and two buttons. Controls reach their handlers by method name through
 * wire(), at build time. The builder holds only the scene, so a parent must exist before its
 * children, and a caller adjusts an element through the reference it gets back.
 */
#include "content/ui/UiBuilder.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "shell/Localize.h"

namespace content::ui {

namespace {

using engine::GameObject;

// A dialogue's layout on its panel: the question near the top, the answers side by side
// near the bottom with a gap between them.
constexpr Place kQuestionPlace{.anchor = kTop, .size = {640, 140}, .pos = {0, -90}};
constexpr int kQuestionFontSize = 34;
// Measured to the answers' centres, because a Place pivots on its centre by default: an answer 64
// high has its lower edge at 60 - 32 = 28.
constexpr float kAnswerLift = 60;  ///< design units from the panel's bottom edge
constexpr float kAnswerGap = 40;   ///< design units between the two answers

/// A control whose target is missing still builds (pressing it does nothing) but says so
/// while the scene is built.
void wire(engine::EventList& list, const GameObject& control, const Call& call) {
    // An empty call is allowed and adds no listener; only a method named without a target is
    // reported.
    if (call.target) {
        list.add(*call.target, call.method);
    } else if (!call.method.empty()) {
        if (engine::Engine* e = control.engine())
            e->log().warning("ui: '{0}' calls '{1}' on no target", control.name(), call.method);
    }
}

}  // namespace

GameObject& UiBuilder::create(std::string name, GameObject* parent) {
    // A live scene wakes what is added to it only through the engine.
    if (scene_.isLive()) return scene_.engine().createObject(std::move(name), parent);
    return scene_.create(std::move(name), parent);
}

// The canvas has no parent, so it stands at the scene's top. The scaler's reference resolution is
// not set here, so the design size rests on the scaler's own default.
GameObject& UiBuilder::canvas(std::string name, int sortOrder, float match) {
    GameObject& g = create(std::move(name), nullptr);
    g.addComponent<engine::RectTransform>();
    g.addComponent<engine::Canvas>().sortOrder = sortOrder;
    g.addComponent<engine::CanvasScaler>().matchWidthOrHeight = match;
    return g;
}

GameObject& UiBuilder::panel(std::string name, GameObject& parent, engine::Color background,
                             bool withGroup) {
    GameObject& g = fill(std::move(name), parent);
    // Only alpha is tested, so a colour with alpha 0 gets no Image whatever its other channels.
    // Code that later asks such a panel for its Image must expect null.
    if (background.a > 0) g.addComponent<engine::Image>().color = background;
    if (withGroup) g.addComponent<engine::CanvasGroup>();
    return g;
}

GameObject& UiBuilder::fill(std::string name, GameObject& parent) {
    GameObject& g = create(std::move(name), &parent);
    g.addComponent<engine::RectTransform>().stretch();
    return g;
}

GameObject& UiBuilder::box(std::string name, GameObject& parent, const Place& place) {
    GameObject& g = create(std::move(name), &parent);
    g.addComponent<engine::RectTransform>().place(place.anchor, place.size, place.pos, place.pivot);
    return g;
}

engine::Image& UiBuilder::image(std::string name, GameObject& parent, const Place& place,
                                engine::Color color) {
    auto& img = box(std::move(name), parent, place).addComponent<engine::Image>();
    img.color = color;
    return img;
}

engine::Text& UiBuilder::addText(GameObject& g, const Caption& caption) {
    auto& t = g.addComponent<engine::Text>();
    // Given both, the plain text is what shows first, while the key still goes to the Localize
    // component below.
    t.text = std::string(caption.text.empty() ? caption.key : caption.text);
    t.fontSize = caption.fontSize;
    t.color = caption.color;
    t.alignment = engine::TextAnchor::MiddleCenter;
    // A caption takes no touches, so a press on a button's words reaches the button's image
    // beneath.
    t.raycastTarget = false;
    if (!caption.key.empty())
        g.addComponent<game::Localize>().localizationKey = std::string(caption.key);
    return t;
}

engine::Text& UiBuilder::label(std::string name, GameObject& parent, const Place& place,
                               const Caption& caption) {
    return addText(box(std::move(name), parent, place), caption);
}

engine::Text& UiBuilder::label(std::string name, GameObject& parent, const Caption& caption) {
    return addText(fill(std::move(name), parent), caption);
}

engine::Button& UiBuilder::button(std::string name, GameObject& parent, const Place& place,
                                  const Caption& caption, const Call& call, engine::Color back) {
    GameObject& g = box(std::move(name), parent, place);
    g.addComponent<engine::Image>().color = back;
    auto& b = g.addComponent<engine::Button>();
    wire(b.onClick, g, call);
    label("Label", g, caption);
    return b;
}

engine::Toggle& UiBuilder::toggle(std::string name, GameObject& parent, const Place& place,
                                  std::string_view key, const Call& call) {
    GameObject& g = box(std::move(name), parent, place);
    g.addComponent<engine::Image>().color = engine::Color::clear();  // the whole row takes taps
    // With the centre pivot, an x of 22 puts the 44-wide box flush with the row's left edge.
    GameObject& boxObj = box("Box", g, {.anchor = kLeft, .size = {44, 44}, .pos = {22, 0}});
    boxObj.addComponent<engine::Image>().color = kButton;
    auto& check = image("Check", boxObj, {.size = {28, 28}}, kAccent);
    check.raycastTarget = false;
    auto& t = g.addComponent<engine::Toggle>();
    // The toggle sits on the row but targets the box, since the row's own image is invisible.
    t.targetGraphic = boxObj.getComponent<engine::Image>();
    t.graphic = &check;
    wire(t.onValueChanged, g, call);
    // A 300-wide caption centred at 210 spans 60 to 360: it leaves 16 units after the box and ends
    // at the width of kToggleSize.
    engine::Text& caption = label("Label", g, {.anchor = kLeft, .size = {300, 44}, .pos = {210, 0}},
                                  {.key = key, .fontSize = 26});
    // addText() centres every caption, so this has to be set afterwards.
    caption.alignment = engine::TextAnchor::MiddleLeft;
    return t;
}

engine::Slider& UiBuilder::slider(std::string name, GameObject& parent, const Place& place,
                                  const SliderLook& look, const Call& call) {
    engine::Image& back = image(std::move(name), parent, place, look.back);
    GameObject& fillObj = fill("Fill", back.gameObject());
    auto& f = fillObj.addComponent<engine::Image>();
    f.color = look.fill;
    // Touches on the filled part go through to the background, whose object holds the slider.
    f.raycastTarget = false;
    auto& s = back.gameObject().addComponent<engine::Slider>();
    s.minValue = look.min;
    s.maxValue = look.max;
    // The slider drives this rectangle to show its value; the starting value itself is left to the
    // caller.
    s.fillRect = fillObj.getComponent<engine::RectTransform>();
    wire(s.onValueChanged, back.gameObject(), call);
    return s;
}

void UiBuilder::yesNo(GameObject& panel, const Question& q) {
    label("Question", panel, kQuestionPlace, {.key = q.key, .fontSize = kQuestionFontSize});
    // Distance of each answer's centre from the panel's middle. For the default width of 220 it is
    // 110 + 20 = 130, so the answers span -240 to -20 and 20 to 240, and the panel must be at
    // least 480 wide to hold them.
    const float x = q.answerSize.x / 2 + kAnswerGap / 2;
    button(q.yes.name, panel, {.anchor = kBottom, .size = q.answerSize, .pos = {-x, kAnswerLift}},
           {.key = q.yes.key}, q.yes.call);
    button(q.no.name, panel, {.anchor = kBottom, .size = q.answerSize, .pos = {x, kAnswerLift}},
           {.key = q.no.key}, q.no.call);
}

}  // namespace content::ui
