// An engine module (physics, navigation, rendering, audio, animation, UI) plugged into the
// frame: each hook runs at its documented point of the frame loop.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Dump;
class Engine;
class GameObject;
class Scene;

class System {
public:
    virtual ~System() = default;
    /// Before the fixed steps: read devices and feed Input.
    virtual void frameStart() {}
    /// After the components' fixed step, once per step; `step` is the step length in s.
    virtual void fixedStep(float /*step*/) {}
    /// After the per-frame step, delayed calls and routines; before the late frame.
    virtual void animate() {}
    /// After the late frame: draw, mix, present.
    virtual void lateFrame() {}
    /// A scene's objects have been built but not yet woken (navigation bakes here).
    virtual void sceneBuilt(Scene&) {}
    /// The active scene has been built and woken / is about to be torn down.
    virtual void sceneLoaded(Scene&) {}
    virtual void sceneUnloading(Scene&) {}
    virtual void layerChanged(GameObject&) {}
    virtual void applicationPause(bool /*paused*/) {}
    /// Adds this module's part to a state dump.
    virtual void dump(Dump&) {}
    /// A scripted tap on a UI element by object name or bound "Class.Method"; true when this
    /// module found and pressed it.
    virtual bool tap(std::string_view /*target*/) { return false; }
    /// Writes a picture of the current frame; true when this module can.
    virtual bool screenshot(std::string_view /*file*/) { return false; }
    /// A script verb the script player leaves to the modules (`service NAME VALUE`); true
    /// when this module took it.
    virtual bool scriptCommand(std::string_view /*verb*/,
                               const std::vector<std::string>& /*args*/) {
        return false;
    }
};

}  // namespace engine
