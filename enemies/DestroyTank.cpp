/*
 * Swaps a vehicle for its wreck, once. DestroyedTank scores it, reports to DestroyObjects, brings
 * out the wreck parts and hides the original body; with BlastForce it also throws the parts and
 * schedules DeactiveObj to clear them. The destroyed_ and escaped_ flags shut out each other's
 * path, so a vehicle is either counted or drained from the bar.
 */
#include "enemies/DestroyTank.h"

#include "enemies/DestroyObjects.h"
#include "enemies/MachineNames.h"
#include "enemies/PlayerSide.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Marker.h"
#include "missions/ScorePoints.h"

namespace game {

void DestroyTank::reflect(engine::Reflector<DestroyTank>& r) {
    using T = DestroyTank;
    // DeactiveObj has to be registered under the same name that invoke is given in DestroyedTank.
    r.method("DestroyedTank", &T::DestroyedTank)
        .method("DeactiveTank", &T::DeactiveTank)
        .method(method::kDeactiveObj, &T::DeactiveObj);
}

void DestroyTank::DestroyedTank() {
    if (destroyed_ || escaped_) return;
    // Set before any call out, so a repeated hit stops at the check above.
    destroyed_ = true;
    if (ScorePoints* score = ScorePoints::Instance.get()) {
        score->LevelTotalScore += score->VehicleDestroyPoints;
        score->AddVehiclePoints();
    }
    if (HUD)
        if (auto* marker = HUD->getComponent<engine::Marker>()) marker->setEnabled(false);
    if (DestroyObjects* counter = DestroyObjects::Instance.get()) counter->VehicleDestroyed();

    // Detached before hideBody runs, since a wreck parented to a hidden part would vanish with it.
    if (DestroyBody) DestroyBody->setParent(nullptr);
    if (DestroyedTurret) {
        DestroyedTurret->setParent(nullptr);
        DestroyedTurret->setActive(true);
    }
    // A thrown wreck's fire keeps its parent for now; DeactiveObj detaches it later.
    if (Fire && !BlastForce) Fire->setParent(nullptr);
    if (DestroyBody) DestroyBody->setActive(true);
    if (Fire) Fire->setActive(true);

    if (BlastForce) {
        // The launcher's own blast already throws what it hits.
        const PlayerSide* side = PlayerSide::of(engine());
        // Without a player side or a weapon name the parts are still pushed; only the named
        // launcher turns the push off.
        const bool push = !(side && side->weaponName && side->weaponName() == machine::kRpg);
        if (DestroyBody) throwUp(*DestroyBody, push);
        if (DestroyedTurret) {
            DestroyedTurret->setLayer(machine::kWreckLayer);
            throwUp(*DestroyedTurret, push);
        }
        // The parts go after 6 s and the fire 3 s later, 9 s after the blast.
        invoke(method::kDeactiveObj, kDeactiveDelay);
    }
    PlayerSide::sound(engine(), method::kRPGBlastEffect);
    gameObject().setLayer(machine::kWreckLayer);
    hideBody();
}

void DestroyTank::throwUp(engine::GameObject& part, bool push) {
    auto* body = part.getComponent<engine::Rigidbody>();
    // A part without a body gets one even when it is not pushed, so that physics can still move
    // it.
    if (!body) body = &part.addComponent<engine::Rigidbody>();
    if (push) body->addForce(part.transform().up() * kThrowForce);
}

void DestroyTank::DeactiveObj() {
    if (Fire) {
        // Detached first, so that hiding the wreck does not put the fire out early.
        Fire->setParent(nullptr);
        engine().destroy(*Fire, kFireRemoveDelay);
    }
    if (DestroyBody) DestroyBody->setActive(false);
    if (DestroyedTurret) DestroyedTurret->setActive(false);
}

void DestroyTank::hideBody() {
    for (const auto& part : OriginalCarBodyParts)
        if (part) part->setActive(false);
    if (gameObject().compareTag(machine::kFlak88))
        if (engine::GameObject* first = gameObject().child(0)) first->setActive(false);
}

}  // namespace game
