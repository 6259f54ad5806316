#include "combat/PlayerCharacter.h"

#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/PlayerWeapons.h"
#include "engine/core/Engine.h"

namespace game {

void PlayerCharacter::lateUpdate() {
    if (time().timeScale() <= 0) return;
    FPSPlayer* p = FPSPlayer::Instance.get();
    if (!playerObj && p) playerObj = &p->gameObject();
    if (!playerObj) return;
    const engine::Transform& pt = playerObj->transform();
    float half = FPSRigidBodyWalker::kDefaultHalfHeight;
    if (p && p->FPSWalkerComponent) half = p->FPSWalkerComponent->capsuleHalfHeight();
    tempBodyPosition = pt.position() - engine::Vec3::up() * half;
    transform().setPositionAndRotation(tempBodyPosition,
                                       engine::Quat::euler(0, pt.eulerAngles().y, 0));
    SelectCurrentWeapon();
}

void PlayerCharacter::SelectCurrentWeapon() {
    if (PlayerWeapons* inv = PlayerWeapons::Instance.get()) lastWeapon = inv->currentWeapon;
}

}  // namespace game
