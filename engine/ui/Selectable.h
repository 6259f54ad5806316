// Base of every UI control that takes pointer presses (buttons, toggles, sliders and the
// touch controls): the interactable flag, the colours of its states applied to its target
// graphic, and the pointer hooks the UI calls while a finger or the mouse presses it.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Transient.h"

namespace engine {

class InputFeed;

/// One pointer as a control sees it.
struct UiPointer {
    int64_t id = 0;      ///< 0 the mouse, finger id + 1 for touches, -1 a scripted tap
    Vec2 position;       ///< pixels, origin bottom left
    Vec2 delta;          ///< since the last event of this pointer
    bool inside = true;  ///< on release: still over the control that was pressed
};

class Selectable : public Behaviour<Selectable> {
public:
    bool interactable = true;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<Graphic> targetGraphic;  ///< tinted by the state colours; null: the graphic on this object

    static void reflect(Reflector<Selectable>& r) {
        r.field("interactable", &Selectable::interactable);
    }

    /// Interactable itself and through every canvas group above it (last layout pass).
    bool isInteractable() const { return interactable && groupsAllow_; }
    bool isPressed() const { return pressCount_.value > 0; }
    /// The state colour now: disabled, pressed or normal.
    Color stateColor() const;

    // Pointer hooks, called by the UI on the game thread during the frame's input step.
    virtual void onPointerDown(const UiPointer&) {}
    virtual void onPointerDrag(const UiPointer&) {}
    /// Release; `p.inside` tells whether the pointer is still over this control.
    virtual void onPointerUp(const UiPointer&) {}
    /// Touch controls add their axes and buttons for this frame here.
    virtual void feedInput(InputFeed&) {}
    /// Pixels per canvas unit where this control is drawn (last layout pass).
    float uiScale() const { return uiScale_; }

    /// Calls every entry of `list`; an entry wired without an argument of its own receives
    /// `value` (a slider's value, a toggle's state), one with an argument keeps it.
    static void invokeWith(const EventList& list, const Arg& value, Log& log);

private:
    friend class UiSystem;
    Transient<int> pressCount_;  ///< pointers holding it (a clone starts released)
    bool groupsAllow_ = true;
    float uiScale_ = 1;
};

}  // namespace engine
