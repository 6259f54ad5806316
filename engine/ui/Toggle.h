// An on/off control: a completed press flips it. Setting isOn from code fires
// onValueChanged too (with the new state), as the game's settings screens expect.
#pragma once

#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Behaviour<Toggle, Selectable> {
public:
    EventList onValueChanged;  ///< entries without an argument receive the new state (bool)
    Ref<Graphic> graphic;      ///< the check mark: enabled while on

    bool isOn() const { return isOn_; }
    /// Changes the state; a change fires onValueChanged.
    void setIsOn(bool on);
    /// Changes the state without firing (designer values in scene builders).
    void setIsOnWithoutNotify(bool on);

    static void reflect(Reflector<Toggle>& r) { r.field("isOn", &Toggle::isOn_); }
    void onEnable() override;
    void onPointerUp(const UiPointer& p) override;

private:
    void showGraphic();
    bool isOn_ = true;
};

}  // namespace engine
