// A 60-widget HUD for the frame benchmarks: 20 buttons with labels and 20 filled bars on one
// scaled canvas, built into the running scene.
#pragma once

#include <string>

#include "content/ui/UiBuilder.h"
#include "engine/core/Engine.h"

namespace bench {

// One loop index gives both a button in a grid at the bottom left and a bar in a column at the top
// left; the engine must already have an active scene, as the builder works on it.
inline void buildHud60(engine::Engine& e) {
    using namespace content::ui;
    UiBuilder ui(*e.activeScene());
    engine::GameObject& canvas = ui.canvas("Hud", 0, 0);
    for (int i = 0; i < 20; ++i) {
        const std::string text = "Weapon " + std::to_string(i);
        // Ten to a row, with a gap of 5 across and 10 up: button 13 sits at x 20 + 3 * 125 = 395,
        // y 20 + 50 = 70.
        ui.button("Button" + std::to_string(i), canvas,
                  {.anchor = kBottomLeft,
                   .size = {120, 40},
                   .pos = {float(20 + (i % 10) * 125), float(20 + (i / 10) * 50)},
                   .pivot = kBottomLeft},
                  {.text = text, .fontSize = 18, .color = engine::Color::white()}, {},
                  {0.2f, 0.3f, 0.4f, 0.8f});
        // Negative y runs down from the top edge; 12 high every 16 leaves gaps of 4.
        engine::Image& bar = ui.image("Bar" + std::to_string(i), canvas,
                                      {.anchor = kTopLeft,
                                       .size = {200, 12},
                                       .pos = {20, float(-20 - i * 16)},
                                       .pivot = kTopLeft},
                                      engine::Color::white());
        bar.type = engine::ImageType::Filled;
        bar.fillMethod = engine::FillMethod::Horizontal;
        // The cast keeps the fraction, from 0 up to 0.95; integer division would give 0 for every
        // bar.
        bar.fillAmount = float(i) / 20;
    }
}

}  // namespace bench
