// Tells the soldier's animator while its navigation agent crosses an off-mesh link; the
// landing state of the animator clears the flag again.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class HandleOffMeshLinks : public engine::Behaviour<HandleOffMeshLinks> {
public:
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> anim;

    void start() override;
    void update() override;
};

}  // namespace game
