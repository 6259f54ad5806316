// Test helper (not part of the library): an engine with the UI module and a few builders for
// canvases and elements placed in pixels on the 1280 x 720 headless screen.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/TestInput.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::testing {

/// Counts calls by name and keeps the last argument, for wiring controls in tests.
class Clicks : public Behaviour<Clicks> {
public:
    int count = 0;
    float lastFloat = -1;
    bool lastBool = false;
    static void reflect(Reflector<Clicks>& r) {
        r.method("Click", &Clicks::Click)
            .method("Value", &Clicks::Value)
            .method("Flag", &Clicks::Flag);
    }
    void Click() { ++count; }
    void Value(float v) {
        ++count;
        lastFloat = v;
    }
    void Flag(bool b) {
        ++count;
        lastBool = b;
    }
};

struct UiScene {
    Engine engine;
    TestInput& step;  ///< before the UI, so that this-frame edges such as mouseButtonDown hold
    UiSystem& ui;

    UiScene() : step(engine.addSystem<TestInput>(engine)), ui(engine.addSystem<UiSystem>(engine)) {
        engine.log().setEcho(false);
    }

    GameObject& canvas(const std::string& name, int sortOrder = 0) {
        GameObject& g = engine.createObject(name);
        g.addComponent<RectTransform>();
        g.addComponent<Canvas>().sortOrder = sortOrder;
        return g;
    }
    /// An element with its bottom-left corner at (x, y) pixels of its parent, w x h pixels.
    GameObject& element(const std::string& name, GameObject& parent, float x, float y, float w,
                        float h) {
        GameObject& g = engine.createObject(name, &parent);
        auto& rt = g.addComponent<RectTransform>();
        rt.place({0, 0}, {w, h}, {x, y}, {0, 0});
        return g;
    }
    Image& image(const std::string& name, GameObject& parent, float x, float y, float w, float h,
                 Color color = Color::white()) {
        Image& img = element(name, parent, x, y, w, h).addComponent<Image>();
        img.color = color;
        return img;
    }
    DrawList2D draw() {
        DrawList2D out;
        ui.draw(out, UiSystem::kHeadlessScreen);
        return out;
    }
    void press(Vec2 p, int64_t id = 1) { ui.pointerEvent({id, PointerEvent::Phase::Down, p, {}}); }
    void move(Vec2 p, Vec2 d, int64_t id = 1) {
        ui.pointerEvent({id, PointerEvent::Phase::Move, p, d});
    }
    void lift(Vec2 p, int64_t id = 1) { ui.pointerEvent({id, PointerEvent::Phase::Up, p, {}}); }
    void frame() { engine.frame(1.0f / 30); }
};

}  // namespace engine::testing
