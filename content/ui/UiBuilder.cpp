#include "content/ui/UiBuilder.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "shell/Localize.h"

namespace content::ui {

using engine::GameObject;
using engine::Vec2;

GameObject& UiBuilder::canvas(std::string name, int sortOrder) {
    GameObject& g = scene_.create(std::move(name));
    g.addComponent<engine::RectTransform>();
    g.addComponent<engine::Canvas>().sortOrder = sortOrder;
    g.addComponent<engine::CanvasScaler>().matchWidthOrHeight = 0.5f;
    return g;
}

GameObject& UiBuilder::panel(std::string name, GameObject& parent, engine::Color background,
                             bool withGroup) {
    GameObject& g = scene_.create(std::move(name), &parent);
    g.addComponent<engine::RectTransform>().stretch();
    if (background.a > 0) g.addComponent<engine::Image>().color = background;
    if (withGroup) g.addComponent<engine::CanvasGroup>();
    return g;
}

GameObject& UiBuilder::box(std::string name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 pos) {
    GameObject& g = scene_.create(std::move(name), &parent);
    g.addComponent<engine::RectTransform>().place(anchor, size, pos);
    return g;
}

engine::Image& UiBuilder::image(std::string name, GameObject& parent, Vec2 anchor, Vec2 size,
                                Vec2 pos, engine::Color color) {
    auto& img = box(std::move(name), parent, anchor, size, pos).addComponent<engine::Image>();
    img.color = color;
    return img;
}

engine::Text& UiBuilder::label(std::string name, GameObject& parent, Vec2 anchor, Vec2 size,
                               Vec2 pos, std::string_view key, int fontSize,
                               std::string_view text) {
    GameObject& g = box(std::move(name), parent, anchor, size, pos);
    auto& t = g.addComponent<engine::Text>();
    t.text = std::string(text.empty() ? key : text);
    t.fontSize = fontSize;
    t.color = kTextColor;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.raycastTarget = false;
    if (!key.empty()) g.addComponent<game::Localize>().localizationKey = std::string(key);
    return t;
}

engine::Button& UiBuilder::button(std::string name, GameObject& parent, Vec2 anchor, Vec2 size,
                                  Vec2 pos, std::string_view key, engine::Component* target,
                                  std::string method, std::string_view text) {
    GameObject& g = box(std::move(name), parent, anchor, size, pos);
    g.addComponent<engine::Image>().color = kButton;
    auto& b = g.addComponent<engine::Button>();
    if (target) b.onClick.add(*target, std::move(method));
    GameObject& l = scene_.create("Label", &g);
    l.addComponent<engine::RectTransform>().stretch();
    auto& t = l.addComponent<engine::Text>();
    t.text = std::string(text.empty() ? key : text);
    t.fontSize = 28;
    t.color = kTextColor;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.raycastTarget = false;
    if (!key.empty()) l.addComponent<game::Localize>().localizationKey = std::string(key);
    return b;
}

engine::Toggle& UiBuilder::toggle(std::string name, GameObject& parent, Vec2 anchor, Vec2 pos,
                                  std::string_view key, engine::Component* target,
                                  std::string method) {
    GameObject& g = box(std::move(name), parent, anchor, {360, 48}, pos);
    g.addComponent<engine::Image>().color = engine::Color::clear();  // the whole row takes taps
    GameObject& boxObj = box("Box", g, {0, 0.5f}, {44, 44}, {22, 0});
    boxObj.addComponent<engine::Image>().color = kButton;
    auto& check = image("Check", boxObj, {0.5f, 0.5f}, {28, 28}, {}, kAccent);
    check.raycastTarget = false;
    auto& t = g.addComponent<engine::Toggle>();
    t.targetGraphic = boxObj.getComponent<engine::Image>();
    t.graphic = &check;
    if (target) t.onValueChanged.add(*target, std::move(method));
    engine::Text& caption = label("Label", g, {0, 0.5f}, {300, 44}, {210, 0}, key, 26);
    caption.alignment = engine::TextAnchor::MiddleLeft;
    return t;
}

engine::Slider& UiBuilder::slider(std::string name, GameObject& parent, Vec2 anchor, Vec2 size,
                                  Vec2 pos, float min, float max, engine::Component* target,
                                  std::string method) {
    GameObject& g = box(std::move(name), parent, anchor, size, pos);
    g.addComponent<engine::Image>().color = kButton;
    GameObject& fill = box("Fill", g, {0, 0}, {0, 0});
    fill.getComponent<engine::RectTransform>()->stretch();
    fill.addComponent<engine::Image>().color = kAccent;
    fill.getComponent<engine::Image>()->raycastTarget = false;
    auto& s = g.addComponent<engine::Slider>();
    s.minValue = min;
    s.maxValue = max;
    s.fillRect = fill.getComponent<engine::RectTransform>();
    if (target) s.onValueChanged.add(*target, std::move(method));
    return s;
}

}  // namespace content::ui
