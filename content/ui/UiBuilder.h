// Builds UI in scene builders: canvases, panels, labels and controls placed by a named
// placement record in the 1280 x 720 design space, with labels that are localised by key.
// Menus, the rig's HUD and the benchmarks' HUD all build through it.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Vec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace content::ui {

/// Colours of the menu's look.
inline constexpr engine::Color kPanel{0.08f, 0.11f, 0.09f, 0.92f};
inline constexpr engine::Color kButton{0.36f, 0.43f, 0.27f, 1};
inline constexpr engine::Color kAccent{0.85f, 0.66f, 0.18f, 1};
inline constexpr engine::Color kTextColor{0.95f, 0.95f, 0.9f, 1};

/// Points of a rectangle, as fractions of its width and height from the bottom left.
inline constexpr engine::Vec2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vec2 kTop{0.5f, 1}, kBottom{0.5f, 0};
inline constexpr engine::Vec2 kLeft{0, 0.5f}, kRight{1, 0.5f};
inline constexpr engine::Vec2 kTopLeft{0, 1}, kTopRight{1, 1};
inline constexpr engine::Vec2 kBottomLeft{0, 0}, kBottomRight{1, 0};

/// The design size of toggle rows (box, gap and caption).
inline constexpr engine::Vec2 kToggleSize{360, 48};

/// Where an element sits: `size` design units whose point `pivot` lies `pos` design units
/// from its parent's point `anchor`.
struct Place {
    engine::Vec2 anchor = kCentre;
    engine::Vec2 size{100, 100};
    engine::Vec2 pos{};
    engine::Vec2 pivot = kCentre;
};

/// What a label shows: the localised text of `key`, or `text` as given when there is no key
/// (a label with a key shows the key itself until its language is loaded).
struct Caption {
    std::string_view key{};
    std::string_view text{};
    int fontSize = 28;
    engine::Color color = kTextColor;
};

/// A method called by name on `target` when a control is used (no target: no call).
struct Call {
    engine::Component* target = nullptr;
    std::string method{};
};

/// One answer of a yes/no dialogue: its button's object name, caption key and call.
struct Answer {
    std::string name{};
    std::string_view key{};
    Call call{};
};

/// A yes/no dialogue: the question's key over two answers side by side.
struct Question {
    std::string_view key{};
    Answer yes{}, no{};
    engine::Vec2 answerSize{220, 64};
};

/// A slider's range and colours.
struct SliderLook {
    float min = 0, max = 1;
    engine::Color back = kButton, fill = kAccent;
};

class UiBuilder {
public:
    /// Builds into `scene`; in a scene that already runs (the active one) every object wakes
    /// as it is made.
    explicit UiBuilder(engine::Scene& scene) : scene_(scene) {}

    /// A screen canvas scaled from the 1280 x 720 design size (`match`: 0 its width, 1 its
    /// height).
    engine::GameObject& canvas(std::string name, int sortOrder = 0, float match = 0.5f);
    /// A full-screen panel under `parent` with a background colour (clear: no image).
    engine::GameObject& panel(std::string name, engine::GameObject& parent,
                              engine::Color background = kPanel, bool withGroup = true);
    /// An empty element that fills its parent.
    engine::GameObject& fill(std::string name, engine::GameObject& parent);
    /// An empty element at `place` in its parent.
    engine::GameObject& box(std::string name, engine::GameObject& parent, const Place& place);
    engine::Image& image(std::string name, engine::GameObject& parent, const Place& place,
                         engine::Color color);
    /// A label at `place`.
    engine::Text& label(std::string name, engine::GameObject& parent, const Place& place,
                        const Caption& caption);
    /// A label that fills its parent.
    engine::Text& label(std::string name, engine::GameObject& parent, const Caption& caption);
    /// A button of colour `back` whose first child is its label; pressing it makes `call`.
    engine::Button& button(std::string name, engine::GameObject& parent, const Place& place,
                           const Caption& caption, const Call& call = {},
                           engine::Color back = kButton);
    /// An on/off row (a box with a check mark and a localised caption); a change makes
    /// `call` with the new state.
    engine::Toggle& toggle(std::string name, engine::GameObject& parent, const Place& place,
                           std::string_view key, const Call& call);
    /// A horizontal slider with a fill; a change makes `call` with the value.
    engine::Slider& slider(std::string name, engine::GameObject& parent, const Place& place,
                           const SliderLook& look, const Call& call = {});
    /// The question and its two answers, laid out on a dialogue panel.
    void yesNo(engine::GameObject& panel, const Question& question);

    engine::Scene& scene() { return scene_; }

private:
    engine::GameObject& create(std::string name, engine::GameObject* parent);
    engine::Text& addText(engine::GameObject& g, const Caption& caption);

    engine::Scene& scene_;
};

}  // namespace content::ui
