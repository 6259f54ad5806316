// Builds UI in scene builders: canvases, panels, labels and controls placed by anchor in the
// 1280 x 720 design space, with labels that are localised by key.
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

class UiBuilder {
public:
    explicit UiBuilder(engine::Scene& scene) : scene_(scene) {}

    /// A screen canvas scaled from the 1280 x 720 design size.
    engine::GameObject& canvas(std::string name, int sortOrder = 0);
    /// A full-screen panel under `parent` with a background colour (clear: no image).
    engine::GameObject& panel(std::string name, engine::GameObject& parent,
                              engine::Color background = kPanel, bool withGroup = true);
    /// An empty element of `size` design units at `anchor` of its parent, offset by `pos`.
    engine::GameObject& box(std::string name, engine::GameObject& parent, engine::Vec2 anchor,
                            engine::Vec2 size, engine::Vec2 pos = {});
    engine::Image& image(std::string name, engine::GameObject& parent, engine::Vec2 anchor,
                         engine::Vec2 size, engine::Vec2 pos, engine::Color color);
    /// A text showing the localised text of `key` (empty: `text` as given).
    engine::Text& label(std::string name, engine::GameObject& parent, engine::Vec2 anchor,
                        engine::Vec2 size, engine::Vec2 pos, std::string_view key,
                        int fontSize = 28, std::string_view text = {});
    /// A button whose first child is its localised label; pressing it calls `method` on
    /// `target` by name.
    engine::Button& button(std::string name, engine::GameObject& parent, engine::Vec2 anchor,
                           engine::Vec2 size, engine::Vec2 pos, std::string_view key,
                           engine::Component* target, std::string method,
                           std::string_view text = {});
    /// An on/off box with a check mark and a localised caption; a change calls `method`.
    engine::Toggle& toggle(std::string name, engine::GameObject& parent, engine::Vec2 anchor,
                           engine::Vec2 pos, std::string_view key, engine::Component* target,
                           std::string method);
    /// A horizontal slider with a fill; a change calls `method` with the value.
    engine::Slider& slider(std::string name, engine::GameObject& parent, engine::Vec2 anchor,
                           engine::Vec2 size, engine::Vec2 pos, float min, float max,
                           engine::Component* target, std::string method);

    engine::Scene& scene() { return scene_; }

private:
    engine::Scene& scene_;
};

}  // namespace content::ui
