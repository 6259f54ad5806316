#include "combat/Pickups.h"

#include "combat/CameraControl.h"
#include "combat/FPSRigidBodyWalker.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace game::pickups {

void playAt(engine::Component& at, const std::shared_ptr<const engine::AudioClip>& clip,
            float volume) {
    if (!clip) return;
    if (auto* audio = at.engine().system<engine::AudioSystem>())
        audio->playClipAtPoint(clip, at.transform().position(), volume);
}

void ignorePlayer(engine::GameObject& pickup, CameraControl* cc) {
    if (!cc || !cc->playerObj || !cc->playerObj->activeInHierarchy()) return;
    auto* capsule = cc->playerObj->getComponent<engine::CapsuleCollider>();
    auto* mine = pickup.getComponent<engine::Collider>();
    if (!capsule || !mine || !capsule->world() || !mine->world()) return;
    capsule->world()->ignoreCollision(*capsule, *mine);
}

}  // namespace game::pickups
