// Test helper (not part of the library): writes a test's input into Input in the input step of
// each frame, as a device would, before any component reads it. Added after the window and the
// UI, its writes win over theirs; added before the UI, its pointer events reach that frame's
// hit tests.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/System.h"

namespace engine::testing {

class TestInput : public System {
public:
    /// Runs every frame (held values); null for none.
    std::function<void(Input&)> each;
    /// Run in the next frame only, in the order given, before `each`.
    std::vector<std::function<void(Input&)>> once;

    explicit TestInput(Engine& e) : engine_(e) {}

    void frameStart() override {
        Input& in = engine_.input();
        for (auto& f : std::exchange(once, {}))
            f(in);
        for (const std::string& b : release_)
            in.setButton(b, false);
        release_ = std::exchange(pressed_, {});
        if (each) each(in);
    }
    /// Presses a button for one frame.
    void press(std::string name) {
        once.push_back([this, name](Input& in) {
            in.setButton(name, true);
            pressed_.push_back(name);
        });
    }

private:
    Engine& engine_;
    std::vector<std::string> pressed_, release_;
};

}  // namespace engine::testing
