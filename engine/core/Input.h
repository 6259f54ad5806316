// Input state by name for the current frame: axes, buttons, keys, pointer and touch look.
// Sources (the window, the touch controls, a script) write it; components read it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math/Vec.h"

namespace engine {

class Log;

class Input {
    struct State {
        bool held = false;
        int64_t downFrame = -1, upFrame = -1;
    };

public:
    explicit Input(Log& log) : log_(log) {}

    /// Makes a name known; reading a name that no source declared reads 0 and is logged once.
    void declareAxis(std::string_view name);
    void declareButton(std::string_view name);

    float axis(std::string_view name) const;
    bool button(std::string_view name) const;      ///< held
    bool buttonDown(std::string_view name) const;  ///< went down this frame
    bool buttonUp(std::string_view name) const;    ///< went up this frame

    /// A known button's state, for a reader that polls the same names every frame: found
    /// once, then read without hashing the name (names are never dropped and the table's
    /// entries never move, so a found slot stays valid for this Input's life).
    class ButtonSlot {
    public:
        explicit operator bool() const { return state_ != nullptr; }

    private:
        friend class Input;
        const State* state_ = nullptr;
    };
    /// Empty (and no warning) when no source declared the name yet.
    ButtonSlot findButton(std::string_view name) const;
    /// The axis's value in place; null (and no warning) when no source declared it yet.
    const float* findAxis(std::string_view name) const;
    bool button(ButtonSlot s) const { return s.state_ && s.state_->held; }
    bool buttonDown(ButtonSlot s) const { return s.state_ && s.state_->downFrame == frame_; }
    bool buttonUp(ButtonSlot s) const { return s.state_ && s.state_->upFrame == frame_; }

    /// Keys by name, case and spaces ignored: "G", "Escape", "Left Shift", "Space".
    bool key(std::string_view name) const;
    bool keyDown(std::string_view name) const;
    bool keyUp(std::string_view name) const;
    /// Whether any key is held: with none, every key reads up.
    bool anyKeyHeld() const { return keysHeld_ > 0; }

    bool mouseButton(int index) const;  ///< 0 primary, 1 secondary, 2 middle
    bool mouseButtonDown(int index) const;
    bool mouseButtonUp(int index) const;
    /// Whether the primary pointer (mouse button 0 or any touch) is held.
    bool pointerHeld() const { return pointerHeld_; }
    Vec2 pointerPosition() const { return pointerPosition_; }  ///< pixels, origin bottom left
    /// The touch-look drag of this frame, in pixels.
    Vec2 lookDelta() const { return lookDelta_; }
    bool cursorLocked() const { return cursorLocked_; }
    void setCursorLocked(bool on) { cursorLocked_ = on; }

    // Written by input sources during the frame's input step.
    void setAxis(std::string_view name, float value);
    void setButton(std::string_view name, bool down);
    void setKey(std::string_view name, bool down);
    void setMouseButton(int index, bool down);
    void setPointer(bool held, Vec2 position);
    void addLookDelta(Vec2 d) { lookDelta_ += d; }

    /// Starts a frame: this-frame edges and the look delta are cleared.
    void beginFrame(int64_t frame);
    /// Orders key names ignoring case, spaces and underscores ("Left Shift" = "leftshift"),
    /// so that looking a key up needs no copy of its name.
    struct KeyNameLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };

private:
    const State* buttonState(std::string_view name) const;
    void set(State& s, bool down);
    void warnUnknown(std::string_view name) const;
    /// Names are looked up by the dozen every frame: hashed, and without a copy.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class T>
    using ByName = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

    Log& log_;
    int64_t frame_ = 0;
    ByName<float> axes_;
    ByName<State> buttons_;
    std::map<std::string, State, KeyNameLess> keys_;
    int keysHeld_ = 0;  ///< of keys_
    State mouse_[3];
    bool pointerHeld_ = false;
    Vec2 pointerPosition_;
    Vec2 lookDelta_;
    bool cursorLocked_ = false;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
