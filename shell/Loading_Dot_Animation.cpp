#include "shell/Loading_Dot_Animation.h"

#include "engine/core/Engine.h"

namespace game {

void Loading_Dot_Animation::start() {
    prefs().setInt("PanelNumber", 0);
    engine().loadScene("MainMenu");
}

}  // namespace game
