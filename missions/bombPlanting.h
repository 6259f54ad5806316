// A bomb site of a mission: while the player's reach ray rests on it, planting fills the HUD
// progress bar; full, the site shows the planted bomb and the component removes itself.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class bombPlanting : public engine::Behaviour<bombPlanting> {
public:
    static constexpr size_t kOffChild = 0;   ///< the site's child shown before planting
    static constexpr size_t kOnChild = 1;    ///< the planted bomb
    static constexpr size_t kBeamChild = 2;  ///< the beam marker the HUD points at

    float speed = 0.25f;         ///< bar fill per second
    bool bombIsPlanted = false;  ///< set once planting is done
    /// Another spot, destroyed once this one is planted; optional.
    engine::Ref<engine::GameObject> DeactiveOtherSideBomb;

    static void reflect(engine::Reflector<bombPlanting>& r) {
        r.method("PlantBombProcess", &bombPlanting::PlantBombProcess);
    }
    /// One frame of planting; called every frame while the reach ray rests on the site.
    void PlantBombProcess();
};

}  // namespace game
