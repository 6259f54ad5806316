// A debug overlay over a soldier: a copy of its template under the "Canvas"-tagged object
// showing the name of the soldier's current state at its point on the screen.
#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}

namespace game {

class EnemyAI;

class EnemyUI : public engine::Behaviour<EnemyUI> {
public:
    static constexpr std::string_view kCanvasTag = "Canvas";

    bool show = true;
    engine::Ref<engine::GameObject> enUIprefab, enUI;
    engine::Ref<engine::Text> textUI, morale, suppresion, stamina;
    engine::Ref<EnemyAI> enAI;

    static void reflect(engine::Reflector<EnemyUI>& r) {
        r.method("EnableDisableUI", &EnemyUI::EnableDisableUI);
    }

    void start() override;
    void update() override;
    void EnableDisableUI() { show = !show; }

    /// The name of a soldier state as the overlay shows it.
    static std::string_view stateName(int state);
};

}  // namespace game
