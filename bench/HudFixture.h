// A 60-widget HUD for the frame benchmarks: 20 buttons with labels and 20 filled bars on one
// scaled canvas.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace bench {

inline void buildHud60(engine::Engine& e) {
    using namespace engine;
    GameObject& canvas = e.createObject("Hud");
    canvas.addComponent<Canvas>();
    canvas.addComponent<CanvasScaler>();
    for (int i = 0; i < 20; ++i) {
        GameObject& b = e.createObject("Button" + std::to_string(i), &canvas);
        b.addComponent<RectTransform>().place(
            {0, 0}, {120, 40}, {float(20 + (i % 10) * 125), float(20 + (i / 10) * 50)}, {0, 0});
        b.addComponent<Image>().color = {0.2f, 0.3f, 0.4f, 0.8f};
        b.addComponent<Button>();
        GameObject& l = e.createObject("Label", &b);
        l.addComponent<RectTransform>().stretch();
        Text& t = l.addComponent<Text>();
        t.text = "Weapon " + std::to_string(i);
        t.fontSize = 18;
        t.alignment = TextAnchor::MiddleCenter;
        GameObject& bar = e.createObject("Bar" + std::to_string(i), &canvas);
        bar.addComponent<RectTransform>().place({0, 1}, {200, 12}, {20, float(-20 - i * 16)},
                                                {0, 1});
        Image& img = bar.addComponent<Image>();
        img.type = ImageType::Filled;
        img.fillMethod = FillMethod::Horizontal;
        img.fillAmount = float(i) / 20;
    }
}

}  // namespace bench
