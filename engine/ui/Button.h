// A push button: a press that is released over it calls its onClick list (methods wired by
// name on components, or SetActive on objects).
#pragma once

#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Behaviour<Button, Selectable> {
public:
    EventList onClick;

    void onPointerUp(const UiPointer& p) override;
    /// Calls onClick as a completed press does (only when interactable).
    void click();
};

}  // namespace engine
