// The HUD's ammunition counter text: shows the rounds the current weapon writes into it,
// rewritten only when a count changes.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Text;
}

namespace game {

class AmmoText : public engine::Behaviour<AmmoText> {
public:
    static constexpr int kNeverShown = -512;  ///< counts no weapon writes

    int ammoGui = 0;   ///< rounds in the clip
    int ammoGui2 = 0;  ///< rounds in reserve
    bool showMags = true;
    int oldAmmo = kNeverShown, oldAmmo2 = kNeverShown;
    engine::Color textColor = engine::Color::white();
    engine::Ref<engine::Text> uiTextComponent;

    void awake() override;
    void onEnable() override { oldAmmo = oldAmmo2 = kNeverShown; }
    void update() override;
};

}  // namespace game
